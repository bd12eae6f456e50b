/*
 * Turns filter commands into bits of the client's filterMask and selects boxes by the super class
 * of their evaluated objects. SetFilter only changes the mask and, if asked, has the window
 * repainted. SelectByType adds its matches through DiagramSelection, which leaves boxes of hidden
 * categories out, so the mask also limits what it selects.
 */
#include "selection/DisplayFilter.h"

#include "selection/DiagramSelection.h"

#include "resources/QuilloIds.h"

namespace quillo {
namespace {

constexpr unsigned int ALL_CATEGORIES = 0xFFFF;

}  // namespace

unsigned int FilterBit(int command) {
    // The six ids must stay consecutive: 40402 gives 1, 40404 gives 4, 40407 gives 32.
    if (command >= IDM_FILTER_GEOMETRY && command <= IDM_FILTER_SPACE_WARPS)
        return 1u << (command - IDM_FILTER_GEOMETRY);
    return command == IDM_FILTER_ALL ? ALL_CATEGORIES : 0;
}

void DisplayFilter::SetFilter(int command, bool on, bool repaint) {
    const unsigned int bit = FilterBit(command);
    // A command without a bit gives 0, which leaves the mask unchanged whether on or off.
    client_.filterMask = on ? client_.filterMask | bit : client_.filterMask & ~bit;
    if (repaint) client_.InvalidateClient(nullptr, false);
}

void DisplayFilter::SelectByType(SClass_ID superClass, int flag) {
    RepaintBatch batch(client_);
    DiagramSelection selection(client_);
    Interface* host = client_.Host() ? client_.Host() : GetCOREInterface();
    const TimeValue t = host ? host->GetCurrentTime() : 0;
    const NodeList& all = client_.AllNodes();
    for (int i = all.Count() - 1; i >= 1; --i) {
        NodeWindow* w = all[i];
        if (!w->node) continue;
        const ObjectState state = w->node->EvalWorldState(t, 1);
        if (state.obj && state.obj->SuperClassID() == superClass) selection.AddToSelection(w, false);
    }
    // Sent once after the loop, and with the whole selection, including boxes selected before.
    if (client_.autoSync) selection.PushSelection(client_.Selection(), flag);
}

}  // namespace quillo
