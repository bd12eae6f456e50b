// The host's view of a reference target's dependents, for its own tests and checks; not
// part of what plug-ins are given.
#pragma once

#include "References.h"

namespace hostcore {

struct DependentListAccess {
    static int DependentCount(const ReferenceTarget& target) { return target.DependentCount(); }
    static ReferenceMaker* DependentAt(const ReferenceTarget& target, int i) { return target.DependentAt(i); }
};

inline int DependentCount(const ReferenceTarget& target) { return DependentListAccess::DependentCount(target); }
inline ReferenceMaker* DependentAt(const ReferenceTarget& target, int i) {
    return DependentListAccess::DependentAt(target, i);
}

}  // namespace hostcore
