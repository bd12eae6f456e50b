// ChildTable: a node window's children, in the order they were attached. Read by position
// like the host's Tab (Count, operator[]); every entry keeps where it was put
// (NodeWindow::childIndexHint) and how many tables list it (childListings).
//
// Taking an entry out by identity (Remove) leaves a hole instead of shifting the rest, and
// the holes are closed, all at once, the next time the table is read by position; so a run
// of removals from a wide table shifts it once, and every read sees exactly the order that
// removing the entries one by one would have left. Not an owner of its windows.
//
// The entries live in a block of the table's own, or in room lent to it (UseRoom): the
// diagram's first build puts every family of known size side by side in a few large
// blocks that the client frees, instead of a block per window with children. A table in
// lent room moves to a block of its own the first time it would grow.
#pragma once

#include <cstdint>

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
        return Items()[i];
    }

    void Append(NodeWindow* c);
    // Room for n entries, made before a known number of children is appended.
    void Reserve(int n);
    // An empty table takes room that another owner keeps (and frees after this table is
    // gone); false, with nothing changed, for a table that holds entries. AppendToRoom
    // then puts c in, without a check: the caller knows how many entries the room has and
    // appends no more.
    bool UseRoom(NodeWindow** room);
    void AppendToRoom(NodeWindow* c);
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
    NodeWindow** Items() const { return reinterpret_cast<NodeWindow**>(items_ & ~kLentBit); }
    bool InLentRoom() const { return (items_ & kLentBit) != 0; }
    // How many entries fit before the table must grow (a lent room counts as full).
    int Capacity() const;
    bool Grow(int needed);
    // Gives back the table's own block (lent room is its owner's); the entries are forgotten.
    void ReleaseBlock();

    static constexpr std::uintptr_t kLentBit = 1;
    // The entries' address, with kLentBit set for lent room; a block of the table's own
    // keeps its capacity in the word before the entries.
    std::uintptr_t items_ = 0;
    // Entries, holes included.
    mutable int slots_ = 0;
    int live_ = 0;
};

}  // namespace quillo
