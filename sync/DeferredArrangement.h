// DeferredArrangement: a parent's tree arranged again where it stands ("Parent": the
// box takes its new parent's box, then the parent's subtree is laid out from the corner of
// its extents) is owed instead of made, so that a burst of such arrangements of one parent
// costs one layout. Deleting a node moves each of its children to the root, linking many
// nodes to one moves each to that node, grouping moves each member under the group's
// head, an undo moves them back: laid out every time, each burst would cost the whole
// parent's tree per box.
//
// What is owed is the layout of the parent's tree as it stood at the latest request, from
// the origin that request found. A request joins the debt only under the preconditions of
// MayOwe, each of which says why it is needed; the argument that the debt, paid, leaves
// every box where the per-event arrangement would have put it is in docs/DESIGN.md ("The
// deferred arrangement"). Tables changed since the latest request are kept as they were
// (this class is the ChildrenView of that tree). Anything else pays what is owed first; so
// does everything outside the synchronisation that moves or reads boxes (base/Activity.h).
//
// With CheckAgainstPerEvent on (a debug option of the tests), the per-event arrangement is
// made alongside on a copy of the boxes, and every payment compares each live window's box
// with it (BoxesAgree: whole edges equal, the others within a hundredth of a pixel).
#pragma once

#include "base/Activity.h"
#include "layout/TreeLayout.h"
#include "sync/PerWindow.h"

#include <unordered_map>
#include <vector>

namespace quillo {

class SubtreeBoundsCache;

class DeferredArrangement : public PendingBoxes, private ChildrenView {
public:
    DeferredArrangement() = default;
    DeferredArrangement(const DeferredArrangement&) = delete;
    DeferredArrangement& operator=(const DeferredArrangement&) = delete;
    ~DeferredArrangement() { Discard(); }

    // The cache whose entries the owed moves make stale (told once per payment).
    void SetBoundsCache(SubtreeBoundsCache* bounds) { bounds_ = bounds; }
    bool Owing() const { return client_ != nullptr; }
    // The parent whose tree is owed, or null.
    const NodeWindow* OwedParent() const { return Owing() ? top_ : nullptr; }
    // box takes its parent's box, then the parent's tree is arranged where it stands.
    void ArrangeWith(QuilloClient& client, NodeWindow& box);
    // Told before w's children table changes (only appended to, or otherwise) and before
    // c's parent or its listing changes.
    void BeforeTableChange(NodeWindow& w, bool appending);
    void BeforeLinkChange(NodeWindow& c);
    // Puts every box where the owed layout puts it.
    void Pay();
    void ApplyPending() override { Pay(); }
    // Forgets what is owed: the client is freeing its windows.
    void Discard();
    // Gives back the side tables kept from one debt to the next (the end of a burst).
    void Trim();

    // The debug option (module-wide, off by default), and how many payments have found a
    // box that differs from the per-event arrangement's since the module was loaded.
    static void CheckAgainstPerEvent(bool on);
    // How many children make a window keep its sums of strips while its span is made
    // (module-wide; 0 restores the default): the tests make every parent keep them.
    static void SetKeptSumsChildrenForTests(int children);
    static long long Mismatches();
    // The rule an owed or incremental result keeps to: an edge the per-event algorithm
    // leaves on a whole pixel is that pixel, any other edge lies within kEdgeTolerance of it.
    static constexpr float kEdgeTolerance = 0.01f;
    static bool EdgesAgree(float made, float perEvent);
    static bool BoxesAgree(const Box& made, const Box& perEvent);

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
    // How a request is owed: where the debt's layout starts after it (a new debt's origin,
    // or a joining request's, which may have moved), and what a request joining the debt
    // places now (the boxes that left the owed tree since the latest request).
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
        // Whether every window's box agrees with the copy's (the first that does not is traced).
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
    // Whether w lay in the owed tree at the latest request.
    bool InOwedTree(const NodeWindow& w) const;

    // The preconditions of owing the request for box (terms.x, terms.y: a new debt's
    // origin); for a request joining the debt, they fill in its origin and departures.
    bool MayOwe(const QuilloClient& client, const NodeWindow& box, Terms& terms);
    void Begin(QuilloClient& client, NodeWindow& box, const Terms& terms);
    void Join(NodeWindow& box, const Terms& terms);
    // Pay's and Discard's common end, with the owed layout made or not.
    void End(bool pay);
    bool InTreeNow(const NodeWindow& w) const;
    bool FindDepartures(std::vector<Departed>& out);
    // The origin the per-event arrangement of a request for box finds: the corner of the
    // extents of the tree as the layout of the latest request left it, less what has left
    // it, with box at its parent's place (and its subtree, when it comes from elsewhere,
    // where it stands). False when it cannot be told.
    bool NewOrigin(const NodeWindow& box, bool fromOwedTree, Terms& terms);
    // The least left edge the owed layout gives a box of the tree that is still in it,
    // box's own place left out (it takes its parent's box, which counts already).
    long long LeastLeft(const NodeWindow& box);
    // Whether c, listed by w in the tree as the latest request saw it, is in w's tree now.
    bool StaysUnder(const NodeWindow& w, const NodeWindow& c, const NodeWindow& box) const;
    struct Step {
        NodeWindow* parent;
        int index;
    };
    // The way from w up to the owed parent in the owed tree (bottom first): 1 found, 0 w is
    // not in that tree, -1 not known (an irregular tree).
    int PathAtRequest(const NodeWindow& w, std::vector<Step>* path) const;
    // The strip start and top the owed layout gives w, answered as PathAtRequest.
    int PlaceOf(const NodeWindow& w, int& x, int& y);
    int IndexAtRequest(const NodeWindow& parent, const NodeWindow& child) const;
    float SpanOf(NodeWindow& w);
    // The sum of the spans of parent's children before index, added as the layout adds them.
    float SpansBefore(NodeWindow& parent, int index);
    struct Sums;
    // The span of c, entry i of the parent whose sums are kept, from what is kept when c's
    // span has not changed since.
    float KnownSpan(Sums& kept, int i, NodeWindow* c);
    void ForgetSpans(NodeWindow* w);
    void ClearSums();
    // parent's kept sums past its entry from (-1: all but the first), whose window changed.
    void ForgetSums(const NodeWindow& parent, int from, const NodeWindow& changed);
    // The bounds entries of the owed tree below top (top's included) and above it.
    void ForgetBoundsBelow(NodeWindow& top);
    void StartOver();

    QuilloClient* client_ = nullptr;
    NodeWindow* top_ = nullptr;
    SubtreeBoundsCache* bounds_ = nullptr;
    int x_ = 0, y_ = 0;
    bool irregular_ = false;
    unsigned touchGeneration_ = 0;
    unsigned spanGeneration_ = 0;
    PerWindow<Touch> touches_;
    std::vector<NodeWindow*> touched_;
    std::vector<Table> tables_;
    PerWindow<Span> spans_;
    // A parent's sums of strips: before[i] is SpansBefore(p, i), for the i kept; who and span
    // are the entries those sums were added from and their spans (NaN: changed since), kept
    // past a change so that summing again does not take every later entry's span again.
    struct Sums {
        std::vector<float> before;
        std::vector<NodeWindow*> who;
        std::vector<float> span;
    };
    std::unordered_map<const NodeWindow*, Sums> sums_;
    PerEventBoxes shadow_;
    static bool checking_;
    static long long mismatches_;
};

}  // namespace quillo
