// Storage for node windows: fixed-size slots carved from large blocks, so a diagram of a
// million boxes costs no per-window heap header and no per-window heap call. The blocks
// go back to the heap once no node window is left.
#pragma once

#include <cstddef>

namespace quillo {

class NodeWindowPool {
public:
    // A slot of at least size bytes, or null when memory runs out.
    static void* Allocate(std::size_t size) noexcept;
    // size is the one given to Allocate.
    static void Free(void* slot, std::size_t size) noexcept;
    static std::size_t LiveCount() noexcept;
};

}  // namespace quillo
