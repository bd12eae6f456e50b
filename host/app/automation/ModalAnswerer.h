// Answers the modal windows that open while a script runs, from inside their own modal
// loops: a thread-local CBT hook sees every pop-up menu (#32768) and top-level dialog
// (#32770) being created, and a thread timer acts on them once they are shown.
//  - message boxes are answered with their default button (OK) and their texts recorded;
//  - pop-up menus are recorded and answered with the queued menu answer (an item by its
//    text, or dismiss); one without an answer is dismissed, an error of the line;
//  - property sheets take the queued options answer; one without an answer is cancelled,
//    an error of the line;
//  - any other modal dialog is closed with its default button and its caption recorded.
#pragma once

#include "OptionsAnswer.h"
#include "PopupMenuDriver.h"

#include <windows.h>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace scenehost {
namespace automation {

struct MenuAnswer {
    bool dismiss = false;
    std::string text;  // the item to choose, as shown (with or without its '&' markers)
    int line = 0;      // the script line that queued it
};

class ModalAnswerer {
public:
    ModalAnswerer() = default;
    ~ModalAnswerer();
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;

    // Installs the hook on the calling thread; one answerer per thread at a time.
    bool Start();
    void Stop();

    void QueueMenuAnswer(MenuAnswer answer);
    void QueueOptionsAnswer(OptionsAnswer answer);

    // A message box showing exactly this text is answered but not recorded (the dump's
    // own "Test OK"); an empty text ends that.
    void SetUnrecordedText(const std::string& text) { unrecordedText_ = text; }

    std::vector<std::string> TakeMessages();  // message-box texts and dialog captions
    nlohmann::ordered_json TakeMenus();               // the recorded pop-up menus, as an array
    std::vector<std::string> TakeErrors();    // what went wrong while answering
    // Queued answers no window used: the line that queued each, and what it was; the
    // queues are emptied.
    std::vector<std::pair<int, std::string>> TakeUnusedAnswers();

private:
    struct Watched {
        HWND window = nullptr;
        bool menu = false;
        bool answered = false;
        bool ignored = false;  // a modeless dialog, not ours to answer
        int ticksSinceAnswer = 0;
    };

    static LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK TimerTick(HWND, UINT, UINT_PTR, DWORD);

    void OnWindowCreated(HWND window, const CREATESTRUCTA& create);
    void ArmTimer();
    void Tick();
    void ForgetClosedWindows();
    void StepMenuDriver();
    void StartMenu(Watched& watched);
    static bool NeedsAnswer(HWND dialog);
    void AnswerDialog(Watched& watched);
    void AnswerPropertySheet(HWND sheet);
    void ForceClose(Watched& watched);

    HHOOK hook_ = nullptr;
    UINT_PTR timer_ = 0;
    std::vector<Watched> watched_;
    std::unique_ptr<PopupMenuDriver> menuDriver_;
    std::deque<MenuAnswer> menuAnswers_;
    std::deque<OptionsAnswer> optionsAnswers_;
    std::string unrecordedText_;
    std::vector<std::string> messages_;
    nlohmann::ordered_json menus_ = nlohmann::ordered_json::array();
    std::vector<std::string> errors_;
};

}  // namespace automation
}  // namespace scenehost
