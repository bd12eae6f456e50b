// host-menu: the host's own menu bar driven by its items' texts, as a user opens a menu and
// clicks an item; the item runs to its end before the next line, and an item that is
// greyed or not there is an error that says what there is.
#include "AutomationFixture.h"

#include <hostcore/Scene.h>
#include <hostcore/Undo.h>

using automationtest::AutomationTest;
using hostcore::Scene;

namespace {

using HostMenuScriptTest = AutomationTest;

TEST_F(HostMenuScriptTest, ItemsRunByTheirTextsAsTheMenusShowThem) {
    ASSERT_EQ(Run("new\ncreate geometry Box\ncreate light Lamp Box\ncreate helper Point\n"
                  "host-menu Edit > Select All"),
              0)
        << LogText();
    EXPECT_EQ(Scene::Get().Selection().size(), 3u);
    // Done before the next line: the deletion is there to see, and to undo by the item
    // the host names "Undo Delete".
    ASSERT_EQ(Run("select Point\nhost-menu Edit > Delete\nlog deleted"), 0) << LogText();
    EXPECT_EQ(Scene::Get().FindByName("Point"), nullptr);
    ASSERT_EQ(Run("host-menu edit > undo"), 0) << LogText();
    EXPECT_NE(Scene::Get().FindByName("Point"), nullptr);
    // The words as the menu reads them, with or without the dots of a dialog's item, and
    // a quoted item.
    ASSERT_EQ(Run("host-menu Create > \"Space Warp\"\nhost-menu Edit>Select None"), 0) << LogText();
    EXPECT_TRUE(Scene::Get().Selection().empty());
    EXPECT_NE(Scene::Get().FindByName("Wind01"), nullptr) << LogText();
    ASSERT_EQ(Run("host-menu Display > Hide Lights"), 0) << LogText();
    EXPECT_TRUE(Scene::Get().HideFlags() != 0);
}

TEST_F(HostMenuScriptTest, GreyedAndMissingItemsAreErrorsThatSayWhatThereIs) {
    const std::pair<const char*, const char*> cases[] = {
        {"host-menu Edit > Undo", "the host's menu item Edit > Undo is greyed"},
        {"host-menu Selection > Delete Set...", "the host's menu item Selection > Delete Set is greyed"},
        {"host-menu Edit > Selec All",
         "the host's menu Edit has no item 'Selec All' (its items: Undo, Redo, Delete, Rename..., Select All,"},
        {"host-menu Edti > Delete", "the host's menu bar has no item 'Edti' (its items: File, Edit, Create, Group,"},
        {"host-menu Edit", "name an item of the menu: host-menu Edit > ITEM"},
        {"host-menu Edit > Delete > Now", "Edit > Delete is a command, not a menu"},
        {"host-menu > Delete", "usage: host-menu MENU > ITEM"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Run("new"), 0);
        hostcore::UndoManager::Get().Clear();
        EXPECT_EQ(Run(c.first), 1) << c.first;
        EXPECT_NE(LogText().find(std::string("test.script:1: ") + c.second), std::string::npos)
            << c.first << "\n" << LogText();
    }
    // What was greyed runs once it is not: the Undo item follows the history.
    ASSERT_EQ(Run("create geometry Box\nhost-menu Edit > Undo"), 0) << LogText();
    EXPECT_EQ(Scene::Get().FindByName("Box"), nullptr);
}

}  // namespace
