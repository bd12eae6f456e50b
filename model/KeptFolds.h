// Kept folds: while a view's Keep Folds option is on, each box's collapsed state is kept on
// its scene node, in an app-data chunk of the plug-in's own beside the window stamp
// (NodeAppData), so that it travels with the node wherever the host takes the node's app
// data: its save and load, its import, deletion and undo. A box made for a node whose chunk
// says collapsed owes its fold and is folded, as the Collapse command would leave it, once
// it has a child (a diagram being built, or a node arriving with its children one by one).
// With the option off nothing is read or written here.
#pragma once

#include "model/NodeWindow.h"

namespace quillo {

class QuilloClient;

// Key: the window stamp's class and super class, the next sub id.
constexpr DWORD FOLD_APPDATA_SUB_ID = 0x301;
constexpr unsigned int FOLD_CHUNK_VERSION = 1;
constexpr unsigned int FOLD_COLLAPSED = 1u;

// The 8-byte chunk, little-endian: its layout's version, then the state bits.
struct FoldAppData {
    unsigned int version;
    unsigned int state;
};
static_assert(sizeof(FoldAppData) == 8, "fold chunk layout is 8 bytes");

enum class KeptFold { None, Expanded, Collapsed, Unreadable };

// What the node's chunk says; Unreadable for a chunk of another size or an unknown version.
KeptFold ReadKeptFold(SceneNode& node);
// Writes the state into the node's chunk, making it when the node has none (an expanded
// box without a chunk needs none and gets none).
void WriteKeptFold(SceneNode& node, bool collapsed);

// Folds or unfolds w's box (a box without children is not folded); true when it changed.
// The box's owed fold is settled either way.
bool FoldBox(NodeWindow& w, bool collapse);

// A window was made: with the client's keepFolds on, its node's chunk is read; a collapsed
// one makes it owe its fold; an unreadable one leaves it expanded, with one trace line.
void ReadFoldOf(NodeWindow& w);
// w has a child now: the fold it owes is made.
inline void PayOwedFold(NodeWindow& w) {
    if (w.foldOwed && w.children.Count() > 0) FoldBox(w, true);
}

// Keep Folds was switched on: what every box shows now is written. Off: owed folds lapse.
void KeepEveryFold(QuilloClient& client);
void ForgetOwedFolds(QuilloClient& client);

}  // namespace quillo
