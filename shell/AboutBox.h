// The About box (dialog 158): the product title, the build's date and time, the credits.
#pragma once

#include <windows.h>

#include <string>

namespace quillo {

// Runs the modal About box owned by owner.
void ShowAboutBox(HWND owner);

// The build's date and time in the form "Sat May 30 11:56:52 1998".
std::string BuildDateText();

}  // namespace quillo
