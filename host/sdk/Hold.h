// The host's undo holder. While a hold is active, edits put RestoreObj records into it;
// accepting the hold makes one undo entry of them.
#pragma once

#include "CStr.h"
#include "HostExport.h"
#include <basetsd.h>

class RestoreObj {
public:
    RestoreObj() = default;
    RestoreObj(const RestoreObj&) = delete;
    RestoreObj& operator=(const RestoreObj&) = delete;
    virtual ~RestoreObj() = default;
    // isUndo is 1 for a user's undo, 0 when a hold is cancelled.
    virtual void Restore(int isUndo) = 0;
    virtual void Redo() = 0;
    virtual int Size() { return 1; }
    virtual void EndHold() {}
    virtual CStr Description() { return CStr("---"); }
    virtual INT_PTR Execute(int, ULONG_PTR, ULONG_PTR, ULONG_PTR) { return -1; }

    // The host's own words.
    unsigned int hostWord1 = 0;
    unsigned int hostWord2 = 0;
};

class CORE_API Hold {
public:
    // Non-zero while a hold is active.
    int Holding();
    // Begins a hold; a Begin inside an active hold joins it (nesting).
    void Begin();
    // Ends the innermost Begin; the outermost one makes an undo entry with the label,
    // unless nothing was put.
    void Accept(const char* label);
    // Ends the innermost Begin, undoing and discarding what was put since that Begin (for
    // the outermost one: everything put into the hold).
    void Cancel();
    // Hands a record to the host, which owns it from now on. Outside a hold the record
    // is destroyed at once.
    void Put(RestoreObj* record);
};

CORE_API extern Hold theHold;
