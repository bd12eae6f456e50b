// The hover tooltip: the client's one tooltip tool, moved onto the box under the pointer
// and given its label. One per client window; the record posted to the tooltip control
// and the label it points to stay valid until the next change.
#pragma once

#include "model/QuilloClient.h"

#include <commctrl.h>

#include <string>

namespace quillo {

class HoverTooltip {
public:
    // Moves the tool onto box (its rectangle grown by 2 pixels) with the box's label;
    // posts TTM_SETTOOLINFOA only when the rectangle or the label changed.
    void ShowTooltipFor(QuilloClient& client, NodeWindow* box);

    const RECT& LastRect() const { return lastRect_; }
    const std::string& LastLabel() const { return lastLabel_; }

private:
    RECT lastRect_{0, 0, 0, 0};
    std::string lastLabel_;
    TTTOOLINFOA record_{};
};

}  // namespace quillo
