// Ozodeck: starts the splash, which brings up the Normal Mode window, and
// runs the windows until the program ends.
#include "app/MainWindows.h"
#include "app/Startup.h"
#include "platform/desktop/DesktopPlatform.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    ozo::FontConfigurationLoader fontConfiguration;
    QApplication application(argc, argv);
    fontConfiguration.wait();
    ozo::setUpApplication();

    // The application folder: the folder of the program, without a trailing
    // separator, written the system's way in its 8-bit text.
    const QString programFolder = QCoreApplication::applicationDirPath();
    const auto applicationFolder = ozo::applicationFolderFrom(programFolder);
    ozo::DesktopPlatform platform(applicationFolder.value_or(std::string()));
    if (!applicationFolder) {
        ozo::setApplicationIcon();
        platform.showMessage(ozo::unusableApplicationFolderMessage(programFolder));
        return 1;
    }
    ozo::MainWindows windows(platform);

    ozo::startWindows(windows);
    return QApplication::exec();
}
