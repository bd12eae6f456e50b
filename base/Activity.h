// The plug-in's activity stamp: a module-wide count that moves whenever code other than
// the scene synchronisation may have moved boxes, that is on every entry into one of the
// plug-in's window, dialog or page procedures and on every layout or view operation.
// Geometry kept between two scene notifications is trusted only while the stamp has not
// moved, and only while no procedure is running around the notifications (a command that
// edits the scene goes on moving boxes once the host returns to it).
#pragma once

namespace quillo {

unsigned long ActivityStamp();
// Called by whatever moves boxes outside a window's or dialog's messages.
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

}  // namespace quillo
