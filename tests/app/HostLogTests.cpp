// The log file as a user greps it: whole '\n'-terminated UTF-8 lines, none longer than
// HostLog::kMaxLineBytes (a longer one cut between two characters, with the mark), and the
// traces of the plug-ins buffered, so that they reach the file when the host is idle,
// with the host's own lines, and before a crash ends the process.
#include "AppFixture.h"

#include "Diagnostics.h"

#include <algorithm>

using namespace apptest;
using scenehost::HostLog;

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Well-formed UTF-8 (RFC 3629), decoded by hand so the test does not share the code it checks.
bool IsUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || i + n > text.size() || (n == 2 && c < 0xC2)) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

std::string Repeat(const std::string& piece, size_t times) {
    std::string s;
    for (size_t i = 0; i < times; ++i) s += piece;
    return s;
}

// A line begun by one trace and continued by count more.
std::vector<std::string> InPieces(const std::string& first, const std::string& piece, size_t count) {
    std::vector<std::string> pieces(count + 1, piece);
    pieces[0] = first;
    return pieces;
}

// Each line of the file ends with '\n', is at most the cap long with it, and is UTF-8.
void ExpectWellFormed(const std::string& log) {
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), '\n');
    for (const std::string& line : SplitLines(log)) {
        EXPECT_LE(line.size() + 1, HostLog::kMaxLineBytes) << line.substr(0, 80);
        EXPECT_TRUE(IsUtf8(line)) << line.substr(0, 80);
    }
}

const std::string kMark = HostLog::kCutMark;
const size_t kLongest = HostLog::kMaxLineBytes - 1;  // a line's bytes before its '\n'

TEST_F(AppTest, LongLinesAreCutBetweenCharactersWithTheMark) {
    const std::string names = "Куб1 中国菜 Würfel Ωμέγα 🙂 ???";
    const struct {
        const char* what;
        std::vector<std::string> pieces;  // DebugPrint texts that make the line
        std::string expected;             // the line as the file has it
    } cases[] = {
        {"names", {"\n" + names}, names},
        {"just fits", {"\n" + std::string(kLongest, 'a')}, std::string(kLongest, 'a')},
        {"one byte more", {"\n" + std::string(kLongest + 1, 'b')}, std::string(kLongest - kMark.size(), 'b') + kMark},
        {"far longer", {"\n" + std::string(100000, 'c')}, std::string(kLongest - kMark.size(), 'c') + kMark},
        // 3-byte characters: the cut backs up to the last whole one.
        {"Chinese", {"\nab" + Repeat("中", 3000)}, "ab" + Repeat("中", (kLongest - kMark.size() - 2) / 3) + kMark},
        // 4-byte characters, one byte after an ASCII one so that no cut falls on a boundary.
        {"emoji", {"\nx" + Repeat("🙂", 2000)}, "x" + Repeat("🙂", (kLongest - kMark.size() - 1) / 4) + kMark},
        // A line from many traces, as the plug-in writes part names after a notification.
        {"in pieces", InPieces("\nNotifyRefChanged:", " PART_DISPLAY", 500),
         ("NotifyRefChanged:" + Repeat(" PART_DISPLAY", 500)).substr(0, kLongest - kMark.size()) + kMark},
    };
    for (const auto& c : cases) {
        DebugPrint("\nbefore %s", c.what);
        for (const std::string& piece : c.pieces) DebugPrint("%s", piece.c_str());
        DebugPrint("\nafter %s", c.what);
    }
    app->LogLine("host line " + Repeat("é", 3000));
    const std::string log = LogText();
    ExpectWellFormed(log);
    const std::vector<std::string> lines = SplitLines(log);
    for (const auto& c : cases) {
        const auto before = std::find(lines.begin(), lines.end(), std::string("before ") + c.what);
        ASSERT_TRUE(before != lines.end() && before + 2 < lines.end()) << c.what;
        EXPECT_EQ(before[1], c.expected) << c.what;
        EXPECT_EQ(before[2], std::string("after ") + c.what) << c.what;
    }
    // The host's own line is capped as well, its prefix counted.
    const std::string prefix = "scenehost: host line ";
    EXPECT_EQ(lines.back(), prefix + Repeat("é", (kLongest - kMark.size() - prefix.size()) / 2) + kMark);
}

TEST_F(AppTest, TracesReachTheFileWhenTheHostIsIdle) {
    DebugPrint("\ntrace before the idle");
    EXPECT_EQ(ReadFile(logPath).find("trace before the idle"), std::string::npos) << "every trace written at once";
    Pump();
    EXPECT_NE(ReadFile(logPath).find("\ntrace before the idle\n"), std::string::npos);
    // A trace that goes on after the flush goes on on a line of its own; the next one,
    // which begins with its '\n', makes no empty line.
    DebugPrint(" and on");
    DebugPrint("\nnext trace");
    app->LogLine("a line of the host's own");
    DebugPrint("\ntrace after the host's line\n");
    const std::string log = LogText();
    EXPECT_NE(log.find("\ntrace before the idle\n and on\nnext trace\nscenehost: a line of the host's own\n"
                       "trace after the host's line\n"),
              std::string::npos)
        << log;
}

TEST_F(AppTest, ACrashWritesTheBufferedTracesAndSaysSo) {
    DebugPrint("\nthe last trace before the crash");
    // The filter the host installed, as the system calls it for an unhandled exception.
    LPTOP_LEVEL_EXCEPTION_FILTER filter = SetUnhandledExceptionFilter(nullptr);
    SetUnhandledExceptionFilter(filter);
    ASSERT_NE(filter, nullptr);
    EXCEPTION_RECORD record{};
    record.ExceptionCode = 0xE0000001;
    record.ExceptionAddress = reinterpret_cast<void*>(0x1234);
    CONTEXT context{};
    EXCEPTION_POINTERS pointers{&record, &context};
    EXPECT_EQ(filter(&pointers), EXCEPTION_CONTINUE_SEARCH);
    // Read as the file stands: nothing flushed it but the filter.
    const std::string log = ReadFile(logPath);
    EXPECT_NE(log.find("\nthe last trace before the crash\nscenehost: crash: exception 0xe0000001 at "),
              std::string::npos)
        << log;
    EXPECT_EQ(log.back(), '\n');
}

}  // namespace
