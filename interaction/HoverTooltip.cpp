#include "interaction/HoverTooltip.h"

#include "base/Module.h"
#include "base/Truncate.h"
#include "layout/BoxSizing.h"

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
    const RECT rect{TruncateToInt(box->left - kToolMargin), TruncateToInt(box->top - kToolMargin),
                    TruncateToInt(box->right + kToolMargin), TruncateToInt(box->bottom + kToolMargin)};
    const CStr label = LabelText(*box);
    if (SameRect(rect, lastRect_) && lastLabel_ == label.data()) return;
    lastRect_ = rect;
    lastLabel_ = label.data();
    record_ = TTTOOLINFOA{};
    record_.cbSize = TTTOOLINFOA_V2_SIZE;
    record_.uFlags = 0;
    record_.hwnd = client.ClientWindow();
    record_.uId = 0;
    record_.rect = rect;
    record_.hinst = ModuleInstance();
    record_.lpszText = &lastLabel_[0];
    record_.lParam = 0;
    PostMessageA(tooltip, TTM_SETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&record_));
}

}  // namespace quillo
