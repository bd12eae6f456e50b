// The modal answering of script runs. Everything here runs inside USER32 callbacks (the
// hook, the timer procedure), so no exception may leave them.
#include "ModalAnswerer.h"

#include "DiagramWindows.h"
#include "DialogKinds.h"
#include "MenuDescription.h"

#include "Diagnostics.h"

#include <algorithm>
#include <commctrl.h>

namespace scenehost {
namespace automation {

namespace {

// The hook and timer procedures are given no object, so they find the running answerer here. There
// is one per thread, as the hook is set for the current thread only.
thread_local ModalAnswerer* activeAnswerer = nullptr;

constexpr UINT kTickMs = 10;
// A dialog still showing this long after its answer is ended by force (and reported).
constexpr int kCloseTicks = 200;

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

std::string ItemList(HMENU menu) {
    std::string list;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const MenuItemFacts facts = ReadMenuItem(menu, i);
        if (facts.text.empty())
            continue;
        list += (list.empty() ? "" : ", ") + Quoted(VisibleMenuText(facts.text));
    }
    return list;
}

// A greyed item anywhere on the way counts, since a greyed sub-menu cannot be opened to reach what
// is below it.
bool PathIsGrayed(HMENU menu, const std::vector<int>& path) {
    for (int position : path) {
        const MenuItemFacts facts = ReadMenuItem(menu, position);
        if (facts.state & MFS_GRAYED)
            return true;
        menu = facts.subMenu;
    }
    return false;
}

}  // namespace

ModalAnswerer::~ModalAnswerer() {
    Stop();
}

// Starting again while the hook is in place succeeds and changes nothing. A second answerer on the
// same thread is refused, because activeAnswerer can point to only one.
bool ModalAnswerer::Start() {
    if (hook_)
        return true;
    if (activeAnswerer)
        return false;
    hook_ = SetWindowsHookExA(WH_CBT, CbtHook, nullptr, GetCurrentThreadId());
    if (!hook_)
        return false;
    activeAnswerer = this;
    return true;
}

// activeAnswerer is cleared only by the answerer that holds the hook, so destroying one that was
// refused does not switch off the other. Recorded messages, menus and errors, and unused answers,
// stay to be taken afterwards.
void ModalAnswerer::Stop() {
    if (timer_) {
        KillTimer(nullptr, timer_);
        timer_ = 0;
    }
    if (hook_) {
        UnhookWindowsHookEx(hook_);
        hook_ = nullptr;
        activeAnswerer = nullptr;
    }
    watched_.clear();
    menuDriver_.reset();
}

void ModalAnswerer::QueueMenuAnswer(MenuAnswer answer) {
    menuAnswers_.push_back(std::move(answer));
}

void ModalAnswerer::QueueOptionsAnswer(OptionsAnswer answer) {
    optionsAnswers_.push_back(std::move(answer));
}

std::vector<std::string> ModalAnswerer::TakeMessages() {
    return std::exchange(messages_, {});
}

// Left as an empty array rather than null, so taking again with nothing new recorded gives [].
nlohmann::ordered_json ModalAnswerer::TakeMenus() {
    return std::exchange(menus_, nlohmann::ordered_json::array());
}

std::vector<std::string> ModalAnswerer::TakeErrors() {
    return std::exchange(errors_, {});
}

std::vector<std::pair<int, std::string>> ModalAnswerer::TakeUnusedAnswers() {
    std::vector<std::pair<int, std::string>> unused;
    for (const MenuAnswer& answer : menuAnswers_) {
        unused.emplace_back(answer.line, "no pop-up menu took the answer " +
                                             (answer.dismiss ? std::string("dismiss") : Quoted(answer.text)));
    }
    for (const OptionsAnswer& answer : optionsAnswers_)
        unused.emplace_back(answer.line, "no options sheet took the answer");
    menuAnswers_.clear();
    optionsAnswers_.clear();
    return unused;
}

LRESULT CALLBACK ModalAnswerer::CbtHook(int code, WPARAM wParam, LPARAM lParam) {
    // wParam is the new window and lParam its creation data. The next hook's result is returned in
    // each case, as a nonzero value from here would stop the window from being made.
    if (code == HCBT_CREATEWND && activeAnswerer) {
        try {
            const auto* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam);
            activeAnswerer->OnWindowCreated(reinterpret_cast<HWND>(wParam), *create->lpcs);
        } catch (...) {
            // A hook may not unwind into the system; the answer is lost, and said so.
            DebugPrint("\nscenehost: the script's answerer caught a fault as a window was made\n");
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The modal loop dispatches this timer's messages itself, which lets the answerer act while the
// script's own call is still waiting inside that loop.
void CALLBACK ModalAnswerer::TimerTick(HWND, UINT, UINT_PTR, DWORD) {
    if (!activeAnswerer)
        return;
    try {
        activeAnswerer->Tick();
    } catch (...) {
        DebugPrint("\nscenehost: the script's answerer caught a fault on its timer\n");
    }
}

// Nothing is answered yet, as the window is still being made. It is only listed, and Tick answers
// it once it is visible. Child windows are skipped because the pages of a property sheet are
// dialogs (#32770) too; #32768 is the class of pop-up menus.
void ModalAnswerer::OnWindowCreated(HWND window, const CREATESTRUCTA& create) {
    if (create.style & WS_CHILD)
        return;
    const std::string className = WindowClassName(window);
    const bool menu = className == "#32768";
    if (!menu && className != "#32770")
        return;
    Watched watched;
    watched.window = window;
    watched.menu = menu;
    watched_.push_back(watched);
    ArmTimer();
}

void ModalAnswerer::ArmTimer() {
    if (!timer_)
        timer_ = SetTimer(nullptr, 0, kTickMs, TimerTick);
}

void ModalAnswerer::ForgetClosedWindows() {
    // A hidden window without an answer stays listed, because it may not have been shown yet; one
    // hidden after its answer is done.
    watched_.erase(std::remove_if(watched_.begin(), watched_.end(),
                                  [](const Watched& w) {
                                      return !IsWindow(w.window) || (w.answered && !IsWindowVisible(w.window));
                                  }),
                   watched_.end());
    if (menuDriver_ && (!IsWindow(menuDriver_->Window()) || !IsWindowVisible(menuDriver_->Window())))
        menuDriver_.reset();
}

void ModalAnswerer::Tick() {
    ForgetClosedWindows();
    // While a menu is being driven, each tick is one step of it and no other window is looked at.
    if (menuDriver_) {
        StepMenuDriver();
        return;
    }
    // The newest shown window is the innermost modal loop; an older dialog under it is
    // disabled and waits its turn.
    for (auto it = watched_.rbegin(); it != watched_.rend(); ++it) {
        Watched& watched = *it;
        if (!IsWindowVisible(watched.window))
            continue;
        if (watched.answered) {
            if (++watched.ticksSinceAnswer >= kCloseTicks)
                ForceClose(watched);
            continue;
        }
        // Both answering branches return at once: an answer can make new windows, whose hook call
        // grows watched_ and would invalidate this iterator.
        if (watched.menu) {
            StartMenu(watched);
            return;
        }
        if (!IsWindowEnabled(watched.window))
            continue;
        if (!NeedsAnswer(watched.window)) {
            watched.ignored = true;
            continue;
        }
        AnswerDialog(watched);
        return;
    }
    watched_.erase(std::remove_if(watched_.begin(), watched_.end(), [](const Watched& w) { return w.ignored; }),
                   watched_.end());
    // With nothing left to watch the timer stops; ArmTimer starts it again for the next window.
    if (watched_.empty() && timer_) {
        KillTimer(nullptr, timer_);
        timer_ = 0;
    }
}

void ModalAnswerer::StepMenuDriver() {
    // Only failure ends the menu here. After success the driver is dropped by ForgetClosedWindows
    // once the menu window is gone.
    if (menuDriver_->Step() == PopupMenuDriver::Progress::Failed) {
        errors_.push_back("the pop-up menu item could not be reached from the keyboard");
        EndMenu();
        menuDriver_.reset();
    }
}

// Each branch that picks no item calls EndMenu, or the menu's modal loop would keep the script
// waiting. The menu is recorded before an answer is looked for, so dismissed ones are recorded
// too. An answer is used up even when its item is missing or greyed.
void ModalAnswerer::StartMenu(Watched& watched) {
    watched.answered = true;
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(watched.window, MN_GETHMENU, 0, 0));
    if (!menu) {
        errors_.push_back("a pop-up menu opened without a menu handle");
        EndMenu();
        return;
    }
    menus_.push_back(DescribeMenu(menu));
    if (menuAnswers_.empty()) {
        errors_.push_back("a pop-up menu opened with no answer queued (items: " + ItemList(menu) + "); dismissed");
        EndMenu();
        return;
    }
    const MenuAnswer answer = menuAnswers_.front();
    menuAnswers_.pop_front();
    if (answer.dismiss) {
        EndMenu();
        return;
    }
    const std::vector<int> path = FindMenuItemPath(menu, answer.text);
    if (path.empty()) {
        errors_.push_back("the pop-up menu has no item " + Quoted(answer.text) + " (items: " + ItemList(menu) +
                          "); dismissed");
        EndMenu();
        return;
    }
    if (PathIsGrayed(menu, path)) {
        errors_.push_back("the pop-up menu item " + Quoted(answer.text) + " is greyed; dismissed");
        EndMenu();
        return;
    }
    menuDriver_ = std::make_unique<PopupMenuDriver>(watched.window, menu, path);
    StepMenuDriver();
}

bool ModalAnswerer::NeedsAnswer(HWND dialog) {
    // A modeless top-level dialog is left to the user; property sheets and message boxes
    // here are always modal.
    return IsPropertySheet(dialog) || IsMessageBox(dialog) || IsModalTopLevelDialog(dialog);
}

void ModalAnswerer::AnswerDialog(Watched& watched) {
    // Marked before anything is sent, so a tick that runs during the answer does not answer the
    // dialog again.
    watched.answered = true;
    HWND dialog = watched.window;
    if (IsPropertySheet(dialog)) {
        AnswerPropertySheet(dialog);
        return;
    }
    if (IsMessageBox(dialog)) {
        const std::string text = MessageBoxText(dialog);
        // A box with the text in unrecordedText_ is still answered, just not recorded.
        if (text != unrecordedText_)
            messages_.push_back(text);
    } else {
        messages_.push_back(WindowText(dialog));
    }
    PressDefaultButton(dialog);
}

void ModalAnswerer::AnswerPropertySheet(HWND sheet) {
    if (optionsAnswers_.empty()) {
        errors_.push_back("the property sheet " + Quoted(WindowText(sheet)) + " opened with no options answer queued; cancelled");
        SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        return;
    }
    const OptionsAnswer answer = optionsAnswers_.front();
    // Taken off the queue before the sheet is filled, so a further sheet opened meanwhile gets the
    // next answer.
    optionsAnswers_.pop_front();
    const std::string error = FillOptionsSheet(sheet, answer);
    if (!error.empty())
        errors_.push_back(error);
}

// Each kind is ended its own way: a menu through EndMenu, a property sheet through its Cancel
// button, another dialog through EndDialog with IDCANCEL. The error is recorded first, while the
// window's title can still be read.
void ModalAnswerer::ForceClose(Watched& watched) {
    errors_.push_back("the window " + Quoted(WindowText(watched.window)) + " did not close when answered; ended it");
    if (watched.menu)
        EndMenu();
    else if (IsPropertySheet(watched.window))
        SendMessageA(watched.window, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    else
        EndDialog(watched.window, IDCANCEL);
    watched.ticksSinceAnswer = 0;
}

}  // namespace automation
}  // namespace scenehost
