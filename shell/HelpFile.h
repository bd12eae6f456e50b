// HelpFile: the view's help ("Contents"): the file qv.hlp in the host's help directory,
// opened in the system's help viewer. A missing file is said in one message instead of the
// viewer asking the user to find it; a viewer this view started is quit with the view.
#pragma once

#include "HostSdk.h"

#include <string>

namespace quillo {

class HelpFile {
public:
    HelpFile() = default;
    ~HelpFile();
    HelpFile(const HelpFile&) = delete;
    HelpFile& operator=(const HelpFile&) = delete;

    void ShowContents(HWND owner, Interface* host);
    // The help viewer quits if this view started it.
    void Quit();

    // The file's path in the host's help directory.
    static std::string PathFor(Interface* host);

private:
    HWND owner_ = nullptr;
    std::string started_;  // the file the viewer was started with, empty when none
};

}  // namespace quillo
