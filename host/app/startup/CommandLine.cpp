// Parsing scenehost's command line.
#include "startup/CommandLine.h"

namespace scenehost {

namespace {

// Fills a CommandLine from the argument list in one pass from left to right and stops with a
// message at the first malformed argument. An option stores its result as soon as it is met, so
// after a failure the caller's struct may hold part of the line. The help flags do not end the
// pass: a bad argument after them still fails it.
constexpr int kMaxTimeoutSeconds = 1000000;

// A whole number of seconds from 1 to kMaxTimeoutSeconds, digits only.
bool ParseSeconds(const std::string& text, int* seconds) {
    // Seven characters are as many as kMaxTimeoutSeconds has digits, so value stays at or below
    // 9999999 and cannot overflow an int. Leading zeros count: "00000060" is refused.
    if (text.empty() || text.size() > 7) return false;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // 0 is refused because timeoutSeconds uses it for no time limit. The result is written after
    // the checks, so a bad text leaves it as it was.
    if (value < 1 || value > kMaxTimeoutSeconds) return false;
    *seconds = value;
    return true;
}

}  // namespace

const char* CommandLineUsage() {
    return "usage: scenehost [SCENEFILE] [--plugins DIR] [--log FILE] [--show] [--script FILE] [--keep-going]\n"
           "                 [--timeout SECONDS] [--snapshot [frame] PATH] [--script-help] [-h | --help]\n"
           "  SCENEFILE                a scene file to open (.json), a glTF file (.gltf, .glb) or a file of\n"
           "                           a format Assimp reads (.fbx, .dae, .obj, .3ds, .blend, ...); without\n"
           "                           one the demo scene is loaded\n"
           "  --plugins DIR            load the plug-ins of DIR instead of the plugins folder beside scenehost\n"
           "  --log FILE               write the host's log, the plug-ins' DebugPrint output included, to FILE\n"
           "  --show                   open the QuilloUtil utility and press its Show button\n"
           "  --script FILE            run an automation script after start-up and exit with its code\n"
           "  --keep-going             with --script: go on after a line that failed\n"
           "  --timeout SECONDS        with --script: past SECONDS end the run with exit code 3, naming the line\n"
           "  --snapshot [frame] PATH  write a PNG of the diagram's client window (or its whole frame) and exit\n"
           "  --script-help            print every command of the automation scripts and exit\n"
           "  -h, --help               print this help and exit";
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* line, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i onto it, so the loop does not read it again as an
        // option. An empty one is refused, since an empty field stands for an option not given.
        auto value = [&](std::string* into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            *into = args[++i];
            return true;
        };
        if (a == "-h" || a == "--help") {
            line->help = true;
        } else if (a == "--script-help") {
            line->scriptHelp = true;
        } else if (a == "--show") {
            line->show = true;
        } else if (a == "--keep-going") {
            line->keepGoing = true;
        } else if (a == "--plugins") {
            if (!value(&line->pluginsDir)) return fail("--plugins needs a folder");
        } else if (a == "--log") {
            if (!value(&line->logFile)) return fail("--log needs a file");
        } else if (a == "--script") {
            if (!value(&line->scriptFile)) return fail("--script needs a file");
        } else if (a == "--timeout") {
            std::string seconds;
            if (!value(&seconds)) return fail("--timeout needs a number of seconds");
            if (!ParseSeconds(seconds, &line->timeoutSeconds))
                return fail("--timeout: '" + seconds + "' is not a whole number of seconds from 1 to " +
                            std::to_string(kMaxTimeoutSeconds));
        } else if (a == "--snapshot") {
            // "frame" is the optional word before the path, never a path on its own.
            if (i + 1 < args.size() && args[i + 1] == "frame") {
                if (i + 2 >= args.size()) return fail("--snapshot frame needs a PNG path");
                line->snapshotFrame = true;
                // With "--snapshot frame a.png" at i = 0, i moves to 1 here; value() then reads
                // args[2] and leaves i at 2.
                ++i;
            }
            if (!value(&line->snapshotPath)) return fail("--snapshot needs a PNG path");
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" is too short for this branch and counts as a scene file.
            return fail("unknown option " + a);
        } else if (line->sceneFile.empty()) {
            line->sceneFile = a;
        } else {
            return fail("more than one scene file: " + line->sceneFile + " and " + a);
        }
    }
    // Tested after the loop, so --timeout may stand before --script.
    if (line->timeoutSeconds > 0 && line->scriptFile.empty()) return fail("--timeout needs --script");
    return true;
}

}  // namespace scenehost
