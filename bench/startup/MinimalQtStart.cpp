// The floor for the program's start-up: a minimal Qt Widgets program that,
// like the program, shows a splash window and then a main window of the
// program's size and title, with one label each.
//
//   minimal_qt_start <main window title> <width> <height>
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 4)
        return 2;
    QWidget splash(nullptr, Qt::SplashScreen);
    splash.resize(400, 300);
    QLabel splashText(QStringLiteral("Loading ..."), &splash);
    splash.show();
    QApplication::processEvents();

    QWidget window;
    window.setWindowTitle(QString::fromLocal8Bit(argv[1]));
    window.setFixedSize(QString::fromLatin1(argv[2]).toInt(), QString::fromLatin1(argv[3]).toInt());
    QLabel text(QStringLiteral("Normal Mode"), &window);
    window.show();
    splash.close();
    return application.exec();
}
