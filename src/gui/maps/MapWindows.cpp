/*
 * Builds two fixed-size windows that pass the user's choices on to the map actions. Save sends a
 * map picked from a list and a typed new name to maps::saveMap. frmSet sends a chosen map file and
 * the listed map it replaces to maps::setMap. Each button is wired to its click handler in the
 * constructor, and the close buttons only close their window.
 */
#include "gui/maps/MapWindows.h"

#include "actions/maps/MapActions.h"
#include "actions/steps/ChosenFile.h"
#include "gui/common/Controls.h"
#include "gui/common/NativeNames.h"
#include "platform/desktop/NativeText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace ozo {

Save::Save(Platform& platform, QWidget* owner) : QWidget(owner), m_platform(platform)
{
    controls::setupFixedWindow(this, "Save", "Save map", 2910, 2280, controls::WindowKind::OwnWindow);
    Label2 = controls::label(this, "Label2", "Choose a map to save :", 120, 120);
    Combo1 = controls::mapList(this, "Combo1", Label2, {120, 480, 2655, 315});
    Label1 = controls::label(this, "Label1", "New name : (without \".map\")", {120, 960, 2175, 255});
    Text1 = controls::textBox(this, "Text1", "", Label1, {120, 1200, 2655, 285});
    Command4 = controls::button(this, "Command4", "Save", ButtonPlus::Look::Text, {120, 1680, 1095, 495});
    ButtonPlus1 = controls::closeButton(this, "ButtonPlus1", "Close", {1560, 1680, 1215, 495});
    connect(Command4, &QPushButton::clicked, this, &Save::Command4_Click);
    connect(ButtonPlus1, &QPushButton::clicked, this, &Save::ButtonPlus1_Click);
}

void Save::Command4_Click()
{
    // Nothing is saved unless nameForSteps gives a name for the typed text; when it gives none,
    // the click does nothing here. The list's text goes to maps::saveMap as native text.
    if (auto name = nameForSteps(m_platform, Text1->text()))
        maps::saveMap(m_platform, toNative(Combo1->currentText()), *name);
}

void Save::ButtonPlus1_Click() { close(); }

frmSet::frmSet(Platform& platform, QWidget* owner) : QWidget(owner), m_platform(platform)
{
    controls::setupFixedWindow(this, "frmSet", "Set a map", 3990, 2640, controls::WindowKind::OwnWindow);
    Label1 = controls::label(this, "Label1", "Choose a map to set :", {120, 120, 3735, 255});
    // Text1 starts out holding "[Choose a map]". Browse, file drops and typing all fill this one
    // box, and Set reads only this box.
    Text1 = controls::textBox(this, "Text1", "[Choose a map]", Label1, {120, 480, 3735, 285}, Qt::white);
    Label2 = controls::label(this, "Label2", "Map to replace :", {120, 960, 2235, 315});
    Combo3 = controls::mapList(this, "Combo3", Label2, {120, 1320, 3735, 315});
    Command3 = controls::button(this, "Command3", "Browse ...", ButtonPlus::Look::Text, {120, 1920, 975, 495});
    Command5 = controls::button(this, "Command5", "Set", ButtonPlus::Look::Text, {1380, 1920, 975, 495});
    ButtonPlus1 = controls::closeButton(this, "ButtonPlus1", "Close", {2640, 1920, 1215, 495});
    connect(Command3, &QPushButton::clicked, this, &frmSet::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &frmSet::Command5_Click);
    connect(ButtonPlus1, &QPushButton::clicked, this, &frmSet::ButtonPlus1_Click);
    // Files dropped on the window land in Text1, using the same steps::mapFileDialog that the
    // Browse button uses.
    takeFileDrops(m_platform, steps::mapFileDialog, *Text1);
}

void frmSet::Command3_Click()
{
    chooseFileInto(m_platform, steps::mapFileDialog, *Text1);
}

void frmSet::Command5_Click()
{
    // The arguments are in the opposite order to Save: the chosen file comes first, then the map
    // in Combo3 that it replaces.
    if (auto chosen = nameForSteps(m_platform, Text1->text()))
        maps::setMap(m_platform, *chosen, toNative(Combo3->currentText()));
}

void frmSet::ButtonPlus1_Click() { close(); }

} // namespace ozo
