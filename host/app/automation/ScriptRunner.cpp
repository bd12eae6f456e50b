// The script runner.
#include "ScriptRunner.h"

#include "Commands.h"
#include "MessagePump.h"
#include "ScriptError.h"
#include "ScriptParser.h"
#include "ScriptedApplication.h"

#include <Hold.h>
#include <cstdio>

namespace scenehost {
namespace automation {

namespace {

// Runs a script's lines in order and turns what goes wrong into messages that name the script and
// the line. Run starts the modal answerer, then RunLine splits each line, has RunCommand find and
// call the handler, and drains the message queue before the next line. Failures are counted in
// Report, and that count decides both whether a line failed and the exit code. FinishRun releases
// input and holds the script left behind, also when the run stopped early.
std::string ArgumentCountError(const Command& command, size_t count) {
    return "wrong number of arguments (" + std::to_string(count) + "); usage: " + command.usage;
}

// "unknown command 'selct'; did you mean 'select'? (scenehost --script-help lists every command)"
std::string UnknownCommandError(const std::string& word) {
    return "unknown command '" + word + "'" + DidYouMean(NearestCommandNames(word)) +
           " (scenehost --script-help lists every command)";
}

// Messages quote the script's words, which may hold any byte: control characters are
// shown as \xNN so that a line cannot break or colour the log and the terminal.
std::string WithoutControlCharacters(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char ch : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would be escaped as
        // control characters without this cast.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7F) {
            out += ch;
            continue;
        }
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

}  // namespace

// The name is copied into session_ before it is moved into watchdog_, which relies on session_
// being declared first in the class. The time limit starts counting here, not in Run.
ScriptRunner::ScriptRunner(ScriptedApplication& app, std::string name, bool keepGoing, int timeLimitSeconds)
    : session_(app, name), watchdog_(app, std::move(name), timeLimitSeconds), keepGoing_(keepGoing) {}

void ScriptRunner::Report(int line, const std::string& message) {
    ++failures_;
    const std::string text = session_.ScriptPath() + ":" + std::to_string(line) + ": " + WithoutControlCharacters(message);
    session_.App().LogLine(text);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

void ScriptRunner::RunCommand(const std::vector<std::string>& words) {
    const Command* command = FindCommand(words[0]);
    if (!command)
        throw ScriptError(UnknownCommandError(words[0]));
    const std::vector<std::string> args(words.begin() + 1, words.end());
    const int count = static_cast<int>(args.size());
    // kAnyCount lifts only the upper bound; minArgs still applies.
    if (count < command->minArgs || (command->maxArgs != kAnyCount && count > command->maxArgs))
        throw ScriptError(ArgumentCountError(*command, args.size()));
    command->run(session_, args);
}

// Returns false when the line failed.
bool ScriptRunner::RunLine(const std::string& text) {
    const SplitResult split = SplitScriptLine(text);
    const int line = session_.Line();
    session_.SetLineText(text);
    if (!split.ok) {
        Report(line, split.error);
        return false;
    }
    if (split.words.empty())
        return true;
    // One line can fail in several ways, by an exception, a quit or the answerer's errors, so the
    // result comes from comparing the count.
    const int failuresBefore = failures_;
    // ScriptError derives from std::exception and has to be caught first, or its messages would be
    // labelled internal errors.
    try {
        RunCommand(split.words);
    } catch (const ScriptError& e) {
        Report(line, e.what());
    } catch (const std::exception& e) {
        Report(line, std::string("internal error: ") + e.what());
    }
    // The queue is drained even after the command threw, so what it posted is handled within its
    // own line.
    if (!PumpUntilIdle(session_.App())) {
        quit_ = true;
        Report(line, "the application quit during the script");
    }
    for (const std::string& error : session_.Answerer().TakeErrors())
        Report(line, error);
    return failures_ == failuresBefore;
}

void ScriptRunner::FinishRun(bool ranToEnd, int lastLine) {
    const DiagramWindows windows = FindDiagramWindows();
    session_.Input().LetGoEverything(windows.client);
    if (session_.OpenHolds() > 0) {
        Report(lastLine, "the script ended with " + std::to_string(session_.OpenHolds()) +
                             " hold(s) open; they are cancelled");
        // HoldEnded lowers the session's count, which is what ends this loop.
        while (session_.OpenHolds() > 0) {
            theHold.Cancel();
            session_.HoldEnded();
        }
    }
    const auto unused = session_.Answerer().TakeUnusedAnswers();
    // After an early stop, the lines that would have used these answers may not have run, so
    // leftovers count as failures only when the script reached its end.
    if (ranToEnd) {
        for (const auto& [line, what] : unused)
            Report(line, what);
    }
    PumpUntilIdle(session_.App());
    // The last pump can still produce errors, so they are collected before the answerer stops and
    // charged to the last line reached.
    for (const std::string& error : session_.Answerer().TakeErrors())
        Report(lastLine, error);
    session_.Answerer().Stop();
}

int ScriptRunner::Run(const std::vector<std::string>& lines) {
    if (!session_.Answerer().Start()) {
        Report(0, "cannot watch for modal windows (is another script running?)");
        return 1;
    }
    session_.App().LogLine("script " + session_.ScriptPath() + ": " + std::to_string(lines.size()) + " lines");
    bool ranToEnd = true;
    int number = 0;
    for (const std::string& text : lines) {
        session_.SetLine(++number);
        watchdog_.SetLine(number);
        // keepGoing passes over a failed line, but quit_ ends the loop in either mode.
        if (!RunLine(text) && (!keepGoing_ || quit_)) {
            ranToEnd = false;
            break;
        }
    }
    FinishRun(ranToEnd, number);
    session_.App().LogLine("script " + session_.ScriptPath() + ": " +
                           (failures_ ? std::to_string(failures_) + " failure(s)" : std::string("done")));
    return failures_ ? 1 : 0;
}

}  // namespace automation
}  // namespace scenehost
