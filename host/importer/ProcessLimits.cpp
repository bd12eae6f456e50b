// Limits through alarm(), RLIMIT_CPU and RLIMIT_AS.
#include "ProcessLimits.h"

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace sceneimport {
namespace {

// Read by the signal handler: prepared before the limits are armed, never changed after.
std::string* g_timeoutAnswer = nullptr;

void AnswerTimeout(int) {
    // Only async-signal-safe calls here.
    const char* p = g_timeoutAnswer->data();
    size_t left = g_timeoutAnswer->size();
    while (left > 0) {
        ssize_t n = write(STDOUT_FILENO, p, left);
        if (n <= 0) break;
        p += n;
        left -= size_t(n);
    }
    _exit(3);
}

void LowerSoftLimit(int resource, rlim_t value) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0) return;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > value) limit.rlim_cur = value;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_cur > limit.rlim_max) limit.rlim_cur = limit.rlim_max;
    setrlimit(resource, &limit);
}

// Three quarters of the machine's memory.
rlim_t AddressSpaceBound() {
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return RLIM_INFINITY;
    return rlim_t(pages) / 4 * 3 * rlim_t(pageSize);
}

}  // namespace

void StartImportLimits(unsigned seconds, const std::string& timeoutAnswer) {
    g_timeoutAnswer = new std::string(timeoutAnswer);
    struct sigaction action {};
    action.sa_handler = AnswerTimeout;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    sigaction(SIGXCPU, &action, nullptr);
    LowerSoftLimit(RLIMIT_AS, AddressSpaceBound());
    LowerSoftLimit(RLIMIT_CPU, seconds);
    alarm(seconds);
}

void EndImportLimits() {
    alarm(0);
    signal(SIGALRM, SIG_IGN);
    signal(SIGXCPU, SIG_IGN);
}

}  // namespace sceneimport
