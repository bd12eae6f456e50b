// How a long document operation tells how far it has come: Phase when it starts a part of
// its work, with the number of steps that part has, then Advance as the steps are done.
// Advance comes for every node, so a listener keeps it cheap.
#pragma once

#include <cstdint>

namespace scenefiles {

class Progress {
public:
    virtual void Phase(const char* name, uint64_t steps) = 0;
    virtual void Advance(uint64_t done) = 0;

protected:
    ~Progress() = default;
};

// A listener that hears nothing, for callers with nobody to tell.
Progress& NoProgress();

}  // namespace scenefiles
