// Lines that cannot run: the message names the file and line, the run stops with exit
// code 1, or with --keep-going goes on and still ends with 1; unreadable scripts give 2.
#include "Automation.h"
#include "AutomationFixture.h"

#include <Hold.h>
#include <hostcore/Scene.h>

using automationtest::AutomationTest;
using automationtest::TempPath;
using hostcore::Scene;

namespace {

using ScriptErrorTest = AutomationTest;

// Feeds short scripts to the fixture's Run and judges each by its exit code, the log and the scene
// left behind. The bad lines form a table of this type, each run between lines that succeed, so
// that both the reported line number and the stop can be seen. The other tests cover what is found
// only when a script ends, such as open holds and answers no window took. The scene and the log
// belong to the application rather than to one run, and the log is closed before its text is read.
struct BadLine {
    const char* line;
    const char* message;  // a part of the reported message
};

// Each case runs after "new" and "create geometry Box" (lines 1 and 2), as line 3.
TEST_F(ScriptErrorTest, EachBadLineIsReportedWithItsLine) {
    // The cases rely on a scene that holds just Box, no diagram window and no utility. Argument
    // counts leave out the command word: "create geometry" has 1 and "drag 1 2 3" has 3. The load
    // case matches the path alone and so does not depend on the rest of the message.
    const BadLine cases[] = {
        {"frobnicate", "unknown command 'frobnicate'"},
        {"delete Nope", "no node named 'Nope'"},
        {"rename Box \"unterminated", "unterminated double quote"},
        {"create geometry", "wrong number of arguments (1); usage: create KIND NAME [PARENT]"},
        {"create gizmo G", "unknown kind 'gizmo'"},
        {"create geometry Box", "a node named 'Box' exists already"},
        {"link Box Box", "'Box' cannot be linked to 'Box'"},
        {"delete \"Scene Root\"", "the scene root cannot be edited"},
        {"colour Box 12345", "expected a colour RRGGBB"},
        {"colour Box GG0000", "expected a colour RRGGBB"},
        {"material Box Steel", "usage: material NAME MATNAME RRGGBB"},
        {"target Box Box", "a node cannot target itself"},
        {"ungroup Box", "'Box' is not a group head"},
        {"open Box", "'Box' is not in a group"},
        {"redo", "there is nothing to redo"},
        {"hold accept Label", "hold accept without hold begin"},
        {"hold cancel", "hold cancel without hold begin"},
        {"hold sideways", "usage: hold begin"},
        {"named-set Missing", "no named selection set 'Missing'"},
        {"click 10 10", "there is no diagram window"},
        {"command test", "there is no diagram window"},
        {"utility show", "no utility QuilloUtil is loaded"},
        {"drag 1 2 3", "wrong number of arguments (3); usage: drag X1 Y1 X2 Y2 [STEPS]"},
        {"keydown meta", "expected ctrl, alt, shift or space"},
        {"keyup ctrl", "ctrl is not down"},
        {"key ctrl+", "cannot read the key"},
        {"options createArrange=Sideways ok", "options: createArrange takes 0-4"},
        {"options deleteArrange=1 ok", "options: deleteArrange has no Node choice"},
        {"options colour=1 ok", "options: unknown field 'colour'"},
        {"options createArrange=2", "options: the last word must be ok, apply or cancel"},
        {"snapshot x y", "usage: snapshot PATH | snapshot frame PATH"},
        {"load C:\\no\\such\\file.scene", "C:\\no\\such\\file.scene"},
    };
    for (const BadLine& c : cases) {
        // Box must not be left from the case before, and neither may a node that an earlier line
        // made.
        Scene::Get().Reset();
        DeleteFileA(logPath.c_str());
        app->Log().Close();
        ASSERT_TRUE(app->Log().Open(logPath));
        EXPECT_EQ(Run(std::string("new\ncreate geometry Box\n") + c.line + "\ncreate geometry After\n"), 1) << c.line;
        app->Log().Close();
        const std::string log = LogText();
        EXPECT_NE(log.find(std::string("test.script:3: ") + c.message), std::string::npos) << c.line << "\n" << log;
        EXPECT_EQ(Scene::Get().FindByName("After"), nullptr) << "the run went on after: " << c.line;
        ASSERT_TRUE(app->Log().Open(logPath));
    }
}

TEST_F(ScriptErrorTest, KeepGoingRunsEveryLineAndStillFails) {
    EXPECT_EQ(Run("new\ndelete Nope\ncreate geometry A\nbogus\ncreate geometry B\n", true), 1);
    EXPECT_TRUE(Scene::Get().FindByName("A"));
    EXPECT_TRUE(Scene::Get().FindByName("B"));
    app->Log().Close();
    const std::string log = LogText();
    EXPECT_NE(log.find("test.script:2: no node named 'Nope'"), std::string::npos) << log;
    EXPECT_NE(log.find("test.script:4: unknown command 'bogus'"), std::string::npos) << log;
}

TEST_F(ScriptErrorTest, CleanScriptEndsWithZero) {
    EXPECT_EQ(Run("# nothing but\n\n   # comments and blanks\nnew\nlog all fine\n"), 0);
    app->Log().Close();
    EXPECT_NE(LogText().find("all fine"), std::string::npos);
}

TEST_F(ScriptErrorTest, UnreadableScriptGivesTwo) {
    // Called directly because Run is given a script's text, while this case needs a path with no
    // file behind it.
    EXPECT_EQ(scenehost::automation::RunScript(*app, TempPath("no-such-script.txt"), false),
              scenehost::automation::kScriptUnreadable);
}

TEST_F(ScriptErrorTest, HoldLeftOpenIsCancelledAndReported) {
    EXPECT_EQ(Run("new\nhold begin\ncreate geometry A\n"), 1);
    EXPECT_EQ(Scene::Get().FindByName("A"), nullptr);
    // The hold is global, so a level left open here would spill into later tests.
    EXPECT_EQ(theHold.Holding(), 0);
    app->Log().Close();
    EXPECT_NE(LogText().find("test.script:3: the script ended with 1 hold(s) open"), std::string::npos) << LogText();
}

TEST_F(ScriptErrorTest, UndoInsideScriptHoldIsRefused) {
    EXPECT_EQ(Run("new\ncreate geometry A\nhold begin\nundo\nhold accept X\n"), 1);
    EXPECT_EQ(theHold.Holding(), 0);
    EXPECT_TRUE(Scene::Get().FindByName("A"));
}

TEST_F(ScriptErrorTest, UnusedAnswersAreReportedAtTheirLines) {
    // Both lines succeed when they run, since they only queue an answer. The failure appears once
    // the script has ended with the answers unused, and each is reported at the line that queued
    // it.
    EXPECT_EQ(Run("new\nmenu Hide\noptions createArrange=2 ok\n"), 1);
    app->Log().Close();
    const std::string log = LogText();
    EXPECT_NE(log.find("test.script:2: no pop-up menu took the answer 'Hide'"), std::string::npos) << log;
    EXPECT_NE(log.find("test.script:3: no options sheet took the answer"), std::string::npos) << log;
}

}  // namespace
