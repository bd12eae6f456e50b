// DumpNodeWindows (the "Test" command): a debug listing of every node window, then the
// view's state as one line of JSON ("QUILLO_VIEW_JSON ...") for the host's automation.
#include "shell/DumpNodeWindows.h"

#include "base/HandleCounts.h"
#include "model/QuilloMagic.h"
#include "resources/QuilloIds.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace quillo {
namespace {

// The hide-by-category flags all set, for the "hidden by anything" answer.
constexpr DWORD ALL_HIDE_FLAGS = HIDE_OBJECTS | HIDE_SHAPES | HIDE_LIGHTS | HIDE_CAMERAS | HIDE_HELPERS | HIDE_WSMS |
                                 HIDE_SYSTEMS;

// Gives null both for a null window and for one whose node LiveNode does not return, so the
// helpers below test the result before they touch the node.
SceneNode* NodeOf(const NodeWindow* w) { return w ? LiveNode(*w) : nullptr; }

// Falls back to an empty string when there is no window, no node or no name, so the result can go
// straight to a %s.
const char* NameOf(const NodeWindow* w) {
    SceneNode* n = NodeOf(w);
    const char* name = n ? n->GetName() : nullptr;
    return name ? name : "";
}

// Returned by value: in the DebugPrint calls below the temporary lives until the call is over,
// which keeps the pointer from data() usable.
CStr ClassNameOf(const NodeWindow* w) {
    CStr s;
    if (SceneNode* n = NodeOf(w)) n->GetClassName(s);
    return s;
}

// The window itself must not be null. Its node pointer is printed as an address and not followed
// here; name, class and hidden state go through NodeOf, so a window without a live node still gets
// its entry.
void TraceWindow(const NodeWindow* w) {
    DebugPrint("\nNode %p  NodeWindow %p  %s (%s)%s", static_cast<void*>(w->node), static_cast<const void*>(w),
               NameOf(w), ClassNameOf(w).data(), w->selected ? " ** Selected **" : "");
    if (w->parent)
        DebugPrint("\n\tParent %p  %s (%s)", static_cast<const void*>(w->parent), NameOf(w->parent),
                   ClassNameOf(w->parent).data());
    else
        DebugPrint("\n\tNo Parent");
    if (w->removed) DebugPrint("\n\tRemoved");
    if (w->orphan) DebugPrint("\n\tOrphan");
    DebugPrint("\n\t%d children", w->children.Count());
    for (int i = 0; i < w->children.Count(); ++i) {
        const NodeWindow* c = w->children[i];
        DebugPrint("\n\t\t%d  %p  %s (%s)", i, static_cast<const void*>(c), NameOf(c), ClassNameOf(c).data());
    }
    // Asked once with no category flags and once with all of them, so a difference between the
    // first two numbers points to a hidden category.
    if (SceneNode* n = NodeOf(w))
        DebugPrint("\n\tIsHidden %d  IsHidden(all) %d  IsNodeHidden %d", n->IsHidden(0, 0),
                   n->IsHidden(ALL_HIDE_FLAGS, 0), n->IsNodeHidden(0));
}

// A one-line JSON writer; strings are escaped and kept valid UTF-8 (bytes that are not
// part of a valid UTF-8 sequence are written as the Latin-1 characters they would be).
class JsonLine {
public:
    // Open to the caller, which puts the marker in front of the JSON and the newline after it; the
    // methods here only append.
    std::string text;

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // Must be followed by one value. The flag set here makes that value skip its comma: after
    // "left":1, a further Key and Int add ,"right": and then 2.
    void Key(const char* key) {
        Separate();
        AppendString(key);
        text += ':';
        afterKey_ = true;
    }
    void String(const char* s) {
        Separate();
        AppendString(s);
    }
    // A window without a live node becomes null, which keeps it apart from a live node whose name
    // is empty.
    void Name(const NodeWindow* w) {
        if (NodeOf(w))
            String(NameOf(w));
        else
            Null();
    }
    void Bool(bool b) {
        Separate();
        text += b ? "true" : "false";
    }
    void Int(long long v) {
        Separate();
        text += std::to_string(v);
    }
    void Float(float f) {
        // JSON has no form for NaN or infinity. The test comes before Separate because Null
        // separates for itself; a second call would put a comma between key and value.
        if (!std::isfinite(f)) return Null();
        Separate();
        char buffer[32];
        // Nine significant digits are enough to read a float back to the same value, and the
        // longest result fits well within the buffer.
        std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(f));
        text += buffer;
    }
    void Null() {
        Separate();
        text += "null";
    }
    void BoolMember(const char* key, bool b) {
        Key(key);
        Bool(b);
    }
    void IntMember(const char* key, long long v) {
        Key(key);
        Int(v);
    }
    void FloatMember(const char* key, float f) {
        Key(key);
        Float(f);
    }

private:
    // The new container has no elements yet, so its first one goes without a comma.
    void Open(char c) {
        Separate();
        text += c;
        first_ = true;
    }
    // The closed container was itself an element of the one around it, so whatever follows there
    // needs a comma. This holds for an empty container too, and is why one flag serves every depth
    // without a stack.
    void Close(char c) {
        text += c;
        first_ = false;
    }
    // Each value and key passes through here before it is written. A value after a key takes no
    // comma, and first_ is already false by then because Key came through here as well.
    void Separate() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (!first_) text += ',';
        first_ = false;
    }

    // Gives the length of the valid multi-byte sequence at s, or 0. The text must end in a zero
    // byte: that byte is no continuation byte, so a sequence cut short fails in the loop before
    // anything past the end is read.
    static int SequenceLength(const unsigned char* s) {
        unsigned char c = s[0];
        // Stray continuation bytes and 0xC0 and 0xC1 give 0. Bytes above 0xF4 come out as 3 here
        // and are turned away by the next test.
        int n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
        if (n == 0 || c > 0xF4) return 0;
        for (int i = 1; i < n; ++i) {
            if ((s[i] & 0xC0) != 0x80) return 0;
        }
        // Overlong three- and four-byte forms, surrogates and values above U+10FFFF.
        if (n == 3 && ((c == 0xE0 && s[1] < 0xA0) || (c == 0xED && s[1] >= 0xA0))) return 0;
        if (n == 4 && ((c == 0xF0 && s[1] < 0x90) || (c == 0xF4 && s[1] >= 0x90))) return 0;
        return n;
    }

    void AppendEscaped(unsigned int codePoint) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "\\u%04x", codePoint);
        text += buffer;
    }

    // A null pointer is written as an empty string, not as null.
    void AppendString(const char* s) {
        text += '"';
        const auto* p = reinterpret_cast<const unsigned char*>(s ? s : "");
        while (*p) {
            unsigned char c = *p;
            if (c == '"' || c == '\\') {
                text += '\\';
                text += static_cast<char>(c);
                ++p;
            } else if (c < 0x20) {
                AppendEscaped(c);
                ++p;
            } else if (c < 0x80) {
                text += static_cast<char>(c);
                ++p;
            } else if (int n = SequenceLength(p)) {
                text.append(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
                p += n;
            } else {
                AppendEscaped(c);
                ++p;
            }
        }
        text += '"';
    }

    bool first_ = true;
    bool afterKey_ = false;
};

