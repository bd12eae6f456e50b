// The live-handle counter: how many GDI objects, USER objects and host control interfaces
// the plug-in's owners (base/Handles.h) hold right now. Every owner counts what it takes
// and uncounts what it gives back, so a test can prove that a paint, a menu or a whole
// view leaves nothing behind. The counts are module-wide and cost one increment each.
#pragma once

namespace quillo {

enum class HandleKind { Gdi, User, Host, Count };

struct HandleCounts {
    int gdi = 0;   // fonts, pens, brushes, bitmaps, DCs
    int user = 0;  // windows, menus, accelerator tables, image lists
    int host = 0;  // toolbar and button interfaces of the host's controls

    bool operator==(const HandleCounts& o) const { return gdi == o.gdi && user == o.user && host == o.host; }
    bool operator!=(const HandleCounts& o) const { return !(*this == o); }
};

HandleCounts LiveHandles();
void CountHandle(HandleKind kind, int delta);

}  // namespace quillo
