// The view's later items as the host loads the plug-in: "Export Picture..." through its save
// dialog (a name typed and saved, a cancel), and "Keep Folds" kept in the plug-in's settings
// from one view to the next.
#include "ShellFixture.h"
#include "../support/Win32TestKit.h"

#include "QuilloIds.h"

#include <cstdlib>
#include <string>

namespace shelltest {
namespace {

constexpr int kFileNameBox = 0x47C;  // the save dialog's file name (cmb13)

class PictureCommandTest : public ShellTest {
protected:
    // Runs "Export Picture..." and, in its dialog, types name and saves, or cancels.
    bool ExportThroughDialog(const std::string& name, bool save) {
        return InNextDialog(
            [name, save](HWND dialog) {
                HWND box = GetDlgItem(dialog, kFileNameBox);
                if (box && save) SetWindowTextA(box, name.c_str());
                PostMessageA(dialog, WM_COMMAND, save ? IDOK : IDCANCEL, 0);
            },
            [] { Command(IDM_EXPORT_PICTURE); });
    }

    static std::string SettingsKey() {
        const char* key = std::getenv("QUILLO_SETTINGS_KEY");
        return key ? key : "Software\\Quillo View";
    }
    static int KeepFoldsValue() {
        DWORD value = 0, size = sizeof value;
        if (RegGetValueA(HKEY_CURRENT_USER, SettingsKey().c_str(), "Keep Folds", RRF_RT_REG_DWORD, nullptr, &value,
                         &size) != ERROR_SUCCESS)
            return -1;
        return static_cast<int>(value);
    }
};

TEST_F(PictureCommandTest, ExportPictureWritesTheFileTheDialogNames) {
    Show();
    const std::string png = testkit::TempPath("export", "picture.png");
    DeleteFileA(png.c_str());
    ASSERT_TRUE(ExportThroughDialog(png, true)) << "a save dialog opened";
    const std::string bytes = testkit::ReadFile(png);
    ASSERT_GT(bytes.size(), 40u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    DeleteFileA(png.c_str());

    const std::string svg = testkit::TempPath("export", "cancelled.svg");
    ASSERT_TRUE(ExportThroughDialog(svg, false));
    EXPECT_EQ(GetFileAttributesA(svg.c_str()), INVALID_FILE_ATTRIBUTES) << "a cancelled dialog writes nothing";
    EXPECT_TRUE(host().messageBoxes.empty());
}

TEST_F(PictureCommandTest, KeepFoldsIsKeptInThePluginsSettingsFromViewToView) {
    RegDeleteKeyA(HKEY_CURRENT_USER, SettingsKey().c_str());
    Show();
    EXPECT_EQ(View()["keepFolds"], true) << "on without a setting";
    Command(IDM_KEEP_FOLDS);
    EXPECT_EQ(View()["keepFolds"], false);
    EXPECT_EQ(KeepFoldsValue(), 0);
    Close();
    Show();
    EXPECT_EQ(View()["keepFolds"], false) << "a new view takes the setting";
    Command(IDM_KEEP_FOLDS);
    EXPECT_EQ(KeepFoldsValue(), 1);
    RegDeleteKeyA(HKEY_CURRENT_USER, SettingsKey().c_str());
}

}  // namespace
}  // namespace shelltest
