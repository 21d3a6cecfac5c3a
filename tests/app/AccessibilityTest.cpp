// Every control can be reached from the keyboard, in reading order, and
// tells assistive technology what it is.
#include "app/CE.h"
#include "app/Form1.h"
#include "gui/about/frmAbout.h"
#include "gui/common/ButtonPlus.h"
#include "support/WindowTestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace ozo::testing {
namespace {

// The window's own controls (not the inner parts of Qt's widgets), lines aside.
bool isNamedControl(const QWidget* widget)
{
    static const QRegularExpression names(
        QStringLiteral("^(Command|ButtonPlus|Combo|Label|Text|File|FramePlus|Halo|lbl|cmd|pic)[A-Za-z]*\\d*$"));
    return names.match(widget->objectName()).hasMatch();
}

void checkAccessibleNames(const QWidget& window)
{
    SCOPED_TRACE(window.objectName().toStdString());
    int checked = 0;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!isNamedControl(widget))
            continue;
        ++checked;
        SCOPED_TRACE(widget->objectName().toStdString());
        EXPECT_FALSE(widget->accessibleName().isEmpty());
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        if (button && !button->text().isEmpty() && button->text() != QLatin1String("...")) {
            EXPECT_EQ(button->accessibleName(), button->text());
        }
        if (button && button->text().isEmpty()) {
            EXPECT_EQ(button->toolTip(), button->accessibleName());
        }
    }
    EXPECT_GT(checked, 0);
}

using AccessibilityTest = WindowsTest;

TEST_F(AccessibilityTest, EveryControlHasAnAccessibleName)
{
    checkAccessibleNames(form1());
    checkAccessibleNames(ce());
    checkAccessibleNames(*windows->openAbout(&form1()));
}

TEST_F(AccessibilityTest, PictureButtonsSayWhatTheyDo)
{
    EXPECT_EQ(control<ButtonPlus>(form1(), "Command21")->accessibleName(), "Switch to CE Mode");
    EXPECT_EQ(control<ButtonPlus>(ce(), "Command21")->accessibleName(), "Switch to Normal Mode");
    EXPECT_EQ(control<ButtonPlus>(form1(), "Halo")->accessibleName(), "Play Halo");
    EXPECT_EQ(control<ButtonPlus>(ce(), "Halo")->accessibleName(), "Halo CE");
    EXPECT_FALSE(control<ButtonPlus>(ce(), "Halo")->toolTip().isEmpty());
}

QStringList tabChain(const QWidget& window)
{
    QStringList chain;
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
        if (isNamedControl(w) && (w->focusPolicy() & Qt::TabFocus))
            chain << w->objectName();
    return chain;
}

TEST_F(AccessibilityTest, TabOrderFollowsReadingOrder)
{
    EXPECT_EQ(tabChain(form1()),
              (QStringList{"Command1",  "Command2",    "Command7",    "Command6",    "Command20", "Command18",
                           "ButtonPlus6", "ButtonPlus7", "ButtonPlus5", "Combo4",      "ButtonPlus4", "Combo1",
                           "Command4",  "Combo2",      "Command19",   "Command12",   "Command8",  "Command13",
                           "Command15", "Command9",    "Command11",   "Command16",   "ButtonPlus3", "Command17",
                           "ButtonPlus2", "File1",     "ButtonPlus8", "FramePlus3",  "ButtonPlus1", "Halo",
                           "Command10", "Command14",   "Command21"}));
    EXPECT_EQ(tabChain(ce()),
              (QStringList{"Command20", "Command18", "Command7",    "Command21",   "Text1",      "Command3",
                           "Command5",  "Command12", "Command8",    "Command13",   "Command15",  "ButtonPlus5",
                           "ButtonPlus3", "ButtonPlus2", "FramePlus1", "Halo",      "ButtonPlus1", "ButtonPlus4",
                           "Command10", "Command14"}));
}

TEST_F(AccessibilityTest, LabelsLeadToTheirLists)
{
    EXPECT_EQ(control<QLabel>(form1(), "Label3")->buddy(), static_cast<QWidget*>(control<QComboBox>(form1(), "Combo4")));
    EXPECT_EQ(control<QLabel>(form1(), "Label2")->buddy(), static_cast<QWidget*>(control<QComboBox>(form1(), "Combo1")));
    EXPECT_EQ(control<QLabel>(form1(), "Label4")->buddy(), static_cast<QWidget*>(control<QComboBox>(form1(), "Combo2")));
    EXPECT_EQ(control<QLabel>(ce(), "Label1")->buddy(), static_cast<QWidget*>(control<QLineEdit>(ce(), "Text1")));
}

} // namespace
} // namespace ozo::testing
