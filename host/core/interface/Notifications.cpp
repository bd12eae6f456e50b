// The registry behind RegisterNotification and the application's broadcasts.
#include "hostcore/ApplicationHooks.h"

#include <algorithm>
#include <vector>

namespace hostcore {
namespace {

struct Registration {
    NotifyProc proc;
    void* param;
    int code;
    bool operator==(const Registration& o) const { return proc == o.proc && param == o.param && code == o.code; }
};

std::vector<Registration>& Registrations() {
    static auto* registrations = new std::vector<Registration>;  // plug-ins may call at exit
    return *registrations;
}

}  // namespace

void BroadcastNotification(int code, void* callParam) {
    // From a copy, each still registered when its turn comes: a plug-in closing its view
    // unregisters itself, and may unload others' interest too.
    const std::vector<Registration> told = Registrations();
    for (const Registration& r : told) {
        const auto& now = Registrations();
        if (r.code != code || std::find(now.begin(), now.end(), r) == now.end()) continue;
        NotifyInfo info{code, callParam};
        r.proc(r.param, &info);
    }
}

}  // namespace hostcore

int RegisterNotification(NotifyProc proc, void* param, int code) {
    auto& all = hostcore::Registrations();
    const hostcore::Registration r{proc, param, code};
    if (!proc || std::find(all.begin(), all.end(), r) != all.end()) return 0;
    all.push_back(r);
    return 1;
}

int UnRegisterNotification(NotifyProc proc, void* param, int code) {
    auto& all = hostcore::Registrations();
    auto it = std::find(all.begin(), all.end(), hostcore::Registration{proc, param, code});
    if (it == all.end()) return 0;
    all.erase(it);
    return 1;
}
