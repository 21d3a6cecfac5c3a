// Every control can be reached from the keyboard, in reading order, and
// tells assistive technology what it is.
#include "app/CE.h"
#include "app/Form1.h"
#include "gui/about/frmAbout.h"
#include "gui/common/ButtonPlus.h"
#include "support/WindowTestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QHash>
#include <QPointer>
#include <QTest>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace ozo::testing {
namespace {

// The window's own controls (not the inner parts of Qt's widgets), lines aside.
bool isNamedControl(const QWidget* widget)
{
    // The pattern is built once and anchored at both ends: a name must start with one of these
    // prefixes and may add only letters and a trailing number. So "Command21" and "lblTitle"
    // match, while an empty object name never does.
    static const QRegularExpression names(
        QStringLiteral("^(Command|ButtonPlus|Combo|Label|Text|File|FramePlus|Halo|lbl|cmd|pic)[A-Za-z]*\\d*$"));
    return names.match(widget->objectName()).hasMatch();
}

// Checks each matching control under the window. It must have an accessible name. A button whose
// text is neither empty nor "..." must be named by that text, and a button with no text must have
// a tool tip equal to its accessible name.
void checkAccessibleNames(const QWidget& window)
{
    SCOPED_TRACE(window.objectName().toStdString());
    // The count is there so the check at the end can tell that at least one control matched.
    int checked = 0;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!isNamedControl(widget))
            continue;
        ++checked;
        SCOPED_TRACE(widget->objectName().toStdString());
        EXPECT_FALSE(widget->accessibleName().isEmpty());
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        // A "..." button is left out of the text comparison, so its accessible name may differ
        // from its three dots.
        if (button && !button->text().isEmpty() && button->text() != QLatin1String("...")) {
            EXPECT_EQ(button->accessibleName(), button->text());
        }
        if (button && button->text().isEmpty()) {
            EXPECT_EQ(button->toolTip(), button->accessibleName());
        }
    }
    // If no name in the window matched the pattern, the loop checked nothing; this makes that case
    // fail instead of passing silently.
    EXPECT_GT(checked, 0);
}

using AccessibilityTest = WindowsTest;

// Covers both main windows and the About window opened from Form1.
TEST_F(AccessibilityTest, EveryControlHasAnAccessibleName)
{
    checkAccessibleNames(form1());
    checkAccessibleNames(ce());
    checkAccessibleNames(*windows->openAbout(&form1()));
}

// These buttons show a picture and no text, so their names come only from what was set on them.
// The same object names carry different names in the two modes. CE's Halo also needs a tool tip,
// which checkAccessibleNames compares with its name.
TEST_F(AccessibilityTest, PictureButtonsSayWhatTheyDo)
{
    EXPECT_EQ(control<ButtonPlus>(form1(), "Command21")->accessibleName(), "Switch to CE Mode");
    EXPECT_EQ(control<ButtonPlus>(ce(), "Command21")->accessibleName(), "Switch to Normal Mode");
    EXPECT_EQ(control<ButtonPlus>(form1(), "Halo")->accessibleName(), "Play Halo");
    EXPECT_EQ(control<ButtonPlus>(ce(), "Halo")->accessibleName(), "Halo CE");
    EXPECT_FALSE(control<ButtonPlus>(ce(), "Halo")->toolTip().isEmpty());
}

// Follows nextInFocusChain from the window until the walk comes back to the window or reaches
// null. It keeps only matching controls whose focus policy includes Tab focus, so labels and
// unnamed inner widgets drop out. The list comes out in the order Tab visits them.
QStringList tabChain(const QWidget& window)
{
    QStringList chain;
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
        if (isNamedControl(w) && (w->focusPolicy() & Qt::TabFocus))
            chain << w->objectName();
    return chain;
}

// Adding, renaming or reordering a Tab-focusable control with a matching name changes these lists,
// and they must be updated with it.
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

// A label's buddy is the widget its shortcut key moves focus to. The cast gives both sides the
// type QWidget*, so EXPECT_EQ compares pointers of one type.
TEST_F(AccessibilityTest, LabelsLeadToTheirLists)
{
    EXPECT_EQ(control<QLabel>(form1(), "Label3")->buddy(), static_cast<QWidget*>(control<QComboBox>(form1(), "Combo4")));
    EXPECT_EQ(control<QLabel>(form1(), "Label2")->buddy(), static_cast<QWidget*>(control<QComboBox>(form1(), "Combo1")));
    EXPECT_EQ(control<QLabel>(form1(), "Label4")->buddy(), static_cast<QWidget*>(control<QComboBox>(form1(), "Combo2")));
    EXPECT_EQ(control<QLabel>(ce(), "Label1")->buddy(), static_cast<QWidget*>(control<QLineEdit>(ce(), "Text1")));
}

} // namespace
} // namespace ozo::testing

