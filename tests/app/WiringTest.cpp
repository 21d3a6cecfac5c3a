// Every button of the two main windows reaches its own step: the command it
// starts, or the window it opens.
#include "app/CE.h"
#include "app/Form1.h"
#include "gui/common/FramePlus.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QScreen>

#include <cstdlib>
#include <QComboBox>

#include <gtest/gtest.h>

using namespace ozo;
using namespace ozo::testing;

namespace {

const std::string app = installedFolder;
const std::string mapsDir = "C:\\Games\\Halo\\maps\\";

// WiringTest gives WindowsTest's fake platform what the buttons need: a maps folder holding
// bloodgulch, a backup copy of it under mapsbackup, a Halo CE maps folder, and one .ini file for
// each tool naming its program.
class WiringTest : public WindowsTest {
protected:
    void SetUp() override
    {
        // mapsDir ends with a backslash, so expectations such as mapsDir + "bloodgulch.map" need
        // no separator of their own, and the Command4 copy names the folder with that trailing
        // backslash.
        platform.addFolder(mapsDir);
        platform.addFile(mapsDir + "bloodgulch.map", "map");
        // This backup copy is the file that Command4's expected copy command takes back into the
        // maps folder.
        platform.addFile(app + "\\mapsbackup\\bloodgulch.map", "map");
        // CeModeButtonsUseTheRecordedLocation expects its commands rooted at D:\Halo CE, and
        // explorer opening this maps folder.
        platform.addFolder("D:\\Halo CE\\maps");
        // Each .ini holds one path ended by CRLF, and the tool buttons must start exactly that
        // path without the line end. For example, Hex.ini holding C:\Tools\Hex.exe plus CRLF gives
        // the command C:\Tools\Hex.exe.
        for (const char* file : {"HMT", "SparkEdit", "HHT", "Hmmm", "Hex", "Prog1", "Prog2", "Sentinel", "3DMax",
                                 "Terraedit", "Prog3", "Prog4", "CESpy", "BSPRem"})
            platform.addFile(app + "\\" + file + ".ini", std::string("C:\\Tools\\") + file + ".exe\r\n");
    }

    // The visible top-level windows of an object name.
    static int openWindows(const char* name)
    {
        // The windows are counted rather than merely found, so that a second click which opens a
        // duplicate shows up as 2 instead of passing.
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                ++count;
        return count;
    }

    std::string lastCommand() const
    {
        auto lines = platform.commandLines();
        // With nothing recorded this gives an empty string, so a button that starts nothing fails
        // its comparison instead of reading past the end.
        return lines.empty() ? std::string() : lines.back();
    }

    void closeSecondaryWindows()
    {
        // Every visible top-level window except the two main ones is closed, and
        // destroyClosedWindows then removes them, so the next check starts with no secondary
        // window counted.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != windows->normalModeWindow() && w != windows->ceModeWindow() && w->isVisible())
                w->close();
        destroyClosedWindows();
    }
};

} // namespace

