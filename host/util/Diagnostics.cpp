// assert1 and DebugPrint, with the hooks that send their reports to the host application.
#include "Diagnostics.h"
#include "TraceFormat.h"
#include "hostutil/DiagnosticsHooks.h"

#include <windows.h>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

struct DiagnosticsState {
    DebugPrintSink sink = nullptr;
    void* sinkContext = nullptr;
    bool discard = false;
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
    State().discard = false;
}

void DiscardDebugPrints() {
    SetDebugPrintSink(nullptr, nullptr);
    State().discard = true;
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
    if (!format || s.discard) return;
    // Traces are short and simple: formatted by hand into the stack when they can be, else
    // by the C library, on the heap only for a text that does not fit.
    char local[512];
    va_list args;
    va_start(args, format);
    va_list fallback;
    va_copy(fallback, args);
    int n = hostutil::FormatTrace(local, sizeof local, format, args);
    va_end(args);
    const char* text = local;
    std::string longText;
    if (n < 0) {
        va_list again;
        va_copy(again, fallback);
        n = std::vsnprintf(local, sizeof local, format, again);
        va_end(again);
        if (n < 0) {
            text = "";
        } else if (n >= static_cast<int>(sizeof local)) {
            longText.resize(static_cast<size_t>(n));
            std::vsnprintf(&longText[0], static_cast<size_t>(n) + 1, format, fallback);
            text = longText.c_str();
        }
    }
    va_end(fallback);
    if (s.sink)
        s.sink(text, s.sinkContext);
    else
        OutputDebugStringA(text);
}
