// PictureExport: the picture's size and map, the SVG and PNG writers over an atomic file,
// the progress display and the save dialog.
#include "shell/PictureExport.h"

#include "base/AtomicFile.h"
#include "base/Handles.h"
#include "base/ModalLoop.h"
#include "base/PngStream.h"
#include "render/DiagramPicture.h"
#include "render/SvgPicture.h"
#include "shell/QuilloView.h"

#include <commdlg.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace quillo {
namespace {

// Grey around the diagram, in picture pixels at the view's scale.
constexpr float kMargin = 10.0f;
// A band of the PNG holds at most this many pixels.
constexpr long long kBandPixels = 1 << 22;
constexpr const char* kExportCaption = "Export Picture";

enum class PictureKind { None, Svg, Png };

// Takes the text from the last dot on, without regard to case, so "Plan.SVG" gives Svg. A dot
// before the last slash belongs to a folder: "out.v2/plan" gives None, not an extension of
// ".v2/plan".
PictureKind KindOf(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return PictureKind::None;
    std::string ext = path.substr(dot);
    // The lambda takes an unsigned char because tolower is undefined for negative values, which
    // the bytes of a non-ASCII path would be as plain char.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".svg" ? PictureKind::Svg : ext == ".png" ? PictureKind::Png : PictureKind::None;
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The host's progress display for one export, taken away whatever happens.
class ExportProgress {
public:
    ExportProgress(Interface* host, const std::string& title) : host_(host) {
        if (host_) host_->ProgressStart(title.c_str());
    }
    ~ExportProgress() {
        if (host_) host_->ProgressEnd();
    }
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;
    // Turns the work done into thousandths and passes on only changes, so many small steps cost
    // the host few calls: 256 of 1024 rows gives 250. Because last_ starts at -1, a first value of
    // 0 is passed on too. Without a host, or with nothing to do, it does nothing.
    void Update(long long done, long long total) {
        if (!host_ || total <= 0) return;
        const int permille = static_cast<int>(done * 1000 / total);
        if (permille == last_) return;
        last_ = permille;
        host_->ProgressUpdate(permille);
    }

private:
    Interface* host_;
    int last_ = -1;
};

// How picture pixels relate to the diagram, and the picture's size in those pixels; both writers
// take the two from here so that they agree.
struct PictureSize {
    PictureMap map;
    int width = 0, height = 0;
};

// The diagram's extents with the margin, at the view's scale; a PNG past the largest side
// is scaled down to it.
PictureSize SizeOf(const DiagramPicture& picture, PictureKind kind) {
    Bounds e = picture.Extents();
    // An empty diagram still gives a picture: with zero extents only the margins remain, 20 x 20
    // pixels.
    if (e.Empty()) e = Bounds{0.0f, 0.0f, 0.0f, 0.0f};
    PictureSize size;
    size.map.originX = static_cast<double>(e.minX) - kMargin;
    size.map.originY = static_cast<double>(e.minY) - kMargin;
    const double w = std::ceil(static_cast<double>(e.maxX) - e.minX + 2 * kMargin);
    const double h = std::ceil(static_cast<double>(e.maxY) - e.minY + 2 * kMargin);
    double scale = 1.0;
    // One factor serves both sides, the smaller of the two, so proportions hold and the longer
    // side just fits. A PNG of 32768 x 1000 gets the scale 0.5 and becomes 16384 x 500, its margin
    // shrinking with it.
    if (kind == PictureKind::Png && (w > kMaxPngSide || h > kMaxPngSide)) scale = std::min(kMaxPngSide / w, kMaxPngSide / h);
    size.map.scale = scale;
    // Rounding up keeps a partly covered last pixel; the cap stops a rounding error in w * scale
    // from making a PNG one pixel too wide.
    size.width = std::max(1, std::min(static_cast<int>(std::ceil(w * scale)), kind == PictureKind::Png ? kMaxPngSide : INT32_MAX));
    size.height = std::max(1, std::min(static_cast<int>(std::ceil(h * scale)), kind == PictureKind::Png ? kMaxPngSide : INT32_MAX));
    return size;
}

// Both callbacks hold references to the caller's file and progress, so they must not outlive this
// call. Whether the file was written is settled later, by Commit in ExportPicture.
void WriteSvg(const DiagramPicture& picture, const PictureSize& size, AtomicFile& file, ExportProgress& progress) {
    SvgOutput output;
    output.write = [&file](const std::string& text) { file.Write(text.data(), text.size()); };
    output.progress = [&progress](int done, int total) { progress.Update(done, total); };
    WriteSvgPicture(picture, size.map, size.width, size.height, output);
}

// Paints the picture band by band into one reused bitmap and hands its rows to the PNG stream from
// top to bottom. False means only that the bitmap or its device context could not be made; a
// failed write ends the loop but still returns true, leaving the error to Commit.
bool WritePng(const DiagramPicture& picture, const PictureSize& size, AtomicFile& file, ExportProgress& progress) {
    PngStream png(size.width, size.height, [&file](const uint8_t* data, size_t n) { file.Write(data, n); });
    // At the full width of 16384 a band has 256 rows; a picture of 1000 x 800 fits in one band of
    // 800. There is at least one row, so the loop below advances.
    const int bandRows = static_cast<int>(std::max(1LL, std::min<long long>(size.height, kBandPixels / size.width)));
    void* bits = nullptr;
    Bitmap band = MakeDibSection(size.width, bandRows, &bits);
    MemoryDc dc = MakeCompatibleDc(nullptr);
    if (!band || !dc || !bits) return false;
    // Declared after the bitmap and the device context, so it is destroyed before them: a bitmap
    // should not be deleted while it is selected.
    SelectGuard selected(dc.get(), band.get());
    for (int top = 0; top < size.height && file.Good(); top += bandRows) {
        // The last band may be shorter: 600 rows in bands of 256 leave 88.
        const int rows = std::min(bandRows, size.height - top);
        // Moves picture row top to the bitmap's first row, so that PaintArea can work in
        // whole-picture coordinates for every band.
        SetViewportOrgEx(dc.get(), 0, -top, nullptr);
        picture.PaintArea(dc.get(), size.map, RECT{0, top, size.width, top + rows});
        // GDI may still hold batched drawing; it has to reach the bitmap before its memory is read
        // directly.
        GdiFlush();
        const auto* pixels = static_cast<const uint32_t*>(bits);
        // Rows of 32-bit pixels need no padding in a DIB, so row y starts exactly y * width pixels
        // in.
        for (int y = 0; y < rows; ++y) png.AddRow(pixels + static_cast<size_t>(y) * static_cast<size_t>(size.width));
        progress.Update(top + rows, size.height);
    }
    png.Finish();
    return true;
}

}  // namespace

// Refuses a wrong extension or a view without a diagram before the file is touched. Every early
// return leaves written false with an error set, and never reaches Commit.
ExportOutcome ExportPicture(QuilloView& view, const std::string& path) {
    ExportOutcome outcome;
    QuilloClient* client = view.Client();
    const PictureKind kind = KindOf(path);
    if (kind == PictureKind::None) {
        outcome.error = path + ": a picture is written as .svg or .png";
        return outcome;
    }
    if (!client) {
        outcome.error = "the view has no diagram to export";
        return outcome;
    }
    // The host's progress display may run the message loop: a "Close" meanwhile waits.
    ModalLoop loop;
    AtomicFile file(path);
    if (!file.Good()) {
        outcome.error = path + ": " + file.Error();
        return outcome;
    }
    // Declared after the file and the loop, so the progress display ends before either of them is
    // destroyed, on every way out.
    ExportProgress progress(client->Host(), "Exporting " + FileNameOf(path));
    const DiagramPicture picture(*client, view.Painter());
    const PictureSize size = SizeOf(picture, kind);
    if (kind == PictureKind::Svg) {
        WriteSvg(picture, size, file, progress);
    } else if (!WritePng(picture, size, file, progress)) {
        outcome.error = path + ": no bitmap for the picture's bands";
        return outcome;
    }
    if (!file.Commit()) {
        outcome.error = path + ": " + file.Error();
        return outcome;
    }
    DebugPrint("\nQuillo View: exported %s (%d x %d)\n", path.c_str(), size.width, size.height);
    outcome.written = true;
    return outcome;
}

void ExportPictureInteractive(QuilloView& view) {
    wchar_t name[MAX_PATH] = L"diagram.svg";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = view.FrameHandle();
    // Pairs of label and pattern, each ended by a null; the literal's own final null supplies the
    // second one that ends the list.
    dialog.lpstrFilter = L"SVG picture (*.svg)\0*.svg\0PNG picture (*.png)\0*.png\0";
    // Counted from 1. The dialog writes the user's choice back here, and it picks the extension
    // below.
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrDefExt = L"svg";
    // OFN_NOCHANGEDIR keeps the dialog from changing the host process's current directory.
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    {
        // The block confines this loop to the dialog; ExportPicture opens its own.
        ModalLoop loop;
        // A cancelled dialog and one that failed both end here without a message.
        if (!GetSaveFileNameW(&dialog)) return;
    }
    std::wstring chosen = name;
    const std::string narrow = Utf8FromWide(chosen);
    std::string path = narrow;
    // A name without a picture's extension takes the one of the chosen file type.
    if (KindOf(path) == PictureKind::None) path += dialog.nFilterIndex == 2 ? ".png" : ".svg";
    const ExportOutcome outcome = ExportPicture(view, path);
    if (!outcome.written) ShowMessageBox(view.FrameHandle(), outcome.error.c_str(), kExportCaption, MB_OK | MB_ICONERROR);
}

}  // namespace quillo
