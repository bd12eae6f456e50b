#include "base/CaughtErrors.h"

#include "resources/QuilloIds.h"

#include "HostSdk.h"

#include <exception>

namespace quillo {
namespace {

int caught = 0;

// What the exception being handled says of itself. The text lives as long as the handler
// that called this (the exception object is the same one), and nothing is allocated: the
// exception may be a failed allocation.
const char* WhatWasThrown() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is no std::exception";
    }
}

}  // namespace

int CaughtErrors() { return caught; }

void NoteCaughtError(const char* procedure, UINT message) noexcept {
    ++caught;
    DebugPrint("\n" QUILLO_CAUGHT_MARKER "%s, message 0x%04X: %s\n", procedure, message, WhatWasThrown());
}

}  // namespace quillo
