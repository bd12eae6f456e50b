/*
 * Entering a procedure advances both the stamp and the running depth; leaving lowers only the
 * depth, so the stamp still shows it ran.
 */
#include "base/Activity.h"

namespace quillo {
namespace {

unsigned long stamp = 1;
int running = 0;

}  // namespace

unsigned long ActivityStamp() { return stamp; }

void NoteBoxesMoved() { ++stamp; }

int ProceduresRunning() { return running; }

ProcedureScope::ProcedureScope() {
    ++running;
    ++stamp;
}

ProcedureScope::~ProcedureScope() { --running; }

}  // namespace quillo
