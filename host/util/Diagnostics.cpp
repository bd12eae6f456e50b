#include "Diagnostics.h"
#include "hostutil/DiagnosticsHooks.h"

#include <windows.h>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

struct DiagnosticsState {
    DebugPrintSink sink = nullptr;
    void* sinkContext = nullptr;
    AssertHandler handler = nullptr;
    void* handlerContext = nullptr;
    int asserts = 0;
};

DiagnosticsState& State() {
    static DiagnosticsState state;
    return state;
}

}  // namespace

void SetDebugPrintSink(DebugPrintSink sink, void* context) {
    State().sink = sink;
    State().sinkContext = context;
}

void SetAssertHandler(AssertHandler handler, void* context) {
    State().handler = handler;
    State().handlerContext = context;
}

int AssertCount() { return State().asserts; }
void ResetAssertCount() { State().asserts = 0; }

void assert1(int line, const char* sourceName) {
    DiagnosticsState& s = State();
    ++s.asserts;
    DebugPrint("\nassertion: %s line %d\n", sourceName ? sourceName : "?", line);
    if (s.handler) s.handler(line, sourceName ? sourceName : "", s.handlerContext);
}

void DebugPrint(const char* format, ...) {
    DiagnosticsState& s = State();
    if (!format) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        text.resize(static_cast<size_t>(n));
        std::vsnprintf(&text[0], static_cast<size_t>(n) + 1, format, args);
    }
    va_end(args);
    if (s.sink)
        s.sink(text.c_str(), s.sinkContext);
    else
        OutputDebugStringA(text.c_str());
}
