// A toolbar button asked of the host's toolbar by command id, released when the holder
// goes out of scope.
#pragma once

#include "HostSdk.h"

namespace quillo {

class HeldButton {
public:
    HeldButton(ICustToolbar* toolbar, int id) : button_(toolbar ? toolbar->GetICustButton(id) : nullptr) {}
    ~HeldButton() {
        if (button_) ReleaseICustButton(button_);
    }
    HeldButton(const HeldButton&) = delete;
    HeldButton& operator=(const HeldButton&) = delete;

    explicit operator bool() const { return button_ != nullptr; }
    ICustButton* operator->() const { return button_; }

private:
    ICustButton* button_;
};

}  // namespace quillo
