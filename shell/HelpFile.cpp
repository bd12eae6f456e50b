/*
 * Opens the help file in WinHelp and keeps the owner window and path of a successful start, so
 * that Quit can send HELP_QUIT with the same pair.
 */
#include "shell/HelpFile.h"

#include "base/ModalLoop.h"

namespace quillo {

HelpFile::~HelpFile() { Quit(); }

std::string HelpFile::PathFor(Interface* host) {
    const char* directory = host ? host->GetDirectory(HOST_DIR_HELP) : nullptr;
    return std::string(directory ? directory : "") + "\\qv.hlp";
}

void HelpFile::ShowContents(HWND owner, Interface* host) {
    const std::string path = PathFor(host);
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        const std::string text = "Quillo View's help file was not found:\n" + path;
        ShowMessageBox(owner, text.c_str(), "Quillo View", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!WinHelpA(owner, path.c_str(), HELP_FINDER, 0)) return;
    owner_ = owner;
    started_ = path;
}

// The stored path doubles as the "started" flag: once it is cleared, a further call, such as the
// destructor's after the view's own Quit, returns at once.
void HelpFile::Quit() {
    if (started_.empty()) return;
    WinHelpA(owner_, started_.c_str(), HELP_QUIT, 0);
    started_.clear();
    owner_ = nullptr;
}

}  // namespace quillo