TEST_F(WiringTest, NormalModeButtonsStartTheirCommands)
{
    Form1& w = form1();
    control<QComboBox>(w, "Combo1")->setCurrentText("bloodgulch");
    control<QComboBox>(w, "Combo2")->setCurrentText("bloodgulch");
    // The Play frame is ticked first so that the Halo button, pressed last, can be seen clearing
    // it at the end.
    control<FramePlus>(w, "FramePlus3")->setCheckBoxValue(true);
    const struct {
        ButtonPlus* button;
        std::string command;
    } cases[] = {
        {control<ButtonPlus>(w, "Command1"), app + "\\backup.bat"},
        {control<ButtonPlus>(w, "Command2"), app + "\\restore.bat"},
        {control<ButtonPlus>(w, "Command4"), "cmd /c copy \"" + app + "\\Mapsbackup\\bloodgulch.map\" \"" + mapsDir + "\" /Y"},
        {control<ButtonPlus>(w, "Command19"), "\"C:\\Tools\\Hex.exe\" \"" + mapsDir + "bloodgulch.map\""},
        {control<ButtonPlus>(w, "Command12"), "C:\\Tools\\HMT.exe"},
        {control<ButtonPlus>(w, "Command8"), "C:\\Tools\\SparkEdit.exe"},
        {control<ButtonPlus>(w, "Command13"), "C:\\Tools\\HHT.exe"},
        {control<ButtonPlus>(w, "Command15"), "C:\\Tools\\Hmmm.exe"},
        {control<ButtonPlus>(w, "Command11"), "C:\\Tools\\Hex.exe"},
        {control<ButtonPlus>(w, "ButtonPlus3"), "C:\\Tools\\Prog1.exe"},
        {control<ButtonPlus>(w, "ButtonPlus2"), "C:\\Tools\\Prog2.exe"},
        {control<ButtonPlus>(w, "ButtonPlus1"), "C:\\Tools\\Sentinel.exe"},
        {control<ButtonPlus>(w, "Command16"), "C:\\Tools\\BSPRem.exe"},
        {control<ButtonPlus>(w, "Halo"), app + "\\halo.bat"},
    };
    // Only the last recorded command is compared, so a button that records nothing leaves the
    // previous command in place and fails as a mismatch. The object name in the message tells
    // which button it was.
    for (const auto& c : cases) {
        click(c.button);
        EXPECT_EQ(lastCommand(), c.command) << c.button->objectName().toStdString();
    }
    EXPECT_FALSE(control<FramePlus>(w, "FramePlus3")->checkBoxValue()) << "the game button locks the Play frame again";
}

TEST_F(WiringTest, CheckTellsAboutTheChosenMap)
{
    Form1& w = form1();
    control<QComboBox>(w, "Combo4")->setCurrentText("bloodgulch");
    click(control<ButtonPlus>(w, "ButtonPlus4"));
    // In SetUp the map and its backup hold the same bytes, "map", and the single message must then
    // call bloodgulch original.
    EXPECT_EQ(platform.messages(), std::vector<std::string>{"bloodgulch is original"});
}

TEST_F(WiringTest, NormalModeButtonsOpenTheirWindowsOnce)
{
    Form1& w = form1();
    const struct {
        ButtonPlus* button;
        const char* window;
    } cases[] = {
        {control<ButtonPlus>(w, "Command6"), "frmppf"}, {control<ButtonPlus>(w, "ButtonPlus5"), "frmMakePPF"}, {control<ButtonPlus>(w, "ButtonPlus6"), "Save"},
        {control<ButtonPlus>(w, "ButtonPlus7"), "frmSet"}, {control<ButtonPlus>(w, "Command9"), "Offsets"},   {control<ButtonPlus>(w, "Command10"), "Shorcuts"},
    };
    // Each button is pressed twice, and exactly one visible window of its name must exist
    // afterwards.
    for (const auto& c : cases) {
        click(c.button);
        click(c.button);
        EXPECT_EQ(openWindows(c.window), 1) << c.window;
    }
    closeSecondaryWindows();
}

TEST_F(WiringTest, SecondaryWindowsOpenCentredOnTheirOwnerOrTheScreen)
{
    Form1& w = form1();
    w.move(40, 30);
    click(control<ButtonPlus>(w, "Command6"));
    QWidget* ppf = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == QLatin1String("frmppf") && t->isVisible())
            ppf = t;
    ASSERT_NE(ppf, nullptr);
    // A tolerance of 2 pixels in Manhattan length allows for rounding when halving the sizes.
    const QPoint offset = ppf->frameGeometry().center() - w.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << "frmppf is centred on Form1";
    closeSecondaryWindows();

    // The offsets viewer opens in the middle of the screen wherever Form1 is.
    click(control<ButtonPlus>(w, "Command9"));
    QWidget* offsets = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == QLatin1String("Offsets") && t->isVisible())
            offsets = t;
    ASSERT_NE(offsets, nullptr);
    const QPoint fromScreenCentre =
        offsets->frameGeometry().center() - offsets->screen()->availableGeometry().center();
    // Within its border and title bar, which a window gets only once shown
    // (the centring is done before, with the client area standing in).
    const QSize decoration = offsets->frameGeometry().size() - offsets->geometry().size();
    EXPECT_LE(std::abs(fromScreenCentre.x()), decoration.width() / 2 + 2) << "Offsets is centred on the screen";
    EXPECT_LE(std::abs(fromScreenCentre.y()), decoration.height() / 2 + 2) << "Offsets is centred on the screen";
    closeSecondaryWindows();
}

