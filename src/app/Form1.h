#pragma once
// The Normal Mode window: works on the game's map files. Its controls keep
// the names they are known by everywhere (Command21, Combo4, FramePlus3 ...);
// each handler is named after its control.
#include "gui/common/SecondaryWindow.h"
#include "gui/maps/MapWindows.h"
#include "gui/offsets/Offsets.h"
#include "gui/ppf/PpfWindows.h"
#include "gui/shortcuts/ShortcutWindows.h"

#include <QWidget>

#include <string>

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;

namespace ozo {

class ButtonPlus;
class FramePlus;
class MainWindows;
class Platform;

class Form1 : public QWidget {
    Q_OBJECT

public:
    Form1(Platform& platform, MainWindows& windows);

    // The load step, run once before the window first shows. The Rapid
    // Switch list is pointed at its folder here.
    void Form_Load();

protected:
    // The close box ends the program.
    void closeEvent(QCloseEvent* event) override;

private:
    // --- Controls, top to bottom ---
    ButtonPlus* Command1;  // "Backup All Maps"
    ButtonPlus* Command2;  // "Restore All Maps"
    ButtonPlus* Command7;  // "About"
    ButtonPlus* Command6;  // "PPF Module"
    ButtonPlus* Command20; // "Open Maps folder"
    ButtonPlus* Command18; // "Tutorials"
    ButtonPlus* ButtonPlus6; // "Save map"
    ButtonPlus* ButtonPlus7; // "Set map"
    ButtonPlus* ButtonPlus5; // "Make PPF", starts pressed in
    QFrame* Line1;
    QLabel* Label3;
    QComboBox* Combo4;      // map to check
    ButtonPlus* ButtonPlus4; // "Check"
    QLabel* Label2;
    QComboBox* Combo1;   // map to restore
    ButtonPlus* Command4; // "Restore"
    QLabel* Label4;
    QComboBox* Combo2;    // map for the hex editor
    ButtonPlus* Command19; // "Open"

    FramePlus* FramePlus1; // "Shortcuts :", with the tool buttons of ToolButtons.h
    ButtonPlus* Command9;  // "Offsets"
    ButtonPlus* Command16; // "Remove BSP"
    ButtonPlus* Command17; // "Edit mapnames"

    FramePlus* FramePlus2;   // "Rapid Switch :"
    QListWidget* File1;      // the Rapid Switch scripts
    ButtonPlus* ButtonPlus8; // "Change RS names", with a pressed state

    FramePlus* FramePlus3;   // "Play :", the Play frame, with "Sentinel" of ToolButtons.h
    ButtonPlus* Halo;        // plays the game

    ButtonPlus* Command10; // "Define Shorcuts"
    ButtonPlus* Command14; // "Exit"
    ButtonPlus* Command21; // the mode switch

    // --- Making the window, in reading order (which is its tab order) ---
    void makeButtonRows();       // the three rows of buttons at the top
    void makeMapLists();         // the line, and the map lists with their buttons
    void makeShortcutsFrame();   // "Shortcuts :" and its buttons
    void makeRapidSwitchFrame(); // "Rapid Switch :", its list and its button
    void makePlayFrame();        // "Play :", its buttons and its lock
    void makeBottomRow();        // "Define Shorcuts" and "Exit"
    void makeModeSwitch();
    void connectHandlers();
    void connectScriptList(); // a double click or Enter on a script

    // --- Handlers ---
    void Command1_Click();     // backs up all maps
    void Command2_Click();     // restores all maps
    void Command4_Click();     // restores the map of Combo1
    void ButtonPlus4_Click();  // checks the map of Combo4
    void Command19_Click();    // opens the map of Combo2 in the hex editor
    void Command6_Click();     // opens frmppf
    void ButtonPlus5_Click();  // opens frmMakePPF
    void ButtonPlus6_Click();  // opens Save
    void ButtonPlus7_Click();  // opens frmSet
    void Command9_Click();     // opens Offsets
    void Command10_Click();    // opens Shorcuts
    void Command16_Click();    // starts the BSP remover
    void Command17_Click();    // edits the map-name list
    void Halo_Click();         // plays the game
    void File1_DblClick(QListWidgetItem* item); // runs or edits a script
    void ButtonPlus8_Click();  // flips the Rapid Switch list's edit mode
    void Command7_Click();  // opens the About box
    void Command14_Click(); // ends the program
    void Command18_Click(); // opens the tutorials
    void Command20_Click(); // opens the maps folder
    void Command21_Click(); // switches to CE Mode

    // The secondary windows this window opens.
    SecondaryWindow<frmppf> ppfWindow;
    SecondaryWindow<frmMakePPF> makePpfWindow;
    SecondaryWindow<Save> saveWindow;
    SecondaryWindow<frmSet> setWindow;
    SecondaryWindow<Offsets> offsetsWindow;
    SecondaryWindow<Shorcuts> shorcutsWindow;

    // The load step's script list: the scripts in the RapidSwitch folder at
    // this moment (nothing refreshes it afterwards); when the folder cannot
    // be read, the message and an empty list.
    void fillScriptList();

    Platform& m_platform;
    MainWindows& m_windows;
    std::string m_scriptFolder; // the folder File1 was filled from; empty when it could not be read
};

} // namespace ozo
