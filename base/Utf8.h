// UTF-8 one character at a time, for the code that reads or writes names character by
// character (case folding, the window dump's JSON, the picture's XML).
#pragma once

#include <cstddef>
#include <string>

namespace quillo {

// The character of the well-formed sequence at s (of available bytes), its length in
// *length; *length is 0 when no well-formed sequence begins there (a stray byte, an
// overlong form, a surrogate, a value above U+10FFFF, a sequence cut short).
char32_t DecodeUtf8(const unsigned char* s, size_t available, size_t* length);

// Appends the UTF-8 of the code point c (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t c);

}  // namespace quillo
