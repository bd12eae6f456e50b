// Shared set-up of the plug-in tests: the module handle, a fresh host scene, a new view
// magic, a top-level window standing in for the frame, a client object with its real
// client window sized to a chosen client area, and the keys read from the tests' own
// source (HeldKeys.h), never from the system.
#pragma once

#include "../support/ClientSize.h"
#include "../support/Win32TestKit.h"
#include "HeldKeys.h"

#include "base/CaughtErrors.h"
#include "base/HandleCounts.h"
#include "base/Module.h"
#include "hostcore/Scene.h"
#include "hostcore/Undo.h"
#include "hostutil/DiagnosticsHooks.h"
#include "interaction/ClientMessages.h"
#include "layout/BoxSizing.h"
#include "layout/TreeLayout.h"
#include "layout/ViewTransform.h"
#include "model/QuilloClient.h"
#include "model/QuilloMagic.h"
#include "selection/DiagramSelection.h"
#include "sync/SceneSync.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quillo::test {

using hostcore::HostNode;
using hostcore::NodeKind;

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        testKeys = std::make_unique<TestKeys::Installed>();
        // Traces are formatted and dropped: the system's debug channel costs a trip to the
        // wineserver per line under Wine, seconds for a diagram of 100,000 boxes. A test
        // that reads traces sets a sink of its own.
        SetDebugPrintSink([](const char*, void*) {}, nullptr);
        SetModuleInstance(GetModuleHandleA(nullptr));
        hostcore::UndoManager::Get().Clear();
        scene().Reset();
        handlesAtStart = LiveHandles();
        caughtAtStart = CaughtErrors();
        DrawQuilloMagic();
        frame = CreateWindowExA(0, FrameClass(), "test frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 700, 600,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(frame, nullptr);
        client = std::make_unique<QuilloClient>(nullptr, GetCOREInterface());
        client->SetHandlers(&messages, &sync);
    }

    void TearDown() override {
        client.reset();
        if (frame) DestroyWindow(frame);
        hostcore::UndoManager::Get().Clear();
        scene().Reset();
        const HandleCounts live = LiveHandles();
        EXPECT_EQ(live.gdi, handlesAtStart.gdi) << "GDI objects left behind";
        EXPECT_EQ(live.user, handlesAtStart.user) << "USER objects left behind";
        EXPECT_EQ(live.host, handlesAtStart.host) << "host interfaces left behind";
        EXPECT_EQ(CaughtErrors() - caughtAtStart, expectedCaught) << "errors caught in the plug-in's procedures";
        testKeys.reset();
    }

    static hostcore::Scene& scene() { return hostcore::Scene::Get(); }

    // Creates the client window in the test frame with a client area of w × h.
    void OpenClientWindow(int w = 400, int h = 300) {
        client->CreateClientWindow(frame, nullptr);
        ASSERT_NE(client->ClientWindow(), nullptr);
        SetClientSize(client->ClientWindow(), w, h);
        RECT r;
        GetClientRect(client->ClientWindow(), &r);
        ASSERT_EQ(r.right, w);
        ASSERT_EQ(r.bottom, h);
    }

    // The diagram of the scene, built and arranged as the view does it.
    void Build() {
        client->BuildFromScene();
        TreeLayout(*client).ArrangeAll(false);
    }

    HostNode* Node(const std::string& name, HostNode* parent = nullptr, NodeKind kind = NodeKind::Geometry) {
        return scene().CreateNode(kind, name, parent);
    }

    NodeWindow* Window(HostNode* node) const { return client->FindNodeWindow(node); }

    static void SetBox(NodeWindow* w, float left, float right, float top, float bottom) {
        w->SetBox(Box{left, right, top, bottom});
    }

    // Marks the whole client area valid, so the next update region is what a call asked for.
    void Validate() const {
        UpdateWindow(client->ClientWindow());
        ValidateRect(client->ClientWindow(), nullptr);
    }

    RECT UpdateRect() const {
        RECT r{};
        GetUpdateRect(client->ClientWindow(), &r, FALSE);
        return r;
    }

    static const char* FrameClass() {
        static const char* name = [] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = DefWindowProcA;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "QuilloTestFrame";
            RegisterClassA(&wc);
            return "QuilloTestFrame";
        }();
        return name;
    }

    std::unique_ptr<TestKeys::Installed> testKeys;
    HWND frame = nullptr;
    SceneSync sync;
    ClientMessages messages{&sync};
    std::unique_ptr<QuilloClient> client;
    HandleCounts handlesAtStart;
    int caughtAtStart = 0;
    // Raised by a test that makes a procedure throw on purpose.
    int expectedCaught = 0;
};

inline bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::string RectText(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

}  // namespace quillo::test
