// Entry points of the scene documents: choose the format by extension and report faults.
#include "SceneFiles.h"

namespace scenefiles {

bool LoadSceneFile(const std::string& path, std::string* error) {
    if (error) *error = path + ": not implemented yet";
    return false;
}

bool SaveSceneFile(const std::string& path, std::string* error) {
    if (error) *error = path + ": not implemented yet";
    return false;
}

void BuildDemoScene() {}

}  // namespace scenefiles
