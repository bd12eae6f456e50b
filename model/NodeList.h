// NodeList: an ordered table of node windows (the client's allNodes and selection). Entries
// are appended at the end and removed keeping the order of the rest; a window is listed at
// most once. Not an owner: allNodes' windows are owned by the client.
//
// Each window keeps its own position in the list (a field of NodeWindow named when the
// list is made), so membership is one comparison and a removal costs nothing but a hole;
// the holes are closed, all at once, the next time the list is read by position. A run of
// removals therefore shifts the table once, not once per removal, and reads see exactly the
// order that removing entries one by one would have left.
#pragma once

#include "model/NodeWindow.h"

#include "HostSdk.h"

namespace quillo {

class NodeList {
public:
    explicit NodeList(int NodeWindow::*position) : position_(position) {}
    NodeList(const NodeList&) = delete;
    NodeList& operator=(const NodeList&) = delete;
    ~NodeList() { Free(); }

    int Count() const { return live_; }
    bool Empty() const { return live_ == 0; }
    NodeWindow* operator[](int i) const {
        CloseHoles();
        return table_[i];
    }
    // The first entry, found without closing the holes (a burst of removals reads it often).
    NodeWindow* First() const {
        for (int i = 0; i < table_.Count(); ++i)
            if (NodeWindow* w = table_[i]) return w;
        return nullptr;
    }

    bool Contains(const NodeWindow* w) const { return w && w->*position_ >= 0; }
    // The index of w, or -1.
    int IndexOf(const NodeWindow* w) const {
        if (!Contains(w)) return -1;
        CloseHoles();
        return w->*position_;
    }

    // w must not be listed yet.
    void Append(NodeWindow* w) {
        table_.Append(w);
        w->*position_ = table_.Count() - 1;
        ++live_;
    }
    // Appends count windows, none of them listed yet, in one step; false (and nothing
    // appended) when memory runs out.
    bool AppendAll(NodeWindow* const* windows, int count) {
        const int base = table_.Count();
        if (count <= 0) return true;
        if (table_.Append(count, windows) < 0) return false;
        for (int i = 0; i < count; ++i) windows[i]->*position_ = base + i;
        live_ += count;
        return true;
    }
    // Appends w unless it is listed already; true when it was appended.
    bool AppendOnce(NodeWindow* w) {
        if (!w || Contains(w)) return false;
        Append(w);
        return true;
    }
    void RemoveAt(int i) { Remove((*this)[i]); }
    // Removes w where it is listed; true when it was.
    bool Remove(NodeWindow* w) {
        if (!Contains(w)) return false;
        const int at = w->*position_;
        w->*position_ = -1;
        --live_;
        if (at == table_.Count() - 1) {
            table_.SetCount(at);
        } else {
            table_[at] = nullptr;
            ++holes_;
        }
        return true;
    }
    void Clear() {
        for (int i = 0; i < table_.Count(); ++i)
            if (NodeWindow* w = table_[i]) w->*position_ = -1;
        table_.ZeroCount();
        live_ = 0;
        holes_ = 0;
    }
    void Free() {
        Clear();
        table_.Free();
    }
    // A copy of the entries, for loops whose steps may change the list.
    Tab<NodeWindow*> Snapshot() const {
        CloseHoles();
        return table_;
    }

private:
    void CloseHoles() const {
        if (holes_ == 0) return;
        int kept = 0;
        for (int i = 0; i < table_.Count(); ++i) {
            NodeWindow* w = table_[i];
            if (!w) continue;
            table_[kept] = w;
            w->*position_ = kept++;
        }
        table_.SetCount(kept);
        holes_ = 0;
    }

    int NodeWindow::*position_;
    mutable Tab<NodeWindow*> table_;
    mutable int holes_ = 0;
    int live_ = 0;
};

}  // namespace quillo
