// import_bench FILE...: loads each scene file as scenehost's `load` does and prints how long
// it took, whole (the importer program, reading its answer, building the scene) and per
// node. Asserts nothing; bench/import_scale.sh feeds it generated scenes of growing size.
#include "BenchSupport.h"
#include "SceneFiles.h"
#include "hostcore/Scene.h"

#include "BenchSupport.h"

#include <windows.h>
#include <cstdio>
#include <string>

namespace {

using bench::Now;

}  // namespace

int main(int argc, char** argv) {
    std::printf("%-40s %10s %10s %12s\n", "file", "nodes", "seconds", "us per node");
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        std::string error;
        const double start = Now();
        const bool loaded = scenefiles::LoadSceneFile(argv[i], &error);
        const double seconds = Now() - start;
        if (!loaded) {
            std::printf("%s\n", error.c_str());
            ++failures;
            continue;
        }
        const size_t nodes = hostcore::Scene::Get().NodeCount() - 1;
        std::printf("%-40s %10zu %10.3f %12.2f\n", argv[i], nodes, seconds,
                    nodes ? seconds * 1e6 / double(nodes) : 0.0);
    }
    return failures ? 1 : 0;
}
