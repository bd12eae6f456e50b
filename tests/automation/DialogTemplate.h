// In-memory dialog templates for the tests' own dialogs and property-sheet pages.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

namespace automationtest {

// The constructor writes the complete header, and each Add call appends one item behind it, so the
// template can be used at any point in between.
class DialogTemplate {
public:
    DialogTemplate(const std::string& caption, DWORD style, short width, short height);

    void AddButton(const std::string& text, WORD id, DWORD style, short x, short y, short width, short height);
    void AddStatic(const std::string& text, short x, short y, short width, short height);

    // Points into words_, so it is valid only until the next Add call or the end of this object.
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void AddItem(WORD classAtom, const std::string& text, WORD id, DWORD style, short x, short y, short width,
                 short height);
    void PutDword(DWORD value);
    void PutString(const std::string& text);
    void AlignToDword();

    std::vector<WORD> words_;
};

}  // namespace automationtest
