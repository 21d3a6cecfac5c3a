// Writes a picture of each window of the program into a folder:
//
//   window_preview [--application-folder <ozo folder>] <folder> [<window> ...]
//   window_preview --list
//
// <window> names a window by its class: frmSplash, Form1, Shorcuts, frmppf,
// frmMakePPF, Save, frmSet, Offsets, CE, CEShorcuts, frmAbout (all of them
// when none is named). Each goes into <folder>/<window>.png and its path is
// printed. --list prints the names of all the windows, one a line, in that
// order, and opens none: the scripts and checks that go through every window
// take their list from it.
//
// Without --application-folder the windows work on a fake platform with an
// empty application folder. With it they work on the real system from that
// folder (the "ozo" folder of a game folder), so that their lists show that
// game's maps, patches and scripts; a message the windows would show is
// printed instead, and makes the run fail once every picture is written (an
// end of the program stops it at once).
//
// A picture is the window as the program paints it (its client area, without
// the frame and title bar the system adds). It runs on Qt's offscreen
// platform unless QT_QPA_PLATFORM asks for another (such as "windows"), so it
// needs no display.
#include "app/CE.h"
#include "app/Form1.h"
#include "app/frmSplash.h"
#include "app/MainWindows.h"
#include "gui/about/frmAbout.h"
#include "gui/maps/MapWindows.h"
#include "gui/offsets/Offsets.h"
#include "gui/ppf/PpfWindows.h"
#include "gui/shortcuts/ShortcutWindows.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/desktop/NativeText.h"
#include "support/FakePlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

// The real system from an application folder; what would need the user (a
// message, a question, a file dialog) is printed and counted instead, so
// that the preview never waits for anyone.
class PreviewPlatform : public ozo::DesktopPlatform {
public:
    using DesktopPlatform::DesktopPlatform;

    void showMessage(const std::string& text) override { note("message", text); }
    bool askYesNo(const std::string& text) override
    {
        note("question (answered No)", text);
        return false;
    }
    std::optional<std::string> openFileDialog(const ozo::FileDialogRequest& request) override
    {
        note("file dialog (cancelled)", ozo::dialogFilterText(request));
        return std::nullopt;
    }
    void endProgram() override
    {
        note("program end", "the windows cannot work from this application folder");
        std::exit(1);
    }

    int notes = 0;

private:
    void note(const char* what, const std::string& text)
    {
        ++notes;
        std::fprintf(stderr, "window_preview: %s: %s\n", what, text.c_str());
    }
};

struct Options {
    bool list = false;
    std::optional<QString> applicationFolder;
    QString folder;
    QStringList windows;
};

std::optional<Options> parse(const QStringList& arguments)
{
    Options options;
    QStringList rest;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--application-folder")) {
            if (++i == arguments.size())
                return std::nullopt;
            options.applicationFolder = arguments[i];
        } else if (argument == QLatin1String("--list")) {
            options.list = true;
        } else if (argument.startsWith(QLatin1String("--")))
            return std::nullopt;
        else
            rest << argument;
    }
    if (options.list)
        return rest.isEmpty() && !options.applicationFolder ? std::optional(options) : std::nullopt;
    if (rest.isEmpty())
        return std::nullopt;
    options.folder = rest.takeFirst();
    options.windows = rest;
    return options;
}

// Presses a button of a main window, as a user does, and gives the window
// it opened.
QWidget* openBy(QWidget& mainWindow, const char* button, const char* windowName)
{
    auto* pressed = mainWindow.findChild<QAbstractButton*>(QLatin1String(button));
    if (!pressed)
        return nullptr;
    pressed->click();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(windowName) && window->isVisible())
            return window;
    return nullptr;
}

// Chooses a map in a window's map list.
void chooseMap(QWidget& window, const char* list, const char* map)
{
    if (auto* maps = window.findChild<QComboBox*>(QLatin1String(list)))
        maps->setCurrentIndex(maps->findText(QLatin1String(map)));
}

