// BoxEdit: one edit of many of a client's boxes (a layout, a zoom or a pan, a drag step,
// the painter's width fit). The outermost edit pays the box positions owed (base/Activity.h)
// when it begins; while it is open the windows' box setters only write, and at its end the
// client's geometry revision moves once, if any box was written. Edits nest.
//
// An edit that moves every box of the diagram by one affine map (a zoom, a pan) says so,
// and vouches for every box written while it is open; such an edit leaves the client's
// layout revision as it was (QuilloClient.h). Any other edit opened inside it makes the
// whole one a change of the boxes.
#pragma once

#include "model/Box.h"
#include "model/ViewMap.h"

namespace quillo {

class QuilloClient;

enum class BoxChange {
    Boxes,    // any change of any box
    ViewMap,  // every box of allNodes mapped by one scale and translation
};

class BoxEdit {
public:
    explicit BoxEdit(QuilloClient& client, BoxChange change = BoxChange::Boxes);
    ~BoxEdit();
    BoxEdit(const BoxEdit&) = delete;
    BoxEdit& operator=(const BoxEdit&) = delete;

    // The bulk writers' own door, for passes over very many boxes that need not touch
    // their windows: map(box) rewrites the box of every window of allNodes (in no
    // particular order), and Write puts one box where a window keeps it
    // (NodeWindow::BoxAddress). Both defined in model/QuilloClient.h.
    template <class Map>
    void MapListedBoxes(Map map);
    void Write(const Box* at, const Box& box);

private:
    QuilloClient& client_;
};

// A client's open edits, as the client keeps them.
struct OpenBoxEdits {
    int depth = 0;
    bool written = false;
    BoxChange change = BoxChange::ViewMap;
    // What a ViewMap edit has done to the boxes (QuilloClient::NoteViewStep).
    ViewMap step;
};

}  // namespace quillo
