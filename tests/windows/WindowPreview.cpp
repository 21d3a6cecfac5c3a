// Writes a picture of each window of the application frame into a folder:
//   window_preview <folder>
// It runs on Qt's offscreen platform unless another is asked for, so it needs
// no display.
#include "CE.h"
#include "FakePlatform.h"
#include "Form1.h"
#include "MainWindows.h"
#include "about/frmAbout.h"
#include "frmSplash.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

// Exits with 2 when no folder is named, with 1 when the folder cannot be made or any picture fails
// to save, and with 0 otherwise; it prints each picture's path as it goes, even a failed one.
int main(int argc, char** argv)
{
    // The platform has to be set before the QApplication is constructed to take effect; a platform
    // already named in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_preview <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath also makes any missing parent folders.
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "window_preview: cannot make %s\n", argv[1]);
        return 1;
    }

    ozo::testing::FakePlatform platform("C:\\Games\\Halo\\ozo");
    ozo::MainWindows windows(platform);
    bool written = true;
    // Processing events after show lets the window be laid out and painted before grab; saving
    // before the && keeps every later picture written after an earlier failure, while written
    // stays false.
    auto save = [&](QWidget* window, const char* name) {
        window->show();
        QApplication::processEvents();
        const QString path = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        written = window->grab().save(path) && written;
        std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
    };

    ozo::frmSplash splash(windows);
    // The splash lives on the stack, so Qt must not delete it when it closes.
    splash.setAttribute(Qt::WA_DeleteOnClose, false);
    save(&splash, "frmSplash");
    splash.hide();

    ozo::Form1& normal = windows.showNormalMode();
    save(&normal, "Form1");
    // The CE window is grabbed only after the switch, and it is the About window's parent.
    windows.switchToCEMode();
    save(windows.ceModeWindow(), "CE");
    save(windows.openAbout(windows.ceModeWindow()), "frmAbout");
    return written ? 0 : 1;
}
