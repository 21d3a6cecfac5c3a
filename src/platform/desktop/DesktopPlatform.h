#pragma once
// The platform of the desktop program: the real system plus Qt's message
// boxes, file dialog, busy indication and program end.
#include "platform/SystemPlatform.h"

namespace ozo {

class DesktopPlatform : public SystemPlatform {
public:
    using SystemPlatform::SystemPlatform;

    int waitFor(CommandHandle& command) override;
    void showMessage(const std::string& text) override;
    bool askYesNo(const std::string& text) override;
    std::optional<std::string> openFileDialog(const FileDialogRequest& request) override;
    void endProgram() override;
};

} // namespace ozo