// Waits (at most ten seconds) until a PPF window's facts box, and its
// standing line where it has one, have their answers.
void awaitFacts(QWidget& window, const char* box, const char* line)
{
    auto* facts = window.findChild<QPlainTextEdit*>(QLatin1String(box));
    auto* standing = line ? window.findChild<QLabel*>(QLatin1String(line)) : nullptr;
    auto answered = [&] {
        if (!facts || facts->toPlainText().isEmpty())
            return false;
        if (!standing)
            return true;
        const QString text = standing->text().trimmed();
        return !text.isEmpty() && !text.startsWith(QLatin1String("Checking"));
    };
    QElapsedTimer waited;
    waited.start();
    while (!answered() && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::optional<Options> options = parse(QApplication::arguments());
    if (!options) {
        std::fprintf(stderr, "usage: window_preview [--application-folder <ozo folder>] <folder> [<window> ...]\n"
                             "       window_preview --list\n");
        return 2;
    }
    const QDir folder(options->folder);
    if (!options->list && !folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "window_preview: cannot make %s\n", qPrintable(options->folder));
        return 1;
    }

    std::unique_ptr<ozo::Platform> platform;
    PreviewPlatform* system = nullptr;
    if (options->applicationFolder) {
        const QDir appFolder(*options->applicationFolder);
        if (!appFolder.exists()) {
            std::fprintf(stderr, "window_preview: no application folder %s\n", qPrintable(*options->applicationFolder));
            return 1;
        }
        // The program's own form of its folder: absolute, the system's
        // separators, no trailing separator.
        auto real = std::make_unique<PreviewPlatform>(
            ozo::toNative(QDir::toNativeSeparators(QDir::cleanPath(appFolder.absolutePath()))));
        system = real.get();
        platform = std::move(real);
    } else {
        platform = std::make_unique<ozo::testing::FakePlatform>(ozo::testing::installedFolder);
    }

    ozo::MainWindows windows(*platform);
    auto normalMode = [&]() -> ozo::Form1& {
        if (windows.ceModeWindow() && windows.ceModeWindow()->isVisible())
            windows.switchToNormalMode();
        return windows.showNormalMode();
    };
    auto ceMode = [&]() -> ozo::CE& {
        normalMode();
        windows.switchToCEMode();
        return *windows.ceModeWindow();
    };
    std::unique_ptr<ozo::frmSplash> splash;

    // Each window, opened the way its button opens it.
    struct Window {
        const char* name;
        std::function<QWidget*()> open;
        bool secondary; // closed again once its picture is taken
    };
    const Window all[] = {
        {"frmSplash",
         [&]() -> QWidget* {
             splash = std::make_unique<ozo::frmSplash>(windows);
             splash->setAttribute(Qt::WA_DeleteOnClose, false);
             splash->show();
             return splash.get();
         },
         true},
        {"Form1", [&]() -> QWidget* { return &normalMode(); }, false},
        {"Shorcuts", [&]() -> QWidget* { return openBy(normalMode(), "Command10", "Shorcuts"); }, true},
        {"frmppf",
         [&]() -> QWidget* {
             QWidget* ppf = openBy(normalMode(), "Command6", "frmppf");
             // On the real system: the first patch of the list and
             // bloodgulch chosen, and their facts and standing shown.
             if (ppf && system) {
                 auto* patches = ppf->findChild<QListWidget*>(QStringLiteral("File1"));
                 if (patches && patches->count() > 0)
                     patches->item(0)->setSelected(true);
                 chooseMap(*ppf, "Combo2", "bloodgulch");
                 awaitFacts(*ppf, "Text2", "Label5");
             }
             return ppf;
         },
         true},
        {"frmMakePPF",
         [&]() -> QWidget* {
             QWidget* make = openBy(normalMode(), "ButtonPlus5", "frmMakePPF");
             // On the real system: the demo's modified map made into a
             // patch, whose facts the window then shows.
             const QString modified = QDir(options->applicationFolder.value_or(QString()))
                                          .filePath(QStringLiteral("../My mods/bloodgulch red team.map"));
             if (make && system && QFile::exists(modified)) {
                 make->findChild<QLineEdit*>(QStringLiteral("Text1"))
                     ->setText(QDir::toNativeSeparators(QDir::cleanPath(modified)));
                 chooseMap(*make, "Combo2", "bloodgulch");
                 make->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("red team"));
                 make->findChild<QAbstractButton*>(QStringLiteral("ButtonPlus2"))->click();
                 awaitFacts(*make, "Text3", nullptr);
             }
             return make;
         },
         true},
        {"Save", [&]() -> QWidget* { return openBy(normalMode(), "ButtonPlus6", "Save"); }, true},
        {"frmSet", [&]() -> QWidget* { return openBy(normalMode(), "ButtonPlus7", "frmSet"); }, true},
        {"Offsets",
         [&]() -> QWidget* {
             QWidget* offsets = openBy(normalMode(), "Command9", "Offsets");
             // A map chosen, so that its page shows (when the offsets
             // folder holds one).
             if (auto* list = offsets ? offsets->findChild<QComboBox*>(QStringLiteral("cboAddress")) : nullptr) {
                 const int bloodgulch = list->findText(QStringLiteral("bloodgulch"));
                 if (bloodgulch >= 0)
                     list->setCurrentIndex(bloodgulch);
             }
             return offsets;
         },
         true},
        {"CE", [&]() -> QWidget* { return &ceMode(); }, false},
        {"CEShorcuts",
         [&]() -> QWidget* {
             return openBy(ceMode(), "Command10", "CEShorcuts");
         },
         true},
        {"frmAbout",
         [&]() -> QWidget* {
             QWidget* owner = windows.ceModeWindow();
             if (!owner)
                 owner = &normalMode();
             return windows.openAbout(owner);
         },
         true},
    };

    if (options->list) {
        for (const Window& window : all)
            std::printf("%s\n", window.name);
        return 0;
    }

    QStringList wanted = options->windows;
    for (const QString& name : wanted) {
        bool known = false;
        for (const Window& window : all)
            known = known || name == QLatin1String(window.name);
        if (!known) {
            QStringList names;
            for (const Window& window : all)
                names << QLatin1String(window.name);
            std::fprintf(stderr, "window_preview: no window %s (the windows: %s)\n", qPrintable(name),
                         qPrintable(names.join(QLatin1Char(' '))));
            return 2;
        }
    }

    bool written = true;
    for (const Window& window : all) {
        if (!wanted.isEmpty() && !wanted.contains(QLatin1String(window.name)))
            continue;
        QWidget* shown = window.open();
        const QString path = folder.filePath(QLatin1String(window.name) + QStringLiteral(".png"));
        if (!shown) {
            std::fprintf(stderr, "window_preview: %s did not open\n", window.name);
            written = false;
            continue;
        }
        QApplication::processEvents();
        // Quality 0: the smallest PNG file.
        const QPixmap image = shown->grab();
        if (image.isNull() || !image.save(path, "PNG", 0)) {
            std::fprintf(stderr, "window_preview: cannot write %s\n", qPrintable(QDir::toNativeSeparators(path)));
            written = false;
        } else {
            std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
        }
        if (window.secondary) {
            shown->close();
            QApplication::processEvents();
        }
    }
    std::fflush(stdout);
    if (system && system->notes > 0) {
        std::fprintf(stderr, "window_preview: the windows asked for attention %d time(s) (see above)\n", system->notes);
        return 1;
    }
    return written ? 0 : 1;
}
