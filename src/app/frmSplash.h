#pragma once
// The splash window shown while the program starts: the logo and the
// version. Its load step brings up the Normal Mode window and then closes
// the splash for good; there is no timer.
#include <QFrame>

class QLabel;

namespace ozo {

class FramePlus;
class MainWindows;

class frmSplash : public QFrame {
    Q_OBJECT

public:
    explicit frmSplash(MainWindows& windows);

    // Start-up: shows the splash at once, sets the version, shows Form1
    // (created and loaded first), then closes and destroys the splash.
    void Form_Load();

private:
    FramePlus* Frame1;
    QLabel* imgLogo;
    QLabel* lblVersion;
    MainWindows& m_windows;
};

} // namespace ozo
