/*
 * Builds the CE Mode window's fixed layout of buttons, the map text box and the two frames in the
 * constructor, and connects each button to a handler that hands the platform, and mostly the Halo
 * CE folder CEdir, to the ce actions. CEdir stays empty until Form_Load reads it; MainWindows runs
 * Form_Load right after construction, so the handlers normally see the folder. The About box and
 * the mode switch go through MainWindows. The Exit button and the close box both end the program.
 */
#include "app/CE.h"

#include "actions/ce/CeActions.h"
#include "actions/frame/FrameActions.h"
#include "actions/steps/ChosenFile.h"
#include "app/MainWindows.h"
#include "gui/common/Controls.h"
#include "gui/common/Fonts.h"
#include "gui/common/FramePlus.h"
#include "gui/common/Icons.h"
#include "gui/common/NativeNames.h"
#include "gui/common/Twips.h"
#include "gui/shortcuts/ToolButtons.h"
#include "platform/desktop/NativeText.h"
#include "platform/Platform.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

namespace ozo {

using controls::Place;
using Look = ButtonPlus::Look;

// The factory lambda keeps a reference to platform and runs later, whenever the shortcuts window
// is built, so the Platform must outlive this window.
CE::CE(Platform& platform, MainWindows& windows)
    : QWidget(nullptr)
    , ceShorcutsWindow([&platform](QWidget* owner) { return new CEShorcuts(platform, owner); })
    , m_platform(platform)
    , m_windows(windows)
{
    // The window size, 5415 by 7395, is in the same units as the control rectangles below, and the
    // window is set up as a main window.
    controls::setupFixedWindow(this, "CE", QStringLiteral("OZO V2 - CE Mode"), 5415, 7395, controls::WindowKind::Main);
    setWindowIcon(icons::icon(icons::Picture::Program));

    // Controls are made in reading order, which is also their tab order.
    Command20 = controls::button(this, "Command20", QStringLiteral("Open Maps folder"), Look::Text, {120, 120, 1575, 375});
    Command18 = controls::button(this, "Command18", QStringLiteral("Tutorials"), Look::Text, {1920, 120, 1335, 375});
    Command7 = controls::button(this, "Command7", QStringLiteral("About"), Look::Text, {3480, 120, 1215, 375});
    // A picture button with no text, so the accessible name and tool tip below are all that
    // describe it.
    Command21 = controls::button(this, "Command21", QString(), Look::Picture, {4800, 0, 615, 495});
    Command21->setIcon(icons::icon(icons::Picture::ModeSwitch));
    Command21->setAccessibleName(QStringLiteral("Switch to Normal Mode"));
    Command21->setToolTip(QStringLiteral("Switch to Normal Mode"));

    Label1 = controls::label(this, "Label1", QStringLiteral("Choose a map to install :"), {240, 720, 3735, 255});
    // Label1 is passed in along with the box's starting text.
    Text1 = controls::textBox(this, "Text1", QStringLiteral("[Choose a map]"), Label1, {240, 1080, 3735, 285}, Qt::white);
    Command3 = controls::button(this, "Command3", QStringLiteral("..."), Look::Text, {4200, 1080, 375, 255});
    Command3->setAccessibleName(QStringLiteral("Choose a map file"));
    Command3->setToolTip(QStringLiteral("Choose a map file"));
    Command5 = controls::button(this, "Command5", QStringLiteral("Set"), Look::Text, {4680, 1080, 495, 255});

    FramePlus2 = controls::frame(this, "FramePlus2", QStringLiteral("Shortcuts :"), {840, 1560, 3735, 2895});
    // The three fixed tool buttons come first; the extra buttons that makeToolButtons adds to the
    // frame come after them in tab order.
    Command12 = controls::toolButton(FramePlus2, "Command12", QStringLiteral("Sapien"), icons::icon(icons::Picture::Sapien), {120, 240, 975, 1215});
    Command8 = controls::toolButton(FramePlus2, "Command8", QStringLiteral("Guerilla"), icons::icon(icons::Picture::Guerilla), {1320, 240, 975, 1215});
    Command15 = controls::toolButton(FramePlus2, "Command15", QStringLiteral("Toolrunner"), icons::icon(icons::Picture::Toolrunner), {120, 1560, 975, 1215});
    shortcuts::makeToolButtons(*FramePlus2, shortcuts::MainWindow::CE, platform);

    FramePlus1 = controls::frame(this, "FramePlus1", QStringLiteral("Play :"), {840, 4680, 3735, 1815});
    Halo = controls::toolButton(FramePlus1, "Halo", QStringLiteral("Halo CE"), icons::icon(icons::Picture::HaloCEPlay), {240, 360, 975, 1215});
    Halo->setThemeColor(QColor(0, 0, 255));
    Halo->setFaceColor(QColor(224, 224, 224));
    Halo->setToolTip(QStringLiteral("Play Halo CE"));
    // Adds the CE window's extra buttons to the Play frame before its check box, which locks them
    // together with Halo.
    shortcuts::makeToolButtons(*FramePlus1, shortcuts::MainWindow::CE, platform);
    // The frame's check box locks and unlocks the game buttons.
    FramePlus1->addCheckBox();

    Command10 = controls::button(this, "Command10", QStringLiteral("Define Shorcuts"), Look::Text, {360, 6840, 1815, 375});
    Command14 = controls::button(this, "Command14", QStringLiteral("Exit"), Look::Text, {3120, 6840, 1815, 375});
    Command14->setFont(fonts::halo());

    // Connected only after every control exists, because each connect uses a control pointer set
    // above.
    connect(Command3, &QPushButton::clicked, this, &CE::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &CE::Command5_Click);
    connect(Command20, &QPushButton::clicked, this, &CE::Command20_Click);
    connect(Command12, &QPushButton::clicked, this, &CE::Command12_Click);
    connect(Command8, &QPushButton::clicked, this, &CE::Command8_Click);
    connect(Command15, &QPushButton::clicked, this, &CE::Command15_Click);
    connect(Halo, &QPushButton::clicked, this, &CE::Halo_Click);
    connect(Command10, &QPushButton::clicked, this, &CE::Command10_Click);
    connect(Command7, &QPushButton::clicked, this, &CE::Command7_Click);
    connect(Command14, &QPushButton::clicked, this, &CE::Command14_Click);
    connect(Command18, &QPushButton::clicked, this, &CE::Command18_Click);
    connect(Command21, &QPushButton::clicked, this, &CE::Command21_Click);
    // Files dropped on Text1 are given the same steps::mapFileDialog that Command3 passes to
    // chooseFileInto.
    takeFileDrops(m_platform, steps::mapFileDialog, *Text1);

    // Centres the window only once its size and every control are set.
    Twips::centreOnScreen(this);
}

void CE::Form_Load()
{
    // Reads the Halo CE folder; it is empty when no location is recorded. Every handler below
    // passes CEdir on as it is, empty or not.
    CEdir = ce::loadCEdir(m_platform);
}

void CE::Command3_Click() { chooseFileInto(m_platform, steps::mapFileDialog, *Text1); }

void CE::Command5_Click()
{
    // Nothing is installed when nameForSteps yields no name for the text in Text1.
    if (auto map = nameForSteps(m_platform, Text1->text()))
        ce::installMap(m_platform, CEdir, *map);
}

void CE::Command20_Click() { ce::openMapsFolder(m_platform, CEdir); }

void CE::Command12_Click() { ce::startEditingProgram(m_platform, CEdir, ce::EditingProgram::Sapien); }

void CE::Command8_Click() { ce::startEditingProgram(m_platform, CEdir, ce::EditingProgram::Guerilla); }

void CE::Command15_Click() { ce::startEditingProgram(m_platform, CEdir, ce::EditingProgram::Toolrunner); }

// Whether Halo CE starts or not, the Play frame is unticked and so locks its
// buttons again.
void CE::Halo_Click()
{
    // The callback captures this. That holds because MainWindows never destroys CE while the
    // program runs.
    ce::playHaloCe(m_platform, CEdir, [this] { FramePlus1->setCheckBoxValue(false); });
}

// The CEShorcuts window is built by the factory given in the constructor, with this window as its
// owner.
void CE::Command10_Click() { ceShorcutsWindow.open(this); }

void CE::Command7_Click()
{
    m_windows.openAbout(this);
}

void CE::Command14_Click()
{
    // Does the same as the close box below.
    m_platform.endProgram();
}

void CE::Command18_Click()
{
    openTutorials(m_platform);
}

void CE::Command21_Click()
{
    // MainWindows hides this window before it shows Form1.
    m_windows.switchToNormalMode();
}

void CE::closeEvent(QCloseEvent* event)
{
    // The close is accepted before the program is ended, so the close box and Exit behave alike.
    event->accept();
    m_platform.endProgram();
}

} // namespace ozo
