// The listener for callers with nobody to tell.
#include "Progress.h"

namespace scenefiles {
namespace {

class SilentProgress : public Progress {
public:
    void Phase(const char*, uint64_t) override {}
    void Advance(uint64_t) override {}
};

}  // namespace

Progress& NoProgress() {
    static SilentProgress silent;
    return silent;
}

}  // namespace scenefiles
