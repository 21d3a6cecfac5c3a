// The main windows as they open: every control at its place, with its
// caption, font, picture and first state.
#include "app/CE.h"
#include "app/Form1.h"
#include "core/MapNames.h"
#include "gui/common/ButtonPlus.h"
#include "gui/common/FramePlus.h"
#include "gui/common/Twips.h"
#include "support/WindowTestSupport.h"

#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace ozo::testing {
namespace {

constexpr int sizedToText = -1;

enum class Kind { Text, Tool, Picture, Label, List, MapList, TextBox, Frame };

struct ControlCase {
    const char* name;
    const char* frame; // "" for the client area
    int left, top, width, height;
    Kind kind;
    const char* caption;
};

const ControlCase form1Controls[] = {
    {"Command1", "", 240, 120, 1575, 375, Kind::Text, "Backup All Maps"},
    {"Command2", "", 2040, 120, 1575, 375, Kind::Text, "Restore All Maps"},
    {"Command7", "", 3840, 120, 1455, 375, Kind::Text, "About"},
    {"Command6", "", 240, 720, 1575, 375, Kind::Text, "PPF Module"},
    {"Command20", "", 2040, 720, 1575, 375, Kind::Text, "Open Maps folder"},
    {"Command18", "", 3840, 720, 1455, 375, Kind::Text, "Tutorials"},
    {"ButtonPlus6", "", 240, 1320, 1575, 375, Kind::Text, "Save map"},
    {"ButtonPlus7", "", 2040, 1320, 1575, 375, Kind::Text, "Set map"},
    {"ButtonPlus5", "", 3840, 1320, 1455, 375, Kind::Text, "Make PPF"},
    {"Label3", "", 240, 2160, sizedToText, sizedToText, Kind::Label, "Check if map is modified :"},
    {"Combo4", "", 240, 2520, 3735, 315, Kind::MapList, ""},
    {"ButtonPlus4", "", 4200, 2520, 975, 255, Kind::Text, "Check"},
    {"Label2", "", 240, 3000, sizedToText, sizedToText, Kind::Label, "Restore a map :"},
    {"Combo1", "", 240, 3360, 3735, 315, Kind::MapList, ""},
    {"Command4", "", 4200, 3360, 975, 255, Kind::Text, "Restore"},
    {"Label4", "", 240, 3840, sizedToText, sizedToText, Kind::Label, "Open with Hex Editor :"},
    {"Combo2", "", 240, 4200, 3735, 315, Kind::MapList, ""},
    {"Command19", "", 4200, 4200, 975, 255, Kind::Text, "Open"},
    {"FramePlus1", "", 240, 4680, 4935, 2895, Kind::Frame, "Shortcuts :"},
    {"Command12", "FramePlus1", 120, 240, 975, 1215, Kind::Tool, "HMT"},
    {"Command8", "FramePlus1", 1320, 240, 975, 1215, Kind::Tool, "SparkEdit"},
    {"Command13", "FramePlus1", 2520, 240, 975, 1215, Kind::Tool, "HHT"},
    {"Command15", "FramePlus1", 3720, 240, 975, 1215, Kind::Tool, "HMMM"},
    {"Command9", "FramePlus1", 120, 1560, 975, 1215, Kind::Tool, "Offsets"},
    {"Command11", "FramePlus1", 1320, 1560, 975, 1215, Kind::Tool, "HexEditor"},
    {"Command16", "FramePlus1", 2520, 1560, 975, 615, Kind::Text, "Remove BSP"},
    {"Command17", "FramePlus1", 2520, 2160, 975, 615, Kind::Text, "Edit mapnames"},
    {"ButtonPlus3", "FramePlus1", 3720, 1560, 975, 615, Kind::Text, "Prog1"},
    {"ButtonPlus2", "FramePlus1", 3720, 2160, 975, 615, Kind::Text, "Prog2"},
    {"FramePlus2", "", 5520, 120, 2655, 6135, Kind::Frame, "Rapid Switch :"},
    {"File1", "FramePlus2", 165, 360, 2295, 5160, Kind::List, ""},
    {"ButtonPlus8", "FramePlus2", 480, 5640, 1695, 375, Kind::Text, "Change RS names"},
    {"FramePlus3", "", 5520, 6480, 2655, 1575, Kind::Frame, "Play :"},
    {"ButtonPlus1", "FramePlus3", 240, 240, 975, 1215, Kind::Tool, "Sentinel"},
    {"Halo", "FramePlus3", 1560, 240, 975, 1215, Kind::Picture, ""},
    {"Command10", "", 600, 7800, 1815, 375, Kind::Text, "Define Shorcuts"},
    {"Command14", "", 3000, 7800, 1815, 375, Kind::Text, "Exit"},
    {"Command21", "", 7680, 0, 615, 495, Kind::Picture, ""},
};

const ControlCase ceControls[] = {
    {"Command20", "", 120, 120, 1575, 375, Kind::Text, "Open Maps folder"},
    {"Command18", "", 1920, 120, 1335, 375, Kind::Text, "Tutorials"},
    {"Command7", "", 3480, 120, 1215, 375, Kind::Text, "About"},
    {"Command21", "", 4800, 0, 615, 495, Kind::Picture, ""},
    {"Label1", "", 240, 720, 3735, 255, Kind::Label, "Choose a map to install :"},
    {"Text1", "", 240, 1080, 3735, 285, Kind::TextBox, "[Choose a map]"},
    {"Command3", "", 4200, 1080, 375, 255, Kind::Text, "..."},
    {"Command5", "", 4680, 1080, 495, 255, Kind::Text, "Set"},
    {"FramePlus2", "", 840, 1560, 3735, 2895, Kind::Frame, "Shortcuts :"},
    {"Command12", "FramePlus2", 120, 240, 975, 1215, Kind::Tool, "Sapien"},
    {"Command8", "FramePlus2", 1320, 240, 975, 1215, Kind::Tool, "Guerilla"},
    {"Command13", "FramePlus2", 2520, 240, 975, 1215, Kind::Tool, "3D Max"},
    {"Command15", "FramePlus2", 120, 1560, 975, 1215, Kind::Tool, "Toolrunner"},
    {"ButtonPlus5", "FramePlus2", 1320, 1560, 975, 1215, Kind::Tool, "TerraEdit"},
    {"ButtonPlus3", "FramePlus2", 2520, 1560, 975, 615, Kind::Text, "Prog1"},
    {"ButtonPlus2", "FramePlus2", 2520, 2160, 975, 615, Kind::Text, "Prog2"},
    {"FramePlus1", "", 840, 4680, 3735, 1815, Kind::Frame, "Play :"},
    {"Halo", "FramePlus1", 240, 360, 975, 1215, Kind::Tool, "Halo CE"},
    {"ButtonPlus1", "FramePlus1", 1440, 360, 975, 1215, Kind::Tool, "Sentinel"},
    {"ButtonPlus4", "FramePlus1", 2640, 360, 975, 1215, Kind::Tool, "CE Spy"},
    {"Command10", "", 360, 6840, 1815, 375, Kind::Text, "Define Shorcuts"},
    {"Command14", "", 3120, 6840, 1815, 375, Kind::Text, "Exit"},
};

QString captionOf(const QWidget* widget)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(widget))
        return frame->title();
    return QString();
}

