// Escaping a document's bytes for messages.
#include "FileFault.h"

namespace scenefiles {
namespace {

void AppendEscaped(std::string& out, std::string_view bytes, bool quoted) {
    static const char kHex[] = "0123456789abcdef";
    for (const char ch : bytes) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\\' || (quoted && c == '"')) {
            out += '\\';
            out += ch;
        } else if (c >= 0x20 && c < 0x7F) {
            out += ch;
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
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
