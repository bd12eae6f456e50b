// Shared helpers of the scene-file tests: where test data lives, scratch folders, and a
// structural dump of the whole scene to compare before and after.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace scenefiles_test {

// A path of the build machine as this Win32 program opens it (Wine maps / to Z:).
std::string HostPath(const std::string& linuxPath);
std::string FixturePath(const std::string& name);     // tests/scenefiles/fixtures/NAME
std::string SamplePath(const std::string& relative);  // the packaged sample models
std::string SampleLinuxPath(const std::string& relative);  // the same, as Linux names it

// Files below folder (a path this program opens), as paths relative to it with '/', in
// the order the folder lists them; keep says which to take.
std::vector<std::string> FindFiles(const std::string& folder, const std::function<bool(const std::string&)>& keep);

// A fresh empty folder, deleted with its contents at the end of the scope.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string Path(const std::string& name) const { return folder_ + "\\" + name; }
    const std::string& Folder() const { return folder_; }
    int FileCount() const;  // files in the folder

private:
    std::string folder_;
};

void WriteTextFile(const std::string& path, const std::string& contents);
std::string ReadTextFile(const std::string& path);

// Every node (pre-order, one line each: index, parent index, kind, name, flags, colour,
// material, target, app data in hex), then the root's app data and the named sets.
std::string DumpScene();

// "name kind parent [material (a,b) r g b]" per node, pre-order, "-" for a top-level
// node's parent: a compact picture to compare.
std::string Outline();

// A sample model and the lines its Outline() must begin with.
struct OutlineStart {
    const char* sample;  // relative to the sample models' folder
    const char* outline;
};
// Loads each sample in turn (a failure to load fails the test) and compares.
void ExpectOutlinesStartWith(const std::vector<OutlineStart>& cases);

// The most levels below the root (a top-level node is at level 1; 0 for an empty scene).
int SceneDepth();

// A load over the demo scene: whether it loaded, its error, and whether a failed load left
// the scene exactly as it was.
struct LoadOutcome {
    bool loaded = false;
    std::string error;
    bool untouched = true;  // meaningful when the load failed
    bool NamesFile(const std::string& path) const { return error.compare(0, path.size() + 2, path + ": ") == 0; }
};
LoadOutcome LoadOverDemo(const std::string& path);

// The undo and redo labels, for checking that loads leave no history.
std::string DumpHistory();

}  // namespace scenefiles_test
