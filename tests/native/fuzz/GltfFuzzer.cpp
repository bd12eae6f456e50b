// The glTF readers on any bytes, as a .glb container and as JSON text: no sanitizer
// report, every fault placed and printable, the quick reader in agreement with the
// checked one, and what is read fit to build a scene from (parents before children,
// materials and names as the builder expects them).
#include "FuzzChecks.h"
#include "GltfImport.h"
#include "Limits.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_set>

using namespace scenefiles;
using namespace fuzzcheck;

namespace {

void CheckBuildable(const SceneDesc& scene) {
    std::unordered_set<std::string> names;
    for (size_t i = 0; i < scene.nodes.size(); ++i) {
        const NodeDesc& n = scene.nodes[i];
        Require(n.parent >= -1 && n.parent < static_cast<int>(i), "an imported node's parent is not before it");
        Require(n.target == -1, "an imported node has a target");
        Require(!n.name.empty() && n.name.find('\0') == std::string::npos, "an imported node has no usable name");
        Require(names.insert(n.name).second, "two imported nodes have one name", n.name);
    }
}

void ImportText(const std::string& text) {
    const std::optional<SceneDesc> quick = QuickImportGltfJson(text);
    const std::optional<SceneDesc> checked = Checked([&] { return ImportGltfJsonChecked(text); });
    RequireAgreement(quick, checked);
    if (checked) CheckBuildable(*checked);
}

void ImportContainer(const std::string& bytes) {
    BytesInMemory container(bytes);
    std::string json;
    try {
        json = ReadGlbJsonChunk(container);
    } catch (const FileFault& fault) {
        CheckMessage(fault);
        return;
    }
    ImportText(json);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (size >= 12 && std::memcmp(data, "glTF", 4) == 0) {
        ImportContainer(bytes);
        // Once more with the header's length made right, so that the chunks are reached.
        std::string fitted = bytes;
        const uint32_t length = static_cast<uint32_t>(size);
        for (int i = 0; i < 4; ++i) fitted[8 + i] = static_cast<char>(length >> (8 * i));
        ImportContainer(fitted);
        return 0;
    }
    ImportText(bytes);
    return 0;
}