void checkControl(const QWidget& window, const ControlCase& c)
{
    SCOPED_TRACE(window.objectName().toStdString() + "." + c.name);
    // Controls share names across the two frames of a window only where the
    // tables do; find the one in the right frame.
    const QWidget* parent = *c.frame ? window.findChild<QWidget*>(QString::fromLatin1(c.frame)) : &window;
    ASSERT_NE(parent, nullptr);
    auto* widget = parent->findChild<QWidget*>(QString::fromLatin1(c.name), Qt::FindDirectChildrenOnly);
    ASSERT_NE(widget, nullptr) << "not a direct child of " << (*c.frame ? c.frame : "the window");

    if (c.width == sizedToText) {
        EXPECT_EQ(widget->pos(), Twips::point(c.left, c.top));
        EXPECT_GE(widget->width(), widget->sizeHint().width());
    } else {
        EXPECT_EQ(widget->geometry(), Twips::rect(c.left, c.top, c.width, c.height));
    }
    EXPECT_EQ(captionOf(widget), QString::fromUtf8(c.caption));
    EXPECT_TRUE(widget->isVisibleTo(&window));

    auto* button = qobject_cast<ButtonPlus*>(widget);
    switch (c.kind) {
    case Kind::Text:
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->look(), ButtonPlus::Look::Text);
        break;
    case Kind::Tool:
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->look(), ButtonPlus::Look::Tool);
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
        ASSERT_EQ(list->count(), static_cast<int>(MapNameList.size()));
        for (int i = 0; i < list->count(); ++i)
            EXPECT_EQ(list->itemText(i).toStdString(), MapNameList[static_cast<std::size_t>(i)]);
        EXPECT_EQ(list->currentIndex(), -1);
        EXPECT_TRUE(list->currentText().isEmpty());
        break;
    }
    }
}

using LayoutTest = WindowsTest;

