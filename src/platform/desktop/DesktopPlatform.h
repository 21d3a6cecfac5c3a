#pragma once
// The platform of the desktop program: the real system plus Qt's message
// boxes, file dialog, busy indication and program end.
#include "SystemPlatform.h"

#include <QString>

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

// Text between the windows and the platform: 8-bit text in the system's code
// page (the ANSI code page on Windows, UTF-8 elsewhere).
inline std::string toNative(const QString& text) { return text.toLocal8Bit().toStdString(); }
inline QString fromNative(const std::string& text) { return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())); }
// The 8-bit text, or nothing when the system's code page cannot hold every
// letter of it (on Windows, code page 1252 turns "Ωmega.map" into a
// look-alike, "Omega.map", another file; letters without one become "?").
std::optional<std::string> toNativeExact(const QString& text);
// The 8-bit text with a ? for each letter that the code page cannot hold
// (Windows would put a look-alike there: "Ωmega" becomes "Omega").
std::string toNativeMarked(const QString& text);
// The message that refuses such a name; it names the file as well as the
// system's text can.
std::string unrepresentableNameMessage(const QString& name);

// "Maps (*.map)|*.MAP" -> "Maps (*.map) (*.MAP)": Qt's form of a filter list.
// Several entries are separated by further bars, in pairs.
std::string qtFilterFromDialogFilter(const std::string& filter, int filterIndex, std::string* selected);

} // namespace ozo
