// The fixture of scenehost's tests: a started Application on the test's thread with the
// test plug-ins, a fresh scene, a log file; and helpers that answer modal windows and
// send real mouse and key messages.
#pragma once

#include "../support/Win32TestKit.h"

#include "Application.h"
#include "windows/MainWindow.h"
#include "hostcore/Scene.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace apptest {

using testkit::HeldKeys;
using testkit::ReadFile;
using testkit::WindowText;

std::string TestPluginDir();
std::string TempPath(const std::string& name);

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Pump() { app->ProcessPendingMessages(); }
    // What the log holds so far, its buffer written out first.
    std::string LogText() const {
        app->Log().Flush();
        return ReadFile(logPath);
    }
    hostcore::HostNode* Make(const std::string& name, hostcore::HostNode* parent = nullptr,
                             hostcore::NodeKind kind = hostcore::NodeKind::Geometry);
    scenehost::MainWindow& Main() { return app->Main(); }
    // A WM_COMMAND to the main window, as its menu sends it.
    void Command(UINT id);

    std::unique_ptr<scenehost::Application> app;
    std::string logPath;
};

// Answers the next dialog box of this thread with the given caption: act gets the box
// (and should end it), from inside the box's modal loop.
class ModalAnswer {
public:
    ModalAnswer(std::string caption, std::function<void(HWND)> act);
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;
    bool Answered() const { return answered_; }
    // The message box's text when it was one.
    const std::string& Text() const { return text_; }

    // A message box answered with one of its buttons.
    static std::function<void(HWND)> Press(int button);

private:
    void Offer(HWND window);

    std::string caption_;
    std::function<void(HWND)> act_;
    bool answered_ = false;
    std::string text_;
    testkit::DialogWatcher watcher_;
};

// The pixels of a window's client area as its surface holds them, or as a fresh paint
// into a bitmap (WM_PRINTCLIENT) gives them: equal when the window shows what it should.
std::vector<COLORREF> ClientPixels(HWND window, bool freshPaint);
// The status bar's text in one of its parts.
std::string StatusText(HWND statusBar, int part);

// A left click with modifier keys, as posted mouse messages (client coordinates).
void PostClick(HWND window, POINT at, WPARAM keys = 0);

}  // namespace apptest
