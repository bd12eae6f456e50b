// The set of the scene's live nodes, asked on every call a plug-in makes with a node: a
// table of pointers with open addressing, so a node costs a slot or two of the table and
// no allocation of its own. Erased entries leave a marker until the table is rebuilt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hostcore {

class NodeSet {
public:
    bool Contains(const void* p) const;
    void Insert(const void* p);
    void Erase(const void* p);
    void Clear();
    std::size_t Size() const { return size_; }

private:
    std::size_t SlotOf(const void* p) const;
    void Rebuild(std::size_t capacity);

    std::vector<const void*> slots_;  // null for empty, kErased for an erased entry
    std::size_t size_ = 0;
    std::size_t used_ = 0;  // entries and erased markers
    unsigned shift_ = 64;   // 64 less the table's size in bits
};

}  // namespace hostcore
