/*
 * Turns typed text and steps into a current match, which is held by the client as its found box
 * while the session keeps only the text and the wrap flag. Typing and stepping both end in
 * MakeCurrent. Stepping, numbering and selecting all matches call Refresh first, so the match
 * indexes they use belong to the diagram as it is now.
 */
#include "find/FindSession.h"

#include "commands/NodeEdits.h"
#include "render/BoxInView.h"
#include "selection/DiagramSelection.h"

#include <vector>

namespace quillo {

FindSession::~FindSession() { client_.SetFoundBox(nullptr); }

void FindSession::Refresh() {
    if (finder_.Stale()) finder_.Search(text_);
}

void FindSession::SetText(std::string_view text) {
    text_.assign(text.data(), text.size());
    wrapped_ = false;
    finder_.Search(text_);
    if (finder_.Count() == 0) {
        client_.SetFoundBox(nullptr);
        return;
    }
    // When every match lies before the focused box the first one is taken, and this does not count
    // as a wrap: with matches at entries 2 and 5 and the focus on entry 7, entry 2 becomes
    // current.
    MakeCurrent(finder_.FirstAtOrAfter(client_.FocusBox()) >= 0 ? finder_.FirstAtOrAfter(client_.FocusBox()) : 0);
}

void FindSession::Next() { Step(true); }

void FindSession::Previous() { Step(false); }

void FindSession::Step(bool forward) {
    Refresh();
    wrapped_ = false;
    if (finder_.Count() == 0) return;
    // From the focused box: the current match unless the keyboard or a click moved on.
    const NodeWindow* from = client_.FocusBox() ? client_.FocusBox() : client_.FoundBox();
    int i = forward ? finder_.FirstAfter(from) : finder_.LastBefore(from);
    // Of 3 matches, a step forward from the last gives -1 and lands on 0; a step back from the
    // first lands on 2.
    if (i < 0) {
        i = forward ? 0 : finder_.Count() - 1;
        wrapped_ = from != nullptr;
    }
    MakeCurrent(i);
}

void FindSession::MakeCurrent(int i) {
    NodeWindow* box = finder_.Match(i);
    {
        // The inner scope ends the batch before BringIntoView runs, so the view moves after the
        // unfolding is done.
        RepaintBatch batch(client_);
        // Outermost first, as the user would unfold them.
        std::vector<NodeWindow*> folded;
        for (NodeWindow* a = box->parent; a && !a->IsRootBox(); a = a->parent)
            if (a->collapsed) folded.push_back(a);
        for (auto it = folded.rbegin(); it != folded.rend(); ++it) SetCollapsed(**it, false);
        client_.SetFoundBox(box);
        client_.SetFocusBox(box);
    }
    BringIntoView(client_, *box);
}

int FindSession::CurrentNumber() {
    Refresh();
    // The found box may have stopped matching since it was marked, for example after a new label;
    // the number is then 0 although there are matches.
    const int i = finder_.IndexOfMatch(client_.FoundBox());
    return i < 0 ? 0 : i + 1;
}

void FindSession::SelectAllMatches() {
    Refresh();
    DiagramSelection selection(client_);
    RepaintBatch batch(client_);
    selection.SelectNone(true);
    for (int i = 0; i < finder_.Count(); ++i) selection.AddToSelection(finder_.Match(i), false);
    if (client_.autoSync) selection.PushSelection(client_.Selection(), 1);
}

void FindSession::SelectCurrent(bool adding) {
    if (NodeWindow* box = client_.FoundBox()) DiagramSelection(client_).SelectAsClick(box, adding);
}

std::string FindSession::Status() {
    if (text_.empty()) return std::string();
    Refresh();
    if (finder_.Count() == 0) return "No match";
    std::string status = std::to_string(CurrentNumber()) + " of " + std::to_string(finder_.Count());
    if (const int folded = finder_.FoldedCount()) status += " (" + std::to_string(folded) + " folded)";
    if (wrapped_) status += ", wrapped";
    return status;
}

}  // namespace quillo
