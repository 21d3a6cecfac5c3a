#pragma once
// The two main windows and what they share. Exactly one of Form1 (Normal
// Mode) and CE (CE Mode) is visible at a time; the mode switch hides one and
// shows the other. Both are only hidden, never destroyed, while the program
// runs, so every choice made in them stays. The About box is one window for
// both.
#include "gui/common/SecondaryWindow.h"

#include <QObject>

#include <memory>

class QWidget;

namespace ozo {

class CE;
class Form1;
class Platform;
class frmAbout;

class MainWindows : public QObject {
    Q_OBJECT

public:
    explicit MainWindows(Platform& platform);
    ~MainWindows() override;

    Platform& platform() const { return m_platform; }

    // Shows the Normal Mode window; the first time it is created and its load
    // step runs before it shows.
    Form1& showNormalMode();
    // Hides Form1, then shows CE; the first time CE is created and its load
    // step runs in between (any message it shows comes after Form1 has gone
    // and before CE shows).
    void switchToCEMode();
    // Hides CE, then shows Form1 as it was left.
    void switchToNormalMode();

    // Opens the About box, or brings it to the front when it is open.
    frmAbout* openAbout(QWidget* owner);
    SecondaryWindow<frmAbout>& about() { return m_about; }

    // The windows once they exist (nothing before).
    Form1* normalModeWindow() const { return m_form1.get(); }
    CE* ceModeWindow() const { return m_ce.get(); }

signals:
    // The Normal Mode window has been made, with its window on the system's
    // side, and its load step comes next (once a run, at start-up).
    void normalModeMade();
    // CE's load step has run (once a run, at the first switch).
    void ceModeLoaded();

private:
    Platform& m_platform;
    std::unique_ptr<Form1> m_form1;
    std::unique_ptr<CE> m_ce;
    // Declared after the main windows so that it goes first: the About box
    // may belong to one of them.
    SecondaryWindow<frmAbout> m_about;
};

} // namespace ozo
