// The About box: a modal dialog whose text control 1017 shows when this module was built.
#include "shell/AboutBox.h"

#include "base/MessageTarget.h"
#include "base/ModalLoop.h"
#include "base/Module.h"
#include "resources/QuilloIds.h"

#include <cstdio>
#include <cstring>

namespace quillo {
namespace {

const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const WEEKDAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Day of the week (0 = Sunday) of a Gregorian date.
int Weekday(int year, int month, int day) {
    static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3) year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
}

class AboutBox : public DialogTarget {
public:
    INT_PTR OnDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM) override {
        switch (message) {
        case WM_INITDIALOG:
            SetDlgItemTextA(dialog, IDC_BUILD_DATE, BuildDateText().c_str());
            return TRUE;
        case WM_COMMAND:
            return OnCommand(dialog, LOWORD(wParam));
        default:
            return FALSE;
        }
    }

private:
    static INT_PTR OnCommand(HWND dialog, int id) {
        if (id != IDOK && id != IDCANCEL) return FALSE;
        EndDialog(dialog, id);
        return TRUE;
    }
};

}  // namespace

std::string BuildDateText() {
    // __DATE__ is "Mmm dd yyyy" with the day padded by a blank, __TIME__ "hh:mm:ss".
    const char* date = __DATE__;
    int month = 1;
    for (int m = 0; m < 12; ++m) {
        if (std::strncmp(date, MONTHS[m], 3) == 0) month = m + 1;
    }
    int day = 1, year = 1970;
    std::sscanf(date + 4, "%d %d", &day, &year);
    char text[64];
    std::snprintf(text, sizeof text, "%s %.6s %s %d", WEEKDAYS[Weekday(year, month, day)], date, __TIME__, year);
    return text;
}

void ShowAboutBox(HWND owner) {
    AboutBox box;
    ModalLoop loop;
    DialogBoxParamA(ModuleInstance(), MAKEINTRESOURCEA(IDD_ABOUT), owner, TargetDialogProc,
                    reinterpret_cast<LPARAM>(static_cast<DialogTarget*>(&box)));
}

}  // namespace quillo
