// Shared helpers of the scene-file tests: where test data lives, scratch folders, and a
// structural dump of the whole scene to compare before and after.
#pragma once

#include <string>

namespace scenefiles_test {

// A path of the build machine as this Win32 program opens it (Wine maps / to Z:).
std::string HostPath(const std::string& linuxPath);
std::string FixturePath(const std::string& name);     // tests/scenefiles/fixtures/NAME
std::string SamplePath(const std::string& relative);  // the packaged glTF sample models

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

// The undo and redo labels, for checking that loads leave no history.
std::string DumpHistory();

}  // namespace scenefiles_test
