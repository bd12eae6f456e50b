#include "base/Activity.h"

#include <algorithm>
#include <vector>

namespace quillo {
namespace {

unsigned long stamp = 1;
int running = 0;
int owning = 0;
// Usually empty; one entry per view with an arrangement put off.
std::vector<PendingBoxes*>& Pending() {
    static std::vector<PendingBoxes*> owners;
    return owners;
}

}  // namespace

unsigned long ActivityStamp() { return stamp; }

void NoteBoxesMoved() {
    ++stamp;
    if (owning == 0 && !Pending().empty()) ApplyPendingBoxes();
}

int ProceduresRunning() { return running; }

ProcedureScope::ProcedureScope() {
    ApplyPendingBoxes();
    ++running;
    ++stamp;
}

ProcedureScope::~ProcedureScope() { --running; }

void RegisterPendingBoxes(PendingBoxes* owner) {
    std::vector<PendingBoxes*>& owners = Pending();
    if (std::find(owners.begin(), owners.end(), owner) == owners.end()) owners.push_back(owner);
}

void UnregisterPendingBoxes(PendingBoxes* owner) {
    std::vector<PendingBoxes*>& owners = Pending();
    owners.erase(std::remove(owners.begin(), owners.end(), owner), owners.end());
}

void ApplyPendingBoxes() {
    // Each owner unregisters before it moves anything, so this ends.
    while (!Pending().empty()) Pending().back()->ApplyPending();
}

BoxOwnerScope::BoxOwnerScope() { ++owning; }

BoxOwnerScope::~BoxOwnerScope() { --owning; }

}  // namespace quillo
