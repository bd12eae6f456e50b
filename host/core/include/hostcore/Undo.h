// The undo stacks behind theHold: entries with labels, undo, redo, a depth limit.
#pragma once

#include "HostExport.h"
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hostcore {

// How often theHold has been called since the process started, whoever called it.
struct HoldCallCounts {
    long long begin = 0;
    long long accept = 0;
    long long cancel = 0;
    long long put = 0;
};

class CORE_API UndoManager {
public:
    static UndoManager& Get();

    bool CanUndo() const;
    bool CanRedo() const;
    // Told after each record replayed: how many, of how many.
    using Progress = std::function<void(size_t done, size_t total)>;
    // False when nothing to undo or a hold is active. One that fails half-way (a record
    // throws) replays back what it had done, keeps the entry and passes the failure on.
    bool Undo(const Progress& progress = Progress());
    bool Redo(const Progress& progress = Progress());
    // Records of the entry the next undo or redo replays.
    size_t NextUndoSize() const;
    size_t NextRedoSize() const;
    std::vector<std::string> UndoLabels() const;  // oldest first
    std::vector<std::string> RedoLabels() const;  // oldest first (the next redo last)
    void SetDepthLimit(size_t entries);            // 0: unlimited; drops the oldest entries
    void Clear();                                  // discards every entry (records destroyed)
    // Nesting depth of the active hold (0: none).
    int HoldDepth() const;
    HoldCallCounts HoldCalls() const;
    // Where the history stands: the serial number of the newest entry that can be undone,
    // 0 when there is none. Undo and redo move it back and forth; each new entry has a
    // number of its own, so a state left behind is never named again.
    uint64_t Position() const;
    // The active hold has records: the scene has changes that are not in an entry yet.
    bool HoldHasRecords() const;

    struct Impl;
    Impl* impl();

private:
    UndoManager();
    ~UndoManager();
    Impl* impl_;
};

}  // namespace hostcore
