// The utility library: tables keep order through inserts and deletes (of their own
// elements too), strings own their text, debug traces read exactly as the C library
// would format them, and UTF-8 is repaired and cut as the standard has it.
#include "CStr.h"
#include "Diagnostics.h"
#include "Tab.h"
#include "hostutil/DiagnosticsHooks.h"
#include "hostutil/Utf8.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

TEST(Tab, AppendDeleteKeepsOrder) {
    Tab<int> t;
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(t.Append(i), i);
    EXPECT_EQ(t.Delete(10, 5), 995);
    EXPECT_EQ(t[9], 9);
    EXPECT_EQ(t[10], 15);
    EXPECT_EQ(t.Delete(5000, 1), 995);  // out of range changes nothing
    EXPECT_EQ(t.Delete(-1, 1), 995);
    ASSERT_TRUE(t.SetCount(2000));
    EXPECT_EQ(t[1999], 0);
    Tab<int> copy = t;
    t.Free();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(copy.Count(), 2000);
    EXPECT_EQ(copy[994], 999);
}

TEST(Tab, TakesItsOwnElementsWhileGrowingAndShifting) {
    Tab<int> t;
    t.Append(7);
    for (int i = 0; i < 12; ++i) t.Append(t[0]);  // grows past its first storage twice
    ASSERT_EQ(t.Count(), 13);
    for (int i = 0; i < t.Count(); ++i) EXPECT_EQ(t[i], 7);
    for (int i = 0; i < t.Count(); ++i) t[i] = i;
    t.Insert(0, 3, t.Addr(9));  // from the part that the insertion shifts, in place
    const int expected[] = {9, 10, 11, 0, 1, 2};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(t[i], expected[i]);
    EXPECT_EQ(t[15], 12);
    Tab<int> big;
    for (int i = 0; i < 100; ++i) big.Append(i);
    big.Append(100, big.Addr(0));  // more than a small copy holds
    EXPECT_EQ(big.Count(), 200);
    EXPECT_EQ(big[150], 50);
}

// Small tables live in the utility library's pools, larger ones on the heap: contents
// survive every move between them, and many small tables stay distinct.
TEST(Tab, KeepsItsContentsAcrossEveryStorageSize) {
    std::vector<Tab<void*>> tables(300);
    for (int round = 0; round < 40; ++round)
        for (size_t t = 0; t < tables.size(); ++t)
            if (round < static_cast<int>(t % 41)) tables[t].Append(reinterpret_cast<void*>(t * 1000 + round + 1));
    for (size_t t = 0; t < tables.size(); ++t) {
        ASSERT_EQ(tables[t].Count(), std::min(40, static_cast<int>(t % 41)));
        for (int i = 0; i < tables[t].Count(); ++i)
            EXPECT_EQ(tables[t][i], reinterpret_cast<void*>(t * 1000 + i + 1));
    }
    Tab<void*> copy = tables[17];
    tables[17].Free();
    EXPECT_EQ(copy.Count(), 17);
    EXPECT_EQ(copy[16], reinterpret_cast<void*>(17 * 1000 + 17));
    Tab<char> bytes;  // one-byte elements: many fit a small block
    for (int i = 0; i < 100; ++i) bytes.Append(static_cast<char>(i));
    EXPECT_EQ(bytes[99], 99);
}

TEST(CStr, CopiesAndFormats) {
    CStr a("Box");
    CStr b = a;
    b += "01";
    EXPECT_STREQ(a.data(), "Box");
    EXPECT_STREQ(b.data(), "Box01");
    b = b.data();  // self-assignment through the buffer
    EXPECT_STREQ(b.data(), "Box01");
    b.printf("%s-%d", "n", 7);
    EXPECT_STREQ(b.data(), "n-7");
    CStr empty(nullptr);
    EXPECT_EQ(empty.Length(), 0);
}

