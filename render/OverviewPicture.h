// OverviewPicture: the whole diagram drawn small into a 32-bit pixel buffer, for the
// overview: each drawn box as a rectangle filled with the colour the view fills it with (a
// hatched box with the colour between its hatch lines), at least one pixel; each line the
// view draws in the colour it draws it, where its ends lie at least a pixel apart; lines
// first, boxes over them, each kind in paint order, what the view leaves out left out.
//
// A million boxes become a few thousand pixels: the picture is drawn from the last box
// painted to the first, each pixel set once by the last thing painted over it, so a box's
// colour is asked of the host only when it shows.
#pragma once

#include "render/BoxAppearance.h"
#include "render/DiagramPicture.h"

#include <cstdint>
#include <vector>

namespace quillo {

constexpr uint32_t kOverviewBackground = 0x00C0C0C0;

// pixels: width × height, rows top to bottom, 0x00RRGGBB.
void DrawOverviewPicture(const DiagramPicture& picture, const PictureMap& map, int width, int height,
                         uint32_t* pixels);

// The colour a box's fill shows most: its brush's, or for a hatched brush the background
// painted between the lines.
COLORREF FillColourOf(const BoxColours& colours);

}  // namespace quillo