// The windows that have left allNodes and wait for undo or for their release.
std::vector<NodeWindow*> WindowsOutOfTheDiagram(const QuilloClient& c) {
    std::vector<NodeWindow*> outside;
    for (NodeWindow* w : c.Handles().LiveWindows())
        if (!c.AllNodes().Contains(w)) outside.push_back(w);
    return outside;
}

// Parent and children appear by name only, so the record does not nest and a deep hierarchy needs
// no recursion.
void WriteWindow(JsonLine& json, const NodeWindow* w) {
    json.BeginObject();
    json.Key("name");
    json.Name(w);
    const Box& box = w->Box();
    json.FloatMember("left", box.left);
    json.FloatMember("right", box.right);
    json.FloatMember("top", box.top);
    json.FloatMember("bottom", box.bottom);
    json.BoolMember("selected", w->selected);
    json.BoolMember("collapsed", w->collapsed);
    json.BoolMember("orphan", w->orphan);
    json.BoolMember("removed", w->removed);
    json.Key("parent");
    // The result is null both for a window without a parent and for one whose parent has no live
    // node.
    if (w->parent)
        json.Name(w->parent);
    else
        json.Null();
    json.Key("children");
    json.BeginArray();
    for (int i = 0; i < w->children.Count(); ++i) json.Name(w->children[i]);
    json.EndArray();
    json.EndObject();
}

