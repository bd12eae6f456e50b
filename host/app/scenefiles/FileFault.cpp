// Escaping a document's bytes for messages.
#include "FileFault.h"

#include "hostutil/Utf8.h"

namespace scenefiles {
namespace {

// Characters that are UTF-8 but would still move or reorder what a terminal shows: the C1
// controls and the line, paragraph and direction marks.
bool IsInvisibleControl(std::string_view sequence) {
    const auto* s = reinterpret_cast<const unsigned char*>(sequence.data());
    if (sequence.size() == 2) return s[0] == 0xC2 && s[1] < 0xA0;  // U+0080..U+009F
    if (sequence.size() != 3 || s[0] != 0xE2) return false;
    const unsigned point = (s[1] & 0x3Fu) << 6 | (s[2] & 0x3Fu);  // the character is U+2000 + point
    return point == 0x0E || point == 0x0F || (point >= 0x28 && point <= 0x2E) || (point >= 0x66 && point <= 0x69);
}

void AppendHex(std::string& out, unsigned char c) {
    static const char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

void AppendEscaped(std::string& out, std::string_view bytes, bool quoted) {
    for (size_t i = 0; i < bytes.size();) {
        const char ch = bytes[i];
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\\' || (quoted && c == '"')) {
            out += '\\';
            out += ch;
            ++i;
        } else if (c >= 0x20 && c < 0x7F) {
            out += ch;
            ++i;
        } else if (const size_t n = c >= 0x80 ? hostutil::Utf8SequenceLength(bytes, i) : 0;
                   n > 0 && !IsInvisibleControl(bytes.substr(i, n))) {
            out.append(bytes.data() + i, n);
            i += n;
        } else {
            AppendHex(out, c);
            ++i;
        }
    }
}

}  // namespace

std::string EscapeBytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    AppendEscaped(out, bytes, false);
    return out;
}

std::string QuoteBytes(std::string_view bytes) {
    std::string out = "\"";
    AppendEscaped(out, bytes, true);
    out += '"';
    return out;
}

}  // namespace scenefiles
