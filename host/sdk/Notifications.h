// Host-wide events a plug-in can ask to hear of, such as the host shutting down while the
// plug-in still shows windows of its own.
#pragma once

#include "HostExport.h"

// The host is about to end: plug-ins close their windows and let go of the scene now,
// while everything they use still exists.
constexpr int NOTIFY_SYSTEM_SHUTDOWN = 0x0009;

struct NotifyInfo {
    int code;
    void* callParam;  // what the event passes along; null for a shutdown
};

using NotifyProc = void (*)(void* param, NotifyInfo* info);

// proc(param, info) is called for every event of the code until it is unregistered; a
// second registration of the same triple is refused. Both return 1 on success, else 0.
CORE_API int RegisterNotification(NotifyProc proc, void* param, int code);
CORE_API int UnRegisterNotification(NotifyProc proc, void* param, int code);
