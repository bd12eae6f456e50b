// FindSession: finding a box by name while the find bar is open. The text typed is looked
// for at once (LabelFinder); the first match at or after the focused box becomes current,
// and Next and Previous step through the matches, wrapping at the ends. The current match
// is shown: its collapsed ancestors are expanded as the Expand command does, it gets the
// find's highlight and the keyboard focus, and the view brings it on screen. Without a
// match nothing moves. The session and its copy of the labels live as long as the bar is
// open; its end takes the highlight away and leaves the view as it is.
#pragma once

#include "find/LabelFinder.h"

#include <string>
#include <string_view>

namespace quillo {

class FindSession {
public:
    explicit FindSession(QuilloClient& client) : client_(client), finder_(client) {}
    ~FindSession();
    FindSession(const FindSession&) = delete;
    FindSession& operator=(const FindSession&) = delete;

    void SetText(std::string_view text);
    void Next();
    void Previous();
    // Every match replaces the selection, folded ones too, as a band's boxes do (passed to
    // the host with AutoSync); the current match is selected as a click selects its box
    // (adding: as with Ctrl).
    void SelectAllMatches();
    void SelectCurrent(bool adding);

    const std::string& Text() const { return text_; }
    int MatchCount() const { return finder_.Count(); }
    // The current match's place among the matches from 1, 0 without one.
    int CurrentNumber();
    NodeWindow* Current() const { return client_.FoundBox(); }
    int FoldedCount() { return finder_.FoldedCount(); }
    // The last step went round an end.
    bool Wrapped() const { return wrapped_; }
    // A text is typed and nothing holds it.
    bool NoMatch() const { return !text_.empty() && finder_.Count() == 0; }
    // What the bar says: "3 of 12", "(4 folded)", "wrapped", "No match"; nothing without a text.
    std::string Status();

    LabelFinder& Finder() { return finder_; }

private:
    // The matches again if the diagram changed since they were found.
    void Refresh();
    void Step(bool forward);
    void MakeCurrent(int i);

    QuilloClient& client_;
    LabelFinder finder_;
    std::string text_;
    bool wrapped_ = false;
};

}  // namespace quillo
