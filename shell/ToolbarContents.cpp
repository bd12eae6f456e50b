// The toolbar's contents: the image list built from the module's four bitmap strips, and
// the table of items with the set-up each needs after it is added (FillToolbar).
#include "shell/ToolbarContents.h"

#include "base/Handles.h"
#include "base/Module.h"
#include "interaction/ToolMode.h"
#include "resources/QuilloIds.h"
#include "selection/DisplayFilter.h"
#include "shell/QuilloView.h"

namespace quillo {
namespace {

constexpr int IMAGE_WIDTH = 16;
constexpr int IMAGE_HEIGHT = 15;
constexpr int IMAGE_LIST_INITIAL = 173;
constexpr int IMAGE_LIST_GROWTH = 1;
constexpr int BUTTON_SIZE = 22;
constexpr int SEPARATOR_WIDTH = 6;
// A COLORREF holds its bytes as 0xBBGGRR, so 0x80FFFF is red 255, green 255, blue 128, a light
// yellow, and 0xFFFF80 below is a light cyan.
constexpr COLORREF TOOL_HIGHLIGHT = 0x80FFFF;
constexpr COLORREF FILTER_HIGHLIGHT = 0xFFFF80;
// Fly-off faces open downwards in one column, starting on the first face.
constexpr int FLY_OFF_FIRST_FACE = 0;
constexpr int FLY_OFF_COLUMNS = 1;

struct ImageStrip {
    int image;
    int mask;
};

// Image n of the list is the n-th 16-pixel cell of these strips taken in order
// (44, 86, 32 and 7 cells).
constexpr ImageStrip IMAGE_STRIPS[] = {
    {IDB_STRIP_VIEW, IDB_STRIP_VIEW_MASK},
    {IDB_STRIP_EDIT, IDB_STRIP_EDIT_MASK},
    {IDB_STRIP_SELECT, IDB_STRIP_SELECT_MASK},
    {IDB_STRIP_FILTER, IDB_STRIP_FILTER_MASK},
};

// What SetUpEntry does to an item once it is on the toolbar. The filter buttons carry None because
// SetUpFilterButtons treats them in one pass afterwards.
enum class SetUp { None, Highlight, ZoomExtentsFaces, SyncFaces, NamedSelectionBox };

struct ToolbarEntry {
    ToolItemKind kind;
    int id;
    ToolImages images;
    SetUp setUp;
};

// MakeItem takes a separator's width from SEPARATOR_WIDTH and reads neither the id nor the images.
constexpr ToolbarEntry SEPARATOR = {TOOL_SEPARATOR, 0, {}, SetUp::None};

// Items are added in table order. Image numbers run on through the strips: the first holds 0 to
// 43, the second 44 to 129, the third 130 to 161, so 162 for the geometry filter is the first cell
// of the fourth. Adding a cell to an earlier strip moves the numbers after it.
const ToolbarEntry TOOLBAR_ENTRIES[] = {
    {TOOL_CHECK_BUTTON, IDM_LINK, {48, 48, 49, 49}, SetUp::Highlight},
    {TOOL_PUSH_BUTTON, IDM_UNLINK, {50, 50, 51, 51}, SetUp::Highlight},
    SEPARATOR,
    {TOOL_CHECK_BUTTON, IDM_SELECT, {54, 54, 55, 55}, SetUp::Highlight},
    SEPARATOR,
    {TOOL_CHECK_BUTTON, IDM_MOVE, {64, 64, 65, 65}, SetUp::Highlight},
    SEPARATOR,
    {TOOL_CHECK_BUTTON, IDM_PAN, {14, 14, 15, 15}, SetUp::Highlight},
    {TOOL_CHECK_BUTTON, IDM_ZOOM, {0, 0, 1, 1}, SetUp::Highlight},
    SEPARATOR,
    {TOOL_PUSH_BUTTON, IDM_ZOOM_EXTENTS, {4, 4, 5, 5}, SetUp::ZoomExtentsFaces},
    SEPARATOR,
    {TOOL_CHECK_BUTTON, IDM_REGION_MODE, {136, 134, 137, 135}, SetUp::None},
    SEPARATOR,
    {TOOL_CHECK_BUTTON, IDM_SYNC_SELECTION, {124, 122, 125, 123}, SetUp::SyncFaces},
    SEPARATOR,
    {TOOL_CONTROL, IDM_NAMED_SELECTIONS, {}, SetUp::NamedSelectionBox},
    SEPARATOR,
    {TOOL_CHECK_BUTTON, IDM_FILTER_GEOMETRY, {162, 162, 162, 162}, SetUp::None},
    {TOOL_CHECK_BUTTON, IDM_FILTER_SHAPES, {163, 163, 163, 163}, SetUp::None},
    {TOOL_CHECK_BUTTON, IDM_FILTER_LIGHTS, {164, 164, 164, 164}, SetUp::None},
    {TOOL_CHECK_BUTTON, IDM_FILTER_CAMERAS, {165, 165, 165, 165}, SetUp::None},
    {TOOL_CHECK_BUTTON, IDM_FILTER_HELPERS, {166, 166, 166, 166}, SetUp::None},
    {TOOL_CHECK_BUTTON, IDM_FILTER_SPACE_WARPS, {167, 167, 167, 167}, SetUp::None},
};

// The first face of each pair repeats the button's images in TOOLBAR_ENTRIES, as the fly-off
// starts on face 0; change both together.
const ToolImages ZOOM_EXTENTS_FACES[2] = {{4, 4, 5, 5}, {6, 6, 7, 7}};
const ToolImages SYNC_FACES[2] = {{124, 122, 125, 123}, {128, 126, 129, 127}};

constexpr const char* NAMED_SELECTION_BOX_CLASS = "combobox";
constexpr DWORD NAMED_SELECTION_BOX_STYLE = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr int NAMED_SELECTION_BOX_WIDTH = 120;
// For a drop-down combo box the height given at creation includes the opened list, so 200 is not
// the height of the closed box.
constexpr int NAMED_SELECTION_BOX_HEIGHT = 200;
constexpr int NAMED_SELECTION_BOX_PLACEMENT = 4;

// The list copies the strips' pixels; the bitmaps go when they have been added.
ImageList BuildImageList() {
    ImageList list = MakeImageList(IMAGE_WIDTH, IMAGE_HEIGHT, ILC_MASK, IMAGE_LIST_INITIAL, IMAGE_LIST_GROWTH);
    // FillToolbar tests imageList_, so after a failure here it tries to build the list again the
    // next time it runs.
    if (!list) return list;
    for (const ImageStrip& strip : IMAGE_STRIPS) {
        Bitmap image = LoadBitmapResource(ModuleInstance(), strip.image);
        Bitmap mask = LoadBitmapResource(ModuleInstance(), strip.mask);
        // ImageList_Add works out the number of cells from the bitmap's width: 44 cells of 16
        // pixels need a strip 704 pixels wide.
        if (image) ImageList_Add(list.get(), image.get(), mask.get());
    }
    return list;
}

ToolItem MakeItem(const ToolbarEntry& e) {
    switch (e.kind) {
    case TOOL_SEPARATOR:
        return ToolSeparatorItem(SEPARATOR_WIDTH);
    case TOOL_CONTROL:
        // A control entry becomes the named selection combo box whatever its id, so another sort
        // of control needs its own branch.
        return ToolControlItem(NAMED_SELECTION_BOX_CLASS, NAMED_SELECTION_BOX_WIDTH, NAMED_SELECTION_BOX_HEIGHT, e.id,
                               NAMED_SELECTION_BOX_STYLE, NAMED_SELECTION_BOX_PLACEMENT);
    default:
        return ToolButtonItem(e.kind, e.images.released, e.images.pressed, e.images.releasedDisabled,
                              e.images.pressedDisabled, IMAGE_WIDTH, IMAGE_HEIGHT, BUTTON_SIZE, BUTTON_SIZE, e.id);
    }
}

int FlyOffDelay(Interface* host) {
    Interface* ip = host ? host : GetCOREInterface();
    return ip ? ip->FlyOffDelay() : 0;
}

void SetUpNamedSelectionBox(ICustToolbar* toolbar, int id) {
    HWND box = toolbar->GetItemWindow(id);
    if (!box) return;
    SendMessageA(box, CB_RESETCONTENT, 0, 0);
    Interface* core = GetCOREInterface();
    HFONT font = core ? core->GetUIFont() : nullptr;
    SendMessageA(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void SetUpToolHighlight(ICustToolbar* toolbar, int id) {
    ButtonInterface b = ToolbarButton(toolbar, id);
    if (!b) return;
    b->SetHighlightPressed(1);
    b->SetHighlightColor(TOOL_HIGHLIGHT);
}

// The signature fixes the table's length at 2, the count passed to SetFlyOff, so a table of
// another length does not compile.
void SetUpFaces(ICustToolbar* toolbar, int id, const ToolImages (&faces)[2], Interface* host, bool rightClicks) {
    ButtonInterface b = ToolbarButton(toolbar, id);
    if (!b) return;
    b->SetFlyOff(2, faces, FlyOffDelay(host), FLY_OFF_FIRST_FACE, FLY_DOWN, FLY_OFF_COLUMNS);
    if (rightClicks) b->SetRightClickNotify(1);
}

// Must run after AddTool for the same entry, since each helper looks its item up on the toolbar by
// id and does nothing when it is not found.
void SetUpEntry(ICustToolbar* toolbar, const ToolbarEntry& e, Interface* host) {
    switch (e.setUp) {
    case SetUp::Highlight:
        SetUpToolHighlight(toolbar, e.id);
        break;
    case SetUp::ZoomExtentsFaces:
        SetUpFaces(toolbar, e.id, ZOOM_EXTENTS_FACES, host, false);
        break;
    case SetUp::SyncFaces:
        SetUpFaces(toolbar, e.id, SYNC_FACES, host, true);
        break;
    case SetUp::NamedSelectionBox:
        SetUpNamedSelectionBox(toolbar, e.id);
        break;
    case SetUp::None:
        break;
    }
}

// The filter buttons start pressed, matching the default filterMask 0xFFFF.
void SetUpFilterButtons(ICustToolbar* toolbar) {
    // Counts through the ids, so the filter commands must stay consecutive from geometry to space
    // warps. CreateToolbarDialog calls ShowClientStateOnToolbar afterwards, which releases the
    // buttons whose bit is clear in the client's mask.
    for (int id = IDM_FILTER_GEOMETRY; id <= IDM_FILTER_SPACE_WARPS; ++id) {
        ButtonInterface b = ToolbarButton(toolbar, id);
        if (!b) continue;
        b->SetHighlightPressed(1);
        b->SetHighlightColor(FILTER_HIGHLIGHT);
        b->SetPressed(1);
        b->SetRightClickNotify(1);
    }
}

// Setting a button redraws it: one that shows the state already is left alone (a click on
// the current tool's button has released it, so that one is set again).
void ShowPressed(ICustToolbar* toolbar, int id, bool pressed) {
    ButtonInterface b = ToolbarButton(toolbar, id);
    if (b && (b->IsPressed() != 0) != pressed) b->SetPressed(pressed ? 1 : 0);
}

}  // namespace

// The table is indexed by tool code, so its order must follow the codes; slot 0 is a filler. Code
// 3 gives IDM_ZOOM, and IsTool keeps a code such as 6 from reading past the end.
int ToolButtonCommand(int tool) {
    static const int commands[] = {0, IDM_SELECT, IDM_PAN, IDM_ZOOM, IDM_MOVE, IDM_LINK};
    return IsTool(tool) ? commands[tool] : 0;
}

// State goes one way, from the client to the buttons. Before the toolbar or the client exists this
// does nothing, so callers need no check.
void QuilloView::ShowClientStateOnToolbar() {
    ICustToolbar* toolbar = toolbar_.get();
    if (!toolbar || !client_) return;
    for (int tool = TOOL_SELECT; tool <= TOOL_LINK; ++tool)
        ShowPressed(toolbar, ToolButtonCommand(tool), tool == client_->toolMode);
    // Pressed stands for window selection, so the button shows the opposite of crossingSelect.
    ShowPressed(toolbar, IDM_REGION_MODE, !client_->crossingSelect);
    ShowPressed(toolbar, IDM_SYNC_SELECTION, client_->autoSync);
    for (int id = IDM_FILTER_GEOMETRY; id <= IDM_FILTER_SPACE_WARPS; ++id)
        ShowPressed(toolbar, id, (client_->filterMask & FilterBit(id)) != 0);
}

HWND QuilloView::NamedSelectionBox() const {
    return toolbar_ ? toolbar_->GetItemWindow(IDM_NAMED_SELECTIONS) : nullptr;
}

// Meant for a newly made toolbar control: the loop only appends items, and nothing here removes
// those already there.
void QuilloView::FillToolbar() {
    if (!toolbarDialog_) return;
    toolbar_.reset();
    HWND control = GetDlgItem(toolbarDialog_.get(), IDC_TOOLBAR);
    toolbar_ = ToolbarOfControl(control);
    ICustToolbar* toolbar = toolbar_.get();
    if (!toolbar) return;
    // Kept by the view, so a toolbar made again after its dialog was destroyed uses the same list;
    // the destructor frees it after the toolbar.
    if (!imageList_) imageList_ = BuildImageList();
    toolbar->SetImage(imageList_.get());
    toolbar->SetBottomBorder(1);
    for (const ToolbarEntry& e : TOOLBAR_ENTRIES) {
        toolbar->AddTool(MakeItem(e), -1);
        SetUpEntry(toolbar, e, host_);
    }
    SetUpFilterButtons(toolbar);
}

}  // namespace quillo