// The key is written in either case, with null for a closed bar, so a reader can tell that from an
// open bar with no matches.
void WriteFind(JsonLine& json, const FindSummary& find) {
    json.Key("find");
    if (!find.open) {
        json.Null();
        return;
    }
    json.BeginObject();
    json.Key("text");
    json.String(find.text.c_str());
    json.IntMember("matches", find.matches);
    json.Key("current");
    if (find.current)
        json.Name(find.current);
    else
        json.Null();
    json.IntMember("folded", find.folded);
    json.EndObject();
}

void WriteView(JsonLine& json, const QuilloClient& c, const FindSummary& find, const OverviewReport& overview) {
    json.BeginObject();
    json.BoolMember("visible", c.View() && c.View()->IsVisible());
    json.IntMember("magic", CurrentQuilloMagic());
    json.IntMember("toolMode", c.toolMode);
    json.IntMember("lastEditTool", c.lastEditTool);
    json.BoolMember("navigationTool", c.navigationTool);
    json.BoolMember("crossingSelect", c.crossingSelect);
    json.BoolMember("autoSync", c.autoSync);
    json.BoolMember("autoArrange", c.autoArrange);
    json.IntMember("filterMask", c.filterMask);
    json.IntMember("colourMode", c.colourMode);
    json.BoolMember("showMaterialNames", c.showMaterialNames);
    json.BoolMember("doubleBuffer", c.doubleBuffer);
    json.BoolMember("alwaysMoveChildren", c.alwaysMoveChildren);
    json.BoolMember("keepFolds", c.keepFolds);
    json.IntMember("createArrange", c.createArrange);
    json.IntMember("deleteArrange", c.deleteArrange);
    json.IntMember("linkArrange", c.linkArrange);
    json.IntMember("groupArrange", c.groupArrange);
    const HandleCounts live = LiveHandles();
    json.Key("liveHandles");
    json.BeginObject();
    json.IntMember("gdi", live.gdi);
    json.IntMember("user", live.user);
    json.IntMember("host", live.host);
    json.EndObject();
    json.Key("allNodes");
    json.BeginArray();
    for (int i = 0; i < c.AllNodes().Count(); ++i) WriteWindow(json, c.AllNodes()[i]);
    json.EndArray();
    json.Key("selection");
    json.BeginArray();
    for (int i = 0; i < c.Selection().Count(); ++i) json.Name(c.Selection()[i]);
    json.EndArray();
    const std::vector<NodeWindow*> outside = WindowsOutOfTheDiagram(c);
    json.Key("removed");
    json.BeginArray();
    for (const NodeWindow* w : outside) WriteWindow(json, w);
    json.EndArray();
    // If each window in allNodes is live and listed once, this equals the two lists together: 5 in
    // allNodes and 2 in removed give 7.
    json.IntMember("liveWindows", static_cast<long long>(c.Handles().LiveCount()));
    WriteFind(json, find);
    json.Key("focus");
    if (c.FocusBox())
        json.Name(c.FocusBox());
    else
        json.Null();
    json.Key("overview");
    json.BeginObject();
    json.BoolMember("visible", overview.visible);
    json.IntMember("width", overview.width);
    json.IntMember("height", overview.height);
    json.Key("viewport");
    json.BeginArray();
    // The order is left, top, right, bottom and a reader has only the position to go by; the
    // window records name their sides instead.
    for (LONG v : {overview.viewport.left, overview.viewport.top, overview.viewport.right, overview.viewport.bottom})
        json.Int(v);
    json.EndArray();
    json.EndObject();
    json.EndObject();
}

}  // namespace

// SettleBoxes has to come before WriteView, which reads the box coordinates. The listing and the
// JSON cover the same two groups, the diagram's windows first and then those outside it.
void DumpNodeWindows(const QuilloClient& client, const FindSummary& find, const OverviewReport& overview) {
    client.SettleBoxes();
    for (int i = 0; i < client.AllNodes().Count(); ++i) TraceWindow(client.AllNodes()[i]);
    for (const NodeWindow* w : WindowsOutOfTheDiagram(client)) TraceWindow(w);
    JsonLine json;
    json.text = "\n" QUILLO_VIEW_JSON_MARKER;
    WriteView(json, client, find, overview);
    json.text += '\n';
    // Passed as an argument, not as the format, so a percent sign in a node name is printed as it
    // stands.
    DebugPrint("%s", json.text.c_str());
}

}  // namespace quillo
