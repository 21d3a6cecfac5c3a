#pragma once
// The rows of the two shortcut settings windows, Shorcuts (Normal Mode) and
// CEShorcuts (CE Mode): each row records one tool's path in one settings
// file. The tables give each row's controls, its file dialog filter, its
// settings file, and where the window puts it. Places are in twips of the
// client area.
#include "platform/Platform.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace ozo::shortcuts {

enum class RowKind {
    Tool,          // "Set" stores the box's text
    OffsetsFolder, // "Set" stores the folder of the chosen a10.retail.html
    HaloCe,        // "Set" stores the text, then asks for a restart
};

struct SettingsRow {
    std::string_view label;             // "HMT :"
    std::string_view box;               // "Text1"
    std::string_view browseButton;      // "Command5", caption "..."
    std::string_view filterDescription; // "HMT "
    std::string_view filterPattern;     // "halomaptools*.exe"
    std::string_view setButton;         // "Command1", caption "Set"
    std::string_view settingFile;       // "HMT.ini" (core/SettingFiles.h)
    int boxTop;                         // twips
    RowKind kind = RowKind::Tool;
};

struct SettingsWindowLayout {
    std::string_view windowName; // "Shorcuts"
    std::string_view caption;    // "Shorcuts"
    int clientWidth;             // twips
    int clientHeight;
    std::span<const SettingsRow> rows;         // top to bottom
    int lineTop;                               // the etched line between the tools and the programs
    int closeTop;                              // "Close" (Command6)
};

// Shared places of every row (twips).
inline constexpr int rowLeft = 120;
inline constexpr int labelWidth = 4335;
inline constexpr int labelHeight = 255;
inline constexpr int boxWidth = 3615;
inline constexpr int boxHeight = 285;
inline constexpr int browseLeft = 3840;
inline constexpr int browseWidth = 375;
inline constexpr int buttonHeight = 255;
inline constexpr int setLeft = 4320;
inline constexpr int setWidth = 495;
inline constexpr int lineRight = 4800;
// "Close" (Command6)
inline constexpr int closeLeft = 1440;
inline constexpr int closeWidth = 1695;
inline constexpr int closeHeight = 495;

// The label's top: 360 above its box, 240 in the second row (whose label has
// a light grey background).
int labelTop(const SettingsWindowLayout& window, std::size_t rowIndex);

// The dialog of a row's "...": its description and pattern.
FileDialogRequest fileDialogFor(const SettingsRow& row);

const SettingsWindowLayout& shorcutsLayout();
const SettingsWindowLayout& ceShorcutsLayout();

} // namespace ozo::shortcuts