TEST_F(WiringTest, CeModeButtonsUseTheRecordedLocation)
{
    CE& w = ce();
    control<FramePlus>(w, "FramePlus1")->setCheckBoxValue(true);
    const struct {
        ButtonPlus* button;
        std::string command;
    } cases[] = {
        {control<ButtonPlus>(w, "Command20"), "cmd /c explorer.exe \"D:\\Halo CE\\maps\""},
        {control<ButtonPlus>(w, "Command12"), "\"D:\\Halo CE\\sapien.exe\""},
        {control<ButtonPlus>(w, "Command8"), "\"D:\\Halo CE\\guerilla.exe\""},
        {control<ButtonPlus>(w, "Command15"), "\"D:\\Halo CE\\toolrunner.exe\""},
        {control<ButtonPlus>(w, "Command13"), "C:\\Tools\\3DMax.exe"},
        {control<ButtonPlus>(w, "ButtonPlus5"), "C:\\Tools\\Terraedit.exe"},
        {control<ButtonPlus>(w, "ButtonPlus3"), "C:\\Tools\\Prog3.exe"},
        {control<ButtonPlus>(w, "ButtonPlus2"), "C:\\Tools\\Prog4.exe"},
        {control<ButtonPlus>(w, "ButtonPlus1"), "C:\\Tools\\Sentinel.exe"},
        {control<ButtonPlus>(w, "ButtonPlus4"), "C:\\Tools\\CESpy.exe"},
        {control<ButtonPlus>(w, "Halo"), "\"D:\\Halo CE\\haloce.exe\""},
    };
    for (const auto& c : cases) {
        click(c.button);
        EXPECT_EQ(lastCommand(), c.command) << c.button->objectName().toStdString();
    }
    EXPECT_FALSE(control<FramePlus>(w, "FramePlus1")->checkBoxValue());

    // As in normal mode, a second press must not add a second CEShorcuts window.
    click(control<ButtonPlus>(w, "Command10"));
    click(control<ButtonPlus>(w, "Command10"));
    EXPECT_EQ(openWindows("CEShorcuts"), 1);
    closeSecondaryWindows();
}

// The main windows' own buttons (actions/frame/FrameActions.h) behind their presses.
using FrameButtonsTest = WindowsTest;

// Without WiringTest's SetUp, the maps folder here comes from WindowsTest's own platform, and the
// command names it unquoted with its trailing backslash.
TEST_F(FrameButtonsTest, OpenMapsFolderInForm1)
{
    click(control<ButtonPlus>(form1(), "Command20"));
    EXPECT_EQ(platform.commandLines(), std::vector<std::string>{"cmd /c explorer.exe C:\\Games\\Halo\\maps\\"});
}

// Both windows' Command18 must record the same command, minimized with focus and run in the
// installed folder, and nothing else may be recorded.
TEST_F(FrameButtonsTest, TutorialsInBothWindows)
{
    click(control<ButtonPlus>(form1(), "Command18"));
    click(control<ButtonPlus>(ce(), "Command18"));
    const auto commands = platform.commands();
    ASSERT_EQ(commands.size(), 2u);
    for (const Event& e : commands) {
        EXPECT_EQ(e.text, "cmd /c start Tutorials");
        EXPECT_EQ(e.style, WindowStyle::MinimizedFocus);
        EXPECT_EQ(e.folder, installedFolder);
    }
}
