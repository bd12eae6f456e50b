// Inside the undo manager: the active hold, the undo and redo stacks. Shared by theHold,
// the UndoManager facade and the scene (which discards everything on reset).
#pragma once

#include "hostcore/Undo.h"
#include "Hold.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace hostcore {

struct UndoManager::Impl {
    struct Entry {
        std::string label;
        std::vector<RestoreObj*> records;  // in the order they were put
        uint64_t serial = 0;
    };

    std::vector<RestoreObj*> holdRecords;  // of the active hold
    std::vector<size_t> holdMarks;         // per nesting level: records put before its Begin
    std::deque<Entry> undo;                // oldest first
    std::vector<Entry> redo;               // the next redo last
    size_t depthLimit = 0;
    uint64_t lastSerial = 0;
    bool replaying = false;                // inside an undo, a redo or a cancel
    std::function<void()> afterReplay;     // told when an undo or redo is over
    HoldCallCounts calls;                  // theHold's calls, for tests

    void Begin();
    void Accept(const char* label);
    void Cancel();
    void Put(RestoreObj* record);
    bool Undo(const Progress& progress);
    bool Redo(const Progress& progress);
    void SetDepthLimit(size_t entries);
    void ClearEntries();
    // Everything: both stacks and the records of an active hold (its nesting stays, so
    // the callers' Accept calls still balance).
    void DiscardAll();

    static void Destroy(std::vector<RestoreObj*>&& records);
    void DropOldestBeyondLimit();
};

}  // namespace hostcore
