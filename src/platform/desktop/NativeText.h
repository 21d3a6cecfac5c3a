#pragma once
// The one boundary between Qt's text and the platform's 8-bit text: the ANSI
// code page on Windows, UTF-8 elsewhere. Every path, name and message that
// passes between the windows and the platform is converted here.
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace ozo {

std::string toNative(const QString& text);
QString fromNative(std::string_view text);

// The 8-bit text, or nothing when the system's code page cannot hold every
// letter of it (on Windows, code page 1252 turns "Ωmega.map" into a
// look-alike, "Omega.map", another file; letters without one become "?").
std::optional<std::string> toNativeExact(const QString& text);
// The 8-bit text with a ? for each letter that the code page cannot hold.
std::string toNativeMarked(const QString& text);
// The message that refuses a name that toNativeExact cannot convert; it names
// the file as well as the system's text can.
std::string unrepresentableNameMessage(const QString& name);

} // namespace ozo
