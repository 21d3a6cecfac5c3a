// The Rapid Switch list of the Normal Mode window (File1) and its edit-mode
// button (ButtonPlus8, "Change RS names"): filled at load, a double click
// runs a script or, while the button is pressed in, opens it for editing.
#include "app/Form1.h"
#include "support/WindowTestSupport.h"

#include <QListWidget>
#include <QTest>

using namespace ozo;
using namespace ozo::testing;

namespace {

// The folder the fixture fills, and the folder from which double-clicked scripts are expected to
// run.
const std::string rsFolder = std::string(installedFolder) + "\\RapidSwitch";

struct ScriptList : WindowsTest {
    // Two scripts whose extensions differ in case, and one other file; the list is expected to
    // show both scripts and to leave out readme.txt.
    ScriptList()
    {
        platform.addFile(rsFolder + "\\To Blood Gulch.vbs");
        platform.addFile(rsFolder + "\\wizard.VBS");
        platform.addFile(rsFolder + "\\readme.txt");
    }

    // Reads the rows in display order so that a whole list can be compared at once.
    static QStringList entries(const QListWidget& list)
    {
        QStringList names;
        for (int i = 0; i < list.count(); ++i)
            names << list.item(i)->text();
        return names;
    }

    static void doubleClick(QListWidget* list, const QString& name)
    {
        // value(0) gives null when no row matches, so the assertion names the missing entry; it
        // returns only from this helper.
        QListWidgetItem* item = list->findItems(name, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr) << name.toStdString();
        // The item is scrolled into view so that visualItemRect gives coordinates a click can
        // reach.
        list->scrollToItem(item);
        const QPoint centre = list->visualItemRect(item).center();
        // Clicks go to the viewport, which receives the mouse events of an item view; the single
        // click selects the item before the double click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    }
};

} // namespace

TEST_F(ScriptList, ShowsTheScriptsPresentAtLoadOnly)
{
    Form1& w = form1();
    EXPECT_EQ(entries(*control<QListWidget>(w, "File1")), (QStringList{"To Blood Gulch.vbs", "wizard.VBS"}));

    // This file is added after load, and the next check shows it never appears, since the list is
    // filled only at load.
    platform.addFile(rsFolder + "\\added later.vbs");
    doubleClick(control<QListWidget>(w, "File1"), "wizard.VBS");
    EXPECT_EQ(entries(*control<QListWidget>(w, "File1")), (QStringList{"To Blood Gulch.vbs", "wizard.VBS"}));
    EXPECT_EQ(platform.commandLines(), std::vector<std::string>{"wscript \"" + rsFolder + "\\wizard.VBS\""})
        << "the script runs from the folder the list was filled from";
    EXPECT_TRUE(platform.messages().empty());
}

TEST(ScriptListWithoutFolder, GivesTheMessageAndAnEmptyList)
{
    // A separate FakePlatform is used so that the RapidSwitch folder the list reads from is
    // absent.
    FakePlatform bare(installedFolder);
    bare.addFile(std::string(installedFolder) + "\\CE.ini", "D:\\Halo CE\\haloce.exe\r\n");
    {
        // The windows live in this scope, so they are destroyed before destroyClosedWindows runs.
        MainWindows windows(bare);
        Form1& w = windows.showNormalMode();
        EXPECT_EQ(control<QListWidget>(w, "File1")->count(), 0);
        EXPECT_EQ(bare.messages(), std::vector<std::string>{"Error, can't find rapidswitch folder"});
    }
    destroyClosedWindows();
}

TEST_F(ScriptList, ChangeRsNamesPressedTwiceRunsScriptsAgain)
{
    Form1& w = form1();
    const std::string run = "wscript \"" + rsFolder + "\\To Blood Gulch.vbs\"";
    const std::string edit = "notepad \"" + rsFolder + "\\To Blood Gulch.vbs\"";

    // The button starts out unpressed, so the first double click runs the script.
    EXPECT_FALSE(control<ButtonPlus>(w, "ButtonPlus8")->pressedState());
    doubleClick(control<QListWidget>(w, "File1"), "To Blood Gulch.vbs");
    // Pressing the button turns on edit mode: the next double click opens the script in notepad
    // instead of running it.
    click(control<ButtonPlus>(w, "ButtonPlus8"));
    EXPECT_TRUE(control<ButtonPlus>(w, "ButtonPlus8")->pressedState());
    doubleClick(control<QListWidget>(w, "File1"), "To Blood Gulch.vbs");
    // A second press releases the button, and double clicks run scripts again.
    click(control<ButtonPlus>(w, "ButtonPlus8"));
    EXPECT_FALSE(control<ButtonPlus>(w, "ButtonPlus8")->pressedState());
    doubleClick(control<QListWidget>(w, "File1"), "To Blood Gulch.vbs");

    // The three double clicks give run, edit, run in that order, each on the same script path.
    EXPECT_EQ(platform.commandLines(), (std::vector<std::string>{run, edit, run}));
    EXPECT_TRUE(platform.messages().empty());
}
