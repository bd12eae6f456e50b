// Output commands: dump PATH, snapshot [frame] PATH, log TEXT.
#include "Commands.h"

#include "Automation.h"
#include "Dump.h"
#include "ScriptArgs.h"
#include "ScriptError.h"
#include "ScriptedApplication.h"
#include "Session.h"

#include <fstream>

namespace scenehost {
namespace automation {

namespace {

void WriteTextFile(const std::string& path, const std::string& text) {
    // Binary mode keeps the text's line ends as they are; trunc replaces an existing file's
    // contents.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the test, because buffered text may reach the disk only now and a failure then
    // shows in the stream's state.
    out.close();
    if (!out)
        throw ScriptError("cannot write " + path);
}

void Dump(Session& session, const Words& args) {
    std::string problem;
    // The file is written before the problem is raised, so a failing line still leaves its dump
    // behind.
    WriteTextFile(args[0], DumpText(session.App(), session.Answerer(), &problem));
    if (!problem.empty())
        throw ScriptError(problem);
}

void Snapshot(Session& session, const Words& args) {
    // The word count alone picks the form: "snapshot frame" has one argument and writes the client
    // window to a file called frame.
    const bool frame = args.size() == 2;
    if (frame && args[0] != "frame")
        throw ScriptError("usage: snapshot PATH | snapshot frame PATH");
    std::string error;
    if (!WriteSnapshot(session.App(), args.back(), frame, &error))
        throw ScriptError(error);
}

void Log(Session& session, const Words& args) {
    session.App().LogLine(JoinWords(args));
}

}  // namespace

std::vector<Command> OutputCommands() {
    return {
        {"dump", "dump PATH", "write the scene, the host's windows and the view as JSON", 1, 1, Dump},
        {"snapshot", "snapshot PATH | snapshot frame PATH",
         "write a PNG of the diagram's client window, or of the whole frame", 1, 2, Snapshot},
        {"log", "log TEXT", "write a line of text to the host's log", 0, kAnyCount, Log},
    };
}

}  // namespace automation
}  // namespace scenehost
