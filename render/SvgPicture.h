// SvgPicture: the whole diagram as an SVG document, drawn as the view paints it: the grey
// background, each drawn line with its arrowhead as one path (lines to parents first, then
// target lines), each drawn box as a rect (its fill, hatched for a hidden node as the view's
// brush hatches it, and its outline), a collapsed box's inner frame as a second rect, and
// its label as a text element (UTF-8, escaped) in the paint font's face and size.
#pragma once

#include "render/DiagramPicture.h"

#include <functional>
#include <string>

namespace quillo {

struct SvgOutput {
    // Receives the document in pieces, in order.
    std::function<void(const std::string& text)> write;
    // Told how many of the boxes are written, now and then.
    std::function<void(int done, int total)> progress;
};

// The picture of width × height pixels, each client pixel at map's place.
void WriteSvgPicture(const DiagramPicture& picture, const PictureMap& map, int width, int height,
                     const SvgOutput& output);

// Text made fit for XML character data and attributes: the five special characters
// escaped, text that is not UTF-8 read in the process's code page, and characters XML
// cannot hold (controls, broken sequences) written as U+FFFD.
std::string XmlText(const char* text);

}  // namespace quillo
