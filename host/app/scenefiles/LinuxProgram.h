// Running a Linux program of the build machine from under Wine and reading what it writes
// to its standard output.
//
// Wine starts a Linux program detached: there is no process handle to wait on, and a
// Windows pipe cannot become its standard output. A connected loopback socket can, so the
// program writes into one end and the host reads the other until the program closes it by
// ending, normally or not. The reading is the waiting.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace scenefiles {

// Whether this host runs under Wine, where Linux programs can be started at all.
bool RunningUnderWine();

// The Linux name (UTF-8) of a path of this host, or nothing when the host is not running
// under Wine or the path has no Linux name.
std::optional<std::string> LinuxPathOf(const std::string& hostPath);

struct ProgramOutput {
    std::string text;
    bool overflowed = false;  // more than the bound was written; the rest was refused
};

// Runs program (a path of this host naming a Linux executable) with arguments and returns
// what it wrote, up to maxBytes. Throws std::runtime_error when it cannot be started or its
// output cannot be read.
ProgramOutput RunLinuxProgram(const std::string& program, const std::vector<std::string>& arguments, size_t maxBytes);

}  // namespace scenefiles
