// One debug trace line with what the module still holds: its live handles, node windows
// and undo records, and how many errors its procedures have caught since it was loaded,
// for a host that cannot call into the module. Written after a view is
// closed (no handle or node window may be left then) and when the module is unloaded
// (when no undo record may be left either).
#pragma once

namespace quillo {

void TraceLiveObjects();

}  // namespace quillo
