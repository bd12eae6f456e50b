// Parsing scenehost's command line.
#include "CommandLine.h"

namespace scenehost {

// Turns the argument list into a CommandLine in one pass from left to right, and supplies the
// usage text that main prints after a parse error. Options that need a value consume the following
// argument as well, and a bare word becomes the scene file. Parsing stops at the first error, so
// fields set before it stay filled in.
const char* CommandLineUsage() {
    return "usage: scenehost [SCENEFILE] [--plugins DIR] [--log FILE] [--show] [--script FILE] [--keep-going] "
           "[--snapshot [frame] PATH]";
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* line, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances the loop's own index: for "--log a.txt s.json", i moves from 0 to 1 here and
        // the loop goes on at 2. A missing or empty value gives false.
        auto value = [&](std::string* into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            *into = args[++i];
            return true;
        };
        if (a == "--show") {
            line->show = true;
        } else if (a == "--keep-going") {
            line->keepGoing = true;
        } else if (a == "--plugins") {
            if (!value(&line->pluginsDir)) return fail("--plugins needs a folder");
        } else if (a == "--log") {
            if (!value(&line->logFile)) return fail("--log needs a file");
        } else if (a == "--script") {
            if (!value(&line->scriptFile)) return fail("--script needs a file");
        } else if (a == "--snapshot") {
            // "frame" is the optional word before the path, never a path on its own.
            if (i + 1 < args.size() && args[i + 1] == "frame") {
                if (i + 2 >= args.size()) return fail("--snapshot frame needs a PNG path");
                line->snapshotFrame = true;
                ++i;
            }
            if (!value(&line->snapshotPath)) return fail("--snapshot needs a PNG path");
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            return fail("unknown option " + a);
        } else if (line->sceneFile.empty()) {
            line->sceneFile = a;
        } else {
            return fail("more than one scene file: " + line->sceneFile + " and " + a);
        }
    }
    return true;
}

}  // namespace scenehost
