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
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.subControls = QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect box = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, frame);
    QTest::mouseClick(frame, Qt::LeftButton, {}, box.center());
}

using PlayFrames = WindowsTest;

} // namespace

TEST_F(PlayFrames, Form1sFrameUnlocksItsButtonsAndTheGameLocksThemAgain)
{
    platform.addFile(std::string(installedFolder) + "\\Sentinel.ini", "C:\\Sentinel\\sentinel.exe\r\n");
    Form1& w = form1();
    FramePlus* frame = w.FramePlus3;
    EXPECT_FALSE(frame->checkBoxValue());
    EXPECT_FALSE(w.Halo->isEnabled());
    EXPECT_FALSE(w.ButtonPlus1->isEnabled());
    click(w.Halo);
    EXPECT_TRUE(platform.commands().empty()) << "a locked frame's button does nothing";

    tick(frame);
    ASSERT_TRUE(frame->checkBoxValue());
    EXPECT_TRUE(w.Halo->isEnabled());
    click(w.ButtonPlus1);
    EXPECT_TRUE(frame->checkBoxValue()) << "Sentinel leaves the frame unlocked";
    click(w.Halo);
    EXPECT_FALSE(frame->checkBoxValue());
    EXPECT_FALSE(w.Halo->isEnabled());
    EXPECT_FALSE(w.ButtonPlus1->isEnabled());
    EXPECT_EQ(platform.commandLines(),
              (std::vector<std::string>{"C:\\Sentinel\\sentinel.exe", "C:\\Games\\Halo\\ozo\\halo.bat"}));

    // A failed start locks the frame as well.
    platform.commandScript = [](const std::string&) { return CommandOutcome{false, 0, {}}; };
    tick(frame);
    click(w.Halo);
    EXPECT_FALSE(frame->checkBoxValue());
    EXPECT_FALSE(w.Halo->isEnabled());
}

TEST_F(PlayFrames, CesFrameIsLockedAgainAfterHaloCe)
{
    platform.addFolder("D:\\Halo CE");
    CE& w = ce();
    ASSERT_EQ(w.CEdir, "D:\\Halo CE");
    tick(w.FramePlus1);
    ASSERT_TRUE(w.Halo->isEnabled());
    click(w.Halo);
    EXPECT_FALSE(w.FramePlus1->checkBoxValue());
    EXPECT_FALSE(w.Halo->isEnabled());
    EXPECT_EQ(platform.commandLines(), std::vector<std::string>{"\"D:\\Halo CE\\haloce.exe\""});

    w.CEdir.clear();
    tick(w.FramePlus1);
    click(w.Halo);
    EXPECT_FALSE(w.FramePlus1->checkBoxValue()) << "also without a Halo CE location";
    EXPECT_EQ(platform.messages(), std::vector<std::string>{"Please set ce location"});
}
