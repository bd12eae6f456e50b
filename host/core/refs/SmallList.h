// A list of plain values whose first element lives inside the list object: most makers
// hold one reference and most targets have one dependent, so the common case needs no
// storage of its own. Longer lists spill to the heap (and stay there). Indexes stay valid
// across appends; element pointers do not, as the storage may move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace hostcore {

template <class T>
class SmallList {
    static_assert(std::is_trivially_copyable<T>::value, "SmallList holds plain values");

public:
    SmallList() : single_{} {}
    ~SmallList() {
        if (capacity_ > 1) std::free(heap_);
    }
    SmallList(const SmallList&) = delete;
    SmallList& operator=(const SmallList&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }

    // Throws std::bad_alloc when a longer list cannot be stored.
    void push_back(const T& value) {
        const T copy = value;  // value may live in the storage that grows
        if (size_ == capacity_) Grow();
        data()[size_++] = copy;
    }

    // Removes the element at index at, keeping the order of the rest.
    void erase(std::size_t at) {
        T* d = data();
        std::memmove(static_cast<void*>(d + at), d + at + 1, (size_ - at - 1) * sizeof(T));
        --size_;
    }

    // Removes every element for which drop is true, keeping the order of the rest.
    template <class Pred>
    void erase_if(Pred drop) {
        T* d = data();
        T* out = d;
        for (T* in = d; in != d + size_; ++in)
            if (!drop(*in)) *out++ = *in;
        size_ = static_cast<std::uint32_t>(out - d);
    }

private:
    T* data() { return capacity_ > 1 ? heap_ : &single_; }
    const T* data() const { return capacity_ > 1 ? heap_ : &single_; }

    void Grow() {
        const std::uint32_t capacity = capacity_ < 4 ? 4 : capacity_ * 2;
        auto* grown = static_cast<T*>(std::malloc(static_cast<std::size_t>(capacity) * sizeof(T)));
        if (!grown) throw std::bad_alloc();
        std::memcpy(static_cast<void*>(grown), data(), size_ * sizeof(T));
        if (capacity_ > 1) std::free(heap_);
        heap_ = grown;
        capacity_ = capacity;
    }

    // The one element of a list that has never grown, or the storage of one that has.
    union {
        T single_;
        T* heap_;
    };
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 1;
};

}  // namespace hostcore