// --- The accessible press does what a click does ---------------------------

namespace ozo::testing {
namespace {

// A fresh program on the fake platform, for one press.
struct Session {
    // Only platform is initialised before the constructor body, so the windows object is built
    // after the files below exist.
    FakePlatform platform{installedFolder};
    std::unique_ptr<MainWindows> windows;

    // Adds the RapidSwitch folder and two settings files, each holding one path that ends in CRLF:
    // the Halo CE location and the HMT tool.
    Session()
    {
        platform.addFolder(std::string(installedFolder) + "\\RapidSwitch");
        platform.addFile(std::string(installedFolder) + "\\CE.ini", "D:\\Halo CE\\haloce.exe\r\n");
        platform.addFile(std::string(installedFolder) + "\\HMT.ini", "C:\\Tools\\HMT.exe\r\n");
        windows = std::make_unique<MainWindows>(platform);
    }
    // The windows go first and then destroyClosedWindows runs, so what this session opened does
    // not linger for the next session's scan of top-level widgets.
    ~Session()
    {
        windows.reset();
        destroyClosedWindows();
    }

    // The window by its name, opened the way its button opens it.
    QWidget* open(const char* window, bool ceMode, const char* opener)
    {
        // Normal mode is always shown first. For CE mode the program then switches, and the CE
        // window becomes the one whose button opens the wanted window.
        QWidget* main = &windows->showNormalMode();
        if (ceMode) {
            windows->switchToCEMode();
            main = windows->ceModeWindow();
        }
        // A null opener means the main window itself is the one wanted.
        if (opener)
            control<QAbstractButton>(*main, opener)->click();
        // Returns the first visible top-level widget with the requested object name, or null if
        // the click did not show it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(window) && w->isVisible())
                return w;
        return nullptr;
    }

