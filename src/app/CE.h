#pragma once
// The CE Mode window: works with a Halo Custom Edition installation. It is
// created at the first switch from Normal Mode and then only hidden and shown.
#include "gui/common/SecondaryWindow.h"
#include "gui/shortcuts/ShortcutWindows.h"

#include <QWidget>

#include <string>

class QLabel;
class QLineEdit;

namespace ozo {

class ButtonPlus;
class FramePlus;
class MainWindows;
class Platform;

class CE : public QWidget {
    Q_OBJECT

public:
    CE(Platform& platform, MainWindows& windows);

    // The load step, run once when the window is created: it reads the Halo
    // CE location.
    void Form_Load();

protected:
    // The close box ends the program.
    void closeEvent(QCloseEvent* event) override;

private:
    // --- Controls, top to bottom ---
    ButtonPlus* Command20; // "Open Maps folder"
    ButtonPlus* Command18; // "Tutorials"
    ButtonPlus* Command7;  // "About"
    ButtonPlus* Command21; // the mode switch
    QLabel* Label1;
    QLineEdit* Text1;     // the map file to install
    ButtonPlus* Command3; // "..."
    ButtonPlus* Command5; // "Set"

    FramePlus* FramePlus2;   // "Shortcuts :", with the tool buttons of ToolButtons.h
    ButtonPlus* Command12;   // "Sapien"
    ButtonPlus* Command8;    // "Guerilla"
    ButtonPlus* Command15;   // "Toolrunner"

    FramePlus* FramePlus1;   // "Play :", the Play frame, with "Sentinel" and "CE Spy" of ToolButtons.h
    ButtonPlus* Halo;        // "Halo CE"

    ButtonPlus* Command10; // "Define Shorcuts"
    ButtonPlus* Command14; // "Exit"

    // The Halo CE folder, read from CE.ini by the load step; empty when no
    // Halo CE location is recorded.
    std::string CEdir;

    // --- Handlers ---
    void Command3_Click();  // chooses the map to install
    void Command5_Click();  // installs the map into Halo CE
    void Command20_Click(); // opens the Halo CE maps folder
    void Command12_Click(); // starts Sapien
    void Command8_Click();  // starts Guerilla
    void Command15_Click(); // starts Toolrunner
    void Halo_Click();      // plays Halo CE
    void Command10_Click(); // opens CEShorcuts
    void Command7_Click();  // opens the About box
    void Command14_Click(); // ends the program
    void Command18_Click(); // opens the tutorials
    void Command21_Click(); // switches to Normal Mode

    SecondaryWindow<CEShorcuts> ceShorcutsWindow;

    Platform& m_platform;
    MainWindows& m_windows;
};

} // namespace ozo
