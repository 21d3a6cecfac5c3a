// The main windows as they open: every control inside its window or frame,
// none covering another, with its caption, font, picture and first state.
#include "app/CE.h"
#include "app/Form1.h"
#include "app/NormalModeTitle.h"
#include "core/MapNames.h"
#include "gui/common/ButtonPlus.h"
#include "gui/common/Fonts.h"
#include "gui/common/FramePlus.h"
#include "gui/common/Twips.h"
#include "support/WindowTestSupport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace ozo::testing {
namespace {

// The look each row expects; checkControl maps it to a widget class, and for Text, Tool and
// Picture to a ButtonPlus look as well.
enum class Kind { Text, Tool, Picture, Label, List, MapList, TextBox, Frame };

// One expected control: its object name, the frame that must be its direct parent, its kind, and
// the exact text captionOf must give back.
struct ControlCase {
    const char* name;
    const char* frame; // "" for the client area
    Kind kind;
    // Compared after UTF-8 decoding; "" where the control shows no text, such as pictures, lists
    // and map lists.
    const char* caption;
};

// Each row is checked on its own, so the order of rows only sets the order of failures.
const ControlCase form1Controls[] = {
    {"Command1", "", Kind::Text, "Backup All Maps"},
    {"Command2", "", Kind::Text, "Restore All Maps"},
    {"Command7", "", Kind::Text, "About"},
    {"Command6", "", Kind::Text, "PPF Module"},
    {"Command20", "", Kind::Text, "Open Maps folder"},
    {"Command18", "", Kind::Text, "Tutorials"},
    {"ButtonPlus6", "", Kind::Text, "Save map"},
    {"ButtonPlus7", "", Kind::Text, "Set map"},
    {"ButtonPlus5", "", Kind::Text, "Make PPF"},
    {"Label3", "", Kind::Label, "Check if map is modified :"},
    {"Combo4", "", Kind::MapList, ""},
    {"ButtonPlus4", "", Kind::Text, "Check"},
    {"Label2", "", Kind::Label, "Restore a map :"},
    {"Combo1", "", Kind::MapList, ""},
    {"Command4", "", Kind::Text, "Restore"},
    {"Label4", "", Kind::Label, "Open with Hex Editor :"},
    {"Combo2", "", Kind::MapList, ""},
    {"Command19", "", Kind::Text, "Open"},
    {"FramePlus1", "", Kind::Frame, "Shortcuts :"},
    {"Command12", "FramePlus1", Kind::Tool, "HMT"},
    {"Command8", "FramePlus1", Kind::Tool, "SparkEdit"},
    {"Command13", "FramePlus1", Kind::Tool, "HHT"},
    {"Command15", "FramePlus1", Kind::Tool, "HMMM"},
    {"Command9", "FramePlus1", Kind::Tool, "Offsets"},
    {"Command11", "FramePlus1", Kind::Tool, "HexEditor"},
    {"Command16", "FramePlus1", Kind::Text, "Remove BSP"},
    {"Command17", "FramePlus1", Kind::Text, "Edit mapnames"},
    {"ButtonPlus3", "FramePlus1", Kind::Text, "Prog1"},
    {"ButtonPlus2", "FramePlus1", Kind::Text, "Prog2"},
    {"FramePlus2", "", Kind::Frame, "Rapid Switch :"},
    {"File1", "FramePlus2", Kind::List, ""},
    {"ButtonPlus8", "FramePlus2", Kind::Text, "Change RS names"},
    {"FramePlus3", "", Kind::Frame, "Play :"},
    {"ButtonPlus1", "FramePlus3", Kind::Tool, "Sentinel"},
    {"Halo", "FramePlus3", Kind::Picture, ""},
    {"Command10", "", Kind::Text, "Define Shorcuts"},
    {"Command14", "", Kind::Text, "Exit"},
    {"Command21", "", Kind::Picture, ""},
};

// Several names here (Command12, Halo, ButtonPlus1, FramePlus1…) repeat Form1's with other
// captions, kinds or frames; each table is looked up only within its own window.
const ControlCase ceControls[] = {
    {"Command20", "", Kind::Text, "Open Maps folder"},
    {"Command18", "", Kind::Text, "Tutorials"},
    {"Command7", "", Kind::Text, "About"},
    {"Command21", "", Kind::Picture, ""},
    {"Label1", "", Kind::Label, "Choose a map to install :"},
    {"Text1", "", Kind::TextBox, "[Choose a map]"},
    {"Command3", "", Kind::Text, "..."},
    {"Command5", "", Kind::Text, "Set"},
    {"FramePlus2", "", Kind::Frame, "Shortcuts :"},
    {"Command12", "FramePlus2", Kind::Tool, "Sapien"},
    {"Command8", "FramePlus2", Kind::Tool, "Guerilla"},
    {"Command13", "FramePlus2", Kind::Tool, "3D Max"},
    {"Command15", "FramePlus2", Kind::Tool, "Toolrunner"},
    {"ButtonPlus5", "FramePlus2", Kind::Tool, "TerraEdit"},
    {"ButtonPlus3", "FramePlus2", Kind::Text, "Prog1"},
    {"ButtonPlus2", "FramePlus2", Kind::Text, "Prog2"},
    {"FramePlus1", "", Kind::Frame, "Play :"},
    {"Halo", "FramePlus1", Kind::Tool, "Halo CE"},
    {"ButtonPlus1", "FramePlus1", Kind::Tool, "Sentinel"},
    {"ButtonPlus4", "FramePlus1", Kind::Tool, "CE Spy"},
    {"Command10", "", Kind::Text, "Define Shorcuts"},
    {"Command14", "", Kind::Text, "Exit"},
};

// The first cast that succeeds decides the text.
QString captionOf(const QWidget* widget)
{
    // Covers ButtonPlus and check boxes alike, since both are QAbstractButton.
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(widget))
        return frame->title();
    // Combo boxes, list widgets and any other class give an empty string, which matches the ""
    // captions of the List and MapList rows.
    return QString();
}

