// The module as the host loads it: its four exports, its one class and its entry point.
#include "ShellFixture.h"

#include <thread>

namespace shelltest {
namespace {

TEST(PluginModule, ExportsDescribeOneUtilityClass) {
    PluginHost& h = PluginHost::Get();
    ASSERT_NE(h.module, nullptr);
    ASSERT_NE(h.libDescription, nullptr);
    ASSERT_NE(h.libNumberClasses, nullptr);
    ASSERT_NE(h.libClassDesc, nullptr);
    ASSERT_NE(h.libVersion, nullptr);

    EXPECT_EQ(h.libNumberClasses(), 1);
    EXPECT_EQ(h.libVersion(), 0x07D00500u);
    EXPECT_STRNE(h.libDescription(), "");
    EXPECT_EQ(h.libClassDesc(1), nullptr);
    EXPECT_EQ(h.libClassDesc(-1), nullptr);

    ClassDescriptor* cd = h.libClassDesc(0);
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(cd->IsPublic(), 1);
    const char* className = cd->ClassName();
    const char* category = cd->Category();
    h.libDescription();
    // Each answer stays valid while the host asks the next question.
    EXPECT_STREQ(className, "QuilloUtil");
    EXPECT_STREQ(category, "Scene Management");
    EXPECT_EQ(cd->SuperClassID(), 4128u);
    EXPECT_EQ(cd->ClassID(), Class_ID(0x767C5283, 0x3DDD3722));
    EXPECT_EQ(cd->OkToCreate(GetCOREInterface()), 1);
    EXPECT_EQ(cd->HasClassParams(), 0);
    // One static utility object, whatever the argument.
    EXPECT_EQ(cd->Create(0), cd->Create(1));
    EXPECT_EQ(cd->Create(0), static_cast<void*>(h.utility));
}

size_t Occurrences(const std::string& text, const std::string& word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

TEST(PluginModule, EntryPointInitialisesTheControlsOnce) {
    PluginHost& h = PluginHost::Get();
    ASSERT_NE(h.module, nullptr);
    EXPECT_EQ(Occurrences(h.loadLog, "controls initialised"), 1u);
    // A new thread calls the entry point twice more (attach and detach); loading the module
    // again calls nothing new. Neither initialises again.
    h.ClearLog();
    std::thread([] {}).join();
    HMODULE again = LoadLibraryA("plugins\\quilloview.dll");
    EXPECT_EQ(again, h.module);
    if (again) FreeLibrary(again);
    EXPECT_EQ(Occurrences(h.log, "controls initialised"), 0u);
    // The custom toolbar class the controls provide is there for the toolbar dialog.
    WNDCLASSA wc;
    EXPECT_TRUE(GetClassInfoA(h.module, "CustToolBar", &wc));
}

}  // namespace
}  // namespace shelltest
