// The program started from a real game folder whose name holds a blank and a
// letter outside ASCII ("Halo Zoë" on Windows, in code page 1252): start-up
// takes the application folder as the program does, no message shows, the
// Rapid Switch scripts are listed, and backup, check, the settings window and
// the Halo CE location work through the real system (cmd.exe on Windows).
#include "app/CE.h"
#include "app/Form1.h"
#include "app/MainWindows.h"
#include "app/Startup.h"
#include "gui/shortcuts/ShortcutWindows.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/desktop/NativeText.h"
#include "support/GameFolder.h"
#include "support/RecordingPlatform.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

namespace ozo::testing {
namespace {

const char* const settingsFiles[] = {"HMT.ini",  "SparkEdit.ini", "HHT.ini",    "Offsets.ini", "Hmmm.ini", "BSPRem.ini",
                                     "Hex.ini",  "Sentinel.ini",  "Prog1.ini",  "Prog2.ini",   "3DMax.ini", "CESpy.ini",
                                     "Terraedit.ini", "Prog3.ini", "Prog4.ini"};

TEST(StartFromAGameFolder, EveryFirstStepWorksUnderANameWithALetterOutsideAscii)
{
    GameFolder g;
    for (const char* name : {"bloodgulch", "ui"})
        g.writeMap(name);
    g.write("ozo/RapidSwitch/Switch " + halo + ".vbs", "' a script\r\n");
    for (const char* file : settingsFiles)
        g.write(std::string("ozo/") + file, "\r\n");
    const std::string hmt = g.at("Tools " + halo + "/HMT.exe");
    g.write("ozo/HMT.ini", hmt + "\r\n");
    const std::string haloce = g.write("Halo CE " + halo + "/haloce.exe", "");
    g.write("ozo/CE.ini", haloce + "\r\n");

    // Start-up, as the program takes its folder from Qt.
    const auto applicationFolder = applicationFolderFrom(QDir::fromNativeSeparators(fromNative(g.app)));
    ASSERT_TRUE(applicationFolder);
    EXPECT_EQ(*applicationFolder, g.app);
    RecordingPlatform platform(*applicationFolder);
    MainWindows windows(platform);
    Form1& normal = windows.showNormalMode();
    EXPECT_TRUE(platform.messages.empty()) << platform.messages.front();

    ASSERT_EQ(control<QListWidget>(normal, "File1")->count(), 1);
    EXPECT_EQ(control<QListWidget>(normal, "File1")->item(0)->text(), fromNative("Switch " + halo + ".vbs"));

    // Backup All Maps, then Check.
    click(control<ButtonPlus>(normal, "Command1"));
    ASSERT_TRUE(eventually([&] {
        return g.read(g.app + separator + "mapsbackup" + separator + "bloodgulch.map")
            == g.read(g.maps + "bloodgulch.map");
    })) << "backup.bat copied nothing";
    ASSERT_TRUE(eventually([&] {
        return g.modifiedTime(g.app + separator + "mapsbackup" + separator + "ui.map")
            == g.modifiedTime(g.maps + "ui.map");
    }));
    control<QComboBox>(normal, "Combo4")->setCurrentText(QStringLiteral("bloodgulch"));
    click(control<ButtonPlus>(normal, "ButtonPlus4"));
    EXPECT_EQ(platform.messages, std::vector<std::string>{"bloodgulch is original"});

    // The settings window shows the recorded path whole.
    click(control<ButtonPlus>(normal, "Command10"));
    Shorcuts* settings = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<Shorcuts*>(w); s && s->isVisible())
            settings = s;
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(control<QLineEdit>(*settings, "Text1")->text(), fromNative(hmt));
    EXPECT_EQ(platform.messages.size(), 1u) << platform.messages.back();
    settings->close();

    // The CE Mode window finds Halo CE's folder: a map installed there lands
    // in its maps folder.
    g.write("Halo CE " + halo + "/maps/ui.map", "ui");
    const std::string downloaded = g.write("Downloads " + halo + "/new.map", "new map");
    windows.switchToCEMode();
    EXPECT_EQ(platform.messages.size(), 1u) << platform.messages.back();
    CE& ceMode = *windows.ceModeWindow();
    control<QLineEdit>(ceMode, "Text1")->setText(fromNative(downloaded));
    click(control<ButtonPlus>(ceMode, "Command5"));
    EXPECT_EQ(g.read(g.at("Halo CE " + halo) + separator + "maps" + separator + "new.map"), "new map");
    destroyClosedWindows();
}

} // namespace
} // namespace ozo::testing