// In this void helper each ASSERT returns from it alone, so a missing or wrong control skips its
// remaining checks while the test's loop goes on to the next row.
void checkControl(const QWidget& window, const ControlCase& c)
{
    // Failures then read "window.control", for example "Form1.Combo4".
    SCOPED_TRACE(window.objectName().toStdString() + "." + c.name);
    // Controls share names across the two frames of a window only where the
    // tables do; find the one in the right frame.
    const QWidget* parent = *c.frame ? window.findChild<QWidget*>(QString::fromLatin1(c.frame)) : &window;
    // findChild searches the whole tree, so a frame's name is found at any depth; null means no
    // widget carries that name.
    ASSERT_NE(parent, nullptr);
    // Direct children only: a control placed in another frame, or nested deeper, fails here even
    // though its name exists elsewhere in the window.
    auto* widget = parent->findChild<QWidget*>(QString::fromLatin1(c.name), Qt::FindDirectChildrenOnly);
    ASSERT_NE(widget, nullptr) << "not a direct child of " << (*c.frame ? c.frame : "the window");

    // Only labels get this width check, against their size hint; their height is not checked.
    if (qobject_cast<QLabel*>(widget)) {
        EXPECT_GE(widget->width(), widget->sizeHint().width()) << "the whole caption shows";
    }
    EXPECT_EQ(captionOf(widget), QString::fromUtf8(c.caption));
    // isVisibleTo asks whether the control would show once the window does, so it holds even
    // before the window is on screen.
    EXPECT_TRUE(widget->isVisibleTo(&window));

    // Null for any non-ButtonPlus; only the button kinds dereference it, each after asserting it.
    auto* button = qobject_cast<ButtonPlus*>(widget);
    switch (c.kind) {
    case Kind::Text:
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->look(), ButtonPlus::Look::Text);
        break;
    case Kind::Tool:
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->look(), ButtonPlus::Look::Tool);
        // Tool and Picture buttons need an icon; Text buttons may have none.
        EXPECT_FALSE(button->icon().isNull());
        break;
    case Kind::Picture:
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->look(), ButtonPlus::Look::Picture);
        EXPECT_FALSE(button->icon().isNull());
        break;
    case Kind::Label: EXPECT_NE(qobject_cast<QLabel*>(widget), nullptr); break;
    case Kind::List: EXPECT_NE(qobject_cast<QListWidget*>(widget), nullptr); break;
    case Kind::TextBox: EXPECT_NE(qobject_cast<QLineEdit*>(widget), nullptr); break;
    case Kind::Frame: EXPECT_NE(qobject_cast<FramePlus*>(widget), nullptr); break;
    case Kind::MapList: {
        auto* list = qobject_cast<QComboBox*>(widget);
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(list->isEditable());
        // Asserted first so the loop below never indexes past MapNameList; the items must match
        // the names one for one, in order.
        ASSERT_EQ(list->count(), static_cast<int>(MapNameList.size()));
        for (int i = 0; i < list->count(); ++i)
            EXPECT_EQ(list->itemText(i).toStdString(), MapNameList[static_cast<std::size_t>(i)]);
        // Nothing is chosen at start: index -1 and empty text.
        EXPECT_EQ(list->currentIndex(), -1);
        EXPECT_TRUE(list->currentText().isEmpty());
        // Its window's standard font, in the list and in its pop-up.
        EXPECT_EQ(list->font(), fonts::standard());
        EXPECT_EQ(list->view()->font(), fonts::standard());
        break;
    }
    }
}