    // What a user (and the system) can tell after a press.
    std::string outcome(const QAbstractButton* pressed) const
    {
        // Builds a snapshot as text. It holds one line per platform event (the kind as an integer,
        // the text and the folder), then the sorted names of the visible windows, the current
        // folder with ", ended" once the platform has ended, and the pressed button's checked
        // state. Sorting keeps the window list apart from creation order, so two snapshots match
        // only when all of these agree.
        std::string seen;
        for (const Event& e : platform.events)
            seen += std::to_string(static_cast<int>(e.kind)) + " " + e.text + " @" + e.folder + "\n";
        QStringList shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown << w->objectName();
        shown.sort();
        seen += "windows: " + shown.join(QLatin1Char(' ')).toStdString() + "\n";
        seen += "current: " + platform.currentFolder() + (platform.ended ? ", ended" : "") + "\n";
        // A null pointer here means the button was deleted, so the snapshot says "(closed)"
        // instead of reading a dead widget.
        seen += std::string("pressed in: ") + (!pressed ? "(closed)" : pressed->isChecked() ? "yes" : "no") + "\n";
        return seen;
    }
};

struct WindowCase {
    const char* window;
    bool ceMode;
    const char* opener; // the main window's button that opens it; none for the main window
};

// Nine windows in all; the two main windows have no opener.
const WindowCase everyWindow[] = {
    {"Form1", false, nullptr},          {"frmppf", false, "Command6"},   {"frmMakePPF", false, "ButtonPlus5"},
    {"Save", false, "ButtonPlus6"},     {"frmSet", false, "ButtonPlus7"}, {"Shorcuts", false, "Command10"},
    {"frmAbout", false, "Command7"},    {"CE", true, nullptr},           {"CEShorcuts", true, "Command10"},
};

enum class Way { Click, AccessiblePress };

// Each call starts a new Session, so a click and an accessible press of the same button begin from
// the same files and windows. A failure along the way comes back as a short string, which then
// shows in the EXPECT_EQ difference.
std::string press(const WindowCase& c, const QString& buttonName, Way way)
{
    Session session;
    QWidget* window = session.open(c.window, c.ceMode, c.opener);
    if (!window)
        return "did not open";
    // A QPointer turns null if the button's own action deletes it, for example by closing its
    // window.
    QPointer<QAbstractButton> button = window->findChild<QAbstractButton*>(buttonName);
    if (!button)
        return "no button";
    // The Play frames' buttons work once their check box is ticked.
    button->parentWidget()->setEnabled(true);
    // A checkable QGroupBox that is unchecked disables its children, so ticking it lets a click
    // reach the button.
    if (auto* frame = qobject_cast<QGroupBox*>(button->parentWidget()); frame && frame->isCheckable())
        frame->setChecked(true);
    if (way == Way::Click) {
        click(button);
    } else {
        // The press goes through Qt's accessibility interface, the way a screen reader's press
        // does, not through QAbstractButton.
        QAccessibleInterface* described = QAccessible::queryAccessibleInterface(button);
        if (!described || !described->actionInterface())
            return "no accessible action";
        QAccessibleActionInterface* actions = described->actionInterface();
        if (!actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
            return "no press action";
        // Snapshot taken before the press. If it already differs once doAction returns, the press
        // ran its step synchronously, and that is reported as a result of its own.
        const std::string before = session.outcome(button.data());
        actions->doAction(QAccessibleActionInterface::pressAction());
        if (session.outcome(button.data()) != before)
            return "the press ran its step before it answered";
        // A press may show itself for a moment before it clicks.
        // Whether it came in time is what the outcome returned below tells.
        static_cast<void>(QTest::qWaitFor([&] { return session.outcome(button.data()) != before; }, 300));
    }
    // Pending events run first, so the click and the press are compared after any queued work is
    // done.
    QApplication::processEvents();
    return session.outcome(button.data());
}

// Button names come from one short session; each button is then clicked in one new session and
// pressed in another. Buttons without an object name are skipped because findChild looks them up
// by name.
TEST(AccessiblePress, EveryButtonOfEveryWindowDoesWhatAClickDoes)
{
    for (const WindowCase& c : everyWindow) {
        QStringList buttons;
        {
            Session session;
            QWidget* window = session.open(c.window, c.ceMode, c.opener);
            // An ASSERT stops the whole test, because later windows would be compared against a
            // list that was never filled.
            ASSERT_NE(window, nullptr) << c.window;
            for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
                if (!button->objectName().isEmpty())
                    buttons << button->objectName();
        }
        EXPECT_FALSE(buttons.isEmpty()) << c.window;
        for (const QString& name : buttons) {
            SCOPED_TRACE(std::string(c.window) + "." + name.toStdString());
            const std::string clicked = press(c, name, Way::Click);
            const std::string pressed = press(c, name, Way::AccessiblePress);
            EXPECT_EQ(pressed, clicked);
            QAccessibleInterface* described = nullptr;
            // A further session is opened only to read the role, since the ones inside press are
            // already destroyed.
            Session session;
            if (QWidget* window = session.open(c.window, c.ceMode, c.opener))
                described = QAccessible::queryAccessibleInterface(window->findChild<QAbstractButton*>(name));
            ASSERT_NE(described, nullptr);
            EXPECT_EQ(described->role(), QAccessible::Button) << "a push button, also with a pressed state";
        }
    }
}

// A drop-down or a text box is named by the label over it and tells its
// contents as its value (Qt on Linux would name a drop-down after its entry).
TEST(AccessibleNames, DropDownsAndTextBoxesAreNamedByTheirLabels)
{
    // Every window is opened as its button opens it, and each named drop-down and text box in it
    // is checked.
    for (const WindowCase& c : everyWindow) {
        Session session;
        QWidget* window = session.open(c.window, c.ceMode, c.opener);
        ASSERT_NE(window, nullptr) << c.window;
        // Maps each buddy to its label. If two labels share a buddy, QHash::insert keeps the one
        // found last.
        QHash<QWidget*, QLabel*> labelOf;
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->buddy())
                labelOf.insert(label->buddy(), label);
        for (QWidget* box : window->findChildren<QWidget*>()) {
            auto* dropDown = qobject_cast<QComboBox*>(box);
            auto* textBox = qobject_cast<QLineEdit*>(box);
            // Only named drop-downs and text boxes are checked, not Qt's inner editors.
            if ((!dropDown && !textBox) || !isNamedControl(box))
                continue;
            SCOPED_TRACE(std::string(c.window) + "." + box->objectName().toStdString());
            QLabel* label = labelOf.value(box);
            ASSERT_NE(label, nullptr) << "no label leads to it";
            // A second entry is chosen and a path with blanks, an ampersand and a non-ASCII letter
            // is typed, so the value has to be passed on unchanged.
            if (dropDown)
                dropDown->setCurrentIndex(1);
            else
                textBox->setText(QStringLiteral("C:\\Games\\Halo Zo\u00EB\\a & b.map"));
            QAccessibleInterface* described = QAccessible::queryAccessibleInterface(box);
            ASSERT_NE(described, nullptr);
            // The name must equal the label's whole text.
            EXPECT_EQ(described->text(QAccessible::Name), label->text());
            EXPECT_EQ(described->text(QAccessible::Value), dropDown ? dropDown->currentText() : textBox->text());
            EXPECT_FALSE(described->text(QAccessible::Value).isEmpty());
        }
    }
}

} // namespace
} // namespace ozo::testing
