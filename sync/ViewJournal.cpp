#include "sync/ViewJournal.h"

#include "base/Assertions.h"

#include <new>

namespace quillo {
namespace {

// Put into the hold with the journal's first entry; tells the journal how the hold ends.
class JournalRecord : public RestoreObj {
public:
    explicit JournalRecord(std::shared_ptr<ViewJournal*> journal) : journal_(std::move(journal)) {}
    // Gone without its hold's end (the history cleared under it): the journal goes too.
    ~JournalRecord() override {
        if (*journal_) (*journal_)->HoldAccepted();
    }
    void Restore(int isUndo) override {
        // A user's undo later on is the host's: the diagram follows it as it follows any.
        if (isUndo == 0 && *journal_) (*journal_)->HoldCancelled();
    }
    void Redo() override {}
    void EndHold() override {
        if (*journal_) (*journal_)->HoldAccepted();
    }

private:
    std::shared_ptr<ViewJournal*> journal_;
};

}  // namespace

ViewJournal::~ViewJournal() { Forget(); }

bool ViewJournal::Open(QuilloClient& client) {
    // A new hold: the cancelled one is over.
    if (cancelled_ && theHold.Holding()) PutBack();
    // Open, the journal keeps what changes until the hold ends, and after a cancel until it
    // is put back: the notifications of the host's cancel change windows the hold left alone.
    if (client_) return client_ == &client;
    if (!theHold.Holding()) return false;
    auto self = std::make_shared<ViewJournal*>(this);
    auto* record = new (std::nothrow) JournalRecord(self);
    if (!record) return false;
    theHold.Put(record);
    self_ = std::move(self);
    client_ = &client;
    if (++generation_ == 0) generation_ = 1;
    return true;
}

bool ViewJournal::Kept(const NodeWindow& w) const {
    const Mark m = marks_.Get(w);
    return m.generation == generation_ && m.handle == w.handle;
}

bool ViewJournal::MadeInHold(const NodeWindow& w) const { return Kept(w) && marks_.Get(w).created; }

void ViewJournal::Created(QuilloClient& client, NodeWindow& w) {
    if (!Open(client)) return;
    // Marked kept: what it holds is never noted, so never put back.
    marks_[w] = Mark{generation_, w.handle, true};
}

void ViewJournal::Keep(QuilloClient& client, NodeWindow& w) {
    if (!Open(client) || Kept(w)) return;
    marks_[w] = Mark{generation_, w.handle, false};
    entries_.push_back(Entry{w.handle, w.Box(), w.parent ? w.parent->handle : 0, w.orphan, w.removed, w.selected,
                             children_.size(), w.children.Count()});
    for (int i = 0; i < w.children.Count(); ++i) children_.push_back(w.children[i] ? w.children[i]->handle : 0);
}

void ViewJournal::KeepSubtree(QuilloClient& client, NodeWindow& top) {
    if (!Open(client)) return;
    for (const NodeWindow* whole : wholeSubtrees_)
        if (whole == &top) return;
    if (wholeSubtrees_.size() < 64) wholeSubtrees_.push_back(&top);
    std::vector<NodeWindow*> stack{&top};
    while (!stack.empty()) {
        NodeWindow* w = stack.back();
        stack.pop_back();
        Keep(client, *w);
        for (int i = 0; i < w->children.Count(); ++i)
            if (NodeWindow* c = w->children[i]) stack.push_back(c);
    }
}

void ViewJournal::KeepTables(QuilloClient& client) {
    if (!Open(client) || tablesKept_) return;
    tablesKept_ = true;
    const NodeList& all = client.AllNodes();
    allNodes_.reserve(static_cast<size_t>(all.Count()));
    for (int i = 0; i < all.Count(); ++i) allNodes_.push_back(all[i]->handle);
    const NodeList& selection = client.Selection();
    for (int i = 0; i < selection.Count(); ++i) selection_.push_back(selection[i]->handle);
}

void ViewJournal::HoldAccepted() {
    if (!cancelled_) Drop();
}

void ViewJournal::HoldCancelled() {
    if (!client_ || cancelled_) return;
    // The host's own records are undone after this one (it was put after the first of them):
    // what their notifications change is put back once the cancel is over.
    cancelled_ = true;
    *self_ = nullptr;
    self_.reset();
    if (deferred_) deferred_->Wake(*client_);
}

void ViewJournal::PutBack() {
    if (!cancelled_) return;
    cancelled_ = false;
    QuilloClient& client = *client_;
    // An arrangement owed since is made first: what is put back is the last word.
    if (arrangement_) arrangement_->Pay();
    const NodeHandleTable& handles = client.Handles();
    {
        BoxOwnerScope owner;
        BoxEdit edit(client);
        for (const Entry& e : entries_) {
            NodeWindow* w = client.Handles().Resolve(e.handle);
            if (!w) continue;
            w->SetBox(e.box);
            w->parent = handles.Resolve(e.parent);
            w->orphan = e.orphan;
            w->removed = e.removed;
            w->selected = e.selected;
            w->children.Clear();
            for (int i = 0; i < e.childCount; ++i)
                if (NodeWindow* child = handles.Resolve(children_[e.firstChild + static_cast<size_t>(i)]))
                    w->children.Append(child);
            // What the table holds is checked afresh on its next link change.
            w->syncMarks.childrenMirrored = false;
            w->syncMarks.pendingDrop = 0;
        }
        if (tablesKept_) {
            std::vector<NodeWindow*> all, selection;
            // Listed when the tables were kept, a window made earlier in the hold is not now.
            for (unsigned h : allNodes_)
                if (NodeWindow* w = handles.Resolve(h); w && !MadeInHold(*w)) all.push_back(w);
            for (unsigned h : selection_)
                if (NodeWindow* w = handles.Resolve(h); w && !MadeInHold(*w)) selection.push_back(w);
            client.RestoreTables(all, selection);
        }
    }
    if (bounds_) bounds_->Clear();
    client.NoteGeometryChanged();
    client.InvalidateClient(nullptr, true);
    Drop();
}

void ViewJournal::Drop() {
    if (self_) *self_ = nullptr;
    self_.reset();
    client_ = nullptr;
    cancelled_ = false;
    std::vector<Entry>().swap(entries_);
    std::vector<unsigned>().swap(children_);
    wholeSubtrees_.clear();
    tablesKept_ = false;
    std::vector<unsigned>().swap(allNodes_);
    std::vector<unsigned>().swap(selection_);
}

void ViewJournal::Forget() {
    Drop();
    marks_.Free();
}

void ViewJournal::Trim() {
    if (!client_) marks_.Free();
}

}  // namespace quillo
