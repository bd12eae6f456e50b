// Test data locations, scratch folders and the scene dump.
#include "TestSupport.h"
#include "../support/Win32TestKit.h"

#include "SceneFiles.h"

#include "hostcore/Scene.h"
#include <gtest/gtest.h>
#include "hostcore/Undo.h"
#include <windows.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace scenefiles_test {

using hostcore::HostNode;

// Expects an absolute path: "/data/a" becomes "Z:/data/a". Without the leading slash Windows would
// take it relative to the drive's current folder.
std::string HostPath(const std::string& linuxPath) { return "Z:" + linuxPath; }

std::string FixturePath(const std::string& name) { return HostPath(std::string(SCENEFILES_FIXTURES) + "/" + name); }

std::string SamplePath(const std::string& relative) { return HostPath(SampleLinuxPath(relative)); }

std::string SampleLinuxPath(const std::string& relative) { return std::string(SAMPLE_MODELS) + "/" + relative; }

// Walks the tree with a list of pending folders instead of recursion. A folder's own files are
// taken before anything in its subfolders, and the subfolder found last is entered first.
std::vector<std::string> FindFiles(const std::string& folder, const std::function<bool(const std::string&)>& keep) {
    std::vector<std::string> found;
    // The empty string stands for folder itself, which keeps a leading '/' off the relative paths.
    std::vector<std::string> pending = {""};
    while (!pending.empty()) {
        // Copied, not referenced, because pop_back destroys the element.
        const std::string relative = pending.back();
        pending.pop_back();
        const std::string here = relative.empty() ? folder : folder + "/" + relative;
        WIN32_FIND_DATAA data;
        HANDLE h = FindFirstFileA((here + "/*").c_str(), &data);
        // A folder that cannot be listed is passed over without an error, so callers that need
        // files must check that some were found.
        if (h == INVALID_HANDLE_VALUE) continue;
        do {
            const std::string name = data.cFileName;
            // Following these two entries would walk the same folders again without end.
            if (name == "." || name == "..") continue;
            const std::string rel = relative.empty() ? name : relative + "/" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                pending.push_back(rel);
            else if (keep(rel))
                found.push_back(rel);
        } while (FindNextFileA(h, &data));
        FindClose(h);
    }
    return found;
}

// Tries numbered names until CreateDirectoryA makes a new folder. Creating it is itself the test
// for a free name, so a folder left by another run is skipped and not reused; any other failure
// throws, as trying further numbers wouldn't help.
ScratchFolder::ScratchFolder() {
    static int serial = 0;
    for (;;) {
        folder_ = testkit::TempPath("scenefiles", std::to_string(++serial));
        if (CreateDirectoryA(folder_.c_str(), nullptr)) return;
        if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot create " + folder_);
    }
}

ScratchFolder::~ScratchFolder() {
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder_ + "\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string file = folder_ + "\\" + found.cFileName;
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                // DeleteFileA refuses read-only files, so the attribute is cleared first.
                SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(file.c_str());
            }
        } while (FindNextFileA(h, &found));
        FindClose(h);
    }
    // RemoveDirectoryA takes only an empty folder, so the files go and the search handle is closed
    // before this.
    RemoveDirectoryA(folder_.c_str());
}

// Counts the entries directly in the folder that aren't folders themselves; a folder that cannot
// be listed counts as 0.
int ScratchFolder::FileCount() const {
    int count = 0;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder_ + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return 0;
    do
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
    while (FindNextFileA(h, &found));
    FindClose(h);
    return count;
}

