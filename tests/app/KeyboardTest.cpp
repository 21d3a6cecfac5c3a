// The Normal Mode window from the keyboard: Tab walks its controls in
// reading order, around and back to the start, and Shift+Tab walks the same
// way back.
#include "app/Form1.h"
#include "gui/common/ButtonPlus.h"
#include "gui/common/FramePlus.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

#include <algorithm>

namespace ozo::testing {
namespace {

using KeyboardTest = WindowsTest;

// The name of the control that has the keyboard: a control's inner part
// (a combo box's line edit) stands for the control that holds it.
QString focusedControl()
{
    QWidget* widget = QApplication::focusWidget();
    while (widget && widget->objectName().isEmpty())
        widget = widget->parentWidget();
    return widget ? widget->objectName() : QStringLiteral("(nothing)");
}

// Presses the key from the control that has the keyboard until the keyboard
// comes back to it: the controls reached, the first one first. Stops after
// `most` presses, so that a cycle that never closes still ends.
QStringList cycleOfKey(Qt::KeyboardModifiers modifiers, int most = 100)
{
    const QString start = focusedControl();
    QStringList reached{start};
    for (int i = 0; i < most; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        const QString now = focusedControl();
        if (now == start)
            break;
        reached << now;
    }
    return reached;
}

QStringList reversed(QStringList list)
{
    std::reverse(list.begin(), list.end());
    return list;
}

class Form1Keyboard : public KeyboardTest {
protected:
    void SetUp() override
    {
        Form1& window = form1();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        control<ButtonPlus>(window, "Command1")->setFocus();
        ASSERT_EQ(focusedControl(), "Command1");
    }
};

// The controls Tab reaches while the Play frame is locked: its game buttons
// (ButtonPlus1 and Halo) are left out until its box is ticked.
const QStringList lockedChain{
    "Command1",  "Command2",    "Command7",    "Command6",    "Command20",   "Command18", "ButtonPlus6",
    "ButtonPlus7", "ButtonPlus5", "Combo4",    "ButtonPlus4", "Combo1",      "Command4",  "Combo2",
    "Command19", "Command12",   "Command8",    "Command13",   "Command15",   "Command9",  "Command11",
    "Command16", "ButtonPlus3", "Command17",   "ButtonPlus2", "File1",       "ButtonPlus8", "FramePlus3",
    "Command10", "Command14",   "Command21"};

TEST_F(Form1Keyboard, TabWalksEveryControlInReadingOrderAndComesBackToTheFirst)
{
    EXPECT_EQ(cycleOfKey(Qt::NoModifier), lockedChain);
}

TEST_F(Form1Keyboard, ShiftTabWalksTheSameControlsBackwards)
{
    QStringList backwards = reversed(lockedChain);
    backwards.prepend(backwards.takeLast()); // it starts from Command1 too
    EXPECT_EQ(cycleOfKey(Qt::ShiftModifier), backwards);
}

TEST_F(Form1Keyboard, AnUnlockedPlayFrameAddsItsGameButtonsAfterItsBox)
{
    control<FramePlus>(form1(), "FramePlus3")->setCheckBoxValue(true);
    QStringList unlocked = lockedChain;
    const qsizetype box = unlocked.indexOf("FramePlus3");
    unlocked.insert(box + 1, "ButtonPlus1");
    unlocked.insert(box + 2, "Halo");
    EXPECT_EQ(cycleOfKey(Qt::NoModifier), unlocked);
}

} // namespace
} // namespace ozo::testing
