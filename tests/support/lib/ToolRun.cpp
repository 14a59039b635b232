/*
 * Runs a tool through the shell and gathers its exit status and merged output.
 */
#include "tests/support/lib/ToolRun.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

ToolRun RunTool(const std::string& name, const std::string& arguments)
{
    const char* tools = std::getenv("CRESTWING_TOOLS");
    const std::string program = std::string(tools && *tools ? tools : "../tools") + "/" + name;
    ToolRun run;
    std::FILE* pipe = ::popen((program + " " + arguments + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n;
    // Reading to the end before pclose keeps a tool with much output from blocking on a full pipe.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
