/*
 * Builds two map windows, Save and frmSet, each laid out in its constructor from the forms makers
 * at fixed twip positions. Their buttons are wired to click slots that convert control text with
 * toNative and pass it to the maps actions, through the Platform reference kept in m_platform. The
 * close buttons only close the window. In frmSet, Browse writes the chosen path back into Text1,
 * which Set then reads.
 */
#include "MapWindows.h"

#include "MapActions.h"
#include "desktop/DesktopPlatform.h"
#include "forms/FormKit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace ozo {

Save::Save(Platform& platform, QWidget* owner) : QWidget(owner), m_platform(platform)
{
    forms::setupFixedWindow(this, "Save map", 2910, 2280, forms::TaskBar::Entry);
    Label2 = forms::label(this, "Label2", "Choose a map to save :", 120, 120);
    // The picker's accessible name repeats Label2's caption, so a screen reader names it by that
    // label.
    Combo1 = forms::mapPicker(this, "Combo1", "Choose a map to save :", 120, 480, 2655, 315);
    Label1 = forms::label(this, "Label1", "New name : (without \".map\")", 120, 960, 2175, 255);
    Text1 = forms::textBox(this, "Text1", "", "New name : (without \".map\")", 120, 1200, 2655, 285);
    Command4 = forms::button(this, "Command4", "Save", 120, 1680, 1095, 495);
    ButtonPlus1 = forms::closeButton(this, "ButtonPlus1", "Close", 1560, 1680, 1215, 495);
    connect(Command4, &QPushButton::clicked, this, &Save::Command4_Click);
    connect(ButtonPlus1, &QPushButton::clicked, this, &Save::ButtonPlus1_Click);
}

void Save::Command4_Click()
{
    // Combo1 starts with nothing chosen, so the map name passed here is empty until the user picks
    // one; how that is handled is up to saveMap.
    maps::saveMap(m_platform, toNative(Combo1->currentText()), toNative(Text1->text()));
}

void Save::ButtonPlus1_Click() { close(); }

frmSet::frmSet(Platform& platform, QWidget* owner) : QWidget(owner), m_platform(platform)
{
    forms::setupFixedWindow(this, "Set a map", 3990, 2640, forms::TaskBar::Entry);
    Label1 = forms::label(this, "Label1", "Choose a map to set :", 120, 120, 3735, 255);
    // The box starts with the placeholder "[Choose a map]" on a white background with black text.
    Text1 = forms::textBox(this, "Text1", "[Choose a map]", "Choose a map to set :", 120, 480, 3735, 285, Qt::white);
    Label2 = forms::label(this, "Label2", "Map to replace :", 120, 960, 2235, 315);
    Combo3 = forms::mapPicker(this, "Combo3", "Map to replace :", 120, 1320, 3735, 315);
    Command3 = forms::button(this, "Command3", "Browse ...", 120, 1920, 975, 495);
    Command5 = forms::button(this, "Command5", "Set", 1380, 1920, 975, 495);
    ButtonPlus1 = forms::closeButton(this, "ButtonPlus1", "Close", 2640, 1920, 1215, 495);
    connect(Command3, &QPushButton::clicked, this, &frmSet::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &frmSet::Command5_Click);
    connect(ButtonPlus1, &QPushButton::clicked, this, &frmSet::ButtonPlus1_Click);
}

void frmSet::Command3_Click()
{
    // The box's current text goes to browseForMap, and whatever it returns replaces that text.
    Text1->setText(fromNative(maps::browseForMap(m_platform, toNative(Text1->text()))));
}

void frmSet::Command5_Click()
{
    maps::setMap(m_platform, toNative(Text1->text()), toNative(Combo3->currentText()));
}

void frmSet::ButtonPlus1_Click() { close(); }

} // namespace ozo