namespace {

std::string Expected(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char text[2048];
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Sends DebugPrint's texts to a string while alive.
class CapturedTraces {
public:
    CapturedTraces() { SetDebugPrintSink(&Capture, this); }
    ~CapturedTraces() { SetDebugPrintSink(nullptr, nullptr); }
    std::string Take() {
        std::string t = text_;
        text_.clear();
        return t;
    }

private:
    static void Capture(const char* text, void* self) { static_cast<CapturedTraces*>(self)->text_ += text; }
    std::string text_;
};

}  // namespace

TEST(DebugPrint, ReadsAsTheCLibraryFormatsIt) {
    CapturedTraces traces;
    int probe = 0;
    void* pointers[] = {nullptr, &probe, reinterpret_cast<void*>(~static_cast<uintptr_t>(0))};
    for (void* p : pointers) {
        DebugPrint("\nSetReference: refno:%d target:%p", 0, p);
        EXPECT_EQ(traces.Take(), Expected("\nSetReference: refno:%d target:%p", 0, p));
    }
    const int ints[] = {0, 7, -1, 123456789, INT_MAX, INT_MIN};
    for (int v : ints) {
        DebugPrint("[%d|%i|%u|%x|%X]", v, v, static_cast<unsigned>(v), static_cast<unsigned>(v),
                   static_cast<unsigned>(v));
        EXPECT_EQ(traces.Take(), Expected("[%d|%i|%u|%x|%X]", v, v, static_cast<unsigned>(v),
                                          static_cast<unsigned>(v), static_cast<unsigned>(v)));
    }
    DebugPrint("%lx %ld %lld %llu %llx", 0xDEADBEEFUL, -5L, LLONG_MIN, ULLONG_MAX, 0x123456789ABCULL);
    EXPECT_EQ(traces.Take(), Expected("%lx %ld %lld %llu %llx", 0xDEADBEEFUL, -5L, LLONG_MIN, ULLONG_MAX,
                                      0x123456789ABCULL));
    DebugPrint("%s (%s) %c 100%%", "Box01", "", 'q');
    EXPECT_EQ(traces.Take(), "Box01 () q 100%");
    // What the quick path leaves to the C library: a null string, widths, flags, floats.
    DebugPrint("%s|%5d|%-4x|%08.3f|%#x|%+d", static_cast<const char*>(nullptr), 42, 10, 3.14159, 255, 9);
    EXPECT_EQ(traces.Take(), Expected("%s|%5d|%-4x|%08.3f|%#x|%+d", static_cast<const char*>(nullptr), 42, 10,
                                      3.14159, 255, 9));
    DebugPrint("\nNumRefs");
    EXPECT_EQ(traces.Take(), "\nNumRefs");
}

TEST(DebugPrint, LongTextsArriveWhole) {
    CapturedTraces traces;
    for (size_t length : {size_t(510), size_t(511), size_t(512), size_t(5000)}) {
        const std::string name(length, 'n');
        DebugPrint("<%s>", name.c_str());
        EXPECT_EQ(traces.Take(), "<" + name + ">") << length;
        DebugPrint("<%5s>", name.c_str());  // the same through the C library
        EXPECT_EQ(traces.Take(), "<" + name + ">") << length;
    }
    DebugPrint("");
    EXPECT_EQ(traces.Take(), "");
}

// Each maximal ill-formed subpart becomes one U+FFFD: the Unicode standard's own example
// (its section 3.9) and the kinds of fault one by one.
TEST(Utf8, RepairReplacesEachMaximalIllFormedSubpart) {
    const std::string r = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        {"a\xF1\x80\x80\xE1\x80\xC2" "b\x80" "c\x80\xBF" "d", "a" + r + r + r + "b" + r + "c" + r + r + "d"},
        {"\xC0\xAF", r + r},                  // overlong
        {"\xE0\x80\xAF", r + r + r},         // overlong, three bytes
        {"\xED\xA0\x80", r + r + r},         // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},  // past U+10FFFF
        {"\xF0\x9F\x98", r},                 // cut short
        {"\xF0\x9F\x98\x80\xFF", "\xF0\x9F\x98\x80" + r},
        {"Caf\xC3\xA9 \xE4\xB8\xAD", "Caf\xC3\xA9 \xE4\xB8\xAD"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hostutil::RepairUtf8(c.first), c.second);
        EXPECT_EQ(hostutil::IsValidUtf8(c.first), c.first == c.second);
    }
}

// On random bytes (well-formed characters, stray bytes and cut sequences mixed): the repair
// is valid, keeps well-formed text as it is and changes nothing a second time; a cut is
// the longest start of whole characters within the bound, found here one character at a
// time.
TEST(Utf8, RepairAndCutOnRandomText) {
    std::mt19937 rng(77);
    const char* const pieces[] = {"a", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x8E\xA9", "\x80", "\xFF", "\xE4\xB8",
                                  "\xF0\x9F", "\xC0", "\xED\xA0\x80"};
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        for (int n = static_cast<int>(rng() % 12); n > 0; --n) text += pieces[rng() % (round % 2 ? 4 : 10)];
        const std::string repaired = hostutil::RepairUtf8(text);
        ASSERT_TRUE(hostutil::IsValidUtf8(repaired)) << text;
        EXPECT_EQ(hostutil::RepairUtf8(repaired), repaired);
        if (hostutil::IsValidUtf8(text)) {
            EXPECT_EQ(repaired, text);
        }

        const size_t bound = rng() % (repaired.size() + 2);
        size_t whole = 0;
        while (whole < repaired.size()) {
            const size_t n = hostutil::Utf8SequenceLength(repaired, whole);
            if (whole + n > bound) break;
            whole += n;
        }
        EXPECT_EQ(hostutil::CutUtf8(repaired, bound), repaired.substr(0, whole)) << repaired << " " << bound;
    }
}
