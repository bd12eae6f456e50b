/*
 * Tallies live handles in one zero-initialised array indexed by kind; LiveHandles copies it into a
 * snapshot that later CountHandle calls leave unchanged.
 */
#include "base/HandleCounts.h"

namespace quillo {
namespace {

int counts[static_cast<int>(HandleKind::Count)];

}  // namespace

HandleCounts LiveHandles() {
    HandleCounts c;
    c.gdi = counts[static_cast<int>(HandleKind::Gdi)];
    c.user = counts[static_cast<int>(HandleKind::User)];
    c.host = counts[static_cast<int>(HandleKind::Host)];
    return c;
}

void CountHandle(HandleKind kind, int delta) { counts[static_cast<int>(kind)] += delta; }

}  // namespace quillo
