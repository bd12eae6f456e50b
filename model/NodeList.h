// NodeList: an ordered table of node windows (the client's allNodes and selection). Entries
// are appended at the end and removed keeping the order of the rest; a window is listed at
// most once. Not an owner: allNodes' windows are owned by the client.
#pragma once

#include "HostSdk.h"

namespace quillo {

class NodeWindow;

class NodeList {
public:
    NodeList() = default;
    NodeList(const NodeList&) = delete;
    NodeList& operator=(const NodeList&) = delete;

    int Count() const { return table_.Count(); }
    bool Empty() const { return table_.Count() == 0; }
    NodeWindow* operator[](int i) const { return table_[i]; }
    NodeWindow* First() const { return Empty() ? nullptr : table_[0]; }

    // The index of w, or -1.
    int IndexOf(const NodeWindow* w) const {
        for (int i = 0; i < table_.Count(); ++i)
            if (table_[i] == w) return i;
        return -1;
    }
    bool Contains(const NodeWindow* w) const { return IndexOf(w) >= 0; }

    void Append(NodeWindow* w) { table_.Append(w); }
    // Appends w unless it is listed already; true when it was appended.
    bool AppendOnce(NodeWindow* w) {
        if (Contains(w)) return false;
        Append(w);
        return true;
    }
    void RemoveAt(int i) { table_.Delete(i, 1); }
    // Removes w where it is listed; true when it was.
    bool Remove(const NodeWindow* w) {
        const int i = IndexOf(w);
        if (i < 0) return false;
        RemoveAt(i);
        return true;
    }
    void Clear() { table_.ZeroCount(); }
    void Free() { table_.Free(); }
    // A copy of the entries, for loops whose steps may change the list.
    Tab<NodeWindow*> Snapshot() const { return table_; }

private:
    Tab<NodeWindow*> table_;
};

}  // namespace quillo
