// The native scene file's readers on any bytes: no sanitizer report, every fault placed
// and printable, the quick reader in agreement with the checked one, and whatever is read
// written again (by the direct writer exactly as by the reference writer) and read back
// as it was.
#include "FuzzChecks.h"
#include "NativeSceneFormat.h"

#include <cstddef>
#include <cstdint>

using namespace scenefiles;
using namespace fuzzcheck;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<SceneDesc> quick = QuickReadNativeScene(text);
    const std::optional<SceneDesc> checked = Checked([&] { return ReadNativeSceneChecked(text); });
    RequireAgreement(quick, checked);
    if (!checked) return 0;

    std::string written;
    try {
        written = WriteNativeScene(*checked);
    } catch (const FileFault& fault) {
        Fault("a scene read from a file cannot be written", fault.Text());
    }
    Require(written == WriteNativeSceneByDom(*checked), "the direct writer differs from the reference writer");
    const std::optional<SceneDesc> again = QuickReadNativeScene(written);
    Require(again.has_value(), "the quick reader refuses what the writer wrote", written);
    Require(scenefiles_test::Describe(*again) == scenefiles_test::Describe(*checked),
            "what was written reads back otherwise",
            written + "\nread:\n" + scenefiles_test::Describe(*checked) + "\nread back:\n" +
                scenefiles_test::Describe(*again));
    return 0;
}
