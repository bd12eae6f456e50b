// The test helpers of the shared scene-file tests that the native build needs, with Linux
// paths and the standard library where the Windows build uses Win32.
#include "TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace scenefiles_test {

std::string HostPath(const std::string& linuxPath) { return linuxPath; }

std::string FixturePath(const std::string& name) { return std::string(SCENEFILES_FIXTURES) + "/" + name; }

std::string SamplePath(const std::string& relative) { return SampleLinuxPath(relative); }

std::string SampleLinuxPath(const std::string& relative) { return std::string(SAMPLE_MODELS) + "/" + relative; }

// In name order: a folder listing has no order of its own here.
std::vector<std::string> FindFiles(const std::string& folder, const std::function<bool(const std::string&)>& keep) {
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file()) continue;
        const std::string relative = fs::relative(it->path(), folder).generic_string();
        if (keep(relative)) found.push_back(relative);
    }
    std::sort(found.begin(), found.end());
    return found;
}

void WriteTextFile(const std::string& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace scenefiles_test
