#include "gui/common/NativeNames.h"

#include "platform/desktop/NativeText.h"

#include <QLineEdit>

namespace ozo {

std::optional<std::string> nameForSteps(Platform& platform, const QString& text)
{
    auto native = toNativeExact(text);
    if (!native)
        platform.showMessage(unrepresentableNameMessage(text));
    return native;
}

void chooseFileInto(Platform& platform, const FileDialogRequest& dialog, QLineEdit& box)
{
    if (auto chosen = platform.openFileDialog(dialog))
        box.setText(fromNative(*chosen));
}

} // namespace ozo