using LayoutTest = WindowsTest;

TEST_F(LayoutTest, Form1ShowsEveryControlInPlace)
{
    for (const ControlCase& c : form1Controls)
        checkControl(form1(), c);
    // The mode switch sits on the corner of the Rapid Switch frame; the
    // stacked half-height buttons of the Shortcuts frame touch.
    expectLaidOut(form1(), {{"Command21", "FramePlus2"}, {"Command16", "Command17"}, {"ButtonPlus3", "ButtonPlus2"}});
    // The line under the top buttons spans them, between them and the lists.
    const QFrame* line = control<QFrame>(form1(), "Line1");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->frameShape(), QFrame::HLine);
    // QRect::bottom() is y + height - 1, so the line must start strictly below ButtonPlus6 and end
    // strictly above Label3.
    EXPECT_GT(line->y(), control<QWidget>(form1(), "ButtonPlus6")->geometry().bottom());
    EXPECT_LT(line->geometry().bottom(), control<QWidget>(form1(), "Label3")->y());
    EXPECT_LE(line->x(), control<QWidget>(form1(), "Command1")->x());
    // Across, the line starts at or left of Command1 and reaches past Command7's centre.
    EXPECT_GT(line->geometry().right(), control<QWidget>(form1(), "Command7")->geometry().center().x());
}

TEST_F(LayoutTest, CEShowsEveryControlInPlace)
{
    for (const ControlCase& c : ceControls)
        checkControl(ce(), c);
    expectLaidOut(ce(), {{"ButtonPlus3", "ButtonPlus2"}});
}

// The client size in twips, turned into pixels by Twips::size.
struct WindowCase {
    const char* caption;
    int clientWidth, clientHeight;
};

void checkMainWindow(const QWidget& window, const WindowCase& expected)
{
    SCOPED_TRACE(expected.caption);
    EXPECT_EQ(window.windowTitle(), expected.caption);
    // QWidget::size() is the client area, without the window frame.
    EXPECT_EQ(window.size(), Twips::size(expected.clientWidth, expected.clientHeight));
    // Equal minimum and maximum sizes make the window fixed-size.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    const Qt::WindowFlags flags = window.windowFlags();
    // A top-level window that can be minimised and closed but not maximised.
    EXPECT_EQ(window.windowType(), Qt::Window);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(window.parentWidget(), nullptr);
}

TEST_F(LayoutTest, MainWindowsHaveFixedClientAreasAndTheirCaptions)
{
    // Form1's caption comes from normalModeTitle, while CE's is spelled out here.
    checkMainWindow(form1(), {normalModeTitle, 8295, 8310});
    checkMainWindow(ce(), {"OZO V2 - CE Mode", 5415, 7395});
}

// findChildren is recursive, so buttons inside frames are checked too.
void checkFonts(const QWidget& window)
{
    SCOPED_TRACE(window.objectName().toStdString());
    for (const ButtonPlus* button : window.findChildren<ButtonPlus*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QFont font = button->font();
        // Only the Exit button, Command14, differs; both windows have one.
        if (button->objectName() == QLatin1String("Command14")) {
            expectFontAsksFor(font, QStringLiteral("Halo"));
            EXPECT_DOUBLE_EQ(font.pointSizeF(), 12);
            EXPECT_TRUE(font.bold());
            // Whatever font stands in, it is bold and 12 point.
            const QFontInfo used(font);
            EXPECT_TRUE(used.bold());
            EXPECT_EQ(qRound(used.pointSizeF()), 12);
        } else {
            // Only the requested family and size are checked here, not the face that resolves.
            expectFontAsksFor(font, QStringLiteral("MS Sans Serif"));
            EXPECT_DOUBLE_EQ(font.pointSizeF(), 8.25);
            EXPECT_FALSE(font.bold());
        }
    }
}

