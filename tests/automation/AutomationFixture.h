// The fixture of the automation's tests: a started host application (no plug-ins, a log
// file, a fresh scene) on the test's thread, and running scripts given as text.
#pragma once

#include "../support/Win32TestKit.h"

#include "Application.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace automationtest {

using testkit::ReadFile;

std::string TempPath(const std::string& name);
// A path as a script word (quoted, so folders with blanks do not split it).
std::string Quote(const std::string& path);

class AutomationTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the script text as "test.script"; returns the exit code.
    int Run(const std::string& script, bool keepGoing = false);
    // Runs the script with a dump appended and returns the dump.
    nlohmann::json RunAndDump(const std::string& script, int* exitCode = nullptr);
    // What the log holds so far, its buffer written out first.
    std::string LogText() const {
        app->Log().Flush();
        return ReadFile(logPath);
    }

    std::unique_ptr<scenehost::Application> app;
    std::string logPath;
    std::string dumpPath;
};

}  // namespace automationtest
