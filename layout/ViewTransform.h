// The view transform's one piece of module-wide state: the scroll-box position of the
// latest thumb-tracking message of either scroll bar.
#pragma once

namespace quillo {

int LastThumbPosition();

}  // namespace quillo
