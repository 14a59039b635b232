#pragma once

#include "tests/support/lib/TempFolder.h"

#include <string>
#include <sys/types.h>
#include <vector>

// tests/support/http_test_server.py (or another server script of that
// folder that prints its port first and takes --record) on 127.0.0.1 and an
// ephemeral port, for as long as the object lives.  The arguments pick its
// behaviour (--mode, --status, --body-size, ...); the request it reads last
// is kept in a file of the object's own.
class LoopbackHttpServer
{
public:
    explicit LoopbackHttpServer(const std::vector<std::string>& arguments = {},
                                const char* script = "http_test_server.py");
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool IsRunning() const { return m_port > 0; }
    int Port() const { return m_port; }
    // "<scheme>://127.0.0.1:<port><path>"
    std::string Url(const std::string& path, const char* scheme = "http") const;
    // The raw bytes of the last request the server read; empty when none.
    std::string Recorded() const;

    // The body the server sends for --body-size n.
    static std::string Pattern(size_t size);
    // A loopback port that nothing listens on (a connection is refused).
    static int UnusedPort();

private:
    pid_t m_pid = -1;
    int m_port = 0;
    TempFolder m_folder;
    std::string m_recordPath;
};
