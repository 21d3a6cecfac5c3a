// Ozodeck: starts the splash, which brings up the Normal Mode window, and
// runs the windows until the program ends.
#include "MainWindows.h"
#include "common/Icons.h"
#include "desktop/DesktopPlatform.h"
#include "frmSplash.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ozodeck"));
    QApplication::setApplicationVersion(QStringLiteral("2.0.0"));
    QApplication::setWindowIcon(ozo::icons::icon(ozo::icons::Picture::Program));

    // The application folder: the folder of the program, without a trailing
    // separator, written the system's way.
    const std::string applicationFolder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString();
    ozo::DesktopPlatform platform(applicationFolder);
    ozo::MainWindows windows(platform);

    auto* splash = new ozo::frmSplash(windows);
    splash->Form_Load();
    return QApplication::exec();
}
