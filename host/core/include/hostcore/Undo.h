// The undo stacks behind theHold: entries with labels, undo, redo, a depth limit.
#pragma once

#include "HostExport.h"
#include <cstddef>
#include <string>
#include <vector>

namespace hostcore {

class CORE_API UndoManager {
public:
    static UndoManager& Get();

    bool CanUndo() const;
    bool CanRedo() const;
    bool Undo();  // false when nothing to undo or a hold is active
    bool Redo();
    std::vector<std::string> UndoLabels() const;  // oldest first
    std::vector<std::string> RedoLabels() const;  // oldest first (the next redo last)
    void SetDepthLimit(size_t entries);            // 0: unlimited; drops the oldest entries
    void Clear();                                  // discards every entry (records destroyed)
    // Nesting depth of the active hold (0: none).
    int HoldDepth() const;

    struct Impl;
    Impl* impl();

private:
    UndoManager();
    ~UndoManager();
    Impl* impl_;
};

}  // namespace hostcore
