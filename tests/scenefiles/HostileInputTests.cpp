// Documents made to hurt the readers: damaged bytes, messages that would carry them,
// sizes and counts far beyond what the bytes hold. Read without the host's scene, so that
// the native build runs these under the sanitizers too; NativeSceneTests loads the same
// fixtures over a scene to show that a refused document leaves it as it was.
#include "DescribeScene.h"
#include "FileFault.h"
#include "GltfImport.h"
#include "HostileDocuments.h"
#include "Limits.h"
#include "NativeSceneFormat.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace scenefiles;
using namespace scenefiles_test;

bool EndsWith(const std::string& text, const char* end) {
    const std::string tail(end);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// What reading a document says, its readers chosen by extension as the host chooses them;
// empty when it is read.
std::string FaultOf(const std::string& name, const std::string& bytes) {
    try {
        if (EndsWith(name, ".glb")) {
            BytesInMemory container(bytes);
            ImportGltfJson(ReadGlbJsonChunk(container));
        } else if (EndsWith(name, ".gltf")) {
            ImportGltfJson(bytes);
        } else {
            ReadNativeScene(bytes);
        }
    } catch (const FileFault& fault) {
        return fault.Text();
    }
    return "";
}

TEST(HostileInput, FixturesAreRefusedWithTheirPlaceAndTheirBytesEscaped) {
    for (const HostileDocument& d : kHostileDocuments)
        EXPECT_EQ(FaultOf(d.file, ReadTextFile(FixturePath(std::string("hostile/") + d.file))), d.error) << d.file;
    const auto all = [](const std::string&) { return true; };
    EXPECT_EQ(FindFiles(FixturePath("hostile"), all).size(), std::size(kHostileDocuments)) << "a fixture unlisted";
}

// Names that are not UTF-8 are read with U+FFFD for each maximal ill-formed stretch (a
// byte of another code page, a sequence cut short, an overlong form, a surrogate, a code
// point past U+10FFFF), the rest of each name and every neighbour unchanged, by the native
// reader and the glTF one alike; the quick readers leave such documents to the checked ones.
TEST(HostileInput, NamesNotUtf8AreReadWithTheReplacementCharacter) {
    const std::pair<const char*, std::string> names[] = {
        {"Bo\xFF", "Bo\uFFFD"},
        {"Cut\xE4\xB8", "Cut\uFFFD"},
        {"Over\xC0\xAFlong", "Over\uFFFD\uFFFDlong"},
        {"Sur\xED\xA0\x80", "Sur\uFFFD\uFFFD\uFFFD"},
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\xF0\x9F\x98\x80 Caf\xC3\xA9", "\U0001F600 Caf\u00e9"},
    };
    std::string native = R"({"format": "scenehost-scene", "version": 1, "nodes": [)";
    std::string gltf = R"({"asset": {"version": "2.0"}, "nodes": [)";
    for (size_t i = 0; i < std::size(names); ++i) {
        const std::string id = std::to_string(i + 1);
        native += (i ? ", " : "") + std::string(R"({"id": )") + id + R"(, "parent": null, "kind": "helper", "name": ")" +
                  names[i].first + "\"}";
        gltf += (i ? ", " : "") + std::string(R"({"name": ")") + names[i].first + "\"}";
    }
    native += "], \"namedSets\": [{\"name\": \"Set\xFF\", \"nodes\": [1]}]}";
    gltf += "]}";
    ASSERT_FALSE(QuickReadNativeScene(native).has_value());
    ASSERT_FALSE(QuickImportGltfJson(gltf).has_value());
    for (const SceneDesc& scene : {ReadNativeScene(native), ImportGltfJson(gltf)}) {
        ASSERT_EQ(scene.nodes.size(), std::size(names));
        for (size_t i = 0; i < std::size(names); ++i) {
            EXPECT_EQ(Hex(scene.nodes[i].name), Hex(names[i].second)) << i;
            EXPECT_EQ(scene.nodes[i].parent, -1) << i;
        }
    }
    ASSERT_EQ(ReadNativeScene(native).namedSets.size(), 1u);
    EXPECT_EQ(ReadNativeScene(native).namedSets[0].name, "Set\uFFFD");
    // A member name so damaged is no member the reader knows.
    EXPECT_EQ(FaultOf("a.scene", R"({"format": "scenehost-scene", "version": 1, "nodes": [{"id": 1, "parent": null, )"
                                 R"("kind": "helper", ")" "na\xFFme" R"(": "A"}]})"),
              "nodes[0].name: missing");
}

