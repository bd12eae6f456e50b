// Base64 coding of app-data blocks.
#include "Base64.h"

namespace scenefiles {
namespace {

// Turns bytes into base64 text and back, three bytes to four characters, gathering the 24 bits of
// a group in one unsigned value. Encoding indexes this table by 6-bit value and decoding reverses
// it through SextetOf, so the two must keep the same order. The decoder takes only the spelling
// the encoder would produce, so a byte string has exactly one accepted text.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string EncodeBase64(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts matter where char is signed: a byte such as 0xFF would otherwise widen to -1
        // and overwrite the bits of its neighbours.
        unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned v = (unsigned char)bytes[i] << 16;
        if (rest == 2) v |= (unsigned char)bytes[i + 1] << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> DecodeBase64(const std::string& text, size_t* errorAt) {
    auto fail = [&](size_t at) -> std::optional<std::string> {
        if (errorAt) *errorAt = at;
        return std::nullopt;
    };
    if (text.size() % 4 != 0) return fail(text.size());
    size_t padding = 0;
    // The length check above leaves at least four characters here, so size() - 2 stays inside the
    // text. An '=' further forward counts as data and is refused by SextetOf.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    const size_t dataChars = text.size() - padding;

    std::string out;
    out.reserve(text.size() / 4 * 3);
    unsigned v = 0;
    for (size_t i = 0; i < dataChars; ++i) {
        int s = SextetOf(text[i]);
        if (s < 0) return fail(i);
        v = v << 6 | unsigned(s);
        if (i % 4 == 3) {
            out += char(v >> 16);
            out += char(v >> 8);
            out += char(v);
            v = 0;
        }
    }
    // "TWE=" leaves 79236 in v, which gives 77 and 97, "Ma"; "TWF=" would leave a stray low bit
    // and fails at offset 2.
    if (padding == 1) {  // 18 bits: two bytes, the last two bits must be zero
        if (v & 3) return fail(dataChars - 1);
        out += char(v >> 10);
        out += char(v >> 2);
    } else if (padding == 2) {  // 12 bits: one byte, the last four bits must be zero
        if (v & 15) return fail(dataChars - 1);
        out += char(v >> 4);
    }
    return out;
}

}  // namespace scenefiles
