// The automation tests' fixture.
#include "AutomationFixture.h"

#include "Automation.h"

#include <commctrl.h>
#include <fstream>
#include <hostcore/Scene.h>
#include <sstream>

namespace automationtest {

namespace {

// Google Test has a current test only while one is running, so this is for calls from SetUp,
// TearDown or a test body.
std::string TestName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

}  // namespace

std::string TempPath(const std::string& name) { return testkit::TempPath("automation", name); }

// Nothing is escaped: a Windows file name cannot contain a double quote.
std::string Quote(const std::string& path) {
    return "\"" + path + "\"";
}

void AutomationTest::SetUp() {
    // A static local is initialised once, so the control classes are registered for the first test
    // and not again for later ones.
    static const bool controls = [] {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES};
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)controls;
    hostcore::Scene::Get().Reset();
    logPath = TempPath(TestName() + ".log");
    dumpPath = TempPath(TestName() + ".json");
    const std::string noPlugins = TempPath("no-plugins");
    // The call fails when an earlier test already made the folder, which does no harm, so its
    // result is not checked.
    CreateDirectoryA(noPlugins.c_str(), nullptr);
    scenehost::AppOptions options;
    options.pluginsDir = noPlugins;
    options.logPath = logPath;
    options.quitOnClose = false;
    app = std::make_unique<scenehost::Application>(options);
    std::string error;
    // A failure here skips the test's body, but TearDown still runs.
    ASSERT_TRUE(app->Start(&error)) << error;
    app->ProcessPendingMessages();
}

void AutomationTest::TearDown() {
    app.reset();
    hostcore::Scene::Get().Reset();
    DeleteFileA(logPath.c_str());
    DeleteFileA(dumpPath.c_str());
}

int AutomationTest::Run(const std::string& script, bool keepGoing) {
    return scenehost::automation::RunScriptText(*app, "test.script", script, keepGoing);
}

nlohmann::json AutomationTest::RunAndDump(const std::string& script, int* exitCode) {
    // A dump left by an earlier run in the same test must not be mistaken for this one's.
    DeleteFileA(dumpPath.c_str());
    // Keeping going lets the dump line run even after a script line has failed; the failure still
    // shows in the exit code.
    const int code = Run(script + "\ndump " + Quote(dumpPath) + "\n", true);
    if (exitCode)
        *exitCode = code;
    const std::string text = ReadFile(dumpPath);
    // With exceptions turned off, bad or empty text gives a discarded value, which the next check
    // reports along with the log.
    nlohmann::json dump = nlohmann::json::parse(text, nullptr, false);
    EXPECT_FALSE(dump.is_discarded()) << "no dump was written:\n" << LogText();
    return dump;
}

}  // namespace automationtest
