// The explorer's observer of one scene node: one reference, and every message it hears
// goes to the explorer. Private to the explorer's sources.
#pragma once

#include "explorer/SceneExplorer.h"

namespace scenehost {

class SceneExplorer::NodeObserver : public ReferenceMaker {
public:
    NodeObserver(SceneExplorer& owner, hostcore::HostNode* node) : owner_(owner) {
        MakeRefByID(ForeverInterval(), 0, node);
    }
    ~NodeObserver() override { DeleteAllRefs(); }

    ReferenceTarget* Target() const { return target_; }

    int NumRefs() override { return 1; }
    ReferenceTarget* GetReference(int i) override { return i == 0 ? target_ : nullptr; }
    void SetReference(int i, ReferenceTarget* target) override {
        if (i == 0) target_ = target;
    }
    RefResult NotifyRefChanged(Interval, ReferenceTarget* target, PartID&, RefMessage message) override {
        if (target && target == target_) owner_.OnNodeMessage(static_cast<hostcore::HostNode*>(target), message);
        return REF_SUCCEED;
    }

private:
    SceneExplorer& owner_;
    ReferenceTarget* target_ = nullptr;
};

}  // namespace scenehost
