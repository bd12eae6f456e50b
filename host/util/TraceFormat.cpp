// The quick trace formatter: a single pass over the format, integers converted by hand.
#include "TraceFormat.h"

#include <cstdint>

namespace hostutil {
namespace {

class Writer {
public:
    Writer(char* out, std::size_t size) : at_(out), end_(out + size - 1) {}

    bool Put(char c) {
        if (at_ == end_) return false;
        *at_++ = c;
        return true;
    }

    // Copies s up to its end or to the first of stop, whichever comes first, and returns
    // where it stopped (null when out of room). Plain loops: the texts are short, and the
    // C library's string calls cost more than they save here.
    const char* CopyUntil(const char* s, char stop) {
        while (*s && *s != stop) {
            if (at_ == end_) return nullptr;
            *at_++ = *s++;
        }
        return s;
    }

    bool Text(const char* s) { return CopyUntil(s, '\0') != nullptr; }

    bool Decimal(std::uint64_t v) {
        char reversed[20];
        int n = 0;
        do {
            reversed[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0);
        return Reversed(reversed, n);
    }

    // At least minDigits hexadecimal digits, zero-padded; written from the top digit down.
    bool Hex(std::uint64_t v, bool upper, int minDigits) {
        const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        int digits = 1;
        while (digits < 16 && (v >> (4 * digits)) != 0) ++digits;
        if (digits < minDigits) digits = minDigits;
        if (digits > end_ - at_) return false;
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) *at_++ = set[(v >> shift) & 15];
        return true;
    }

    bool Signed(std::int64_t v) {
        if (v < 0 && !Put('-')) return false;
        return Decimal(v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v));
    }

    bool Reversed(const char* digits, int n) {
        if (n > end_ - at_) return false;
        while (n > 0) *at_++ = digits[--n];
        return true;
    }

    int Finish(char* out) {
        *at_ = '\0';
        return static_cast<int>(at_ - out);
    }

private:
    char* at_;
    char* end_;
};

}  // namespace

int FormatTrace(char* out, std::size_t size, const char* format, va_list args) {
    if (!out || size == 0 || !format) return -1;
    Writer w(out, size);
    for (const char* f = format; *f; ++f) {
        f = w.CopyUntil(f, '%');
        if (!f) return -1;
        if (!*f) break;
        ++f;
        int longs = 0;
        while (*f == 'l' && longs < 2) {
            ++longs;
            ++f;
        }
        bool ok = true;
        switch (*f) {
            case '%':
                ok = longs == 0 && w.Put('%');
                break;
            case 'd':
            case 'i':
                // long is 32 bits on this platform, like int.
                ok = w.Signed(longs == 2 ? va_arg(args, long long) : longs == 1 ? va_arg(args, long) : va_arg(args, int));
                break;
            case 'u':
            case 'x':
            case 'X': {
                const std::uint64_t v = longs == 2   ? va_arg(args, unsigned long long)
                                        : longs == 1 ? va_arg(args, unsigned long)
                                                     : va_arg(args, unsigned int);
                ok = *f == 'u' ? w.Decimal(v) : w.Hex(v, *f == 'X', 1);
                break;
            }
            case 'c':
                ok = longs == 0 && w.Put(static_cast<char>(va_arg(args, int)));
                break;
            case 's': {
                const char* s = longs == 0 ? va_arg(args, const char*) : nullptr;
                ok = s && w.Text(s);
                break;
            }
            case 'p':
                ok = longs == 0 && w.Hex(reinterpret_cast<std::uintptr_t>(va_arg(args, void*)), false, 2 * sizeof(void*));
                break;
            default:
                ok = false;
        }
        if (!ok) return -1;
    }
    return w.Finish(out);
}

}  // namespace hostutil
