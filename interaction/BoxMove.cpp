#include "interaction/BoxMove.h"

#include "model/QuilloClient.h"

namespace quillo {
namespace {

void TranslateBox(NodeWindow& w, float dx, float dy) {
    w.InvalidateBox(true, true);
    w.SetBox(w.Box().Translated(dx, dy));
    w.InvalidateBox(true, true);
}

}  // namespace

void MoveBoxBy(NodeWindow& w, int dx, int dy, bool withChildren, std::vector<NodeWindow*>* moved) {
    const float fx = static_cast<float>(dx), fy = static_cast<float>(dy);
    // Each box before its children, children in table order; trees can be very deep.
    struct Pending {
        NodeWindow* box;
        bool withChildren;
    };
    std::vector<Pending> stack{{&w, withChildren}};
    while (!stack.empty()) {
        const Pending p = stack.back();
        stack.pop_back();
        NodeWindow& box = *p.box;
        TranslateBox(box, fx, fy);
        if (moved) moved->push_back(&box);
        if (!p.withChildren && !box.collapsed) continue;
        // A window listed by a table it has left (it is being re-linked) is not its child.
        for (int i = box.children.Count() - 1; i >= 0; --i) {
            NodeWindow* c = box.children[i];
            if (c && c->parent == &box && !c->removed && !c->selected) stack.push_back({c, true});
        }
    }
}

}  // namespace quillo
