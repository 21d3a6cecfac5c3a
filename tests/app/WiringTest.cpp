// Every button of the two main windows reaches its own step: the command it
// starts, or the window it opens.
#include "app/CE.h"
#include "app/Form1.h"
#include "gui/common/FramePlus.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QComboBox>

#include <gtest/gtest.h>

using namespace ozo;
using namespace ozo::testing;

namespace {

const std::string app = installedFolder;
const std::string mapsDir = "C:\\Games\\Halo\\maps\\";

class WiringTest : public WindowsTest {
protected:
    void SetUp() override
    {
        platform.addFolder(mapsDir);
        platform.addFile(mapsDir + "bloodgulch.map", "map");
        platform.addFile(app + "\\mapsbackup\\bloodgulch.map", "map");
        platform.addFolder("D:\\Halo CE\\maps");
        for (const char* file : {"HMT", "SparkEdit", "HHT", "Hmmm", "Hex", "Prog1", "Prog2", "Sentinel", "3DMax",
                                 "Terraedit", "Prog3", "Prog4", "CESpy", "BSPRem"})
            platform.addFile(app + "\\" + file + ".ini", std::string("C:\\Tools\\") + file + ".exe\r\n");
    }

    // The visible top-level windows of an object name.
    static int openWindows(const char* name)
    {
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                ++count;
        return count;
    }

    std::string lastCommand() const
    {
        auto lines = platform.commandLines();
        return lines.empty() ? std::string() : lines.back();
    }

    void closeSecondaryWindows()
    {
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
    w.Combo1->setCurrentText("bloodgulch");
    w.Combo2->setCurrentText("bloodgulch");
    w.FramePlus3->setCheckBoxValue(true);
    const struct {
        ButtonPlus* button;
        std::string command;
    } cases[] = {
        {w.Command1, app + "\\backup.bat"},
        {w.Command2, app + "\\restore.bat"},
        {w.Command4, "cmd /c copy \"" + app + "\\Mapsbackup\\bloodgulch.map\" \"" + mapsDir + "\" /Y"},
        {w.Command19, "\"C:\\Tools\\Hex.exe\" \"" + mapsDir + "bloodgulch.map\""},
        {w.Command12, "C:\\Tools\\HMT.exe"},
        {w.Command8, "C:\\Tools\\SparkEdit.exe"},
        {w.Command13, "C:\\Tools\\HHT.exe"},
        {w.Command15, "C:\\Tools\\Hmmm.exe"},
        {w.Command11, "C:\\Tools\\Hex.exe"},
        {w.ButtonPlus3, "C:\\Tools\\Prog1.exe"},
        {w.ButtonPlus2, "C:\\Tools\\Prog2.exe"},
        {w.ButtonPlus1, "C:\\Tools\\Sentinel.exe"},
        {w.Command16, "C:\\Tools\\BSPRem.exe"},
        {w.Halo, app + "\\halo.bat"},
    };
    for (const auto& c : cases) {
        click(c.button);
        EXPECT_EQ(lastCommand(), c.command) << c.button->objectName().toStdString();
    }
    EXPECT_FALSE(w.FramePlus3->checkBoxValue()) << "the game button locks the Play frame again";
}

TEST_F(WiringTest, CheckTellsAboutTheChosenMap)
{
    Form1& w = form1();
    w.Combo4->setCurrentText("bloodgulch");
    click(w.ButtonPlus4);
    EXPECT_EQ(platform.messages(), std::vector<std::string>{"bloodgulch is original"});
}

TEST_F(WiringTest, NormalModeButtonsOpenTheirWindowsOnce)
{
    Form1& w = form1();
    const struct {
        ButtonPlus* button;
        const char* window;
    } cases[] = {
        {w.Command6, "frmppf"}, {w.ButtonPlus5, "frmMakePPF"}, {w.ButtonPlus6, "Save"},
        {w.ButtonPlus7, "frmSet"}, {w.Command9, "Offsets"},   {w.Command10, "Shorcuts"},
    };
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
    click(w.Command6);
    QWidget* ppf = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == QLatin1String("frmppf") && t->isVisible())
            ppf = t;
    ASSERT_NE(ppf, nullptr);
    const QPoint offset = ppf->frameGeometry().center() - w.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << "frmppf is centred on Form1";
    closeSecondaryWindows();
}

TEST_F(WiringTest, CeModeButtonsUseTheRecordedLocation)
{
    CE& w = ce();
    EXPECT_EQ(w.CEdir, "D:\\Halo CE");
    w.FramePlus1->setCheckBoxValue(true);
    const struct {
        ButtonPlus* button;
        std::string command;
    } cases[] = {
        {w.Command20, "cmd /c explorer.exe \"D:\\Halo CE\\maps\""},
        {w.Command12, "\"D:\\Halo CE\\sapien.exe\""},
        {w.Command8, "\"D:\\Halo CE\\guerilla.exe\""},
        {w.Command15, "\"D:\\Halo CE\\toolrunner.exe\""},
        {w.Command13, "C:\\Tools\\3DMax.exe"},
        {w.ButtonPlus5, "C:\\Tools\\Terraedit.exe"},
        {w.ButtonPlus3, "C:\\Tools\\Prog3.exe"},
        {w.ButtonPlus2, "C:\\Tools\\Prog4.exe"},
        {w.ButtonPlus1, "C:\\Tools\\Sentinel.exe"},
        {w.ButtonPlus4, "C:\\Tools\\CESpy.exe"},
        {w.Halo, "\"D:\\Halo CE\\haloce.exe\""},
    };
    for (const auto& c : cases) {
        click(c.button);
        EXPECT_EQ(lastCommand(), c.command) << c.button->objectName().toStdString();
    }
    EXPECT_FALSE(w.FramePlus1->checkBoxValue());

    click(w.Command10);
    click(w.Command10);
    EXPECT_EQ(openWindows("CEShorcuts"), 1);
    closeSecondaryWindows();
}
