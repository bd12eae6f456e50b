// scenehost's command line: each option, the optional "frame" of --snapshot, and the
// malformed lines that are refused.
#include "startup/CommandLine.h"

#include <gtest/gtest.h>

using scenehost::CommandLine;
using scenehost::ParseCommandLine;

// Feeds argument lists straight to ParseCommandLine and checks the fields it fills, with no
// application or window involved. The first test covers accepted lines, from one that combines
// most options down to an empty one; the second covers lines that must fail and leave a message.
// Each parse gets its own CommandLine, so no field carries over from an earlier case.
TEST(CommandLine, ParsesEveryOption) {
    CommandLine line;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"scene.json", "--plugins", "P", "--log", "L", "--show", "--script", "S",
                                  "--keep-going", "--timeout", "30", "--snapshot", "frame", "out.png"},
                                 &line, &error))
        << error;
    EXPECT_EQ(line.sceneFile, "scene.json");
    EXPECT_EQ(line.pluginsDir, "P");
    EXPECT_EQ(line.logFile, "L");
    EXPECT_EQ(line.scriptFile, "S");
    EXPECT_EQ(line.snapshotPath, "out.png");
    EXPECT_EQ(line.timeoutSeconds, 30);
    EXPECT_TRUE(line.show && line.keepGoing && line.snapshotFrame);
    EXPECT_FALSE(line.Interactive());

    CommandLine plain;
    // Without the word frame, the argument right after --snapshot is already the path.
    ASSERT_TRUE(ParseCommandLine({"--snapshot", "client.png"}, &plain, &error));
    EXPECT_EQ(plain.snapshotPath, "client.png");
    EXPECT_FALSE(plain.snapshotFrame);
    // An empty line is valid and means an interactive run.
    CommandLine none;
    ASSERT_TRUE(ParseCommandLine({}, &none, &error));
    EXPECT_TRUE(none.Interactive());
    EXPECT_FALSE(none.help);
    for (const char* flag : {"-h", "--help"}) {
        CommandLine help;
        ASSERT_TRUE(ParseCommandLine({flag}, &help, &error)) << flag;
        EXPECT_TRUE(help.help) << flag;
        EXPECT_FALSE(help.scriptHelp) << flag;
        EXPECT_TRUE(help.sceneFile.empty()) << flag;
    }
    CommandLine scriptHelp;
    ASSERT_TRUE(ParseCommandLine({"--script-help"}, &scriptHelp, &error));
    EXPECT_TRUE(scriptHelp.scriptHelp && !scriptHelp.help);
}

TEST(CommandLine, RefusesMalformedLines) {
    // In the fifth line frame is taken as the keyword, which leaves no path. A timeout is refused
    // both when it is 0 with a script and when it is 5 without one.
    const std::vector<std::vector<std::string>> bad = {
        {"--plugins"}, {"--log"}, {"--script"}, {"--snapshot"}, {"--snapshot", "frame"},
        {"--bogus"},   {"-x"},        {"a.json", "b.json"},
        {"--script", "S", "--timeout"}, {"--script", "S", "--timeout", "0"}, {"--timeout", "5"},
    };
    for (const auto& args : bad) {
        CommandLine line;
        // Fresh for each line, so a message left by an earlier one cannot satisfy the check below.
        std::string error;
        EXPECT_FALSE(ParseCommandLine(args, &line, &error)) << args.front();
        EXPECT_FALSE(error.empty());
    }
}
