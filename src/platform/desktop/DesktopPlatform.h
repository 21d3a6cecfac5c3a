#pragma once
// The platform of the desktop program: the real system plus Qt's message
// boxes, file dialog, busy indication (while a command is waited for and
// while two files are compared) and program end.
#include "platform/SystemPlatform.h"

namespace ozo {

class DesktopPlatform : public SystemPlatform {
public:
    using SystemPlatform::SystemPlatform;

    int waitFor(CommandHandle& command, const WaitShown& shown = WaitShown()) override;
    Result<bool> sameBytes(const std::string& a, const std::string& b) override;
    void showMessage(const std::string& text) override;
    bool askYesNo(const std::string& text) override;
    std::optional<std::string> openFileDialog(const FileDialogRequest& request) override;
    void endProgram() override;
};

} // namespace ozo
