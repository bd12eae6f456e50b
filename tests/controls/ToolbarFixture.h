// A real dialog with a custom toolbar that records the WM_COMMAND and WM_NOTIFY it
// receives, and answers tool tip requests with "Tip <id>". Helpers press the toolbar's
// items with mouse messages at the places the automation reports.
#pragma once

#include "../support/Win32TestKit.h"

#include "CustomControls.h"
#include "hostcore/ToolbarAutomation.h"
#include <gtest/gtest.h>
#include <functional>
#include <vector>

struct ReceivedCommand {
    int id;
    int code;
    LPARAM from;
    bool pressed;  // the button's state as the command arrived
};

struct ReceivedNotify {
    int code;
    UINT_PTR idFrom;
};

class ToolbarFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void AddButton(ToolItemKind kind, int id, ToolImages images = {0, 1, 2, 3});
    void AddSeparator() { toolbar->AddTool(ToolSeparatorItem(6), -1); }
    // Applies a change to a button through the plug-in's interface.
    void WithButton(int id, const std::function<void(ICustButton&)>& use);
    bool IsPressed(int id);

    hostcore::ToolbarItemInfo Item(int id) const;
    static POINT Centre(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }
    void Press(HWND window, UINT message, POINT at) const;
    void LeftClick(int id) const;
    void RightClick(int id) const;
    // Dispatches messages until the condition holds; fails the test after a generous limit.
    void PumpUntil(const std::function<bool()>& condition, const char* what) const;

    HWND dialog = nullptr;
    HWND toolbarWindow = nullptr;
    ICustToolbar* toolbar = nullptr;
    std::vector<ReceivedCommand> commands;
    std::vector<ReceivedNotify> notifications;
    char tipText[32] = {};

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Record(UINT message, WPARAM wParam, LPARAM lParam);
};
