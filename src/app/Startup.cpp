#include "app/Startup.h"

#include "actions/maps/MapActions.h"
#include "app/frmSplash.h"
#include "app/MainWindows.h"
#include "core/ProgramInfo.h"
#include "gui/common/Fonts.h"
#include "gui/common/Icons.h"
#include "platform/desktop/NativeText.h"

#include <QApplication>
#include <QDir>

#ifdef Q_OS_UNIX
#include <dlfcn.h>
#endif

namespace ozo {

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("Ozodeck"));
    QApplication::setApplicationVersion(QString::fromStdString(versionNumber()));
    QApplication::setFont(fonts::standard());
    // The label of a message box has a font of its own: the system's message font.
    QApplication::setFont(fonts::standard(), "QMessageBoxLabel");
}

void setApplicationIcon()
{
    QApplication::setWindowIcon(icons::icon(icons::Picture::Program));
}

void startWindows(MainWindows& windows)
{
    QObject::connect(&windows, &MainWindows::normalModeMade, &setApplicationIcon);
    // Stock maps that a "Set" cut short left aside, before the player can
    // press anything.
    QObject::connect(&windows, &MainWindows::normalModeMade,
                     [&windows] { maps::putBackMapsKeptAside(windows.platform()); });
    auto* splash = new frmSplash(windows);
    splash->Form_Load();
}

FontConfigurationLoader::FontConfigurationLoader()
{
#ifdef Q_OS_UNIX
    // Qt's font database calls FcInit itself once the first text is laid
    // out (and then finds the configuration loaded); fontconfig comes with
    // Qt's own libraries, so it is looked up there rather than linked.
    using Init = int (*)();
    if (auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit")))
        m_thread = std::thread(init);
#endif
}

void FontConfigurationLoader::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

FontConfigurationLoader::~FontConfigurationLoader()
{
    wait();
}

std::optional<std::string> applicationFolderFrom(const QString& programFolder)
{
    // A name whose bytes are not text in the system's encoding (not UTF-8 on
    // Linux) reaches Qt with replacement characters in their place, and
    // names a folder that does not exist.
    if (programFolder.contains(QChar::ReplacementCharacter) && !QDir(programFolder).exists())
        return std::nullopt;
    return toNativeExact(QDir::toNativeSeparators(programFolder));
}

std::string unusableApplicationFolderMessage(const QString& programFolder)
{
    QString shown = QDir::toNativeSeparators(programFolder);
    shown.replace(QChar::ReplacementCharacter, u'?');
    return "Ozodeck cannot work from the folder \"" + toNativeMarked(shown)
        + "\": its name holds letters that this system cannot pass on to commands (shown as ?). "
          "Rename the game folder with other letters and start Ozodeck again.";
}

} // namespace ozo
