// DLGTEMPLATE building: header, menu, class, caption, font, then DWORD-aligned items.
#include "DialogTemplate.h"

namespace automationtest {

namespace {

// Predefined class numbers that a dialog template can hold instead of a class name.
constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kStaticAtom = 0x0082;
// The two styles fill words 0 to 3, so the count is word 4; AddItem raises it in place.
constexpr size_t kItemCountWord = 4;  // style and extended style come first

}  // namespace

DialogTemplate::DialogTemplate(const std::string& caption, DWORD style, short width, short height) {
    // DS_SETFONT is always set because the constructor always writes a font size and name after
    // the caption. Without the flag the dialog manager would take those words for the first item.
    PutDword(style | DS_SETFONT);
    PutDword(0);
    words_.push_back(0);  // item count
    words_.push_back(0);
    words_.push_back(0);
    words_.push_back(static_cast<WORD>(width));
    words_.push_back(static_cast<WORD>(height));
    // For the menu and the class, a single zero word means none given and the default.
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the dialog class
    PutString(caption);
    words_.push_back(8);
    PutString("MS Sans Serif");
}

void DialogTemplate::PutDword(DWORD value) {
    words_.push_back(LOWORD(value));
    words_.push_back(HIWORD(value));
}

// Templates hold 16-bit characters. Going through unsigned char stops sign extension: the byte
// 0xE9 becomes 0x00E9, not 0xFFE9.
void DialogTemplate::PutString(const std::string& text) {
    for (char c : text)
        words_.push_back(static_cast<WORD>(static_cast<unsigned char>(c)));
    words_.push_back(0);
}

// An odd number of words gets one word of padding. With the caption "AB" the header takes 29
// words, so the first item starts at word 30.
void DialogTemplate::AlignToDword() {
    if (words_.size() % 2)
        words_.push_back(0);
}

void DialogTemplate::AddItem(WORD classAtom, const std::string& text, WORD id, DWORD style, short x, short y,
                             short width, short height) {
    AlignToDword();
    PutDword(style | WS_CHILD | WS_VISIBLE);
    PutDword(0);
    words_.push_back(static_cast<WORD>(x));
    words_.push_back(static_cast<WORD>(y));
    words_.push_back(static_cast<WORD>(width));
    words_.push_back(static_cast<WORD>(height));
    words_.push_back(id);
    // 0xFFFF announces that the next word is a class number and not the start of a class name.
    words_.push_back(0xFFFF);
    words_.push_back(classAtom);
    PutString(text);
    words_.push_back(0);  // no creation data
    ++words_[kItemCountWord];
}

void DialogTemplate::AddButton(const std::string& text, WORD id, DWORD style, short x, short y, short width,
                               short height) {
    AddItem(kButtonAtom, text, id, style, x, y, width, height);
}

// Static texts all share the id 0xFFFF, so a single one cannot be looked up by its id.
void DialogTemplate::AddStatic(const std::string& text, short x, short y, short width, short height) {
    AddItem(kStaticAtom, text, 0xFFFF, SS_LEFT, x, y, width, height);
}

}  // namespace automationtest
