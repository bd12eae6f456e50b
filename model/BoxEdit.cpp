// Edits of many boxes, and the payment of owed box positions before boxes are read or moved.
#include "model/BoxEdit.h"

#include "base/Activity.h"
#include "model/QuilloClient.h"

namespace quillo {

BoxEdit::BoxEdit(QuilloClient& client, BoxChange change) : client_(client) {
    OpenBoxEdits& edits = client_.boxEdits_;
    if (edits.depth++ == 0) {
        NoteBoxesMoved();
        edits.written = false;
        edits.change = change;
        edits.step = ViewMap();
    } else if (change == BoxChange::Boxes) {
        // Inside a zoom or pan, any other change makes the whole edit one.
        edits.change = BoxChange::Boxes;
    }
}

BoxEdit::~BoxEdit() {
    OpenBoxEdits& edits = client_.boxEdits_;
    if (--edits.depth > 0 || !edits.written) return;
    edits.written = false;
    client_.NoteGeometryChanged(edits.change);
}

void QuilloClient::SettleBoxes() const { ApplyPendingBoxes(); }

void QuilloClient::PayBeforeBoxesMove() { NoteBoxesMoved(); }

}  // namespace quillo
