// OptionsSheet: one showing of the modal options sheet (command "&Options..."), with the
// pages "Auto Arrange" (the arrange code of each scene event) and "Navigation" (the move
// tool's "Always move children"). The pages edit a copy of the client's option block; the
// OK and Apply buttons write each created page's part of the copy into the client, Cancel
// writes nothing. Lives on the stack of the command for the time of the modal sheet.
#pragma once

#include "model/QuilloClient.h"

namespace quillo {

class OptionsSheet {
public:
    explicit OptionsSheet(QuilloClient& client) : client_(client) {}
    virtual ~OptionsSheet() = default;
    OptionsSheet(const OptionsSheet&) = delete;
    OptionsSheet& operator=(const OptionsSheet&) = delete;

    // Shows the sheet over the client window and returns when it closes; 0 whatever the
    // sheet answered (it shows nothing when it cannot be made).
    int Show();

    OptionBlock& Copy() { return copy_; }
    QuilloClient& Client() { return client_; }

private:
    OptionBlock copy_;
    QuilloClient& client_;
};

}  // namespace quillo
