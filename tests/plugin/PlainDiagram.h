// The painting's and the hit tests' plain walks: every box of the tree from the
// root's box (children in table order, nothing below a collapsed box) on every paint,
// every label measured by the call; what the fast paths are checked against.
#pragma once

#include "PaintSupport.h"

#include "base/TextCalls.h"
#include "interaction/HitTest.h"
#include "layout/BoxSizing.h"
#include "render/BoxAppearance.h"
#include "render/BoxMarks.h"
#include "render/LinkDrawing.h"
#include "render/PaintLabels.h"

#include <vector>

namespace quillo::test {

class PlainDiagram {
public:
    explicit PlainDiagram(QuilloClient& client) : client_(client) {}

    void Paint(HDC dc, const RECT& update) {
        RECT grown = update;
        InflateRect(&grown, 1, 1);
        FillRect(dc, &grown, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
        NodeWindow* root = client_.RootWindow();
        if (!root) return;
        HFONT font = CreateFontA(PaintFontHeight(root->BoxHeight()), 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE,
                                 ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 FF_MODERN | VARIABLE_PITCH, "");
        HGDIOBJ oldFont = SelectObject(dc, font);
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        const std::vector<NodeWindow*> order = PreOrder();
        for (NodeWindow* w : order)
            if (LineToParent(*w)) DrawLink(dc, *w->parent, *w, false);
        SelectObject(dc, GetStockObject(WHITE_PEN));
        for (NodeWindow* w : order) {
            SceneNode* target = w->node ? w->node->GetTarget() : nullptr;
            if (!target || target->GetTargetingNode() != w->node) continue;
            if (NodeWindow* end = client_.FindNodeWindow(target)) DrawLink(dc, *w, *end, true);
        }
        for (NodeWindow* w : order) {
            if (!(w->NodeCategory() & static_cast<int>(client_.filterMask))) continue;
            if (w->node->IsRootNode()) continue;
            const CStr label = LabelText(*w);
            // The measuring call itself (its wide form for a label outside ASCII).
            const SIZE extent = TextExtent(dc, label.data(), label.Length());
            FitWidthToExtent(*w, extent.cx, extent.cy);
            DrawBox(*w, dc, update, client_.colourMode);
        }
        // The keyboard's marks are drawn over the boxes the same way, whichever walk found them.
        DrawBoxMarks(client_, dc, update);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }

    NodeWindow* HitBox(int x, int y) {
        return LastInHitOrder([&](NodeWindow& w) {
            return Candidate(w) && HitTest::PointInBox(w, x, y);
        });
    }
    // No line leads to the scene root's box: none is drawn, none is found.
    NodeWindow* HitLink(int x, int y) {
        return LastInHitOrder([&](NodeWindow& w) {
            return LineToParent(w) && Candidate(w) && HitTest::PointOnLink(w, x, y);
        });
    }

private:
    static bool LineToParent(const NodeWindow& w) {
        return w.parent && !(w.parent->node && w.parent->node->IsRootNode());
    }
    bool Candidate(NodeWindow& w) const {
        return (w.NodeCategory() & static_cast<int>(client_.filterMask)) && !w.orphan;
    }
    std::vector<NodeWindow*> PreOrder() const {
        std::vector<NodeWindow*> order, stack{client_.RootWindow()};
        while (!stack.empty()) {
            NodeWindow* w = stack.back();
            stack.pop_back();
            order.push_back(w);
            if (w->collapsed) continue;
            for (int i = w->children.Count() - 1; i >= 0; --i) stack.push_back(w->children[i]);
        }
        return order;
    }
    // Children last to first, each before its parent: the reverse of the pre-order.
    template <class Test>
    NodeWindow* LastInHitOrder(Test test) const {
        const std::vector<NodeWindow*> order = PreOrder();
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            if (test(**it)) return *it;
        return nullptr;
    }

    QuilloClient& client_;
};

}  // namespace quillo::test
