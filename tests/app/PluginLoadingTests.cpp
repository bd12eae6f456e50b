// Plug-in loading: the good library's utilities are listed (and nothing else), every
// bad library is named in the log with its fault and skipped.
#include "AppFixture.h"

#include "plugins/PluginRegistry.h"

using namespace apptest;

namespace {

// Checks which plug-in libraries load and what is logged about the others, through the whole
// application and on a registry alone. The AppTest cases read what the application has already
// loaded: its utility names, the panel's list box and the log. The plain tests give a
// PluginRegistry a callback that collects its log lines, so one failed or repeated load can be
// seen by itself.
std::vector<std::string> ListBoxItems(HWND list) {
    std::vector<std::string> items;
    LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        // LB_GETTEXT is given no buffer size, so every item must fit in these 256 bytes with its
        // terminator.
        char text[256] = "";
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

}  // namespace

TEST_F(AppTest, OnlyTheGoodLibrarysUtilitiesAreListed) {
    const std::vector<std::string> expected{"TestUtil", "SecondUtil"};
    EXPECT_EQ(app->UtilityNames(), expected);
    EXPECT_EQ(ListBoxItems(Main().Panel().ListWindow()), expected);
    ASSERT_EQ(app->Plugins().Libraries().size(), 1u);
    EXPECT_NE(app->Plugins().Libraries()[0].path.find("testutil.dlu"), std::string::npos);
    EXPECT_EQ(app->Plugins().Libraries()[0].description, "scenehost test utilities");
}

TEST_F(AppTest, EveryBadLibraryIsNamedInTheLogWithItsFault) {
    const std::string log = LogText();
    const struct {
        const char* file;
        const char* fault;
    } cases[] = {
        {"bad_missing_export.dll", "missing export LibVersion"},
        {"bad_null_descriptor.dll", "no class descriptor for class 0"},
        {"bad_absurd_count.dll", "absurd class count 2147483647"},
        {"bad_null_name.dll", "class 0 has no class name"},
        {"notalibrary.dll", "cannot be loaded"},
    };
    // File and fault are searched for as one phrase, so a fault logged against another library
    // does not pass.
    for (const auto& c : cases)
        EXPECT_NE(log.find(std::string("plug-in ") + c.file + " skipped: " + c.fault), std::string::npos)
            << c.file << "\n" << log;
    // A file that is no library is passed over without a word and is not counted: the six are the
    // five above and testutil.dlu.
    EXPECT_EQ(log.find("readme.txt"), std::string::npos);
    EXPECT_NE(log.find("1 of 6 libraries loaded"), std::string::npos) << log;
}

TEST(PluginRegistry, AMissingFolderOrFileIsLoggedNotFatal) {
    // Declared before the registry, whose callback holds a reference to it, so it is destroyed
    // after the registry.
    std::vector<std::string> lines;
    scenehost::PluginRegistry registry([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(registry.LoadFolder(TestPluginDir() + "\\no-such-folder"), 0);
    EXPECT_FALSE(registry.LoadLibraryFile(TestPluginDir() + "\\no-such.dll"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("not found"), std::string::npos);
    EXPECT_NE(lines[1].find("no-such.dll skipped: cannot be loaded"), std::string::npos);
    EXPECT_TRUE(registry.Utilities().empty());
}

TEST(PluginRegistry, AUtilityNameKnownFromAnotherLibraryIsNotListedTwice) {
    std::vector<std::string> lines;
    scenehost::PluginRegistry registry([&](const std::string& l) { lines.push_back(l); });
    ASSERT_TRUE(registry.LoadLibraryFile(TestPluginDir() + "\\testutil.dlu"));
    // The second load succeeds too but adds no names, so the count stays at 2 and does not become
    // 4.
    ASSERT_TRUE(registry.LoadLibraryFile(TestPluginDir() + "\\testutil.dlu"));
    EXPECT_EQ(registry.Utilities().size(), 2u);
    ASSERT_NE(registry.FindUtility("TestUtil"), nullptr);
    // A name that is not among the utilities gives null.
    EXPECT_EQ(registry.FindUtility("TestGeometry"), nullptr);
}
