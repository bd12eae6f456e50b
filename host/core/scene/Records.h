// The scene's restore records: one per primitive edit. Each names the nodes it needs and
// keeps them alive while it exists; undo and redo replay the primitive without recording.
#pragma once

#include "Hold.h"
#include "scene/SceneImpl.h"

#include <optional>
#include <string>

namespace hostcore {

class NodeRecord : public RestoreObj {
public:
    ~NodeRecord() override;

protected:
    NodeRecord(HostNode* a, HostNode* b = nullptr, HostNode* c = nullptr);
    static Scene::Impl& S() { return *Scene::Get().impl(); }

private:
    HostNode* held_[3];
};

// Creation (undo removes the node) and deletion (undo brings it back) of one node. A
// node brought back is selected again if it was selected when it went, as users expect
// of an undone deletion.
class PresenceRecord : public NodeRecord {
public:
    PresenceRecord(bool created, HostNode* node, HostNode* parent, int index, bool selected)
        : NodeRecord(node, parent), created_(created), node_(node), parent_(parent), index_(index),
          selected_(selected) {}
    void Restore(int) override { Apply(!created_); }
    void Redo() override { Apply(created_); }

private:
    void Apply(bool present) {
        if (present)
            S().AddToScene(node_, parent_, index_, false, selected_);
        else
            selected_ = S().RemoveFromScene(node_, false);
    }
    bool created_;
    HostNode* node_;
    HostNode* parent_;
    int index_;
    bool selected_;
};

class MoveRecord : public NodeRecord {
public:
    MoveRecord(HostNode* node, HostNode* from, int fromIndex, HostNode* to, int toIndex)
        : NodeRecord(node, from, to), node_(node), from_(from), to_(to), fromIndex_(fromIndex), toIndex_(toIndex) {}
    void Restore(int) override { S().MoveNode(node_, from_, fromIndex_, false); }
    void Redo() override { S().MoveNode(node_, to_, toIndex_, false); }

private:
    HostNode* node_;
    HostNode* from_;
    HostNode* to_;
    int fromIndex_;
    int toIndex_;
};

class NameRecord : public NodeRecord {
public:
    NameRecord(HostNode* node, std::string before, std::string after)
        : NodeRecord(node), node_(node), before_(std::move(before)), after_(std::move(after)) {}
    void Restore(int) override { S().SetName(node_, before_, false); }
    void Redo() override { S().SetName(node_, after_, false); }

private:
    HostNode* node_;
    std::string before_, after_;
};

// Keeps the node's place among each target's lookers, so that undo gives every target
// back the looker it named.
class TargetRecord : public NodeRecord {
public:
    TargetRecord(HostNode* node, HostNode* before, int beforeIndex, HostNode* after, int afterIndex)
        : NodeRecord(node, before, after),
          node_(node),
          before_(before),
          after_(after),
          beforeIndex_(beforeIndex),
          afterIndex_(afterIndex) {}
    void Restore(int) override { S().SetTargetLink(node_, before_, false, beforeIndex_); }
    void Redo() override { S().SetTargetLink(node_, after_, false, afterIndex_); }

private:
    HostNode* node_;
    HostNode* before_;
    HostNode* after_;
    int beforeIndex_;
    int afterIndex_;
};

class FlagRecord : public NodeRecord {
public:
    FlagRecord(HostNode* node, Scene::Impl::Flag flag, bool after)
        : NodeRecord(node), node_(node), flag_(flag), after_(after) {}
    void Restore(int) override { S().SetFlag(node_, flag_, !after_, false); }
    void Redo() override { S().SetFlag(node_, flag_, after_, false); }

private:
    HostNode* node_;
    Scene::Impl::Flag flag_;
    bool after_;
};

class ColourRecord : public NodeRecord {
public:
    ColourRecord(HostNode* node, COLORREF before, COLORREF after)
        : NodeRecord(node), node_(node), before_(before), after_(after) {}
    void Restore(int) override { S().SetWireColour(node_, before_, false); }
    void Redo() override { S().SetWireColour(node_, after_, false); }

private:
    HostNode* node_;
    COLORREF before_, after_;
};

class MaterialRecord : public NodeRecord {
public:
    MaterialRecord(HostNode* node, std::optional<MaterialDesc> before, std::optional<MaterialDesc> after)
        : NodeRecord(node), node_(node), before_(std::move(before)), after_(std::move(after)) {}
    void Restore(int) override { S().SetMaterialDesc(node_, before_, false); }
    void Redo() override { S().SetMaterialDesc(node_, after_, false); }

private:
    HostNode* node_;
    std::optional<MaterialDesc> before_, after_;
};

}  // namespace hostcore
