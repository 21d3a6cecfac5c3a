/*
 * Builds the Normal Mode window in seven steps, each making one region of controls in reading
 * order. It then connects every control to a handler named after it. Most handlers pass the
 * platform and a map name, read from a combo box, to the maps and rapidswitch actions. The rest
 * open secondary windows through SecondaryWindow members, each built by the factory given in the
 * constructor. Form_Load fills the Rapid Switch list and records its folder in m_scriptFolder. The
 * script handler needs that folder, so Form_Load must run before scripts can be started.
 * MainWindows calls it once, after the window is made.
 */
#include "app/Form1.h"

#include "actions/frame/FrameActions.h"
#include "actions/maps/MapActions.h"
#include "actions/rapidswitch/RapidSwitchActions.h"
#include "actions/shortcuts/ShortcutActions.h"
#include "actions/steps/Requirements.h"
#include "app/MainWindows.h"
#include "app/NormalModeTitle.h"
#include "gui/common/Controls.h"
#include "gui/common/Fonts.h"
#include "gui/common/FramePlus.h"
#include "gui/common/Icons.h"
#include "gui/common/Twips.h"
#include "gui/shortcuts/ToolButtons.h"
#include "platform/desktop/NativeText.h"
#include "platform/Platform.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QShortcut>

namespace ozo {

using controls::Place;
using Look = ButtonPlus::Look;

// The lambdas keep a reference to platform and run later, so the Platform must outlive this
// window. Save and frmSet are built without an owner, since their factories ignore the one they
// are given. Offsets supplies its own factory.
Form1::Form1(Platform& platform, MainWindows& windows)
    : QWidget(nullptr)
    , ppfWindow([&platform](QWidget* owner) { return new frmppf(platform, owner); })
    , makePpfWindow([&platform](QWidget* owner) { return new frmMakePPF(platform, owner); })
    , saveWindow([&platform](QWidget*) { return new Save(platform); })
    , setWindow([&platform](QWidget*) { return new frmSet(platform); })
    , offsetsWindow(Offsets::factory(platform))
    , shorcutsWindow([&platform](QWidget* owner) { return new Shorcuts(platform, owner); })
    , m_platform(platform)
    , m_windows(windows)
{
    // The title comes from the single constant in NormalModeTitle.h; its plain ASCII text makes
    // fromLatin1 exact.
    controls::setupFixedWindow(this, "Form1", QString::fromLatin1(normalModeTitle), 8295, 8310,
                               controls::WindowKind::Main);
    setWindowIcon(icons::icon(icons::Picture::Program));

    // Controls are made in reading order, which is also their tab order: the
    // left column, the right column, the bottom row, and last the mode switch
    // (which also puts it above the corner of the Rapid Switch frame).
    makeButtonRows();
    // The order of these calls sets the tab order. Moving a call moves that region's controls in
    // the tab sequence.
    makeMapLists();
    makeShortcutsFrame();
    makeRapidSwitchFrame();
    makePlayFrame();
    makeBottomRow();
    makeModeSwitch();
    // Must come after every make step, since it connects through every control pointer those steps
    // set.
    connectHandlers();

    Twips::centreOnScreen(this);
}

void Form1::makeButtonRows()
{
    Command1 = controls::button(this, "Command1", QStringLiteral("Backup All Maps"), Look::Text, {240, 120, 1575, 375});
    Command2 = controls::button(this, "Command2", QStringLiteral("Restore All Maps"), Look::Text, {2040, 120, 1575, 375});
    Command7 = controls::button(this, "Command7", QStringLiteral("About"), Look::Text, {3840, 120, 1455, 375});
    Command6 = controls::button(this, "Command6", QStringLiteral("PPF Module"), Look::Text, {240, 720, 1575, 375});
    Command20 = controls::button(this, "Command20", QStringLiteral("Open Maps folder"), Look::Text, {2040, 720, 1575, 375});
    Command18 = controls::button(this, "Command18", QStringLiteral("Tutorials"), Look::Text, {3840, 720, 1455, 375});
    ButtonPlus6 = controls::button(this, "ButtonPlus6", QStringLiteral("Save map"), Look::Text, {240, 1320, 1575, 375});
    ButtonPlus7 = controls::button(this, "ButtonPlus7", QStringLiteral("Set map"), Look::Text, {2040, 1320, 1575, 375});
    ButtonPlus5 = controls::button(this, "ButtonPlus5", QStringLiteral("Make PPF"), Look::Text, {3840, 1320, 1455, 375});
    // This pressed state is only set here and is never read in this file.
    ButtonPlus5->setPressedState(true);
}

void Form1::makeMapLists()
{
    Line1 = controls::horizontalLine(this, "Line1", 240, 5280, 1920);

    Label3 = controls::label(this, "Label3", QStringLiteral("Check if map is modified :"), 240, 2160);
    // Each map list is paired with the label just above it. The three lists are read only through
    // currentText by their buttons' handlers.
    Combo4 = controls::mapList(this, "Combo4", Label3, {240, 2520, 3735, 315});
    ButtonPlus4 = controls::button(this, "ButtonPlus4", QStringLiteral("Check"), Look::Text, {4200, 2520, 975, 255});
    Label2 = controls::label(this, "Label2", QStringLiteral("Restore a map :"), 240, 3000);
    Combo1 = controls::mapList(this, "Combo1", Label2, {240, 3360, 3735, 315});
    Command4 = controls::button(this, "Command4", QStringLiteral("Restore"), Look::Text, {4200, 3360, 975, 255});
    Label4 = controls::label(this, "Label4", QStringLiteral("Open with Hex Editor :"), 240, 3840);
    Combo2 = controls::mapList(this, "Combo2", Label4, {240, 4200, 3735, 315});
    Command19 = controls::button(this, "Command19", QStringLiteral("Open"), Look::Text, {4200, 4200, 975, 255});
}

void Form1::makeShortcutsFrame()
{
    FramePlus1 = controls::frame(this, "FramePlus1", QStringLiteral("Shortcuts :"), {240, 4680, 4935, 2895});
    FramePlus1->setTitleColor(QColor(64, 64, 64));
    Command9 = controls::toolButton(FramePlus1, "Command9", QStringLiteral("Offsets"), icons::icon(icons::Picture::Offsets), {120, 1560, 975, 1215});
    Command16 = controls::button(FramePlus1, "Command16", QStringLiteral("Remove BSP"), Look::Text, {2520, 1560, 975, 615});
    Command17 = controls::button(FramePlus1, "Command17", QStringLiteral("Edit mapnames"), Look::Text, {2520, 2160, 975, 615});
    // Adds the Normal window's extra tool buttons after Command9, Command16 and Command17, so they
    // follow them in tab order.
    shortcuts::makeToolButtons(*FramePlus1, shortcuts::MainWindow::Normal, m_platform);
}

void Form1::makeRapidSwitchFrame()
{
    FramePlus2 = controls::frame(this, "FramePlus2", QStringLiteral("Rapid Switch :"), {5520, 120, 2655, 6135});
    // File1 is filled only by fillScriptList, during the load step.
    File1 = controls::list(FramePlus2, "File1", QStringLiteral("Rapid Switch scripts"), {165, 360, 2295, 5160});
    ButtonPlus8 = controls::button(FramePlus2, "ButtonPlus8", QStringLiteral("Change RS names"), Look::Text, {480, 5640, 1695, 375});
    // Starts unpressed. Its pressed state is the flag File1_DblClick passes to runScript, so each
    // click of the button flips how the next script is handled.
    ButtonPlus8->setPressedState(false);
}

void Form1::makePlayFrame()
{
    FramePlus3 = controls::frame(this, "FramePlus3", QStringLiteral("Play :"), {5520, 6480, 2655, 1575});
    // A picture-only button, so the accessible name and tool tip below are its only description.
    Halo = controls::button(FramePlus3, "Halo", QString(), Look::Picture, {1560, 240, 975, 1215});
    Halo->setIcon(icons::icon(icons::Picture::HaloPlay));
    Halo->setThemeColor(QColor(0, 0, 255));
    Halo->setFaceColor(QColor(224, 224, 224));
    Halo->setAccessibleName(QStringLiteral("Play Halo"));
    Halo->setToolTip(QStringLiteral("Play Halo"));
    // The extra buttons go into the Play frame before its check box, so the box locks them
    // together with Halo.
    shortcuts::makeToolButtons(*FramePlus3, shortcuts::MainWindow::Normal, m_platform);
    // The frame's check box locks and unlocks the game buttons.
    FramePlus3->addCheckBox();
}

void Form1::makeBottomRow()
{
    Command10 = controls::button(this, "Command10", QStringLiteral("Define Shorcuts"), Look::Text, {600, 7800, 1815, 375});
    Command14 = controls::button(this, "Command14", QStringLiteral("Exit"), Look::Text, {3000, 7800, 1815, 375});
    Command14->setFont(fonts::halo());
}

void Form1::makeModeSwitch()
{
    // Made last so it comes last in tab order and lies above the corner of the Rapid Switch frame,
    // which it overlaps at x 7680.
    Command21 = controls::button(this, "Command21", QString(), Look::Picture, {7680, 0, 615, 495});
    Command21->setIcon(icons::icon(icons::Picture::ModeSwitch));
    Command21->setAccessibleName(QStringLiteral("Switch to CE Mode"));
    Command21->setToolTip(QStringLiteral("Switch to CE Mode"));
}

void Form1::connectHandlers()
{
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(ButtonPlus4, &QPushButton::clicked, this, &Form1::ButtonPlus4_Click);
    connect(Command19, &QPushButton::clicked, this, &Form1::Command19_Click);
    connect(Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
    connect(ButtonPlus5, &QPushButton::clicked, this, &Form1::ButtonPlus5_Click);
    connect(ButtonPlus6, &QPushButton::clicked, this, &Form1::ButtonPlus6_Click);
    connect(ButtonPlus7, &QPushButton::clicked, this, &Form1::ButtonPlus7_Click);
    connect(Command9, &QPushButton::clicked, this, &Form1::Command9_Click);
    connect(Command10, &QPushButton::clicked, this, &Form1::Command10_Click);
    connect(Command16, &QPushButton::clicked, this, &Form1::Command16_Click);
    connect(Command17, &QPushButton::clicked, this, &Form1::Command17_Click);
    connect(Halo, &QPushButton::clicked, this, &Form1::Halo_Click);
    // Wired in the same place as File1 in the tab order; it also sets up the Enter shortcuts.
    connectScriptList();
    connect(ButtonPlus8, &QPushButton::clicked, this, &Form1::ButtonPlus8_Click);
    connect(Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
    connect(Command14, &QPushButton::clicked, this, &Form1::Command14_Click);
    connect(Command18, &QPushButton::clicked, this, &Form1::Command18_Click);
    connect(Command20, &QPushButton::clicked, this, &Form1::Command20_Click);
    connect(Command21, &QPushButton::clicked, this, &Form1::Command21_Click);
}

void Form1::connectScriptList()
{
    connect(File1, &QListWidget::itemDoubleClicked, this, &Form1::File1_DblClick);
    // Enter on a script does what a double click does.
    for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Qt::WidgetShortcut makes the shortcut fire only while File1 itself has focus, so Enter
        // elsewhere in the window is not taken. File1 is the shortcut's parent, so the list also
        // owns it.
        auto* enter = new QShortcut(QKeySequence(key), File1, nullptr, nullptr, Qt::WidgetShortcut);
        // currentItem can be null when nothing is selected; File1_DblClick checks for that.
        connect(enter, &QShortcut::activated, this, [this] { File1_DblClick(File1->currentItem()); });
    }
}

void Form1::Form_Load()
{
    // The list is filled before the folder check runs, so the scripts are already listed behind
    // any message that check shows.
    fillScriptList();
    steps::checkWritableFolders(m_platform);
}

void Form1::fillScriptList()
{
    // Both the list and the folder are cleared first, so a failed listing leaves an empty list and
    // an empty m_scriptFolder rather than stale entries.
    File1->clear();
    m_scriptFolder.clear();
    // When listing fails nothing is added; the folder stays empty, and that turns script starts
    // off.
    auto list = rapidswitch::listScripts(m_platform);
    if (!list)
        return;
    m_scriptFolder = list->folder;
    // Script names are converted from the system's native encoding for display. File1_DblClick
    // converts them back with toNative.
    for (const auto& name : list->names)
        File1->addItem(fromNative(name));
}

void Form1::Command1_Click() { maps::backupAllMaps(m_platform); }

void Form1::Command2_Click() { maps::restoreAllMaps(m_platform); }

// The combo text is sent as it stands; an empty list sends an empty name.
void Form1::Command4_Click() { maps::restoreMap(m_platform, toNative(Combo1->currentText())); }

void Form1::ButtonPlus4_Click() { maps::checkMap(m_platform, toNative(Combo4->currentText())); }

void Form1::Command19_Click() { maps::openMapInHexEditor(m_platform, toNative(Combo2->currentText())); }

void Form1::Command6_Click() { ppfWindow.open(this); }

void Form1::ButtonPlus5_Click() { makePpfWindow.open(this); }

void Form1::ButtonPlus6_Click() { saveWindow.open(this); }

void Form1::ButtonPlus7_Click() { setWindow.open(this); }

void Form1::Command9_Click() { offsetsWindow.open(this); }

void Form1::Command10_Click() { shorcutsWindow.open(this); }

void Form1::Command16_Click() { rapidswitch::removeBsp(m_platform); }

void Form1::Command17_Click() { rapidswitch::editMapnames(m_platform); }

// Whether the game starts or not, the Play frame is unticked and so locks
// its buttons again.
void Form1::Halo_Click()
{
    // The callback captures this. That holds because MainWindows never destroys Form1 while the
    // program runs.
    shortcuts::pressHalo(m_platform, [this] { FramePlus3->setCheckBoxValue(false); });
}

void Form1::File1_DblClick(QListWidgetItem* item)
{
    // Skips an Enter with no current item (null) and any start when the load step found no script
    // folder.
    if (item && !m_scriptFolder.empty())
        rapidswitch::runScript(m_platform, m_scriptFolder, toNative(item->text()), ButtonPlus8->pressedState());
}

// Only the state is flipped. Nothing runs until the next double click or Enter on a script.
void Form1::ButtonPlus8_Click() { ButtonPlus8->flipPressedState(); }

void Form1::Command7_Click()
{
    m_windows.openAbout(this);
}

void Form1::Command14_Click()
{
    m_platform.endProgram();
}

void Form1::Command18_Click()
{
    openTutorials(m_platform);
}

void Form1::Command20_Click()
{
    // Uses the shared openMapsFolder, which finds the maps folder itself; CE Mode's version is
    // given CEdir instead.
    openMapsFolder(m_platform);
}

void Form1::Command21_Click()
{
    // MainWindows hides this window, then creates CE on the first switch and runs its load step.
    m_windows.switchToCEMode();
}

void Form1::closeEvent(QCloseEvent* event)
{
    // The close is accepted before the program is ended, the same end that Exit gives.
    event->accept();
    m_platform.endProgram();
}

} // namespace ozo
