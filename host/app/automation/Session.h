// The state one script run shares between its commands: the application it drives, the
// modal answerer, the input driver, the holds the script opened, and where it is in the script.
#pragma once

#include "DiagramWindows.h"
#include "InputDriver.h"
#include "ModalAnswerer.h"

#include <string>

namespace scenehost {
namespace automation {

class ScriptedApplication;

class Session {
public:
    Session(ScriptedApplication& app, std::string scriptPath)
        : app_(app), scriptPath_(std::move(scriptPath)), input_(app) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ScriptedApplication& App() { return app_; }
    ModalAnswerer& Answerer() { return answerer_; }
    InputDriver& Input() { return input_; }

    const std::string& ScriptPath() const { return scriptPath_; }
    int Line() const { return line_; }
    void SetLine(int line) { line_ = line; }
    // The current line of the script, whole.
    const std::string& LineText() const { return lineText_; }
    void SetLineText(std::string text) { lineText_ = std::move(text); }

    // Holds begun by `hold begin` and not yet accepted or cancelled.
    int OpenHolds() const { return openHolds_; }
    void HoldBegun() { ++openHolds_; }
    void HoldEnded() { --openHolds_; }

    // The diagram's windows; these throw ScriptError while the view has none.
    DiagramWindows RequireFrame() const;
    DiagramWindows RequireClient() const;
    DiagramWindows RequireToolbar() const;

private:
    ScriptedApplication& app_;
    std::string scriptPath_;
    int line_ = 0;
    std::string lineText_;
    int openHolds_ = 0;
    ModalAnswerer answerer_;
    InputDriver input_;
};

}  // namespace automation
}  // namespace scenehost
