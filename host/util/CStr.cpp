/*
 * Gives each string its own malloc'd block, which assignments, appends and formatting replace
 * whole instead of growing. A null buffer, left by a move or a failed allocation, reads as ""
 * because the reading members go through data().
 */
#include "CStr.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char* Duplicate(const char* s) {
    if (!s) s = "";
    size_t n = std::strlen(s) + 1;
    char* p = static_cast<char*>(std::malloc(n));
    if (p) std::memcpy(p, s, n);
    return p;
}

}  // namespace

CStr::CStr() : buf_(Duplicate("")) {}
CStr::CStr(const char* s) : buf_(Duplicate(s)) {}
CStr::CStr(const CStr& o) : buf_(Duplicate(o.data())) {}
CStr::CStr(CStr&& o) noexcept : buf_(o.buf_) { o.buf_ = nullptr; }
CStr::~CStr() { std::free(buf_); }

CStr& CStr::operator=(const CStr& o) {
    if (this != &o) *this = o.data();
    return *this;
}

CStr& CStr::operator=(CStr&& o) noexcept {
    // Without this test a self-move would free the buffer and then null it, losing the text.
    if (this != &o) {
        std::free(buf_);
        buf_ = o.buf_;
        o.buf_ = nullptr;
    }
    return *this;
}

CStr& CStr::operator=(const char* s) {
    char* copy = Duplicate(s);  // s may point into buf_
    std::free(buf_);
    buf_ = copy;
    return *this;
}

CStr& CStr::operator+=(const char* s) {
    if (!s || !*s) return *this;
    size_t a = std::strlen(data()), b = std::strlen(s);
    char* joined = static_cast<char*>(std::malloc(a + b + 1));
    if (!joined) return *this;
    std::memcpy(joined, data(), a);
    // b + 1 takes the terminator along: "ab" += "cde" fills 2 + 4 = 6 bytes. The old buffer is
    // freed only afterwards, since s may point into it.
    std::memcpy(joined + a, s, b + 1);
    std::free(buf_);
    buf_ = joined;
    return *this;
}

const char* CStr::data() const { return buf_ ? buf_ : ""; }
int CStr::Length() const { return static_cast<int>(std::strlen(data())); }
bool CStr::operator==(const char* s) const { return std::strcmp(data(), s ? s : "") == 0; }

int CStr::printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Measuring uses up a va_list, so it runs on a copy and args stays fresh for the writing pass.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n >= 0) {
        char* out = static_cast<char*>(std::malloc(static_cast<size_t>(n) + 1));
        if (out) {
            std::vsnprintf(out, static_cast<size_t>(n) + 1, format, args);
            // Freed only after formatting, so an argument may be this string's own data().
            std::free(buf_);
            buf_ = out;
        }
    }
    va_end(args);
    return n;
}
