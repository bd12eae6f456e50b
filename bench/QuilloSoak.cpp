// quillo_soak: long use. The mirror test's random sequences (tests/plugin/MirrorRun.h), with
// view close and show, mouse drags of every tool and the options sheet mixed in, run for
// many steps on several seeds; the mirror checked after every step, and after each seed
// (view closed, history cleared, scene emptied) the live node windows, the live GDI, USER
// and host handles and the module's undo records back where they started. Prints steps
// run, mismatches, leaks and peak memory; exits 1 when there were mismatches or leaks.
//   quillo_soak.exe [STEPS [SEEDS...]]   (defaults 10000 and seeds 1 2 3)
#include "BenchSupport.h"
#include "MirrorRun.h"

#include "base/CaughtErrors.h"
#include "base/HandleCounts.h"
#include "base/Module.h"
#include "model/QuilloMagic.h"
#include "resources/QuilloIds.h"
#include "shell/OptionsSheet.h"
#include "sync/UndoRecords.h"

#include <prsht.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace quillo;
using namespace quillo::test;

// ---------------------------------------------------------------- the options sheet's answer

// The sheet is answered from its own modal loop: a CBT hook sees it activate and a thread
// timer then clicks its buttons.
struct SheetAnswer {
    unsigned choice = 0;
    HWND sheet = nullptr;
    int shown = 0;
};
SheetAnswer g_answer;

void Click(HWND page, int id) { SendMessageA(GetDlgItem(page, id), BM_CLICK, 0, 0); }

HWND Page(HWND sheet, int index) {
    SendMessageA(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
    return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

void CALLBACK AnswerSheet(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    HWND sheet = g_answer.sheet;
    const unsigned r = g_answer.choice;
    ++g_answer.shown;
    HWND arrange = Page(sheet, 0);
    Click(arrange, IDC_CREATE_ARRANGE_OFF + static_cast<int>(r % 5));
    Click(arrange, IDC_DELETE_ARRANGE_OFF + static_cast<int>((r / 5) % 5));
    Click(arrange, IDC_LINK_ARRANGE_OFF + static_cast<int>((r / 25) % 5));
    if ((r / 125) % 2) Click(Page(sheet, 1), IDC_ALWAYS_MOVE_CHILDREN);
    switch ((r / 250) % 3) {
        case 0: SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0); break;
        case 1:
            SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
            SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
            break;
        default: SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0); break;
    }
}

