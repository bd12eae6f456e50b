// Drawing of the per-view magic from the run-time generator seeded with the clock.
#include "model/QuilloMagic.h"

#include "HostSdk.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace quillo {
namespace {

unsigned int currentMagic = 0;
// Every magic this module has handed out: a chunk stamped by any earlier view must never
// look current again.
std::vector<unsigned int> drawnMagics;

unsigned int DrawPair() {
    unsigned int a = static_cast<unsigned int>(std::rand()) & 0x7FFF;
    unsigned int b = static_cast<unsigned int>(std::rand()) & 0x7FFF;
    return a * 65536u + b;
}

bool Usable(unsigned int magic) {
    return magic != 0 && std::find(drawnMagics.begin(), drawnMagics.end(), magic) == drawnMagics.end();
}

}  // namespace

unsigned int DrawQuilloMagic() {
    // Seeding with whole seconds repeats the draw within one second; the generator's
    // next values usually differ, and a fixed odd step settles the rare remaining clash.
    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    unsigned int magic = DrawPair();
    for (int attempt = 0; attempt < 4 && !Usable(magic); ++attempt) magic = DrawPair();
    while (!Usable(magic)) magic += 0x9E3779B9u;
    drawnMagics.push_back(magic);
    currentMagic = magic;
    DebugPrint("\n\nQuilloMagic = %lx", static_cast<unsigned long>(magic));
    return magic;
}

unsigned int CurrentQuilloMagic() { return currentMagic; }

}  // namespace quillo
