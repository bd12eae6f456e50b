// The internal conditions that must not occur, each with the line number and source name
// its report through the host's assert1 carries. Published: the host's log and whoever
// reads it know the reports by these pairs, so they never change; processing goes on
// after each report.
#pragma once

#include "HostSdk.h"

namespace quillo {

struct Assertion {
    int line;
    const char* source;
};

// A node window made for no scene node.
constexpr Assertion kNoSceneNode{30, "NodeWindow"};
// A node's chunk already leads to a live window of the current view.
constexpr Assertion kChunkOfThisView{52, "NodeWindow"};
// The block of a node's chunk could not be allocated.
constexpr Assertion kChunkNotAllocated{58, "NodeWindow"};
// A deletion reported for a target that is not the window's reference.
constexpr Assertion kForeignTargetDeleted{498, "NodeWindow"};
// A node reported with more than one child more than its window lists.
constexpr Assertion kGrewByMoreThanOne{832, "NodeWindow"};
// A window adopted by a new parent without a reference to its node.
constexpr Assertion kAdoptedWithoutReference{861, "NodeWindow"};
// A node reported with more than one child less than its window lists.
constexpr Assertion kShrankByMoreThanOne{888, "NodeWindow"};
// The view could not be made.
constexpr Assertion kViewNotMade{227, "Quillo"};

inline void Report(const Assertion& a) { assert1(a.line, a.source); }

}  // namespace quillo