TEST_F(LayoutTest, Form1ControlsAtTheirPlaces)
{
    for (const ControlCase& c : form1Controls)
        checkControl(form1(), c);
    // The line under the top buttons, from 240 to 5280 at 1920.
    const QFrame* line = control<QFrame>(form1(), "Line1");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->frameShape(), QFrame::HLine);
    EXPECT_EQ(line->x(), Twips::toPixels(240));
    EXPECT_EQ(line->x() + line->width(), Twips::toPixels(5280));
    EXPECT_EQ(line->y(), Twips::toPixels(1920));
}

TEST_F(LayoutTest, CEControlsAtTheirPlaces)
{
    for (const ControlCase& c : ceControls)
        checkControl(ce(), c);
}

struct WindowCase {
    const char* caption;
    int clientWidth, clientHeight;
};

void checkMainWindow(const QWidget& window, const WindowCase& expected)
{
    SCOPED_TRACE(expected.caption);
    EXPECT_EQ(window.windowTitle(), expected.caption);
    EXPECT_EQ(window.size(), Twips::size(expected.clientWidth, expected.clientHeight));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_EQ(window.windowType(), Qt::Window);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(window.parentWidget(), nullptr);
}

TEST_F(LayoutTest, MainWindowsHaveFixedClientAreasAndTheirCaptions)
{
    checkMainWindow(form1(), {"Ozodeck by Varnel V2 - Normal Mode", 8295, 8310});
    checkMainWindow(ce(), {"OZO V2 - CE Mode", 5415, 7395});
}

void checkFonts(const QWidget& window)
{
    SCOPED_TRACE(window.objectName().toStdString());
    for (const ButtonPlus* button : window.findChildren<ButtonPlus*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QFont font = button->font();
        if (button->objectName() == QLatin1String("Command14")) {
            EXPECT_EQ(font.families().value(0), "Halo");
            EXPECT_DOUBLE_EQ(font.pointSizeF(), 12);
            EXPECT_TRUE(font.bold());
            // Whatever font stands in, it is bold and 12 point.
            const QFontInfo used(font);
            EXPECT_TRUE(used.bold());
            EXPECT_EQ(qRound(used.pointSizeF()), 12);
        } else {
            EXPECT_EQ(font.families().value(0), "MS Sans Serif");
            EXPECT_GT(font.families().size(), 1);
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
    const Play plays[] = {{normal.FramePlus3, {normal.ButtonPlus1, normal.Halo}},
                          {ceMode.FramePlus1, {ceMode.Halo, ceMode.ButtonPlus1, ceMode.ButtonPlus4}}};
    for (const Play& play : plays) {
        SCOPED_TRACE(play.frame->window()->objectName().toStdString());
        EXPECT_TRUE(play.frame->hasCheckBox());
        EXPECT_FALSE(play.frame->checkBoxValue());
        for (ButtonPlus* b : play.buttons)
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    // The other frames have no check box and their buttons work.
    for (FramePlus* frame : {normal.FramePlus1, normal.FramePlus2, ceMode.FramePlus2}) {
        EXPECT_FALSE(frame->hasCheckBox());
        for (ButtonPlus* b : frame->findChildren<ButtonPlus*>())
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    }

    // Unlocking Form1's Play frame leaves CE's locked, and back.
    normal.FramePlus3->setCheckBoxValue(true);
    EXPECT_TRUE(normal.Halo->isEnabled());
    EXPECT_TRUE(normal.ButtonPlus1->isEnabled());
    EXPECT_FALSE(ceMode.Halo->isEnabled());
    ceMode.FramePlus1->setCheckBoxValue(true);
    normal.FramePlus3->setCheckBoxValue(false);
    EXPECT_FALSE(normal.Halo->isEnabled());
    EXPECT_FALSE(normal.ButtonPlus1->isEnabled());
    for (ButtonPlus* b : {ceMode.Halo, ceMode.ButtonPlus1, ceMode.ButtonPlus4})
        EXPECT_TRUE(b->isEnabled());
}

TEST_F(LayoutTest, PressedStatesAndColoursAtStart)
{
    Form1& normal = form1();
    EXPECT_TRUE(normal.ButtonPlus5->pressedState());
    EXPECT_TRUE(normal.ButtonPlus8->isCheckable());
    EXPECT_FALSE(normal.ButtonPlus8->pressedState());
    EXPECT_FALSE(normal.Command1->isCheckable());

    for (ButtonPlus* halo : {normal.Halo, ce().Halo}) {
        EXPECT_EQ(halo->themeColor(), QColor(0, 0, 255));
        EXPECT_EQ(halo->palette().color(QPalette::Button), QColor(224, 224, 224));
    }
    EXPECT_EQ(normal.FramePlus1->titleColor(), QColor(64, 64, 64));
    EXPECT_EQ(ce().Text1->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_TRUE(ce().Text1->isEnabled());
    EXPECT_FALSE(ce().Text1->isReadOnly());
}

} // namespace
} // namespace ozo::testing
