/*
 * Tests the Save and Set map windows against a FakePlatform. The checks cover where the controls
 * stand and what they start with, and that the SecondaryWindow holder reopens Save with empty
 * controls after it is closed. They also check that Save's button turns the chosen map and new
 * name into a single copy command line. Set's browse button fills its box only from a queued
 * dialog result, and Set with no map chosen only shows a message.
 */
#include "gui/common/SecondaryWindow.h"
#include "gui/maps/MapWindows.h"
#include "support/FakePlatform.h"
#include "support/WindowChecks.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace ozo;
using ozo::testing::control;
using ozo::testing::expectLaidOut;
using ozo::testing::FakePlatform;

namespace {

const std::string app = ozo::testing::installedFolder;

// Delivers the pending deferred deletions right after closing, so a window deleted on close is
// destroyed before the test ends.
void closeAndSettle(QWidget* window)
{
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(SaveWindow, ControlsStandWhereTheyBelong)
{
    FakePlatform p(app);
    Save window(p);
    EXPECT_EQ(window.windowTitle(), "Save map");
    // "New name :" reaches one pixel into its box, as the window was designed.
    expectLaidOut(window, {{"Label1", "Text1"}});
    EXPECT_EQ(control<QComboBox>(window, "Combo1")->currentIndex(), -1);
    EXPECT_EQ(control<QComboBox>(window, "Combo1")->count(), 31);
    EXPECT_TRUE(control<QLineEdit>(window, "Text1")->text().isEmpty());
    EXPECT_EQ(control<ButtonPlus>(window, "Command4")->text(), "Save");
    EXPECT_EQ(control<ButtonPlus>(window, "Command4")->accessibleName(), "Save");
}

TEST(SaveWindow, OpensOnceAndStartsAfreshAfterClosing)
{
    FakePlatform p(app);
    // The factory ignores the owner it is given and builds each Save window on the test's
    // platform.
    SecondaryWindow<Save> holder{[&p](QWidget*) { return new Save(p); }};
    Save* first = holder.open();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(holder.open(), first) << "opening it again only shows it";
    control<QComboBox>(*first, "Combo1")->setCurrentText("bloodgulch");
    control<QLineEdit>(*first, "Text1")->setText("mygulch");
    QTest::mouseClick(control<ButtonPlus>(*first, "ButtonPlus1"), Qt::LeftButton);
    // Once the deferred deletions are delivered after ButtonPlus1's click, the holder reports no
    // window. The next open therefore builds a new one with nothing chosen and an empty name.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(holder.isOpen());
    Save* second = holder.open();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(control<QComboBox>(*second, "Combo1")->currentIndex(), -1);
    EXPECT_TRUE(control<QLineEdit>(*second, "Text1")->text().isEmpty());
    closeAndSettle(second);
}

TEST(SaveWindow, SaveButtonReadsTheControls)
{
    FakePlatform p(app);
    // The map exists under the game's maps folder, and the target folder exists under the
    // installed folder. The one command copies the map there under the new name with ".map" added,
    // overwriting any existing file (/Y).
    p.addFile("C:\\Games\\Halo\\maps\\bloodgulch.map", "map");
    p.addFolder(app + "\\Downloaded Maps");
    Save window(p);
    control<QComboBox>(window, "Combo1")->setCurrentText("bloodgulch");
    control<QLineEdit>(window, "Text1")->setText("mygulch");
    QTest::mouseClick(control<ButtonPlus>(window, "Command4"), Qt::LeftButton);
    ASSERT_EQ(p.commandLines().size(), 1u);
    EXPECT_EQ(p.commandLines()[0], "cmd /c copy \"C:\\Games\\Halo\\maps\\bloodgulch.map\" "
                                   "\"C:\\Games\\Halo\\ozo\\Downloaded Maps\\mygulch.map\" /Y");
}

TEST(SetWindow, ControlsStandWhereTheyBelong)
{
    FakePlatform p(app);
    frmSet window(p);
    EXPECT_EQ(window.windowTitle(), "Set a map");
    expectLaidOut(window);
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), "[Choose a map]");
}

TEST(SetWindow, BrowseFillsTheBoxAndACancelKeepsIt)
{
    FakePlatform p(app);
    frmSet window(p);
    // With no dialog result queued, the click acts as a cancel and the box keeps its text. A
    // queued result fills the box, and the click after that, with the queue empty again, keeps it.
    QTest::mouseClick(control<ButtonPlus>(window, "Command3"), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), "[Choose a map]");
    p.dialogResults.push_back("D:\\Downloads\\mymap.map");
    QTest::mouseClick(control<ButtonPlus>(window, "Command3"), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), "D:\\Downloads\\mymap.map");
    QTest::mouseClick(control<ButtonPlus>(window, "Command3"), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), "D:\\Downloads\\mymap.map");
}

TEST(SetWindow, SetWithNothingChosenSaysSo)
{
    FakePlatform p(app);
    frmSet window(p);
    control<QComboBox>(window, "Combo3")->setCurrentText("bloodgulch");
    // The map box still holds its "[Choose a map]" text, so Set runs no command and shows exactly
    // one message.
    QTest::mouseClick(control<ButtonPlus>(window, "Command5"), Qt::LeftButton);
    EXPECT_TRUE(p.commands().empty());
    EXPECT_EQ(p.messages().size(), 1u);
}
