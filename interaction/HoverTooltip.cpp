/*
 * Keeps the tooltip control's single tool on the hovered box, remembering the last rectangle and
 * label so that pointer moves within an unchanged box post nothing.
 */
#include "interaction/HoverTooltip.h"

#include "base/Truncate.h"
#include "layout/BoxSizing.h"
#include "model/ClientTool.h"

namespace quillo {
namespace {

constexpr float kToolMargin = 2.0f;

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

void HoverTooltip::ShowTooltipFor(QuilloClient& client, NodeWindow* box) {
    HWND tooltip = client.TooltipWindow();
    if (!tooltip || !box) return;
    const Box& b = box->Box();
    const RECT rect{TruncateToInt(b.left - kToolMargin), TruncateToInt(b.top - kToolMargin),
                    TruncateToInt(b.right + kToolMargin), TruncateToInt(b.bottom + kToolMargin)};
    const CStr label = LabelText(*box);
    if (SameRect(rect, lastRect_) && lastLabel_ == label.data()) return;
    lastRect_ = rect;
    lastLabel_ = label.data();
    record_ = ClientToolInfo(client.ClientWindow(), rect, lastLabel_.c_str());
    // Posting hands over only the address, so the record is a member: a message handled late reads
    // what the latest call stored.
    PostMessageA(tooltip, TTM_SETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&record_));
}

}  // namespace quillo
