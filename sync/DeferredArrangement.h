// DeferredArrangement: a box's tree arranged again where it stands ("Parent" under that box)
// is owed instead of made, so that a burst of such arrangements costs one layout. Deleting a
// node moves each of its children to the root, one notification each, and linking many
// nodes to one node links them one at a time; laid out every time, the burst would cost the
// whole tree per node.
//
// What is owed is the layout of the box's tree as it stood at the latest request, from
// the origin that request found (the box is root_ below: the root's box in a deletion). A
// request joins the debt only under the preconditions of MayOwe, each of which says why it
// is needed; the argument that the debt, paid, leaves every box with the bits the per-event
// arrangement would have given it is in docs/DESIGN.md ("The deferred arrangement"). Tables
// changed since the latest request are kept as they were (this class is the ChildrenView of
// that tree). Anything else pays what is owed first; so does everything outside the
// synchronisation that moves or reads boxes (base/Activity.h).
//
// With CheckAgainstPerEvent on (a debug option of the tests), the per-event arrangement is
// made alongside on a copy of the boxes, and every payment compares each live window's box
// with it, bit for bit.
#pragma once

#include "base/Activity.h"
#include "layout/TreeLayout.h"
#include "sync/PerWindow.h"

#include <vector>

namespace quillo {

class DeferredArrangement : public PendingBoxes, private ChildrenView {
public:
    DeferredArrangement() = default;
    DeferredArrangement(const DeferredArrangement&) = delete;
    DeferredArrangement& operator=(const DeferredArrangement&) = delete;
    ~DeferredArrangement() { Discard(); }

    bool Owing() const { return client_ != nullptr; }
    // box takes its parent's box, then the parent's tree is arranged where it stands.
    void ArrangeParentWith(QuilloClient& client, NodeWindow& box);
    // Told before w's children table changes (only appended to, or otherwise) and before
    // c's parent or its listing changes.
    void BeforeTableChange(NodeWindow& w, bool appending);
    void BeforeLinkChange(NodeWindow& c);
    // Puts every box where the owed layout puts it.
    void Pay();
    void ApplyPending() override { Pay(); }
    // Forgets what is owed: the client is freeing its windows.
    void Discard();

    // The debug option (module-wide, off by default), and how many payments have found a
    // box that differs from the per-event arrangement's since the module was loaded.
    static void CheckAgainstPerEvent(bool on);
    static long long Mismatches();

private:
    struct Touch {
        unsigned generation = 0;
        unsigned handle = 0;
        NodeWindow* parent = nullptr;  // as it was at the request
        int table = -1;                // its table as it was, in tables_
    };
    struct Table {
        int count;  // entries at the request; more may have been appended since
        bool copied;
        std::vector<NodeWindow*> entries;  // the entries at the request, once copied
    };
    struct Span {
        unsigned generation = 0;
        unsigned handle = 0;
        float span = 0.0f;
    };
    struct Departed {
        NodeWindow* box;
        int x, y;
    };
    // How a request is owed: where a new debt's layout starts, or what a request joining
    // the debt places now (the boxes that left the owed tree since the latest request).
    struct Terms {
        int x = 0, y = 0;
        std::vector<Departed> departed;
    };
    // The per-event arrangement on a copy of every live window's box, for the check.
    class PerEventBoxes {
    public:
        bool Kept() const { return client_ != nullptr; }
        // The first request of a debt; then every request that joins it.
        void Begin(QuilloClient& client, NodeWindow& box);
        void Arrange(NodeWindow& box);
        // Whether every window's box is the copy's (the first that is not is traced).
        bool Matches() const;
        void Forget();

    private:
        // The copy and the windows' boxes change places.
        void Swap();

        QuilloClient* client_ = nullptr;
        std::vector<NodeWindow*> windows_;
        std::vector<Box> boxes_;
    };

    int Count(const NodeWindow& w) const override;
    NodeWindow* At(const NodeWindow& w, int i) const override;
    // w's record, or a stale one when w was not touched since the request.
    Touch TouchOf(const NodeWindow& w) const;
    bool Touched(const Touch& t, const NodeWindow& w) const {
        return t.generation == touchGeneration_ && t.handle == w.handle;
    }
    Touch& Record(NodeWindow& w);
    NodeWindow* ParentAtRequest(const NodeWindow& w) const;

    // The preconditions of owing the request for box (terms.x, terms.y: a new debt's
    // origin); for a request joining the debt, they fill in its departures.
    bool MayOwe(const QuilloClient& client, const NodeWindow& box, Terms& terms);
    void Begin(QuilloClient& client, NodeWindow& box, const Terms& terms);
    void Join(NodeWindow& box, const Terms& terms);
    // Pay's and Discard's common end, with the owed layout made or not.
    void End(bool pay);
    bool OriginHolds(const NodeWindow& box) const;
    // A box linked from outside the owed tree whose subtree lies right of and below the
    // origin, on the half-pixel grid, listed once.
    bool JoinsFromOutside(const NodeWindow& box) const;
    bool InTreeNow(const NodeWindow& w) const;
    bool FindDepartures(std::vector<Departed>& out);
    bool FindRootDepartures(const Table& table, std::vector<Departed>& out);
    // e (no longer in the tree) placed where the owed layout puts it; false when that is not known.
    bool Place(NodeWindow& e, std::vector<Departed>& out);
    // The root's table as the owed tree has it, when it changed since the request.
    const Table* RootTable() const;
    struct Step {
        NodeWindow* parent;
        int index;
    };
    // The way from w up to the root in the owed tree (bottom first): 1 found, 0 w is not in
    // that tree, -1 not known (an irregular tree).
    int PathAtRequest(const NodeWindow& w, std::vector<Step>* path) const;
    // The strip start and top the owed layout gives w, answered as PathAtRequest.
    int PlaceOf(const NodeWindow& w, int& x, int& y);
    int IndexAtRequest(const NodeWindow& parent, const NodeWindow& child) const;
    float SpanOf(NodeWindow& w);
    // The sum of the spans of parent's children before index, added as the layout adds them.
    float SpansBefore(NodeWindow& parent, int index);
    void ForgetSpans(NodeWindow* w);
    void KeepRootSumsOfTableNow();
    void StartOver();

    QuilloClient* client_ = nullptr;
    NodeWindow* root_ = nullptr;
    int x_ = 0, y_ = 0;
    bool irregular_ = false;
    unsigned touchGeneration_ = 0;
    unsigned spanGeneration_ = 0;
    PerWindow<Touch> touches_;
    std::vector<NodeWindow*> touched_;
    std::vector<Table> tables_;
    std::vector<std::vector<NodeWindow*>> spareEntries_;
    PerWindow<Span> spans_;
    std::vector<float> rootSums_;  // rootSums_[i]: SpansBefore(root, i), for the i kept
    // The spans of the root's entries, by position, as far as known: few change between two
    // requests, and the sums after a change are made again from them.
    std::vector<float> rootSpans_;
    PerEventBoxes shadow_;
    static bool checking_;
    static long long mismatches_;
};

}  // namespace quillo
