// Direct JSON text.
#include "JsonText.h"

#include <nlohmann/json.hpp>

namespace scenefiles {

// Plain ASCII is escaped here; any other byte leaves the string to the library, whose
// handling of UTF-8 (and replacement of what is not) is kept that way.
void AppendJsonString(std::string& out, const std::string& utf8) {
    static const char kHex[] = "0123456789abcdef";
    const size_t start = out.size();
    out += '"';
    for (unsigned char c : utf8) {
        if (c >= 0x80) {
            out.resize(start);
            out += nlohmann::json(utf8).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            return;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

void AppendJsonUnsigned(std::string& out, unsigned long long value) {
    char digits[24];
    int n = 0;
    do digits[n++] = static_cast<char>('0' + value % 10);
    while ((value /= 10) != 0);
    while (n > 0) out += digits[--n];
}

}  // namespace scenefiles