void WriteTextFile(const std::string& path, const std::string& contents) {
    // Binary mode keeps "\n" from becoming "\r\n", so the file holds exactly the bytes given.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    // A failed open leaves the stream in a failed state too, so this test covers both opening and
    // writing.
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadTextFile(const std::string& path) { return testkit::ReadFile(path); }

namespace {

std::string Hex(const void* data, size_t length) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Unsigned, since a plain char above 127 may be negative and would index outside digits. Byte
    // 0xe9 gives 14 and 9, hence "e9".
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < length; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

// Writes the chunks in the order the node holds them, so two dumps differ if just that order does.
// Hex keeps NULs and line breaks in the data from disturbing the one-line layout.
void DumpChunks(std::ostringstream& out, HostNode* node) {
    for (int i = 0; i < node->AppDataChunkCount(); ++i) {
        const AppDataChunk* c = node->AppDataChunkAt(i);
        out << " chunk(" << c->classID.PartA() << "," << c->classID.PartB() << "," << c->superClassID << "," << c->subID
            << ")=" << Hex(c->data, c->length);
    }
}

}  // namespace

// Numbers all nodes first and writes them afterwards, because a target or looker may come later in
// the order than the node naming it. Indices stand in for pointers, so dumps of a scene before and
// after a reload can be compared.
std::string DumpScene() {
    hostcore::Scene& scene = hostcore::Scene::Get();
    const std::vector<HostNode*> order = scene.PreOrder();
    std::unordered_map<const HostNode*, int> index;
    for (size_t i = 0; i < order.size(); ++i) index[order[i]] = int(i);
    // Null becomes -1. A node outside the pre-order list makes at() throw instead of getting a
    // made-up index.
    auto indexOf = [&](const HostNode* n) { return n ? index.at(n) : -1; };

    std::ostringstream out;
    char colour[64];
    // Starts at 1 because order[0] is the root, whose data follows after the loop. Top-level nodes
    // therefore show parent=0.
    for (size_t i = 1; i < order.size(); ++i) {
        HostNode* n = order[i];
        // The stream must return to decimal after the colour, or every index and count that
        // follows would be in hex.
        out << i << " parent=" << indexOf(n->Parent()) << " " << hostcore::KindName(n->Kind()) << " \"" << n->Name()
            << "\" hidden=" << n->IsHiddenFlag() << " frozen=" << n->IsFrozenFlag() << " head=" << n->GroupHead()
            << " member=" << n->GroupMember() << " open=" << n->OpenGroup() << " colour=" << std::hex
            << n->GetWireColor() << std::dec << " target=" << indexOf(n->Target())
            << " targetedBy=" << indexOf(n->TargetedBy()) << " children=" << n->Children().size();
        for (HostNode* looker : n->Lookers()) out << " looker=" << indexOf(looker);
        if (auto m = n->MaterialInfo()) {
            // Nine significant digits tell any two floats apart. The stream's default of six would
            // print 0.99999994 as 1 and hide a difference.
            std::snprintf(colour, sizeof colour, "%.9g,%.9g,%.9g", m->colour.r, m->colour.g, m->colour.b);
            out << " material=(" << m->classId.PartA() << "," << m->classId.PartB() << ") \"" << m->name << "\" "
                << colour;
            for (const hostcore::ColourKey& k : m->keys) {
                std::snprintf(colour, sizeof colour, "%.9g,%.9g,%.9g", k.colour.r, k.colour.g, k.colour.b);
                out << " key=" << k.time << ":" << colour;
            }
        }
        DumpChunks(out, n);
        out << "\n";
    }
    out << "root hideFlags=" << scene.HideFlags() << " time=" << scene.CurrentTime();
    DumpChunks(out, order[0]);
    out << "\n";
    for (int s = 0; s < scene.NamedSetCount(); ++s) {
        out << "set \"" << scene.NamedSetName(s) << "\":";
        for (HostNode* n : scene.NamedSetNodes(s)) out << " " << indexOf(n);
        out << "\n";
    }
    return out.str();
}

// Names parents instead of numbering them and prints colours with the stream's default six digits,
// which suits expectations written by hand. Exact comparison is left to DumpScene.
std::string Outline() {
    hostcore::Scene& scene = hostcore::Scene::Get();
    std::ostringstream out;
    for (HostNode* n : scene.PreOrder()) {
        if (n == scene.Root()) continue;
        out << n->Name() << " " << hostcore::KindName(n->Kind()) << " "
            << (n->Parent() == scene.Root() ? std::string("-") : n->Parent()->Name());
        if (auto m = n->MaterialInfo())
            out << " [" << m->name << " (" << m->classId.PartA() << "," << m->classId.PartB() << ") " << m->colour.r
                << " " << m->colour.g << " " << m->colour.b << "]";
        out << "\n";
    }
    return out.str();
}

void ExpectOutlinesStartWith(const std::vector<OutlineStart>& cases) {
    for (const OutlineStart& c : cases) {
        std::string error;
        // A failure returns from this function, so the remaining samples aren't tried.
        ASSERT_TRUE(scenefiles::LoadSceneFile(SamplePath(c.sample), &error)) << error;
        // The outline is cut to the expected text's length, so further nodes are ignored, while an
        // outline that is too short still differs.
        EXPECT_EQ(Outline().substr(0, std::string(c.outline).size()), c.outline) << c.sample;
    }
}

// One pass is enough because pre-order puts a parent before its children, so its level is already
// stored. A node under a top-level one gets 1 + 1 = 2.
int SceneDepth() {
    hostcore::Scene& scene = hostcore::Scene::Get();
    std::unordered_map<const HostNode*, int> level = {{scene.Root(), 0}};
    int deepest = 0;
    for (HostNode* n : scene.PreOrder()) {
        if (n == scene.Root()) continue;
        const int mine = level.at(n->Parent()) + 1;
        level[n] = mine;
        if (mine > deepest) deepest = mine;
    }
    return deepest;
}

LoadOutcome LoadOverDemo(const std::string& path) {
    scenefiles::BuildDemoScene();
    // Taken after the demo scene is built and before the load, so that a failed load can be
    // compared with exactly this state.
    const std::string before = DumpScene();
    LoadOutcome out;
    out.loaded = scenefiles::LoadSceneFile(path, &out.error);
    // Only a failed load is compared; after a successful one untouched keeps its default of true
    // and says nothing.
    if (!out.loaded) out.untouched = DumpScene() == before;
    return out;
}

// With no history the result is "undo: redo:". Labels are joined by spaces without quotes, in the
// order the manager lists them.
std::string DumpHistory() {
    std::string out = "undo:";
    for (const std::string& l : hostcore::UndoManager::Get().UndoLabels()) out += " " + l;
    out += " redo:";
    for (const std::string& l : hostcore::UndoManager::Get().RedoLabels()) out += " " + l;
    return out;
}

}  // namespace scenefiles_test
