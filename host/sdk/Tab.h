// The host's growable table of plain values (pointers, mostly) with a count. The memory
// work is the utility library's (TBInsertAt, TBDelete, TBSetCount, zfree); the template
// only types it. Elements are trivially copyable.
#pragma once

#include "HostExport.h"
#include <type_traits>

struct TabHeader {
    int count;
    int capacity;
    // elements follow
};

// Inserts num elements of elemSize bytes at index at (0..count); returns at, or -1.
UTIL_API int TBInsertAt(TabHeader** table, int at, int num, const void* elements, int elemSize);
// Deletes num elements from start, keeping the order of the rest; returns the new count.
UTIL_API int TBDelete(TabHeader** table, int start, int num, int elemSize);
// Sets the count (new elements are zero); returns 1 on success, 0 on failure.
UTIL_API int TBSetCount(TabHeader** table, int count, int elemSize);
// Frees a block of the utility library and nulls the pointer.
UTIL_API void zfree(void** block);

template <class T>
class Tab {
    static_assert(std::is_trivially_copyable<T>::value, "Tab holds plain values");

public:
    Tab() = default;
    Tab(const Tab& o) { *this = o; }
    Tab& operator=(const Tab& o) {
        if (this != &o) {
            ZeroCount();
            if (o.Count() > 0) TBInsertAt(&th_, 0, o.Count(), o.Addr(0), sizeof(T));
        }
        return *this;
    }
    ~Tab() { Free(); }

    int Count() const { return th_ ? th_->count : 0; }
    T& operator[](int i) { return Data()[i]; }
    const T& operator[](int i) const { return Data()[i]; }
    T* Addr(int i) { return Data() + i; }
    const T* Addr(int i) const { return Data() + i; }

    // Appends num elements; returns the index of the first, or -1.
    int Append(int num, const T* elements) { return TBInsertAt(&th_, Count(), num, elements, sizeof(T)); }
    int Append(const T& element) { return Append(1, &element); }
    int Insert(int at, int num, const T* elements) { return TBInsertAt(&th_, at, num, elements, sizeof(T)); }
    // Deletes num elements from start keeping order; returns the new count.
    int Delete(int start, int num) { return TBDelete(&th_, start, num, sizeof(T)); }
    bool SetCount(int n) { return TBSetCount(&th_, n, sizeof(T)) != 0; }
    void ZeroCount() {
        if (th_) th_->count = 0;
    }
    void Free() { zfree(reinterpret_cast<void**>(&th_)); }

private:
    T* Data() const { return reinterpret_cast<T*>(reinterpret_cast<char*>(th_) + sizeof(TabHeader)); }
    TabHeader* th_ = nullptr;
};
