// A sampling profiler for the benchmarks (Wine runs perf poorly): a thread of its own
// stops the profiled thread about once a millisecond, walks its stack through the
// modules' unwind tables and lets it go on. Samples carry the label of the phase that was
// running; Write puts them in a file with the loaded modules, which
// bench/profile_report.py turns into time per function and per phase.
//
// While the profiled thread is stopped the sampler takes no lock it might hold (no heap,
// no loader): the unwind tables are looked up in a copy of the module list made by the
// profiled thread itself, and samples go into storage reserved up front.
#pragma once

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

class SamplingProfiler {
public:
    SamplingProfiler() { InitializeSRWLock(&lock_); }
    SamplingProfiler(const SamplingProfiler&) = delete;
    SamplingProfiler& operator=(const SamplingProfiler&) = delete;
    ~SamplingProfiler() { Stop(); }

    // Profiles the calling thread from now on, keeping up to maxSamples samples.
    bool Start(size_t maxSamples = 200000) {
        samples_.reserve(maxSamples);
        frames_.reserve(maxSamples * 40);
        ReadModules();
        if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &target_,
                             THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_QUERY_INFORMATION, FALSE, 0))
            return false;
        running_ = true;
        sampler_ = CreateThread(nullptr, 0, &SamplingProfiler::Loop, this, 0, nullptr);
        return sampler_ != nullptr;
    }

    void Stop() {
        if (!sampler_) return;
        running_ = false;
        WaitForSingleObject(sampler_, INFINITE);
        CloseHandle(sampler_);
        CloseHandle(target_);
        sampler_ = target_ = nullptr;
    }

    // Samples from now on belong to this phase (a label that outlives the profiler); null
    // leaves the samples out. Called on the profiled thread: modules loaded meanwhile (a
    // plug-in) are taken in.
    void SetPhase(const char* phase) {
        ReadModules();
        phase_ = phase;
    }

    bool Write(const std::string& path) const {
        FILE* out = std::fopen(path.c_str(), "w");
        if (!out) return false;
        for (const Module& m : modules_)
            std::fprintf(out, "M %llx %llx %s\n", static_cast<unsigned long long>(m.base),
                         static_cast<unsigned long long>(m.size), m.path.c_str());
        for (const Sample& s : samples_) {
            std::fprintf(out, "S %s", s.phase);
            for (uint32_t i = 0; i < s.count; ++i)
                std::fprintf(out, " %llx", static_cast<unsigned long long>(frames_[s.first + i]));
            std::fprintf(out, "\n");
        }
        return std::fclose(out) == 0;
    }

    size_t SampleCount() const { return samples_.size(); }

private:
    struct Sample {
        const char* phase;
        size_t first;
        uint32_t count;
    };
    struct Module {
        DWORD64 base = 0;
        DWORD64 size = 0;
        const RUNTIME_FUNCTION* functions = nullptr;
        size_t functionCount = 0;
        std::string path;
    };
    static constexpr int kMaxFrames = 64;

    static DWORD WINAPI Loop(void* self) {
        static_cast<SamplingProfiler*>(self)->Run();
        return 0;
    }

    void Run() {
        DWORD64 stack[kMaxFrames];
        while (running_) {
            Sleep(1);
            const char* phase = phase_.load();
            if (!phase || samples_.size() == samples_.capacity() ||
                frames_.size() + kMaxFrames > frames_.capacity())
                continue;
            AcquireSRWLockShared(&lock_);
            int count = 0;
            if (SuspendThread(target_) != static_cast<DWORD>(-1)) {
                CONTEXT context{};
                context.ContextFlags = CONTEXT_FULL;
                if (GetThreadContext(target_, &context)) count = Walk(context, stack);
                ResumeThread(target_);
            }
            ReleaseSRWLockShared(&lock_);
            if (count == 0) continue;
            samples_.push_back({phase, frames_.size(), static_cast<uint32_t>(count)});
            frames_.insert(frames_.end(), stack, stack + count);
        }
    }

    const Module* ModuleAt(DWORD64 address) const {
        for (const Module& m : modules_)
            if (address >= m.base && address < m.base + m.size) return &m;
        return nullptr;
    }

    static const RUNTIME_FUNCTION* FunctionAt(const Module& m, DWORD64 address) {
        const DWORD rva = static_cast<DWORD>(address - m.base);
        const RUNTIME_FUNCTION* end = m.functions + m.functionCount;
        const RUNTIME_FUNCTION* f = std::upper_bound(
            m.functions, end, rva, [](DWORD value, const RUNTIME_FUNCTION& e) { return value < e.BeginAddress; });
        if (f == m.functions) return nullptr;
        --f;
        return rva < f->EndAddress ? f : nullptr;
    }

    int Walk(CONTEXT context, DWORD64* stack) const {
        int depth = 0;
        while (depth < kMaxFrames && context.Rip) {
            const Module* module = ModuleAt(context.Rip);
            if (!module) break;
            stack[depth++] = context.Rip;
            const RUNTIME_FUNCTION* function = FunctionAt(*module, context.Rip);
            if (!function) {
                // A leaf function: the return address is on top of the stack.
                context.Rip = *reinterpret_cast<const DWORD64*>(context.Rsp);
                context.Rsp += 8;
                continue;
            }
            void* handlerData = nullptr;
            DWORD64 establisher = 0;
            RtlVirtualUnwind(UNW_FLAG_NHANDLER, module->base, context.Rip, const_cast<RUNTIME_FUNCTION*>(function),
                             &context, &handlerData, &establisher, nullptr);
        }
        return depth;
    }

    void ReadModules() {
        std::vector<Module> modules;
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
        if (snapshot == INVALID_HANDLE_VALUE) return;
        MODULEENTRY32 entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry)) {
            Module m;
            m.base = reinterpret_cast<DWORD64>(entry.modBaseAddr);
            m.size = entry.modBaseSize;
            m.path = entry.szExePath;
            const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(entry.modBaseAddr);
            const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(entry.modBaseAddr + dos->e_lfanew);
            const IMAGE_DATA_DIRECTORY& pdata = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXCEPTION];
            m.functions = reinterpret_cast<const RUNTIME_FUNCTION*>(entry.modBaseAddr + pdata.VirtualAddress);
            m.functionCount = pdata.VirtualAddress ? pdata.Size / sizeof(RUNTIME_FUNCTION) : 0;
            modules.push_back(std::move(m));
        }
        CloseHandle(snapshot);
        AcquireSRWLockExclusive(&lock_);
        modules_.swap(modules);
        ReleaseSRWLockExclusive(&lock_);
    }

    SRWLOCK lock_;
    HANDLE target_ = nullptr;
    HANDLE sampler_ = nullptr;
    std::atomic<bool> running_{false};
    std::atomic<const char*> phase_{nullptr};
    std::vector<Module> modules_;
    // Written by the sampler only (within the reserved storage), read after Stop.
    std::vector<Sample> samples_;
    std::vector<DWORD64> frames_;
};

}  // namespace bench
