// The built-in demo scene: a small room with furniture, lights, a camera and a few
// effects, chosen so that every state a diagram can show occurs at least once.
#include "DemoScene.h"

#include "SceneTransfer.h"
#include <unordered_map>

namespace scenefiles {
namespace {

using hostcore::NodeKind;

// A material of a class other than the standard one.
constexpr Class_ID kBlendMaterialClassId(0x0250, 0);

// Builds a scene description by node name. Add records where each name stands in the node table,
// and the other methods find nodes through that index with at(), which throws for a name not added
// yet. So a parent has to be added before its children, and nodes before anything that targets,
// groups or lists them.
class DemoWriter {
public:
    int Add(NodeKind kind, const char* name, const char* parent, COLORREF colour) {
        NodeDesc d;
        d.kind = kind;
        d.name = name;
        // Looking the parent up here means its index is smaller than the child's; a null parent
        // gives -1, a top-level node.
        d.parent = parent ? index_.at(parent) : -1;
        d.colour = colour;
        // Taken before push_back, so the size is the new node's own index. Names must differ: a
        // repeated one would point the index at the later node and leave the earlier one
        // unreachable by name.
        index_[name] = int(scene_.nodes.size());
        scene_.nodes.push_back(std::move(d));
        return index_[name];
    }
    // The reference points into the node vector, so it must not be kept across a call to Add,
    // which may move the nodes.
    NodeDesc& Node(const char* name) { return scene_.nodes[index_.at(name)]; }
    void Material(const char* node, const char* name, Color colour, Class_ID classId = STANDARD_MATERIAL_CLASS_ID) {
        // Replaces the whole material, so colour keys have to be added after this call, not
        // before.
        Node(node).material = hostcore::MaterialDesc{classId, name, colour};
    }
    void Target(const char* node, const char* target) { Node(node).target = index_.at(target); }
    void ColourKey(const char* node, TimeValue t, Color colour) { Node(node).material->keys.push_back({t, colour}); }
    void HideCategories(DWORD flags) { scene_.hideFlags = flags; }
    // Sets flags only. The link between head and members is the parent given to Add, so the
    // members listed here should be the head's children; the open state is written to the head and
    // to each member alike.
    void Group(const char* head, std::initializer_list<const char*> members, bool open) {
        Node(head).groupHead = true;
        Node(head).openGroup = open;
        for (const char* m : members) {
            Node(m).groupMember = true;
            Node(m).openGroup = open;
        }
    }
    void NamedSet(const char* name, std::initializer_list<const char*> members) {
        NamedSetDesc s{name, {}};
        for (const char* m : members) s.nodes.push_back(index_.at(m));
        scene_.namedSets.push_back(std::move(s));
    }
    // Moves the scene out but leaves the name index filled, so this must be the last call on the
    // writer.
    SceneDesc Take() { return std::move(scene_); }

private:
    SceneDesc scene_;
    std::unordered_map<std::string, int> index_;
};

}  // namespace

// Adds all nodes first, then the materials, links, flags and sets that refer to them by name. A
// misspelt name throws from at() when the scene is built.
SceneDesc DemoSceneDesc() {
    DemoWriter w;
    w.Add(NodeKind::Geometry, "Floor", nullptr, RGB(150, 150, 150));
    w.Add(NodeKind::Geometry, "Table", nullptr, RGB(140, 90, 40));
    w.Add(NodeKind::Geometry, "Table Top", "Table", RGB(160, 110, 60));
    w.Add(NodeKind::Geometry, "Table Leg 1", "Table", RGB(120, 80, 40));
    w.Add(NodeKind::Geometry, "Table Leg 2", "Table", RGB(120, 80, 40));
    // Starts the deepest chain: Table (index 1), Table Top (2), Teapot (5), Teapot Lid (6), Lid
    // Knob (7), so Lid Knob gets parent 6.
    w.Add(NodeKind::Geometry, "Teapot", "Table Top", RGB(230, 230, 240));
    w.Add(NodeKind::Geometry, "Teapot Lid", "Teapot", RGB(220, 220, 235));
    w.Add(NodeKind::Geometry, "Lid Knob", "Teapot Lid", RGB(200, 200, 220));
    w.Add(NodeKind::Helper, "Chair Group", nullptr, RGB(40, 160, 200));
    w.Add(NodeKind::Geometry, "Chair Seat", "Chair Group", RGB(180, 40, 40));
    w.Add(NodeKind::Geometry, "Chair Back", "Chair Group", RGB(180, 40, 40));
    w.Add(NodeKind::Helper, "Lamp Group", nullptr, RGB(40, 200, 160));
    w.Add(NodeKind::Geometry, "Lamp Base", "Lamp Group", RGB(60, 60, 60));
    w.Add(NodeKind::Geometry, "Lamp Shade", "Lamp Group", RGB(250, 240, 200));
    w.Add(NodeKind::Light, "Lamp Bulb", "Lamp Group", RGB(255, 255, 180));
    w.Add(NodeKind::Light, "Key Light", nullptr, RGB(255, 230, 120));
    w.Add(NodeKind::Helper, "Key Light Target", nullptr, RGB(255, 230, 120));
    w.Add(NodeKind::Light, "Fill Light", nullptr, RGB(200, 200, 255));
    w.Add(NodeKind::Camera, "Main Camera", nullptr, RGB(90, 140, 250));
    w.Add(NodeKind::Helper, "Main Camera Target", nullptr, RGB(90, 140, 250));
    w.Add(NodeKind::Shape, "Walk Path", nullptr, RGB(250, 120, 30));
    w.Add(NodeKind::Helper, "Path Marker", "Walk Path", RGB(250, 160, 80));
    w.Add(NodeKind::SpaceWarp, "Wind", nullptr, RGB(120, 200, 120));
    w.Add(NodeKind::SpaceWarp, "Gravity", nullptr, RGB(100, 160, 100));
    w.Add(NodeKind::Other, "Daylight System", nullptr, RGB(255, 200, 0));
    w.Add(NodeKind::Geometry, "Hidden Box", nullptr, RGB(128, 128, 255));
    w.Add(NodeKind::Geometry, "Frozen Sphere", nullptr, RGB(128, 255, 128));

    w.Material("Floor", "Tiles", Color{0.6f, 0.6f, 0.55f});
    // The three Oak nodes each hold a separate description with equal values; nothing here shares
    // one material between them.
    w.Material("Table Top", "Oak", Color{0.55f, 0.35f, 0.15f});
    w.Material("Table Leg 1", "Oak", Color{0.55f, 0.35f, 0.15f});
    w.Material("Table Leg 2", "Oak", Color{0.55f, 0.35f, 0.15f});
    w.Material("Teapot", "Glazed Porcelain", Color{0.9f, 0.9f, 0.95f}, kBlendMaterialClassId);
    w.Material("Chair Seat", "Red Fabric", Color{0.7f, 0.1f, 0.1f});
    // The first colour key below repeats this colour, so the plain colour and the keyed one agree
    // at time 0.
    w.Material("Lamp Shade", "Linen", Color{0.95f, 0.92f, 0.8f});

    // The lamp's shade glows from dusk to night (frames 0 to 30 at 160 ticks a frame).
    w.ColourKey("Lamp Shade", 0, Color{0.95f, 0.92f, 0.8f});
    w.ColourKey("Lamp Shade", 4800, Color{1.0f, 0.6f, 0.2f});

    // Two lights look at one target, which names back the first.
    w.Target("Key Light", "Key Light Target");
    w.Target("Fill Light", "Key Light Target");
    w.Target("Main Camera", "Main Camera Target");
    w.Group("Chair Group", {"Chair Seat", "Chair Back"}, false);
    w.Group("Lamp Group", {"Lamp Base", "Lamp Shade", "Lamp Bulb"}, true);

    w.Node("Fill Light").hidden = true;
    w.Node("Hidden Box").hidden = true;
    // Gravity is frozen itself and is also a space warp, so it combines a node flag with the
    // category hiding set below.
    w.Node("Gravity").frozen = true;
    w.Node("Frozen Sphere").frozen = true;
    // Space warps are hidden by category: shown in the diagram, hatched.
    w.HideCategories(HIDE_WSMS);

    // Sets may name group heads instead of members, and may reach across groups: Lamp Bulb is in
    // Lights while its head, Lamp Group, is in Furniture.
    w.NamedSet("Furniture", {"Table", "Chair Group", "Lamp Group"});
    w.NamedSet("Lights", {"Key Light", "Fill Light", "Lamp Bulb"});
    w.NamedSet("Effects", {"Wind", "Gravity", "Daylight System"});
    return w.Take();
}

}  // namespace scenefiles
