#include "app/frmSplash.h"

#include "app/Form1.h"
#include "app/MainWindows.h"
#include "core/ProgramInfo.h"
#include "gui/common/Fonts.h"
#include "gui/common/FramePlus.h"
#include "gui/common/Icons.h"
#include "gui/common/SplashLogo.h"
#include "gui/common/Twips.h"

#include <QApplication>
#include <QLabel>

namespace ozo {

namespace {

// lblVersion is right-aligned and sized to its text: it grows to the left
// from its right edge.
constexpr int versionRight = 6000 + 885;
constexpr int versionTop = 3600;

void fitVersionLabel(QLabel* label)
{
    label->adjustSize();
    label->move(Twips::toPixels(versionRight) - label->width(), Twips::toPixels(versionTop));
}

} // namespace

frmSplash::frmSplash(MainWindows& windows) : QFrame(nullptr), m_windows(windows)
{
    setObjectName(QStringLiteral("frmSplash"));
    // A fixed border, no title bar and no task-bar entry.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setFont(fonts::standard());
    // Without a title bar or a task-bar entry the splash shows its icon
    // nowhere: it keeps only the smallest picture of the program's icon, as
    // the window system is handed a copy of every size of a window's icon
    // while the window is made, and start-up would wait for it.
    setWindowIcon(QIcon(icons::pixmap(icons::Picture::Program, 16)));
    Twips::setFixedClientSize(this, 7380, 4245);

    Frame1 = new FramePlus(QString(), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Twips::place(Frame1, 150, 60, 7080, 4050);

    imgLogo = new QLabel(Frame1);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    Twips::place(imgLogo, 120, 240, 6855, 3705);
    imgLogo->setScaledContents(true);
    imgLogo->setPixmap(icons::splashLogo(imgLogo->size(), devicePixelRatioF()));
    imgLogo->setAccessibleName(QStringLiteral("Ozodeck"));

    lblVersion = new QLabel(QStringLiteral("Version"), Frame1);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setFont(fonts::arial(12, true));
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette light = lblVersion->palette();
    light.setColor(QPalette::WindowText, QColor(225, 235, 255));
    lblVersion->setPalette(light);
    Twips::place(lblVersion, 6000, versionTop, 885, 285);
    fitVersionLabel(lblVersion);

    Twips::centreOnScreen(this);
}

void frmSplash::Form_Load()
{
    // 1. Visible at once, before the rest of start-up.
    show();
    raise();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // 2. The version. The frame that shows it must reach the screen before
    // the Normal Mode window loads: that load gives the window system no
    // turn, and under Wine a window's drawing goes to the display only when
    // the program next looks at its messages, so without one the player
    // would see the frame of step 1 ("Version" alone) until the splash goes.
    lblVersion->setText(QString::fromStdString(versionText()));
    fitVersionLabel(lblVersion);
    lblVersion->setAccessibleName(lblVersion->text());
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // 3. The Normal Mode window, created and loaded before it shows.
    m_windows.showNormalMode();

    // 4. The splash goes for good.
    close();
}

} // namespace ozo
