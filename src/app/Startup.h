#pragma once
// What start-up does before the first window: the application's names, icon
// and fonts, and the application folder in the system's 8-bit text.
#include <QString>

#include <optional>
#include <string>
#include <thread>

namespace ozo {

class MainWindows;

// The application's name and version, and the windows' standard font for
// everything that the windows do not give a font of their own: message boxes
// and file dialogs would otherwise take the system's message font (under Wine
// without Windows' own fonts, a serif face).
void setUpApplication();

// The program's icon for every window that has none of its own: message
// boxes, dialogs and the secondary windows. Start-up sets it once the splash
// and the Normal Mode window have their windows, before anything else can
// open: Qt copies every size of the application's icon into each new window
// and then every size of the window's own icon, and those two windows have
// icons of their own (together about a millisecond of start-up).
void setApplicationIcon();

// Start-up's windows: the splash, whose load step brings up the Normal Mode
// window, and the program's icon once that window is made; then the stock
// maps that an interrupted "Set" left aside are put back or named.
void startWindows(MainWindows& windows);

// Loads the system's font configuration (fontconfig: reading and parsing the
// description of every installed font, a fifth of start-up) on a thread of
// its own while the application connects to the display, so that the fonts
// find it ready. Where the fonts are not found through fontconfig it does
// nothing.
class FontConfigurationLoader {
public:
    // Starts loading; to be made before the application.
    FontConfigurationLoader();
    // Waits for the loading to end: before anything asks for a font.
    void wait();
    ~FontConfigurationLoader();

    FontConfigurationLoader(const FontConfigurationLoader&) = delete;
    FontConfigurationLoader& operator=(const FontConfigurationLoader&) = delete;

private:
    std::thread m_thread;
};

// The application folder for the folder that holds the program (as Qt gives
// it): written the system's way, in its 8-bit text (the ANSI code page on
// Windows). Nothing when that text cannot hold every letter of its name, or
// when the name's bytes are no text of the system's encoding (Qt then shows
// them as replacement characters).
std::optional<std::string> applicationFolderFrom(const QString& programFolder);

// The message shown, before the program ends, when the application folder's
// name cannot be held.
std::string unusableApplicationFolderMessage(const QString& programFolder);

} // namespace ozo
