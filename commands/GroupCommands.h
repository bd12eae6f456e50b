// GroupCommands: group, ungroup, open, close and explode, done by the host on a table of
// the scene nodes of the selection (in selection order), or of the context box when
// nothing is selected. Undo is the host's: no bracket, no record. The diagram follows the
// host's notifications.
#pragma once

#include "model/QuilloClient.h"

namespace quillo {

class GroupCommands {
public:
    explicit GroupCommands(QuilloClient& client) : client_(client) {}

    // The host asks for the new group's name.
    void GroupSelected();
    void UngroupSelected();
    void OpenSelected();
    void CloseSelected();
    void ExplodeSelected();

private:
    NodeTab CommandNodes() const;
    template <class HostCall>
    void Run(HostCall call);

    QuilloClient& client_;
};

}  // namespace quillo
