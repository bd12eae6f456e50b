// ViewJournal: what the diagram looked like before the scene edits of the host's current
// hold changed it, so that a hold the host cancels (an edit failing half-way, say) leaves
// the diagram as it was: the same boxes where they were, the same order of every children
// table, of allNodes and of the selection. The host's cancel undoes its own records, and
// the notifications of that bring the windows back the way an undo does (listed after
// their siblings, placed beside their parents); once the cancel is over, the journal puts
// back what it kept.
//
// The journal keeps each window's state the first time the synchronisation is about to
// change it in a hold (its box before an arrangement moves it, its table before an entry
// comes or goes, its links and flags), and the order of allNodes and of the selection the
// first time a window joins or leaves them (during the host's cancel too, which may change
// windows the hold left alone): what it keeps is proportional to what the hold changes. A record put into the hold with the first entry tells it how the hold ends:
// accepted (the journal is dropped), cancelled (it is put back by the client window's
// deferred work, once the host's cancel is over, or before the next hold changes anything).
#pragma once

#include "model/QuilloClient.h"
#include "sync/DeferredArrangement.h"
#include "sync/DeferredWork.h"
#include "sync/PerWindow.h"
#include "sync/SubtreeBoundsCache.h"

#include <memory>
#include <vector>

namespace quillo {

class ViewJournal {
public:
    ViewJournal() = default;
    ViewJournal(const ViewJournal&) = delete;
    ViewJournal& operator=(const ViewJournal&) = delete;
    ~ViewJournal();

    // Before w's box moves, its children table changes, or its links or flags change.
    void Keep(QuilloClient& client, NodeWindow& w);
    // Before every box of top's subtree may move (an arrangement of it).
    void KeepSubtree(QuilloClient& client, NodeWindow& top);
    // Before windows join or leave allNodes or the selection.
    void KeepTables(QuilloClient& client);
    // w was made in this hold: a cancel takes it out again, and nothing of it is put back.
    void Created(QuilloClient& client, NodeWindow& w);

    // The hold has ended: accepted, or cancelled (the diagram is put back when next read).
    void HoldAccepted();
    void HoldCancelled();
    // Puts back what a cancelled hold changed (nothing when no hold was cancelled).
    void PutBack();
    // The client is freeing its windows.
    void Forget();
    // Gives back the marks kept from one hold to the next (the end of a burst).
    void Trim();
    // What is paid before the journal is put back, and what it makes stale.
    void SetNeighbours(DeferredArrangement* arrangement, SubtreeBoundsCache* bounds, DeferredWork* deferred) {
        arrangement_ = arrangement;
        bounds_ = bounds;
        deferred_ = deferred;
    }

private:
    // Windows are named by their handles: one freed meanwhile is skipped.
    struct Entry {
        unsigned handle;
        Box box;
        unsigned parent;
        bool orphan, removed, selected;
        size_t firstChild;  // its children, in children_
        int childCount;
    };
    struct Mark {
        unsigned generation = 0;
        unsigned handle = 0;
        bool created = false;
    };
    // The hold's record is put with the journal's first entry; false outside a hold.
    bool Open(QuilloClient& client);
    bool Kept(const NodeWindow& w) const;
    bool MadeInHold(const NodeWindow& w) const;
    void Drop();

    QuilloClient* client_ = nullptr;
    // The liveness of the journal a record speaks for (records may outlive it).
    std::shared_ptr<ViewJournal*> self_;
    unsigned generation_ = 0;
    PerWindow<Mark> marks_;
    std::vector<Entry> entries_;
    std::vector<unsigned> children_;
    // Subtrees kept whole in this hold: asked again, only what joined them since is new.
    std::vector<const NodeWindow*> wholeSubtrees_;
    bool tablesKept_ = false;
    std::vector<unsigned> allNodes_, selection_;
    DeferredArrangement* arrangement_ = nullptr;
    SubtreeBoundsCache* bounds_ = nullptr;
    DeferredWork* deferred_ = nullptr;
    bool cancelled_ = false;
};

}  // namespace quillo
