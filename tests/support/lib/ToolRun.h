#pragma once

#include <string>

// One run of a program of build/tools: its status and what it printed.
struct ToolRun
{
    int status = -1; // -1 when it could not be run or did not exit
    std::string output; // standard output and error
};

// Runs build/tools/NAME with the arguments (a shell word list).
ToolRun RunTool(const std::string& name, const std::string& arguments);