// What a message quotes of a document: text of any script as it stands, and as \xNN what
// could break or move a terminal's text (controls, C1 controls, direction marks) and what
// is not UTF-8.
TEST(HostileInput, MessagesQuoteTextOfAnyScriptAndEscapeTheRest) {
    const std::pair<std::string, std::string> cases[] = {
        {"\u041a\u0443\u0431 \u4e2d\u56fd\u83dc \U0001F600 ???", "\"\u041a\u0443\u0431 \u4e2d\u56fd\u83dc \U0001F600 ???\""},
        {"a\"b\\c\td\x7F", "\"a\\\"b\\\\c\\x09d\\x7f\""},
        {"\u0085\u009B\u00A0", "\"\\xc2\\x85\\xc2\\x9b\u00A0\""},
        {"x\u202Ey\u2066z\u2028", "\"x\\xe2\\x80\\xaey\\xe2\\x81\\xa6z\\xe2\\x80\\xa8\""},
        {"Bo\xFF \xE4\xB8", "\"Bo\\xff \\xe4\\xb8\""},
    };
    for (const auto& c : cases) EXPECT_EQ(QuoteBytes(c.first), c.second) << Hex(c.first);
}

TEST(HostileInput, SoundFixturesAreReadByTheQuickReaderAsByTheCheckedOne) {
    const std::vector<std::string> files =
        FindFiles(FixturePath("native"), [](const std::string& name) { return EndsWith(name, ".scene"); });
    ASSERT_GE(files.size(), 2u);
    for (const std::string& name : files) {
        const std::string text = ReadTextFile(FixturePath("native/" + name));
        const std::optional<SceneDesc> quick = QuickReadNativeScene(text);
        ASSERT_TRUE(quick.has_value()) << name;
        EXPECT_EQ(Describe(*quick), Describe(ReadNativeSceneChecked(text))) << name;
    }
}