LRESULT CALLBACK WatchForSheet(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && !g_answer.sheet) {
        g_answer.sheet = reinterpret_cast<HWND>(wParam);
        SetTimer(nullptr, 0, 0, AnswerSheet);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class SoakRun : public MirrorRun {
public:
    using MirrorRun::MirrorRun;

    void ShowOptionsSheet(const Op& op) override {
        g_answer.choice = op.a;
        g_answer.sheet = nullptr;
        HHOOK hook = SetWindowsHookExA(WH_CBT, WatchForSheet, nullptr, GetCurrentThreadId());
        OptionsSheet(*client).Show();
        UnhookWindowsHookEx(hook);
        // The sheet's choices last for the views shown later, as the user's would.
        options_.createArrange = client->createArrange;
        options_.linkArrange = client->linkArrange;
    }
};

// ---------------------------------------------------------------- what lives

struct Alive {
    HandleCounts handles;
    size_t windows = 0;
    int records = 0;
    int caught = 0;
};

Alive AliveNow() { return {LiveHandles(), NodeWindowPool::LiveCount(), LiveUndoRecords(), CaughtErrors()}; }

std::string Leaks(const Alive& start, const Alive& now) {
    std::string text;
    auto add = [&text](const char* what, long long grown) {
        if (grown) text += std::string(text.empty() ? "" : " ") + what + (grown > 0 ? "+" : "") + std::to_string(grown);
    };
    add("gdi", now.handles.gdi - start.handles.gdi);
    add("user", now.handles.user - start.handles.user);
    add("host", now.handles.host - start.handles.host);
    add("windows", static_cast<long long>(now.windows) - static_cast<long long>(start.windows));
    add("records", now.records - start.records);
    add("caught", now.caught - start.caught);
    return text;
}

// Everything the run made is let go: the view, the history, the scene.
void LetGo(SoakRun& run) {
    run.Close();
    UndoManager::Get().Clear();
    MirrorRun::scene().Reset();
    MirrorRun::Pump();
}

double MiB(SIZE_T bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

struct SeedResult {
    int steps = 0;
    int mismatches = 0;
    int drags = 0;
    std::string leaks;
};

SeedResult RunSeed(SoakRun& run, unsigned seed, int steps, const Alive& start) {
    SeedResult result;
    const std::vector<Op> ops = RandomOps(seed, steps, true);
    run.Restart(true);
    for (const Op& op : ops) {
        run.Apply(op);
        ++result.steps;
        if (op.kind == OpKind::Drag) ++result.drags;
        const std::string fault = run.Check(op.kind == OpKind::Pump);
        if (fault.empty()) continue;
        // Later steps would only repeat what this one found.
        ++result.mismatches;
        const size_t from = result.steps > 12 ? static_cast<size_t>(result.steps) - 12 : 0;
        std::printf("seed %u: the diagram differs from the scene after step %d:\n%sthe steps before it:\n%s", seed,
                    result.steps - 1, fault.c_str(),
                    Describe(std::vector<Op>(ops.begin() + static_cast<std::ptrdiff_t>(from),
                                             ops.begin() + result.steps))
                        .c_str());
        break;
    }
    LetGo(run);
    result.leaks = Leaks(start, AliveNow());
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::atoi(argv[1]) : 10000;
    std::vector<unsigned> seeds;
    for (int i = 2; i < argc; ++i) seeds.push_back(static_cast<unsigned>(std::strtoul(argv[i], nullptr, 10)));
    if (seeds.empty()) seeds = {1, 2, 3};
    if (steps < 1) {
        std::fprintf(stderr, "usage: quillo_soak.exe [STEPS [SEEDS...]]\n");
        return 2;
    }

    SetModuleInstance(GetModuleHandleA(nullptr));
    DrawQuilloMagic();
    HWND frame = bench::MakeFrame("QuilloSoakFrame", 700, 600);
    UndoManager::Get().Clear();
    MirrorRun::scene().SetUndoRecording(true);
    MirrorRun::scene().Reset();
    MirrorRun::Pump();
    const Alive start = AliveNow();
    const long long heapAtStart = bench::HeapBytesInUse();
    const double began = bench::Now();

    SoakRun run(frame);
    int totalSteps = 0, totalMismatches = 0, leakingSeeds = 0;
    for (unsigned seed : seeds) {
        const SeedResult r = RunSeed(run, seed, steps, start);
        totalSteps += r.steps;
        totalMismatches += r.mismatches;
        if (!r.leaks.empty()) ++leakingSeeds;
        std::printf("seed %u: %d steps (%d drags), %d mismatches, leaks: %s\n", seed, r.steps, r.drags, r.mismatches,
                    r.leaks.empty() ? "none" : r.leaks.c_str());
        std::fflush(stdout);
    }
    DestroyWindow(frame);

    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    std::printf("steps run: %d over %zu seeds, options sheets shown: %d, %.1f s\n", totalSteps, seeds.size(),
                g_answer.shown, bench::Now() - began);
    std::printf("mismatches: %d\n", totalMismatches);
    std::printf("leaks: %s (node windows %zu, gdi %d, user %d, host %d, undo records %d at the end)\n",
                leakingSeeds ? "yes" : "none", NodeWindowPool::LiveCount(), LiveHandles().gdi, LiveHandles().user,
                LiveHandles().host, LiveUndoRecords());
    std::printf("peak memory: working set %.1f MiB, committed %.1f MiB; heap in use %.1f MiB at the start, %.1f MiB at "
                "the end\n",
                MiB(memory.PeakWorkingSetSize), MiB(memory.PeakPagefileUsage),
                static_cast<double>(heapAtStart) / (1024.0 * 1024.0),
                static_cast<double>(bench::HeapBytesInUse()) / (1024.0 * 1024.0));
    return totalMismatches || leakingSeeds ? 1 : 0;
}
