// The plug-in's activity stamp: a module-wide count that moves whenever code other than
// the scene synchronisation may have moved boxes, that is on every entry into one of the
// plug-in's window, dialog or page procedures and on every layout or view operation.
// Geometry kept between two scene notifications is trusted only while the stamp has not
// moved, and only while no procedure is running around the notifications (a command that
// edits the scene goes on moving boxes once the host returns to it).
//
// Box positions may also be owed: the scene synchronisation puts an arrangement off to the
// end of a burst of events (sync/DeferredArrangement.h). What is owed is applied before
// any procedure runs and before any other code moves a box (the node windows' box setters
// and edits call NoteBoxesMoved); code that reads boxes outside a procedure goes through
// QuilloClient::SettleBoxes. docs/DESIGN.md tells the whole story.
#pragma once

namespace quillo {

unsigned long ActivityStamp();
// Called before boxes move (by the node windows' box setters and edits).
void NoteBoxesMoved();
// How many of the plug-in's procedures are running on the stack right now.
int ProceduresRunning();

// Held for the duration of one call of a window, dialog or page procedure.
class ProcedureScope {
public:
    ProcedureScope();
    ~ProcedureScope();
    ProcedureScope(const ProcedureScope&) = delete;
    ProcedureScope& operator=(const ProcedureScope&) = delete;
};

// Whoever owes box positions; registered while it owes any.
class PendingBoxes {
public:
    virtual void ApplyPending() = 0;

protected:
    ~PendingBoxes() = default;
};

void RegisterPendingBoxes(PendingBoxes* owner);
void UnregisterPendingBoxes(PendingBoxes* owner);
// Every owed position is put in place.
void ApplyPendingBoxes();

// Held while the code that owes positions moves boxes itself: its own moves do not make
// it pay what it owes.
class BoxOwnerScope {
public:
    BoxOwnerScope();
    ~BoxOwnerScope();
    BoxOwnerScope(const BoxOwnerScope&) = delete;
    BoxOwnerScope& operator=(const BoxOwnerScope&) = delete;
};

}  // namespace quillo