// Each bound of Limits.h one past its value, in documents made here: refused with the
// place, by the quick reader (which gives up) and the checked one alike.
TEST(HostileInput, CountsLengthsAndDepthsPastTheBoundsAreRefusedWithTheirPlace) {
    const auto times = [](size_t n, const std::string& item) {
        std::string list;
        list.reserve(n * (item.size() + 1));
        for (size_t i = 0; i < n; ++i) list += (i ? "," : "") + item;
        return list;
    };
    const std::string head = "{\"format\": \"scenehost-scene\", \"version\": 1, ";
    const std::string node = "{\"id\": 1, \"parent\": null, \"kind\": \"helper\", \"name\": \"A\"";
    const auto scene = [&](const std::string& nodeMembers, const std::string& more = "") {
        return head + "\"nodes\": [" + node + nodeMembers + "}]" + more + "}";
    };
    const std::string chunk = "{\"classId\": [1, 2], \"superClassId\": 3, \"subId\": 4, \"data\": \"\"}";
    const std::string material = ", \"material\": {\"classId\": [2, 0], \"name\": \"m\", \"colour\": [0, 0, 0], \"keys\": [";
    const size_t base64Bound = (kMaxChunkBytes + 2) / 3 * 4;
    const auto dataOfLength = [&](size_t n) {
        return ", \"appData\": [" + chunk.substr(0, chunk.size() - 3) + "\"" + std::string(n, 'A') + "\"}]";
    };
    const std::string gltf = "{\"asset\": {\"version\": \"2.0\"}, \"nodes\": [";
    struct Case {
        const char* what;
        std::string name;  // its extension chooses the readers
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"a name past 1024 bytes", "x.scene", scene("").replace(scene("").find("\"A\""), 3, "\"" + std::string(1025, 'n') + "\""),
         "nodes[0].name: longer than 1024 bytes"},
        {"one node past the bound", "x.scene", head + "\"nodes\": [" + times(kMaxNodes + 1, "0") + "]}",
         "nodes: " + std::to_string(kMaxNodes + 1) + " entries, more than the " + std::to_string(kMaxNodes) +
             " the host reads"},
        {"65 levels", "x.scene", head + "\"nodes\": " + std::string(64, '[') + std::string(64, ']') + "}",
         "line 1, column 117: nested deeper than 64 levels"},
        {"1025 app-data chunks", "x.scene", scene(", \"appData\": [" + times(kMaxChunksPerNode + 1, chunk) + "]"),
         "nodes[0].appData: 1025 entries, more than the 1024 the host reads"},
        {"an app-data chunk's text past its bound", "x.scene", scene(dataOfLength(base64Bound + 4)),
         "nodes[0].appData[0].data: longer than 22369624 bytes"},
        {"an app-data chunk two bytes past 16 MiB", "x.scene", scene(dataOfLength(base64Bound)),
         "nodes[0].appData[0].data: decodes to more than 16777216 bytes"},
        {"100001 colour keys", "x.scene", scene(material + times(kMaxColourKeys + 1, "0") + "]}"),
         "nodes[0].material.keys: 100001 entries, more than the 100000 the host reads"},
        {"10001 named sets", "x.scene", scene("", ", \"namedSets\": [" + times(kMaxNamedSets + 1, "0") + "]"),
         "namedSets: 10001 entries, more than the 10000 the host reads"},
        {"one glTF node past the bound", "x.gltf", gltf + times(kMaxNodes + 1, "{}") + "]}",
         "nodes: " + std::to_string(kMaxNodes + 1) + " entries, more than the " + std::to_string(kMaxNodes) +
             " the host reads"},
        {"a glTF name past the bound", "x.gltf", gltf + "{\"name\": \"" + std::string(kMaxImportedNameBytes + 1, 'n') + "\"}]}",
         "nodes[0].name: longer than 1008 bytes"},
        {"65 glTF levels", "x.gltf", gltf + std::string(64, '[') + std::string(64, ']') + "]}",
         "line 1, column 103: nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FaultOf(c.name, c.text), c.error) << c.what;
        if (EndsWith(c.name, ".scene"))
            EXPECT_FALSE(QuickReadNativeScene(c.text).has_value()) << c.what;
        else
            EXPECT_FALSE(QuickImportGltfJson(c.text).has_value()) << c.what;
    }
}

// A container of declared size whose bytes past its header read as zeros, remembering the
// longest read it was asked for.
class SparseContainer final : public ByteSource {
public:
    SparseContainer(std::string header, uint64_t size) : header_(std::move(header)), size_(size) {}
    uint64_t Size() const override { return size_; }
    std::string Read(uint64_t offset, size_t length) override {
        longestRead = std::max(longestRead, length);
        if (offset > size_ || length > size_ - offset) throw FileFault("", "unexpected end of the file");
        std::string bytes(length, '\0');
        for (size_t i = 0; i < length && offset + i < header_.size(); ++i) bytes[i] = header_[offset + i];
        return bytes;
    }
    size_t longestRead = 0;

private:
    std::string header_;
    uint64_t size_;
};

