/*
 * Converts between a settings file's text and its single recorded value. Reading strips at most
 * one trailing line break, writing appends CR LF, and the file also lists the sixteen file names.
 */
#include "core/SettingText.h"

namespace ozo {

std::string settingValueFromText(std::string_view fileText)
{
    // Only one break is removed, so "a\r\n\r\n" gives "a\r\n".
    if (fileText.size() >= 2 && fileText.substr(fileText.size() - 2) == "\r\n")
        fileText.remove_suffix(2);
    else if (!fileText.empty() && (fileText.back() == '\n' || fileText.back() == '\r'))
        fileText.remove_suffix(1);
    return std::string(fileText);
}

std::string settingFileText(std::string_view value)
{
    std::string text(value);
    text += "\r\n";
    return text;
}

const std::array<std::string_view, 16> settingFileNames = {
    "HMT.ini", "SparkEdit.ini", "HHT.ini", "Offsets.ini", "Hmmm.ini", "BSPRem.ini",
    "Hex.ini", "Sentinel.ini", "Prog1.ini", "Prog2.ini", "CE.ini", "3DMax.ini",
    "CESpy.ini", "Terraedit.ini", "Prog3.ini", "Prog4.ini",
};

} // namespace ozo
