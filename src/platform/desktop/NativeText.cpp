/*
 * Converts between QString and the system's local 8-bit encoding. toNativeExact refuses text that
 * does not survive the round trip unchanged, and toNativeMarked turns only the letters that fail
 * into "?" so a message can show the name.
 */
#include "platform/desktop/NativeText.h"

#include <QList>

namespace ozo {

std::string toNative(const QString& text) { return text.toLocal8Bit().toStdString(); }

QString fromNative(std::string_view text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<std::string> toNativeExact(const QString& text)
{
    std::string native = toNative(text);
    // A letter the local encoding lacks comes back different, so the whole text is refused.
    if (fromNative(native) != text)
        return std::nullopt;
    return native;
}

std::string toNativeMarked(const QString& text)
{
    std::string native;
    // Converting one code point at a time marks only the failing letters, so a five-letter name
    // with one such letter shows four letters and one "?".
    for (char32_t letter : text.toUcs4()) {
        auto held = toNativeExact(QString::fromUcs4(&letter, 1));
        native += held ? *held : std::string("?");
    }
    return native;
}

std::string unrepresentableNameMessage(const QString& name)
{
    return "\"" + toNativeMarked(name)
        + "\" cannot be used: its name holds letters that this system cannot pass on to commands (shown as ?). "
          "Rename it with other letters and choose it again.";
}

} // namespace ozo
