// FindBar: the find bar of a view, a strip under the toolbar holding a single-line edit and
// what it found ("3 of 12 (4 folded)", "No match" on a tinted edit, "wrapped"). Typing
// finds as you type; F3 and Shift+F3 step, Enter selects the current match (Ctrl+Enter adds
// it), Alt+Enter selects every match, Escape or Ctrl+F closes the bar. The finding itself is
// the FindSession's (find/), which lives only while the bar is open.
//
// While the edit has the keyboard focus the frame's accelerators are not translated (the
// letter keys are text then), and the edit takes the bar's keys itself.
#pragma once

#include "base/Handles.h"
#include "base/MessageTarget.h"
#include "find/FindSession.h"

#include <memory>
#include <string>

namespace quillo {

class QuilloView;

// What the view's dump says of the bar.
struct FindSummary {
    bool open = false;
    std::string text;
    int matches = 0;
    const NodeWindow* current = nullptr;
    int folded = 0;
};

class FindBar : private MessageTarget {
public:
    FindBar(QuilloView& view, QuilloClient& client) : view_(view), client_(client) {}
    ~FindBar() override;
    FindBar(const FindBar&) = delete;
    FindBar& operator=(const FindBar&) = delete;
    // A module's classes outlive its unload unless it unregisters them.
    static void UnregisterWindowClass();

    bool IsOpen() const { return session_ != nullptr; }
    // The bar's height in the frame's layout: 0 while closed.
    int Height() const;
    HWND Window() const { return bar_.get(); }
    HWND Edit() const { return edit_.get(); }
    HWND StatusWindow() const { return status_.get(); }

    // Opening makes the copy of the labels and puts the keyboard focus in the empty edit;
    // closing drops the copy and the highlight, gives the keyboard to the diagram and
    // leaves the view as it is.
    void Open();
    void Close();
    void Toggle();
    // Each only while the bar is open.
    void Next();
    void Previous();
    void SelectAllMatches();
    void SelectCurrent(bool adding);

    FindSummary Summary();

private:
    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDetached(HWND window) override;
    static LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
    // The edit's keys; true when taken.
    bool OnEditKey(UINT message, WPARAM key);
    bool Create();
    void LayOut(int width, int height);
    void OnEditCommand(int notification);
    void OnTextChanged();
    LRESULT OnEditColour(HDC dc);
    // The status text and the edit's tint from the session.
    void ShowState();
    std::string EditText() const;

    QuilloView& view_;
    QuilloClient& client_;
    OwnedWindow bar_;
    OwnedWindow label_;
    OwnedWindow edit_;
    OwnedWindow status_;
    Brush noMatchBrush_;
    std::unique_ptr<FindSession> session_;
};

}  // namespace quillo
