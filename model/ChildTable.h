// ChildTable: a node window's children, in the order they were attached. Read by position
// like the host's Tab (Count, operator[]); every entry keeps where it was put
// (NodeWindow::childIndexHint) and how many tables list it (childListings).
//
// Taking an entry out by identity (Remove) leaves a hole instead of shifting the rest, and
// the holes are closed, all at once, the next time the table is read by position; so a run
// of removals from a wide table shifts it once, and every read sees exactly the order that
// removing the entries one by one would have left. Not an owner of its windows.
#pragma once

#include "HostSdk.h"

namespace quillo {

class NodeWindow;

class ChildTable {
public:
    ChildTable() = default;
    ChildTable(const ChildTable&) = delete;
    ChildTable& operator=(const ChildTable&) = delete;
    ~ChildTable() { Free(); }

    int Count() const { return live_; }
    NodeWindow* operator[](int i) const {
        CloseHoles();
        return slots_[i];
    }

    void Append(NodeWindow* c);
    // Room for n entries, made before a known number of children is appended.
    void Reserve(int n);
    // Takes out entry i (by position).
    void RemoveAt(int i);
    // Takes c out where it is listed, without reading the table by position; true when it was.
    bool Remove(NodeWindow* c);
    bool Contains(const NodeWindow* c) const { return SlotOf(c) >= 0; }
    // The position of c's first entry, or -1.
    int IndexOf(const NodeWindow* c) const {
        CloseHoles();
        return SlotOf(c);
    }
    // Empties the table; its windows are told they are listed once less.
    void Clear();
    // Frees the table's memory without looking at its windows (they may be gone already).
    void Free();

private:
    int SlotOf(const NodeWindow* c) const;
    void CloseHoles() const;
    void Vacate(int slot);

    mutable Tab<NodeWindow*> slots_;
    mutable int holes_ = 0;
    int live_ = 0;
};

}  // namespace quillo
