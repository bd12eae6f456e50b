/*
 * Applies the user's display, time, look-at and colour-key edits to the single Scene that
 * Scene::Get() returns. The interactive edits collect and check their input in a dialog first, and
 * a cancel or bad text returns before the scene is touched. Look-at and colour-key changes then go
 * between theHold.Begin and Accept as one undo entry, while hide flags and the current time are
 * set with no hold opened here. Dialogs and messages use owner_, so SetOwner has to come before
 * them.
 */
#include "commands/DisplayEdits.h"

#include "windows/Dialogs.h"
#include "hostcore/Undo.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_set>

using hostcore::HostNode;
using hostcore::NodeKind;
using hostcore::Scene;

namespace scenehost {

namespace {

// Reads RRGGBB.
bool ParseColour(const std::string& text, Color& colour) {
    // The digit check comes first because strtoul by itself would take signs, blanks or a short
    // number. "FF8000" gives 1.0, 128/255 and 0.
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    const unsigned long rgb = std::strtoul(text.c_str(), nullptr, 16);
    colour = Color{((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f};
    return true;
}

}  // namespace

void DisplayEdits::Tell(const std::string& text) const {
    MessageBoxA(owner_, text.c_str(), "scenehost", MB_OK | MB_ICONINFORMATION);
}

bool DisplayEdits::CategoryHidden(NodeKind kind) {
    return (Scene::Get().HideFlags() & hostcore::HideFlagOf(kind)) != 0;
}

void DisplayEdits::ToggleCategory(NodeKind kind) {
    Scene::Get().SetHideFlags(Scene::Get().HideFlags() ^ hostcore::HideFlagOf(kind));
}

void DisplayEdits::GoToStart() { Scene::Get().SetCurrentTime(0); }

void DisplayEdits::StepFrames(int frames) {
    // Adding in long long keeps a step near the ends of the time range from overflowing. The step
    // is relative, with no snap to a frame: tick 100 goes to 260.
    const long long t = static_cast<long long>(Scene::Get().CurrentTime()) + frames * kTicksPerFrame;
    if (t >= TIME_NegInfinity && t <= TIME_PosInfinity) Scene::Get().SetCurrentTime(static_cast<TimeValue>(t));
}

void DisplayEdits::GoToTimeAsked() {
    TextPromptDialog prompt("Go to Time", "Current time in ticks (160 a frame):",
                            std::to_string(Scene::Get().CurrentTime()));
    if (!prompt.Run(owner_)) return;
    char* end = nullptr;
    const long long t = std::strtoll(prompt.Text().c_str(), &end, 10);
    // Empty text needs its own test, since *end is '\0' there too. Trailing characters, as in
    // "160x", leave *end set.
    if (prompt.Text().empty() || *end != '\0' || t < TIME_NegInfinity || t > TIME_PosInfinity) {
        Tell("\"" + prompt.Text() + "\" is not a time in ticks.");
        return;
    }
    Scene::Get().SetCurrentTime(static_cast<TimeValue>(t));
}

void DisplayEdits::LookAtAsked() {
    Scene& scene = Scene::Get();
    const std::vector<HostNode*> selection = scene.Selection();
    if (selection.empty()) {
        Tell("Select the nodes that are to look at a target first.");
        return;
    }
    // Every node but the root and the selected ones: a node does not look at itself.
    const std::unordered_set<HostNode*> selected(selection.begin(), selection.end());
    // Runs parallel to names, so the picked row indexes both; row 0 is the null target.
    std::vector<HostNode*> targets{nullptr};
    std::vector<std::string> names{"(nothing)"};
    for (HostNode* n : scene.PreOrder()) {
        if (n->IsRootNode() || selected.count(n)) continue;
        targets.push_back(n);
        names.push_back(n->Name());
    }
    PickListDialog pick("Look At", "Target of the selected nodes:", names);
    if (!pick.Run(owner_) || pick.Choice() < 0) return;
    HostNode* target = targets[static_cast<size_t>(pick.Choice())];
    theHold.Begin();
    for (HostNode* n : selection) scene.SetTarget(n, target);
    theHold.Accept("Look At");
}

void DisplayEdits::KeyMaterialsAsked() {
    Scene& scene = Scene::Get();
    std::vector<HostNode*> withMaterial;
    for (HostNode* n : scene.Selection())
        if (n->MaterialInfo()) withMaterial.push_back(n);
    if (withMaterial.empty()) {
        Tell("Select nodes that have a material first.");
        return;
    }
    const Color now = withMaterial.front()->MaterialInfo()->ColourAt(scene.CurrentTime());
    char text[16];
    // Adding 0.5 rounds to the nearest step: a channel of 0.5 becomes 128, shown as 80.
    std::snprintf(text, sizeof text, "%02X%02X%02X", static_cast<unsigned>(now.r * 255.0f + 0.5f),
                  static_cast<unsigned>(now.g * 255.0f + 0.5f), static_cast<unsigned>(now.b * 255.0f + 0.5f));
    TextPromptDialog prompt("Material Colour Key",
                            "Colour (RRGGBB) at tick " + std::to_string(scene.CurrentTime()) + ":", text);
    if (!prompt.Run(owner_)) return;
    Color colour;
    if (!ParseColour(prompt.Text(), colour)) {
        Tell("\"" + prompt.Text() + "\" is not a colour RRGGBB.");
        return;
    }
    theHold.Begin();
    // The prompt started from the first node's colour, but the one answer is keyed on every
    // collected node.
    for (HostNode* n : withMaterial) scene.SetMaterialKey(n, scene.CurrentTime(), colour);
    theHold.Accept("Material Colour Key");
}

}  // namespace scenehost
