#pragma once
// The platform of the desktop program: the real system plus Qt's message
// boxes, file dialog, busy indication and program end.
#include "SystemPlatform.h"

namespace ozo {

class DesktopPlatform : public SystemPlatform {
public:
    using SystemPlatform::SystemPlatform;

    int waitFor(CommandHandle& command) override;
    void showMessage(const std::string& text) override;
    bool askYesNo(const std::string& text) override;
    std::optional<FileDialogChoice> openFileDialog(const FileDialogRequest& request) override;
    void endProgram() override;
};

// "Maps (*.map)|*.MAP" -> "Maps (*.map) (*.MAP)": Qt's form of a filter list.
// Several entries are separated by further bars, in pairs.
std::string qtFilterFromDialogFilter(const std::string& filter, int filterIndex, std::string* selected);

} // namespace ozo
