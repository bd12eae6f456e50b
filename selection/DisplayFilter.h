// DisplayFilter: which node categories the diagram shows (the client's filterMask, switched
// by the toolbar's six filter buttons and their pop-up) and selection by type.
#pragma once

#include "model/QuilloClient.h"

namespace quillo {

// The filter bit of a filter button command (40402…40407), all bits for 40422, else 0.
unsigned int FilterBit(int command);

class DisplayFilter {
public:
    explicit DisplayFilter(QuilloClient& client) : client_(client) {}

    // Shows (on) or hides the category of a filter command; with repaint the client window
    // is repainted. The selection stays as it is.
    void SetFilter(int command, bool on, bool repaint);
    // Adds every box whose node evaluates to an object of the super class to the
    // selection (boxes of hidden categories stay out); with AutoSync the host is given the
    // resulting selection once.
    void SelectByType(SClass_ID superClass, int flag);

private:
    QuilloClient& client_;
};

}  // namespace quillo
