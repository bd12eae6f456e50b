// Painting of the diagram. The client area is left as it is for now: boxes and lines come
// with the box painter.
#include "render/DiagramPainter.h"

namespace quillo {

void DiagramPainter::Paint(HDC, const PAINTSTRUCT&) {}

}  // namespace quillo
