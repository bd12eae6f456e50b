// The undo bracket of the diagram's scene edits: an edit that finds no active hold begins
// one and ends it with its label; one that finds a hold active only adds to it, so edits
// made inside a command's bracket (or the host's) become part of that single entry.
#pragma once

#include "HostSdk.h"

namespace quillo {

class HoldBracket {
public:
    HoldBracket() : began_(theHold.Holding() == 0) {
        if (began_) theHold.Begin();
    }
    // A bracket left without an ending (an exception on the way) keeps nothing.
    ~HoldBracket() { Cancel(); }
    HoldBracket(const HoldBracket&) = delete;
    HoldBracket& operator=(const HoldBracket&) = delete;

    // Makes the undo entry, when this bracket began the hold.
    void Accept(const char* label) {
        if (began_) theHold.Accept(label);
        began_ = false;
    }
    // Ends the hold this bracket began without an entry: nothing it holds stays done.
    void Cancel() {
        if (began_) theHold.Cancel();
        began_ = false;
    }

private:
    bool began_;
};

}  // namespace quillo
