#include "app/Startup.h"

#include "core/ProgramInfo.h"
#include "gui/common/Fonts.h"
#include "gui/common/Icons.h"
#include "platform/desktop/NativeText.h"

#include <QApplication>
#include <QDir>

namespace ozo {

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("Ozodeck"));
    QApplication::setApplicationVersion(QString::fromStdString(versionNumber()));
    QApplication::setWindowIcon(icons::icon(icons::Picture::Program));
    QApplication::setFont(fonts::standard());
    // The label of a message box has a font of its own: the system's message font.
    QApplication::setFont(fonts::standard(), "QMessageBoxLabel");
}

std::optional<std::string> applicationFolderFrom(const QString& programFolder)
{
    return toNativeExact(QDir::toNativeSeparators(programFolder));
}

std::string unusableApplicationFolderMessage(const QString& programFolder)
{
    return "Ozodeck cannot work from the folder \"" + toNativeMarked(QDir::toNativeSeparators(programFolder))
        + "\": its name holds letters that this system cannot pass on to commands (shown as ?). "
          "Rename the game folder with other letters and start Ozodeck again.";
}

} // namespace ozo
