// Table storage: one block, a header followed by the elements; capacity grows by doubling
// so appends are amortised O(1). Small blocks (up to eight pointers, the size of most
// child lists) come from two slab pools, larger ones from the heap. The pools are not
// locked: the host and its plug-ins use tables on the user-interface thread only.
#include "Tab.h"
#include "hostutil/SlabPool.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

char* Elements(TabHeader* t) { return reinterpret_cast<char*>(t) + sizeof(TabHeader); }

constexpr size_t kSmallBlock = sizeof(TabHeader) + 4 * sizeof(void*);
constexpr size_t kMediumBlock = sizeof(TabHeader) + 8 * sizeof(void*);
// Elements start right after the header, 8 bytes into the block, as in a heap block.
hostutil::SlabPool smallBlocks(kSmallBlock, 8);
hostutil::SlabPool mediumBlocks(kMediumBlock, 8);

hostutil::SlabPool* PoolFor(size_t bytes) {
    return bytes <= kSmallBlock ? &smallBlocks : bytes <= kMediumBlock ? &mediumBlocks : nullptr;
}

void* NewBlock(size_t bytes) {
    if (hostutil::SlabPool* pool = PoolFor(bytes)) {
        try {
            return pool->Allocate();
        } catch (const std::bad_alloc&) {
        }
    }
    return std::malloc(bytes);
}

void FreeBlock(void* block) {
    if (!block) return;
    if (smallBlocks.Free(block) || mediumBlocks.Free(block)) return;
    std::free(block);
}

bool FromPool(void* block) { return smallBlocks.Owns(block) || mediumBlocks.Owns(block); }

bool Reserve(TabHeader** table, long long needed, int elemSize) {
    TabHeader* t = *table;
    if (t && t->capacity >= needed) return true;
    if (needed > INT_MAX / 2) return false;
    long long capacity = t ? t->capacity : 0;
    if (capacity < 4) capacity = 4;
    while (capacity < needed) capacity *= 2;
    const size_t bytes = sizeof(TabHeader) + static_cast<size_t>(capacity) * static_cast<size_t>(elemSize);
    TabHeader* grown;
    if (t && !PoolFor(bytes) && !FromPool(t)) {
        grown = static_cast<TabHeader*>(std::realloc(t, bytes));
        if (!grown) return false;
    } else {
        grown = static_cast<TabHeader*>(NewBlock(bytes));
        if (!grown) return false;
        if (t) {
            std::memcpy(grown, t, sizeof(TabHeader) + static_cast<size_t>(t->count) * static_cast<size_t>(elemSize));
            FreeBlock(t);
        }
    }
    if (!t) grown->count = 0;
    grown->capacity = static_cast<int>(capacity);
    *table = grown;
    return true;
}

}  // namespace

int TBInsertAt(TabHeader** table, int at, int num, const void* elements, int elemSize) {
    if (!table || num < 0 || elemSize <= 0) return -1;
    int count = *table ? (*table)->count : 0;
    if (at < 0 || at > count) return -1;
    if (num == 0) return at;
    const size_t bytes = static_cast<size_t>(num) * elemSize;
    // Elements taken from the table itself are copied out first: growing may move its
    // storage and inserting shifts it.
    char local[64];
    void* spare = nullptr;
    if (elements && *table && elements >= Elements(*table) &&
        elements < Elements(*table) + static_cast<size_t>(count) * elemSize) {
        void* copy = bytes <= sizeof local ? local : (spare = std::malloc(bytes));
        if (!copy) return -1;
        std::memcpy(copy, elements, bytes);
        elements = copy;
    }
    if (!Reserve(table, static_cast<long long>(count) + num, elemSize)) {
        std::free(spare);
        return -1;
    }
    char* place = Elements(*table) + static_cast<size_t>(at) * elemSize;
    if (at < count) std::memmove(place + bytes, place, static_cast<size_t>(count - at) * elemSize);
    // Appending one pointer is by far the commonest call: a fixed-size copy, inlined.
    if (elements && bytes == sizeof(void*))
        std::memcpy(place, elements, sizeof(void*));
    else if (elements)
        std::memcpy(place, elements, bytes);
    else
        std::memset(place, 0, bytes);
    (*table)->count = count + num;
    std::free(spare);
    return at;
}

int TBDelete(TabHeader** table, int start, int num, int elemSize) {
    if (!table || !*table) return 0;
    TabHeader* t = *table;
    if (start < 0 || num <= 0 || start >= t->count || elemSize <= 0) return t->count;
    if (num > t->count - start) num = t->count - start;
    char* base = Elements(t);
    std::memmove(base + static_cast<size_t>(start) * elemSize, base + static_cast<size_t>(start + num) * elemSize,
                 static_cast<size_t>(t->count - start - num) * elemSize);
    t->count -= num;
    return t->count;
}

int TBSetCount(TabHeader** table, int count, int elemSize) {
    if (!table || count < 0 || elemSize <= 0) return 0;
    int old = *table ? (*table)->count : 0;
    if (count > old) return TBInsertAt(table, old, count - old, nullptr, elemSize) >= 0;
    if (*table) (*table)->count = count;
    return 1;
}

void zfree(void** block) {
    if (!block) return;
    FreeBlock(*block);
    *block = nullptr;
}
