/*
 * Runs a Python server script as a child process and learns its port from the first line the child
 * prints on a pipe. A test builds the object, checks IsRunning, sends requests to Url and then
 * reads back what arrived through Recorded, which works from a file the child writes. Failure to
 * start throws nothing here: the port stays 0.
 */
#include "tests/support/lib/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

extern char** environ;

namespace
{
std::string ScriptPath(const char* script)
{
    const char* source = std::getenv("CRESTWING_SOURCE_DIR");
    if (source && *source)
        return std::string(source) + "/tests/support/" + script;
    // Goes from this source file's folder, tests/support/lib, up to tests/support. A relative
    // __FILE__ makes the result depend on the working directory.
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / script).string();
}

// The first line the server prints, within a few seconds.
std::string ReadLine(int fd)
{
    std::string line;
    for (;;)
    {
        // The wait applies to each byte, not to the whole line. A timeout, an error or the end of
        // the pipe returns what has come so far, perhaps nothing.
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 15000) <= 0)
            return line;
        char c;
        if (::read(fd, &c, 1) != 1 || c == '\n')
            return line;
        line += c;
    }
}
} // namespace

LoopbackHttpServer::LoopbackHttpServer(const std::vector<std::string>& arguments, const char* script)
{
    m_recordPath = m_folder.File("request.bin");

    std::vector<std::string> words = {"python3", ScriptPath(script), "--record", m_recordPath};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers refer into the strings of words, so words must not change until the spawn is
    // done.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int pipe[2];
    if (::pipe(pipe) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    posix_spawn_file_actions_addclose(&actions, pipe[1]);
    // The call returns an error number and may leave the pid unspecified, so it is reset to keep
    // the destructor from signalling some other process.
    if (posix_spawnp(&m_pid, "python3", &actions, nullptr, argv.data(), environ) != 0)
        m_pid = -1;
    // The parent must close its own write end before reading; otherwise a child that dies silently
    // would give no end of file, and ReadLine would sit out its timeout.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    // An empty or non-numeric line gives 0, which IsRunning reports as not running.
    if (m_pid > 0)
        m_port = std::atoi(ReadLine(pipe[0]).c_str());
    ::close(pipe[0]);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // SIGKILL needs no cooperation from the script, and waitpid reaps the child so no zombie
    // stays. Both happen before the m_folder member, which holds the record file, is destroyed.
    if (m_pid > 0)
    {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

std::string LoopbackHttpServer::Url(const std::string& path, const char* scheme) const
{
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(m_port) + path;
}

std::string LoopbackHttpServer::Recorded() const
{
    std::ifstream file(m_recordPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string LoopbackHttpServer::Pattern(size_t size)
{
    static const std::string Cycle = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string text;
    text.reserve(size);
    // The last piece is cut to fit: a size of 100 takes the 62 characters once and then the first
    // 38 again.
    while (text.size() < size)
        text.append(Cycle, 0, std::min(Cycle.size(), size - text.size()));
    return text;
}

int LoopbackHttpServer::UnusedPort()
{
    // The port is left at 0 in the bind, so the system picks a free one and getsockname reads it
    // back. The socket is closed without ever listening; a failure returns 0.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}
