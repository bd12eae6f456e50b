// Kept folds: the fold chunk's reading and writing, folding a box, and the option's turns.
#include "model/KeptFolds.h"

#include "model/QuilloClient.h"

#include <cstdlib>
#include <cstring>

namespace quillo {
namespace {

// Keeps a box's collapsed state with its scene node, in an app data chunk holding a version and a
// state word. Reading sorts the chunk into none, unreadable, collapsed or expanded, and a
// collapsed one only marks the window as owing a fold. FoldBox makes the actual change and settles
// that debt, but leaves the chunk alone; writing it is a separate step.
AppDataChunk* FoldChunkOf(SceneNode& node) {
    return node.GetAppDataChunk(QUILLO_CLASS_ID, QUILLO_SUPER_CLASS_ID, FOLD_APPDATA_SUB_ID);
}

void TraceUnreadable(SceneNode& node, const AppDataChunk& chunk) {
    unsigned int version = 0;
    if (chunk.data && chunk.length >= sizeof version) std::memcpy(&version, chunk.data, sizeof version);
    const char* name = node.GetName();
    DebugPrint("\nQuillo View: the kept fold of \"%s\" cannot be read (%lu bytes, version %u); its box is expanded\n",
               name ? name : "", static_cast<unsigned long>(chunk.length), version);
}

}  // namespace

KeptFold ReadKeptFold(SceneNode& node) {
    const AppDataChunk* chunk = FoldChunkOf(node);
    if (!chunk) return KeptFold::None;
    // The length must match exactly before the copy, or a shorter block would be read past its
    // end.
    if (!chunk->data || chunk->length != sizeof(FoldAppData)) return KeptFold::Unreadable;
    FoldAppData fold;
    std::memcpy(&fold, chunk->data, sizeof fold);
    if (fold.version != FOLD_CHUNK_VERSION) return KeptFold::Unreadable;
    return (fold.state & FOLD_COLLAPSED) ? KeptFold::Collapsed : KeptFold::Expanded;
}

void WriteKeptFold(SceneNode& node, bool collapsed) {
    const FoldAppData fold{FOLD_CHUNK_VERSION, collapsed ? FOLD_COLLAPSED : 0u};
    AppDataChunk* chunk = FoldChunkOf(node);
    // A chunk of the right size is overwritten in place, whatever its version, so expanding a box
    // also updates it.
    if (chunk && chunk->data && chunk->length == sizeof fold) {
        std::memcpy(chunk->data, &fold, sizeof fold);
        return;
    }
    // No chunk already reads as not collapsed, so an expanded box needs none.
    if (!chunk && !collapsed) return;
    // A chunk of another layout is replaced once the box has a state of its own to keep.
    if (void* block = std::malloc(sizeof fold)) {
        std::memcpy(block, &fold, sizeof fold);
        node.AddAppDataChunk(QUILLO_CLASS_ID, QUILLO_SUPER_CLASS_ID, FOLD_APPDATA_SUB_ID, sizeof fold, block);
    }
}

bool FoldBox(NodeWindow& w, bool collapse) {
    // Cleared ahead of the early returns, so even a call that changes nothing settles the debt.
    w.foldOwed = false;
    if (collapse == w.collapsed) return false;
    // Only collapsing needs children; a collapsed box that has lost them can still be expanded.
    if (collapse && w.children.Count() == 0) return false;
    w.collapsed = collapse;
    if (QuilloClient* client = w.client) {
        // What is drawn and hit below the box changed.
        client->NoteFoldChanged();
        client->InvalidateClient(nullptr, true);
    }
    return true;
}

void ReadFoldOf(NodeWindow& w) {
    if (!w.client || !w.client->keepFolds || !w.node) return;
    switch (ReadKeptFold(*w.node)) {
    case KeptFold::Collapsed:
        // Noted rather than folded here, since FoldBox refuses a box whose children are not
        // attached yet.
        w.foldOwed = true;
        break;
    case KeptFold::Unreadable:
        if (const AppDataChunk* chunk = FoldChunkOf(*w.node)) TraceUnreadable(*w.node, *chunk);
        break;
    default:
        break;
    }
}

void KeepEveryFold(QuilloClient& client) {
    const NodeList& all = client.AllNodes();
    for (int i = 0; i < all.Count(); ++i) {
        NodeWindow& w = *all[i];
        if (SceneNode* node = LiveNode(w)) WriteKeptFold(*node, w.collapsed);
    }
}

// Drops only the debts: boxes already collapsed stay so, and the chunks stay on their nodes.
void ForgetOwedFolds(QuilloClient& client) {
    const NodeList& all = client.AllNodes();
    for (int i = 0; i < all.Count(); ++i) all[i]->foldOwed = false;
}

}  // namespace quillo
