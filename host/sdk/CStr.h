// The host's string class: an owned, NUL-terminated char buffer.
#pragma once

#include "HostExport.h"

class UTIL_API CStr {
public:
    CStr();
    CStr(const char* s);  // NOLINT: implicit, as host code passes literals freely
    CStr(const CStr& o);
    CStr(CStr&& o) noexcept;
    ~CStr();
    CStr& operator=(const CStr& o);
    CStr& operator=(CStr&& o) noexcept;
    CStr& operator=(const char* s);
    CStr& operator+=(const char* s);
    CStr& operator+=(const CStr& s) { return *this += s.data(); }

    const char* data() const;
    operator const char*() const { return data(); }
    int Length() const;
    bool operator==(const char* s) const;
    bool operator==(const CStr& s) const { return *this == s.data(); }
    // printf-style formatting into the string, replacing its contents.
    int printf(const char* format, ...);

private:
    char* buf_;
};