TEST_F(LayoutTest, PushButtonsUseTheStandardFontAndExitTheHaloFont)
{
    checkFonts(form1());
    checkFonts(ce());
}

TEST_F(LayoutTest, PlayFramesStartLockedAndLockIndependently)
{
    Form1& normal = form1();
    CE& ceMode = ce();
    struct Play {
        FramePlus* frame;
        std::vector<ButtonPlus*> buttons;
    };
    // Each Play frame is paired with the buttons its check box locks: two in Form1, three in CE.
    const Play plays[] = {{control<FramePlus>(normal, "FramePlus3"), {control<ButtonPlus>(normal, "ButtonPlus1"), control<ButtonPlus>(normal, "Halo")}},
                          {control<FramePlus>(ceMode, "FramePlus1"), {control<ButtonPlus>(ceMode, "Halo"), control<ButtonPlus>(ceMode, "ButtonPlus1"), control<ButtonPlus>(ceMode, "ButtonPlus4")}}};
    for (const Play& play : plays) {
        SCOPED_TRACE(play.frame->window()->objectName().toStdString());
        EXPECT_TRUE(play.frame->hasCheckBox());
        EXPECT_FALSE(play.frame->checkBoxValue());
        for (ButtonPlus* b : play.buttons)
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    // The other frames have no check box and their buttons work.
    for (FramePlus* frame : {control<FramePlus>(normal, "FramePlus1"), control<FramePlus>(normal, "FramePlus2"), control<FramePlus>(ceMode, "FramePlus2")}) {
        EXPECT_FALSE(frame->hasCheckBox());
        for (ButtonPlus* b : frame->findChildren<ButtonPlus*>())
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    }

    // Unlocking Form1's Play frame leaves CE's locked, and back.
    control<FramePlus>(normal, "FramePlus3")->setCheckBoxValue(true);
    EXPECT_TRUE(control<ButtonPlus>(normal, "Halo")->isEnabled());
    EXPECT_TRUE(control<ButtonPlus>(normal, "ButtonPlus1")->isEnabled());
    EXPECT_FALSE(control<ButtonPlus>(ceMode, "Halo")->isEnabled());
    control<FramePlus>(ceMode, "FramePlus1")->setCheckBoxValue(true);
    control<FramePlus>(normal, "FramePlus3")->setCheckBoxValue(false);
    EXPECT_FALSE(control<ButtonPlus>(normal, "Halo")->isEnabled());
    EXPECT_FALSE(control<ButtonPlus>(normal, "ButtonPlus1")->isEnabled());
    for (ButtonPlus* b : {control<ButtonPlus>(ceMode, "Halo"), control<ButtonPlus>(ceMode, "ButtonPlus1"), control<ButtonPlus>(ceMode, "ButtonPlus4")})
        EXPECT_TRUE(b->isEnabled());
}

TEST_F(LayoutTest, PressedStatesAndColoursAtStart)
{
    Form1& normal = form1();
    // ButtonPlus5 starts pressed; ButtonPlus8 is checkable but starts unpressed; Command1 is not
    // checkable at all.
    EXPECT_TRUE(control<ButtonPlus>(normal, "ButtonPlus5")->pressedState());
    EXPECT_TRUE(control<ButtonPlus>(normal, "ButtonPlus8")->isCheckable());
    EXPECT_FALSE(control<ButtonPlus>(normal, "ButtonPlus8")->pressedState());
    EXPECT_FALSE(control<ButtonPlus>(normal, "Command1")->isCheckable());

    // Both windows' Halo buttons share a pure blue theme colour and a light grey button face.
    for (ButtonPlus* halo : {control<ButtonPlus>(normal, "Halo"), control<ButtonPlus>(ce(), "Halo")}) {
        EXPECT_EQ(halo->themeColor(), QColor(0, 0, 255));
        EXPECT_EQ(halo->palette().color(QPalette::Button), QColor(224, 224, 224));
    }
    EXPECT_EQ(control<FramePlus>(normal, "FramePlus1")->titleColor(), QColor(64, 64, 64));
    // CE's map box starts white, enabled and editable, unlike the map lists, which are not
    // editable.
    EXPECT_EQ(control<QLineEdit>(ce(), "Text1")->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_TRUE(control<QLineEdit>(ce(), "Text1")->isEnabled());
    EXPECT_FALSE(control<QLineEdit>(ce(), "Text1")->isReadOnly());
}

} // namespace
} // namespace ozo::testing
