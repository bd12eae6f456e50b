// SvgPicture: the document's elements from the view's own choices of colours, pens, lines
// and labels.
#include "render/SvgPicture.h"

#include "base/Handles.h"
#include "base/Truncate.h"
#include "layout/BoxSizing.h"
#include "render/BoxAppearance.h"
#include "render/PaintLabels.h"

#include <cstdio>
#include <map>
#include <tuple>

namespace quillo {
namespace {

// Text gathers to 1,048,576 bytes before it is handed on, so that a large diagram is neither held
// whole nor written element by element.
constexpr size_t kChunk = 1 << 20;
constexpr int kProgressStep = 4096;

// A COLORREF has red in its lowest byte, so the channels are taken one by one: 0x00FF8000 gives
// #0080ff. Seven characters and the terminator just fill the buffer.
std::string Hex(COLORREF c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    std::string s = text;
    // Whole numbers lose their decimal, which shortens the document: 12.0 becomes 12 and 12.5
    // stays. A small negative such as −0.04 prints as -0.0, is cut to -0 and is returned as 0.
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s == "-0" ? "0" : s;
}

// Appends the UTF-8 of code point c.
void AppendUtf8(std::string& out, unsigned int c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // The lead byte's high bits tell the length and each following byte carries six bits:
        // U+00E9 becomes C3 A9, and U+20AC, in the next branch, E2 82 AC.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The characters of XML 1.0: of the controls only tab, line feed and carriage return, and neither
// surrogates nor U+FFFE and U+FFFF.
bool XmlAllows(unsigned int c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The code points of text: UTF-8 as it is, anything else read in the process's code page.
std::wstring Widened(const char* text) {
    UINT codePage = CP_UTF8;
    // The flag makes the call fail on any invalid sequence, so one bad byte has the whole text
    // read in the code page instead. The length −1 counts the terminator in n, so an empty text
    // gives 1.
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (n <= 0) {
        codePage = CP_ACP;
        n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    }
    if (n <= 1) return std::wstring();
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, text, -1, &wide[0], n);
    wide.resize(static_cast<size_t>(n - 1));
    return wide;
}

// The GDI hatch of a brush as an 8-pixel tile: its lines in the brush's colour over the
// background colour, the tile starting at the box's corner as the view's brush origin does.
struct Hatch {
    LONG style;
    COLORREF lines, background;
    int phaseX, phaseY;
    // The order the map of patterns needs. The phases belong to the key because a pattern's x and
    // y are fixed in its element: boxes share one only if their colours, style and corner modulo 8
    // agree.
    bool operator<(const Hatch& o) const {
        return std::tie(style, lines, background, phaseX, phaseY) <
               std::tie(o.style, o.lines, o.background, o.phaseX, o.phaseY);
    }
};

std::string HatchPattern(const Hatch& h, const std::string& id) {
    std::string s = "<pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" x=\"" + std::to_string(h.phaseX) +
                    "\" y=\"" + std::to_string(h.phaseY) + "\" width=\"8\" height=\"8\"><rect width=\"8\" height=\"8\" fill=\"" +
                    Hex(h.background) + "\"/>";
    const std::string stroke = "\" stroke=\"" + Hex(h.lines) + "\" stroke-width=\"1\"/>";
    // Each diagonal runs one pixel past the tile's corners, where it is clipped, so the strokes
    // join from tile to tile. HS_DIAGCROSS takes both paths.
    if (h.style == HS_BDIAGONAL || h.style == HS_DIAGCROSS) s += "<path d=\"M-1 9L9 -1" + stroke;
    if (h.style == HS_FDIAGONAL || h.style == HS_DIAGCROSS) s += "<path d=\"M-1 -1L9 9" + stroke;
    return s + "</pattern>\n";
}

// Builds the document in text_ and passes it on in pieces. It keeps references to the picture, map
// and output, which must outlive it.
class SvgWriter {
public:
    SvgWriter(const DiagramPicture& picture, const PictureMap& map, const SvgOutput& output)
        : picture_(picture), map_(map), output_(output) {}

    void Write(int width, int height) {
        // Comes first: the face and em height go into the label group's tag, and the descent into
        // each label's baseline.
        MeasureFont();
        text_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                 std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
                 std::to_string(width) + " " + std::to_string(height) + "\" shape-rendering=\"crispEdges\">\n";
        text_ += "<rect width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
                 "\" fill=\"#c0c0c0\"/>\n<g fill=\"none\" stroke-width=\"1\">\n";
        // SVG paints later elements over earlier ones, so the lines are written before the boxes
        // that cover them.
        picture_.ForEachLine([&](const NodeWindow& source, const NodeWindow& end, bool target) {
            Line(source, end, target);
        });
        text_ += "</g>\n<g text-anchor=\"middle\" font-family=\"" + XmlText(face_.c_str()) + ", sans-serif\" font-size=\"" +
                 std::to_string(emHeight_) + "px\">\n";
        const int total = picture_.BoxCount();
        picture_.ForEachBox([&](int rank, const NodeWindow& w) {
            BoxOf(w);
            if (output_.progress && rank % kProgressStep == 0) output_.progress(rank, total);
        });
        text_ += "</g>\n";
        // Which patterns are needed is known only after the last box. A fill may refer to an id
        // defined further on, so the definitions can follow their uses.
        if (!hatches_.empty()) {
            text_ += "<defs>\n";
            for (const auto& h : hatches_) text_ += HatchPattern(h.first, h.second);
            text_ += "</defs>\n";
        }
        text_ += "</svg>\n";
        Flush(true);
    }

private:
    void Flush(bool all) {
        // Called after whole elements, so no piece ends inside one; a piece may therefore run a
        // little over kChunk.
        if (!all && text_.size() < kChunk) return;
        output_.write(text_);
        text_.clear();
    }

    // The paint font at the mapped boxes' height: its face, em height and descent.
    void MeasureFont() {
        // With no root, or when the font's metrics or face cannot be read, the members' initial
        // values stand: Tahoma, em height 10, descent 2.
        const NodeWindow* root = picture_.Client().RootWindow();
        if (!root) return;
        boxHeight_ = map_.Map(root->Box()).Height();
        MemoryDc dc = MakeCompatibleDc(nullptr);
        Font font = CreateLabelFont(PaintFontHeight(boxHeight_));
        // Declared after the DC and the font, so it is destroyed before them, while both still
        // exist.
        SelectGuard selected(dc.get(), font.get());
        TEXTMETRICA metrics{};
        if (dc && GetTextMetricsA(dc.get(), &metrics)) {
            // SVG's font-size is the em height, while tmHeight is the cell's, internal leading
            // included: a cell of 12 with a leading of 2 gives 10.
            emHeight_ = metrics.tmHeight - metrics.tmInternalLeading;
            descent_ = metrics.tmDescent;
        }
        char face[LF_FACESIZE] = {};
        if (dc && GetTextFaceA(dc.get(), sizeof face, face) > 0) face_ = face;
    }

    void Line(const NodeWindow& source, const NodeWindow& end, bool target) {
        const LinkShape s = ShapeOfLink(map_.Map(source.Box()), map_.Map(end.Box()));
        if (!s.drawn) return;
        const LinkPen pen = ChooseLinkPen(source, end, target);
        const COLORREF colour = pen.created ? pen.colour : target ? kWhite : kBlack;
        // Moves a point to its pixel's centre, so a stroke one wide covers that pixel: 10 becomes
        // 10.5 and the stroke spans 10 to 11.
        auto point = [](POINT p) { return Number(p.x + 0.5) + " " + Number(p.y + 0.5); };
        text_ += "<path d=\"M" + point(s.from) + "L" + point(s.to) + "M" + point(s.barb1) + "L" + point(s.tip) + "M" +
                 point(s.barb2) + "L" + point(s.tip) + "\" stroke=\"" + Hex(colour) + "\"/>\n";
        Flush(false);
    }

    std::string Fill(const BoxColours& c, int left, int top) {
        if (c.style != BS_HATCHED) return Hex(c.brush);
        // The remainder of a negative number is negative in C++, so 8 is added and the remainder
        // taken again: a left of −3 gives phase 5.
        const Hatch h{c.hatch, c.brush, c.background, ((left % 8) + 8) % 8, ((top % 8) + 8) % 8};
        auto found = hatches_.find(h);
        // The id takes the map's size before the insertion: hatch0, then hatch1. Entries are never
        // removed, so ids stay unique.
        if (found == hatches_.end()) found = hatches_.emplace(h, "hatch" + std::to_string(hatches_.size())).first;
        return "url(#" + found->second + ")";
    }

    // A rectangle as GDI's Rectangle with an inside-frame pen of width pen draws it.
    void Rect(int left, int top, int right, int bottom, const std::string& fill, COLORREF stroke, int pen) {
        // SVG centres a stroke on the edge, so the rectangle shrinks by half a pen on each side.
        // Left 10, right 30 and pen 3 give x 11.5 and width 17, and the stroke's outer edges fall
        // on 10 and 30. A box narrower than its pen gets width 0, as SVG forbids negative ones.
        const double half = pen / 2.0;
        const double width = right - left - pen, height = bottom - top - pen;
        text_ += "<rect x=\"" + Number(left + half) + "\" y=\"" + Number(top + half) + "\" width=\"" +
                 Number(width > 0 ? width : 0) + "\" height=\"" + Number(height > 0 ? height : 0) + "\" fill=\"" + fill +
                 "\" stroke=\"" + Hex(stroke) + "\" stroke-width=\"" + std::to_string(pen) + "\"/>\n";
    }

    void BoxOf(const NodeWindow& w) {
        const Box b = map_.Map(w.Box());
        const BoxState state = ReadBoxState(w);
        const BoxColours colours = ChooseBoxColours(w, state, picture_.Client().colourMode);
        const int pen = state.groupHead ? 3 : 1;
        // Selection wins over the group: a selected box has a black outline even as a group's head
        // or member, though a head keeps its pen of 3.
        const COLORREF stroke = !w.selected && (state.groupHead || state.groupMember) ? kGroupOutlineBlue : kBlack;
        const int left = TruncateToInt(b.left), top = TruncateToInt(b.top);
        const std::string fill = Fill(colours, left, top);
        Rect(left, top, TruncateToInt(b.right), TruncateToInt(b.bottom), fill, stroke, pen);
        // The inner frame takes the same fill string, with the phase of the outer corner, so its
        // hatching runs on unbroken. The inset is applied before truncation.
        if (w.collapsed)
            Rect(TruncateToInt(b.left + kCollapsedInset), TruncateToInt(b.top + kCollapsedInset),
                 TruncateToInt(b.right - kCollapsedInset), TruncateToInt(b.bottom - kCollapsedInset), fill, stroke, pen);
        if (LabelDrawnAt(b.Height())) {
            const CStr label = LabelText(w);
            // SVG places text by its baseline, so the descent is taken off the cell's bottom: 40
            // with a descent of 2 gives y 38. The group's text-anchor centres the label on x.
            const int cellBottom = TruncateToInt(b.bottom - b.Height() * kBaselineRaise);
            text_ += "<text x=\"" + std::to_string(TruncateToInt(b.Centre().x)) + "\" y=\"" +
                     std::to_string(cellBottom - descent_) + "\" fill=\"" + Hex(colours.text) + "\">" +
                     XmlText(label.data()) + "</text>\n";
        }
        Flush(false);
    }

    const DiagramPicture& picture_;
    const PictureMap& map_;
    const SvgOutput& output_;
    std::string text_;
    std::map<Hatch, std::string> hatches_;
    std::string face_ = "Tahoma";
    float boxHeight_ = 15.0f;
    int emHeight_ = 10;
    int descent_ = 2;
};

}  // namespace

std::string XmlText(const char* text) {
    std::string out;
    if (!text) return out;
    const std::wstring wide = Widened(text);
    for (size_t i = 0; i < wide.size(); ++i) {
        unsigned int c = static_cast<unsigned short>(wide[i]);
        // wchar_t has 16 bits here, so a character above U+FFFF comes as two: D83D DE00 joins to
        // U+1F600, and the extra step of i skips the second half. Half a pair alone stays as it is
        // and becomes U+FFFD below.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) {
            const unsigned int low = static_cast<unsigned short>(wide[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: AppendUtf8(out, XmlAllows(c) && !(c >= 0xD800 && c <= 0xDFFF) ? c : 0xFFFD);
        }
    }
    return out;
}

void WriteSvgPicture(const DiagramPicture& picture, const PictureMap& map, int width, int height,
                     const SvgOutput& output) {
    // The writer lives for this statement only; the last piece has been handed to output.write
    // when the call returns.
    SvgWriter(picture, map, output).Write(width, height);
}

}  // namespace quillo
