// Texts the view shows that read like placeholders or slips ("Deneme", "Coming soon", the
// Saving and Loading boxes, "Pannel"). They are published as they stand: users, their
// scripts and the host's automation know them word for word, so they are never reworded
// or corrected.
#pragma once

namespace quillo {

// The client window's first tooltip tool, before any box was hovered.
constexpr const char* kFirstToolTipText = "Deneme";
// The double click in the client window.
constexpr const char* kDoubleClickText = "This will select all the child nodes";
constexpr const char* kDoubleClickCaption = "Coming soon";
// A node window asked by the host to save or load itself: the box names the node.
constexpr const char* kSavingCaption = "Saving";
constexpr const char* kLoadingCaption = "Loading";
// The "Test" command's box after its dump.
constexpr const char* kTestText = "Test OK";
constexpr const char* kTestCaption = "Testing";
// The frame's close box hides the view.
constexpr const char* kHiddenText = "The QuilloView is now hidden\nto Show or Close it use the Utility Pannel";
constexpr const char* kHiddenCaption = "Info";
// Node properties without AutoSync.
constexpr const char* kPropertiesWarning =
    "Due to MAX SDK limitations \"Node properties\" can only be executed\nwhen the AutoSync is on";
constexpr const char* kWarningCaption = "Warning";

}  // namespace quillo
