// What the plug-in's procedures do with an error thrown below them: the message counts as
// handled, nothing unwinds into the system, and the error is traced (which procedure, the
// message, what was thrown) and counted.
#include "PluginFixture.h"

#include "base/CaughtErrors.h"
#include "base/MessageTarget.h"
#include "base/ModalLoop.h"
#include "resources/QuilloIds.h"

#include <stdexcept>

namespace quillo::test {
namespace {

// Lets a window handler, a dialog handler and a piece of deferred work throw through the procedure
// that called them, then checks what is left behind. The fixture's sink gathers traces in log,
// where each test searches for its line, and the count is read as CaughtErrors() less
// caughtAtStart. Each test ends by setting expectedCaught to 1, because the base TearDown compares
// the count with it. WM_APP + 7 is the 0x8007 of the expected traces.
constexpr UINT kFailingMessage = WM_APP + 7;

class FailingWindow : public MessageTarget {
public:
    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        // Creation and destruction send messages here too; they need DefWindowProcA's answers, or
        // the window would not come into being.
        if (message == kFailingMessage) throw std::runtime_error("the window's handler failed");
        return DefWindowProcA(window, message, wParam, lParam);
    }
};

class FailingDialog : public DialogTarget {
public:
    INT_PTR OnDialogMessage(HWND, UINT message, WPARAM, LPARAM) override {
        // An int is not caught by a handler for std::exception and has no what() to quote, so the
        // trace can give no text of its own.
        if (message == kFailingMessage) throw 42;
        return message == WM_INITDIALOG ? TRUE : FALSE;
    }
};

void FailLater() { throw std::logic_error("the deferred work failed"); }

class CaughtErrorTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        // Comes after the base SetUp, which installs a sink that drops every trace; the other way
        // round log would stay empty.
        SetDebugPrintSink([](const char* text, void* out) { *static_cast<std::string*>(out) += text; }, &log);
    }
    void TearDown() override {
        // The sink holds a pointer to log, which dies with the fixture, so it is taken out first.
        SetDebugPrintSink(nullptr, nullptr);
        PluginTest::TearDown();
    }

    static const char* WindowClass() {
        static const char* name = [] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = TargetWindowProc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "QuilloFailingWindow";
            RegisterClassA(&wc);
            return "QuilloFailingWindow";
        }();
        return name;
    }

    std::string log;
};

TEST_F(CaughtErrorTest, AWindowProcedureTracesAndCountsWhatItsHandlerThrew) {
    FailingWindow target;
    HWND window = CreateWindowExA(0, WindowClass(), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), static_cast<MessageTarget*>(&target));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SendMessageA(window, kFailingMessage, 0, 0), 0);
    EXPECT_EQ(CaughtErrors() - caughtAtStart, 1);
    EXPECT_NE(log.find(QUILLO_CAUGHT_MARKER "window procedure, message 0x8007: the window's handler failed"),
              std::string::npos)
        << log;
    EXPECT_TRUE(IsWindow(window)) << "the window goes on";
    DestroyWindow(window);
    expectedCaught = 1;
}

TEST_F(CaughtErrorTest, ADialogProcedureTracesAndCountsEvenWhatIsNoStandardException) {
    FailingDialog target;
    HWND dialog = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    // The target arrives in WM_INITDIALOG's lParam and is remembered for the window: the next call
    // passes 0 and still reaches it.
    EXPECT_EQ(TargetDialogProc(dialog, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(static_cast<DialogTarget*>(&target))),
              TRUE);
    EXPECT_EQ(TargetDialogProc(dialog, kFailingMessage, 0, 0), FALSE) << "left to the dialog manager";
    EXPECT_EQ(CaughtErrors() - caughtAtStart, 1);
    EXPECT_NE(log.find(QUILLO_CAUGHT_MARKER "dialog procedure, message 0x8007: an exception that is no std::exception"),
              std::string::npos)
        << log;
    DetachTarget(dialog);
    DestroyWindow(dialog);
    expectedCaught = 1;
}

// The work a modal loop put off runs from a timer of the message loop, where nothing may
// unwind either.
TEST_F(CaughtErrorTest, TheModalLoopsTimerProcedureTracesAndCountsWhatTheWorkThrew) {
    {
        // Work handed over while loop lives has to wait; the closing brace ends the loop, and the
        // pumping below lets the timer message (0x0113) run it.
        ModalLoop loop;
        ModalLoop::RunWhenNoneRunning(FailLater);
    }
    testkit::PumpUntil([&] { return CaughtErrors() != caughtAtStart; });
    EXPECT_EQ(CaughtErrors() - caughtAtStart, 1);
    EXPECT_NE(log.find(QUILLO_CAUGHT_MARKER "modal loop timer procedure, message 0x0113: the deferred work failed"),
              std::string::npos)
        << log;
    expectedCaught = 1;
}

}  // namespace
}  // namespace quillo::test
