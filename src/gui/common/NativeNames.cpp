#include "gui/common/NativeNames.h"

#include "platform/desktop/NativeText.h"

#include <QLineEdit>

#include <algorithm>

namespace ozo {

std::optional<std::string> nameForSteps(Platform& platform, const QString& text)
{
    auto native = toNativeExact(text);
    if (!native) {
        platform.showMessage(unrepresentableNameMessage(text));
        return std::nullopt;
    }
    const qsizetype separator = std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    const QString fileName = text.mid(separator + 1);
    if (fileName.contains(QLatin1Char('?')) || fileName.contains(QLatin1Char('*'))) {
        platform.showMessage("\"" + *native
                             + "\" cannot be used: ? and * in a file name would be taken as wildcards. "
                               "Rename the file and choose it again.");
        return std::nullopt;
    }
    return native;
}

void chooseFileInto(Platform& platform, const FileDialogRequest& dialog, QLineEdit& box)
{
    if (auto chosen = platform.openFileDialog(dialog))
        box.setText(fromNative(*chosen));
}

} // namespace ozo
