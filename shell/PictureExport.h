// PictureExport: the whole diagram written to a picture file, SVG or PNG as the file's
// extension says: "Export Picture..." asks for the file with a save dialog, the host's
// automation names it (WM_COPYDATA to the frame). The picture is at the view's scale, or,
// for a PNG that would be wider or higher than 16,384 pixels, scaled down to fit; the PNG is
// painted in bands and never held whole. The host's progress display shows the work, and
// the file appears whole or not at all.
#pragma once

#include <string>

namespace quillo {

class QuilloView;

constexpr int kMaxPngSide = 16384;

struct ExportOutcome {
    bool written = false;
    std::string error;  // what went wrong, for the user
};

ExportOutcome ExportPicture(QuilloView& view, const std::string& path);
// The save dialog, then the export; a failure is shown in a message box.
void ExportPictureInteractive(QuilloView& view);

}  // namespace quillo