std::string Word(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

constexpr uint32_t kJson = 0x4E4F534A, kBin = 0x004E4942;

std::string Header(uint32_t length) { return "glTF" + Word(2) + Word(length); }

TEST(HostileInput, AContainerIsReadOnlyAsFarAsItsHeadersHoldTrue) {
    const std::string json = "{\"asset\":{\"version\":\"2.0\"}}";
    const uint32_t jsonLength = static_cast<uint32_t>(json.size());
    std::string manyChunks = Header(12 + 65 * 8);
    for (int i = 0; i < 65; ++i) manyChunks += Word(0) + Word(i == 0 ? kJson : kBin);
    struct Case {
        const char* what;
        std::string header;
        uint64_t size;
        const char* error;
        size_t longestRead;
    };
    const Case cases[] = {
        {"a gigabyte chunk in a kilobyte", Header(1024) + Word(1u << 30) + Word(kJson), 1024,
         "chunk 0: length 1073741824 runs past the end of the file", 12},
        {"a JSON chunk past the bound", Header(80u << 20) + Word((64u << 20) + 4) + Word(kJson), 80u << 20,
         "chunk 0: the JSON chunk is larger than 64 MiB", 12},
        {"a file past what a header can say", Header(0xFFFFFFFFu), uint64_t(5) << 30,
         "header: length 4294967295 does not match the file size 5368709120", 12},
        {"chunks beyond the count", manyChunks, manyChunks.size(), "chunk 64: more than 64 chunks", 12},
        {"a truncated chunk header", Header(16) + Word(4), 16, "chunk 0: truncated chunk header", 12},
        {"the JSON chunk first only", Header(20) + Word(0) + Word(kBin), 20,
         "chunk 0: the first chunk is not the JSON chunk", 12},
        {"a second JSON chunk",
         Header(12 + 8 + jsonLength + 8) + Word(jsonLength) + Word(kJson) + json + Word(0) + Word(kJson),
         12 + 8 + jsonLength + 8, "chunk 1: a second JSON chunk", jsonLength},
    };
    for (const Case& c : cases) {
        SparseContainer container(c.header, c.size);
        std::string fault;
        try {
            ReadGlbJsonChunk(container);
        } catch (const FileFault& f) {
            fault = f.Text();
        }
        EXPECT_EQ(fault, c.error) << c.what;
        EXPECT_LE(container.longestRead, c.longestRead) << c.what;
    }
}

// One table serves every named set (and every glTF scene): a node in several sets is
// fine, a node twice in one set is not, whichever set it is.
TEST(HostileInput, EverySetAndSceneChecksItsOwnMembers) {
    const std::string nodes =
        "{\"format\": \"scenehost-scene\", \"version\": 1, \"nodes\": ["
        "{\"id\": 1, \"parent\": null, \"kind\": \"helper\", \"name\": \"A\"},"
        "{\"id\": 2, \"parent\": null, \"kind\": \"helper\", \"name\": \"B\"},"
        "{\"id\": 3, \"parent\": null, \"kind\": \"helper\", \"name\": \"C\"}], \"namedSets\": [";
    const std::string sets = "{\"name\": \"x\", \"nodes\": [1, 2]}, {\"name\": \"y\", \"nodes\": [2, 1, 3]}";
    const std::string sound = nodes + sets + "]}";
    ASSERT_TRUE(QuickReadNativeScene(sound).has_value());
    EXPECT_EQ(ReadNativeSceneChecked(sound).namedSets.back().nodes, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(FaultOf("x.scene", nodes + sets + ", {\"name\": \"z\", \"nodes\": [3, 3]}]}"),
              "namedSets[2].nodes lists the id 3 twice");

    const std::string gltf = "{\"asset\": {\"version\": \"2.0\"}, \"nodes\": [{}, {}], \"scenes\": ["
                             "{\"nodes\": [0, 1]}, {\"nodes\": [1, 0]}";
    EXPECT_EQ(ImportGltfJsonChecked(gltf + "]}").nodes.size(), 2u);
    EXPECT_EQ(FaultOf("x.gltf", gltf + ", {\"nodes\": [1, 1]}]}"), "scenes[2].nodes lists node 1 twice");
}

}  // namespace
