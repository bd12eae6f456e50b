// What the benchmark programs share: the clock, the bytes in use on the heaps, and a
// frame window whose client area is exactly the size asked for.
#pragma once

#include "hostcore/Scene.h"

#include <windows.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace bench {

// Seconds on the performance counter.
inline double Now() {
    static const LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Bytes in use on every heap of the process, block overhead included.
inline long long HeapBytesInUse() {
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
    heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
    long long total = 0;
    for (HANDLE heap : heaps) {
        if (!HeapLock(heap)) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heap, &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entry.cbData + entry.cbOverhead;
        HeapUnlock(heap);
    }
    return total;
}

// Sets a window's client area to exactly w × h by adjusting its outer size.
inline void SetClientSize(HWND window, int w, int h) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        RECT outer, inner;
        GetWindowRect(window, &outer);
        GetClientRect(window, &inner);
        if (inner.right == w && inner.bottom == h) return;
        SetWindowPos(window, nullptr, 0, 0, (outer.right - outer.left) + (w - inner.right),
                     (outer.bottom - outer.top) + (h - inner.bottom), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// A plain visible top-level window of the given class name, for a client window to live in.
inline HWND MakeFrame(const char* className, int width, int height) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    return CreateWindowExA(0, className, "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width, height, nullptr,
                           nullptr, wc.hInstance, nullptr);
}

// Runs this program again with the arguments, as a process of its own (so that no case
// runs on a heap an earlier one has churned), and waits for it; false when it did not start.
inline bool RunAlone(const std::string& arguments) {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string command = std::string("\"") + self + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(self, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        std::printf("could not start the case %s\n", arguments.c_str());
        return false;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// A typical scene below the root: breadth-first, every node gets 3 to 8 children until
// count nodes exist; node i is of kinds[i % 8] and named name(i).
template <class Name>
void MakeBushyScene(int count, unsigned seed, const hostcore::NodeKind (&kinds)[8], Name name) {
    hostcore::Scene& scene = hostcore::Scene::Get();
    std::mt19937 random(seed);
    std::vector<hostcore::HostNode*> frontier{scene.Root()};
    int made = 0;
    for (size_t next = 0; made < count && next < frontier.size(); ++next) {
        const int children = 3 + static_cast<int>(random() % 6);
        for (int c = 0; c < children && made < count; ++c, ++made)
            frontier.push_back(scene.CreateNode(kinds[made % 8], name(made), frontier[next]));
    }
}

}  // namespace bench
