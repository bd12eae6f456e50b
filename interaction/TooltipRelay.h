// The client window's mouse messages passed on to the tooltip control (TTM_RELAYEVENT),
// which decides from them when to show the tool's text. The message is posted, so each of
// the five relayed kinds has a record of its own that stays valid after it is posted.
#pragma once

#include <windows.h>

namespace quillo {

class TooltipRelay {
public:
    // Relays a pointer move, left or right press or release to tooltip (which may be
    // null: nothing); other messages are not relayed.
    void Relay(HWND tooltip, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    MSG* RecordOf(UINT message);

    MSG move_{}, leftPress_{}, leftRelease_{}, rightPress_{}, rightRelease_{};
};

}  // namespace quillo
