// The Play frames of the two main windows: the frame's check box unlocks
// the game buttons, and a press of the game button, whether the game starts
// or not, unticks it and so locks them again.
#include "app/CE.h"
#include "app/Form1.h"
#include "gui/common/FramePlus.h"
#include "support/WindowTestSupport.h"

#include <QStyleOptionGroupBox>
#include <QTest>

using namespace ozo;
using namespace ozo::testing;

namespace {

// The user ticks the frame's check box.
void tick(FramePlus* frame)
{
    // Builds the style option the group box paints with, so that subControlRect returns where the
    // check box is really drawn for this style and title.
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.subControls = QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect box = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, frame);
    // A real mouse click at the box's centre toggles it the way the user would, instead of setting
    // the value directly.
    QTest::mouseClick(frame, Qt::LeftButton, {}, box.center());
}

using PlayFrames = WindowsTest;

} // namespace

TEST_F(PlayFrames, Form1sFrameUnlocksItsButtonsAndTheGameLocksThemAgain)
{
    // Sentinel.ini gives ButtonPlus1 the program to run, and its path appears first in the command
    // lines checked below.
    platform.addFile(std::string(installedFolder) + "\\Sentinel.ini", "C:\\Sentinel\\sentinel.exe\r\n");
    Form1& w = form1();
    FramePlus* frame = control<FramePlus>(w, "FramePlus3");
    EXPECT_FALSE(frame->checkBoxValue());
    EXPECT_FALSE(control<ButtonPlus>(w, "Halo")->isEnabled());
    EXPECT_FALSE(control<ButtonPlus>(w, "ButtonPlus1")->isEnabled());
    click(control<ButtonPlus>(w, "Halo"));
    // This press comes before the tick, so the frame is still locked and nothing may be run.
    EXPECT_TRUE(platform.commands().empty()) << "a locked frame's button does nothing";

    tick(frame);
    ASSERT_TRUE(frame->checkBoxValue());
    EXPECT_TRUE(control<ButtonPlus>(w, "Halo")->isEnabled());
    // Sentinel's button is pressed first to show that only the game button unticks the frame.
    click(control<ButtonPlus>(w, "ButtonPlus1"));
    EXPECT_TRUE(frame->checkBoxValue()) << "Sentinel leaves the frame unlocked";
    click(control<ButtonPlus>(w, "Halo"));
    EXPECT_FALSE(frame->checkBoxValue());
    EXPECT_FALSE(control<ButtonPlus>(w, "Halo")->isEnabled());
    EXPECT_FALSE(control<ButtonPlus>(w, "ButtonPlus1")->isEnabled());
    // There are only two commands, because the locked press ran nothing; the Halo press ran
    // halo.bat from the game's ozo folder.
    EXPECT_EQ(platform.commandLines(),
              (std::vector<std::string>{"C:\\Sentinel\\sentinel.exe", "C:\\Games\\Halo\\ozo\\halo.bat"}));

    // A failed start locks the frame as well.
    platform.commandScript = always(notStarted());
    // The earlier Halo press unticked the frame, so it must be ticked again before the button can
    // be pressed.
    tick(frame);
    click(control<ButtonPlus>(w, "Halo"));
    EXPECT_FALSE(frame->checkBoxValue());
    EXPECT_FALSE(control<ButtonPlus>(w, "Halo")->isEnabled());
}

TEST_F(PlayFrames, CesFrameIsLockedAgainAfterHaloCe)
{
    // With this folder present, the press runs haloce.exe, and the expected command line wraps the
    // path in quotes because it holds a space.
    platform.addFolder("D:\\Halo CE");
    CE& w = ce();
    tick(control<FramePlus>(w, "FramePlus1"));
    ASSERT_TRUE(control<ButtonPlus>(w, "Halo")->isEnabled());
    click(control<ButtonPlus>(w, "Halo"));
    EXPECT_FALSE(control<FramePlus>(w, "FramePlus1")->checkBoxValue());
    EXPECT_FALSE(control<ButtonPlus>(w, "Halo")->isEnabled());
    EXPECT_EQ(platform.commandLines(), std::vector<std::string>{"\"D:\\Halo CE\\haloce.exe\""});
}

TEST_F(PlayFrames, CesFrameIsLockedAgainWithoutAHaloCeLocation)
{
    // An empty CE.ini leaves the CE window with no Halo CE location.
    platform.addFile(std::string(installedFolder) + "\\CE.ini", "");
    CE& w = ce();
    tick(control<FramePlus>(w, "FramePlus1"));
    click(control<ButtonPlus>(w, "Halo"));
    EXPECT_FALSE(control<FramePlus>(w, "FramePlus1")->checkBoxValue()) << "also without a Halo CE location";
    ASSERT_FALSE(platform.messages().empty());
    EXPECT_EQ(platform.messages().back(), "Please set ce location");
    // Nothing runs, and yet the frame was still unticked, as the check above shows.
    EXPECT_TRUE(platform.commandLines().empty());
}
