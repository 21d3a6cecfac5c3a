/*
 * Holds the two settings windows' layouts as constant tables. Each row gives its label, its box,
 * its browse and Set button names, the file dialog's description and pattern, the files it reads
 * and writes, and its box's top. A load order lists the boxes in the order their files are read
 * when the window loads. labelTop and fileDialogFor derive a row's label position and its file
 * dialog from these.
 */
#include "gui/shortcuts/ShortcutRows.h"

#include <array>
#include <string>

namespace ozo::shortcuts {

namespace {

// Row order is the index that the windows' handlers pass to browseRow and storeRow, so reordering
// rows means changing those handlers too. Only the offsets row is marked OffsetsFolder.
constexpr std::array<SettingsRow, 10> shorcutsRows{{
    {"HMT :", "Text1", "Command5", "HMT ", "halomaptools*.exe", "Command1", "HMT.ini", "HMT.ini", 480},
    {"SparkEdit :", "Text2", "Command4", "SparkEdit", "sparkedit*.exe", "Command2", "SparkEdit.ini",
     "SparkEdit.ini", 1200},
    {"HHT :", "Text4", "Command7", "HHT ", "hht*.exe", "Command8", "hht.ini", "HHT.ini", 2040},
    {"Offsets folder : (browse for a10.retail.html)", "Text3", "Command9", "a10.retail.html ", "a10.retail.html",
     "Command3", "Offsets.ini", "Offsets.ini", 2880, RowKind::OffsetsFolder},
    {"Hmmm :", "Text5", "Command11", "Hmmm ", "Hmmm*.exe", "Command10", "Hmmm.ini", "Hmmm.ini", 3720},
    {"BSP Remover :", "Text6", "Command13", "BSP remover ", "bsp*.exe", "Command12", "BSPRem.ini", "BSPRem.ini",
     4560},
    {"Hex editor :", "Text7", "Command14", "Hex editor ", "*.exe", "Command15", "Hex.ini", "Hex.ini", 5400},
    {"Sentinel :", "Text8", "ButtonPlus1", "Sentinel ", "*.exe", "ButtonPlus4", "Sentinel.ini", "Sentinel.ini",
     6240},
    {"Program 1 :", "Text9", "ButtonPlus2", "Program1 ", "*.exe", "ButtonPlus3", "Prog1.ini", "Prog1.ini", 7320},
    {"Program 2 :", "Text10", "ButtonPlus5", "Program2 ", "*.exe", "ButtonPlus6", "Prog2.ini", "Prog2.ini", 8160},
}};

constexpr std::array<std::string_view, 10> shorcutsLoadOrder{
    "Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9", "Text10"};

constexpr std::array<SettingsRow, 7> ceShorcutsRows{{
    {"Halo CE :", "Text1", "Command5", "Halo CE ", "haloce.exe", "Command1", "CE.ini", "CE.ini", 480,
     RowKind::HaloCe},
    {"3DMax :", "Text2", "Command4", "3DMax", "*.exe", "Command2", "3DMax.ini", "3DMax.ini", 1200},
    {"Halo CE Spy :", "Text7", "Command14", "Halo CE Spy ", "*.exe", "Command15", "CEspy.ini", "CESpy.ini", 2040},
    {"Sentinel :", "Text8", "ButtonPlus1", "Sentinel ", "*.exe", "ButtonPlus4", "Sentinel.ini", "Sentinel.ini",
     2880},
    {"TerraEdit :", "Text3", "ButtonPlus7", "Terraedit ", "*.exe", "ButtonPlus8", "TerraEdit.ini", "Terraedit.ini",
     3720},
    {"Program 1 :", "Text9", "ButtonPlus2", "Program1 ", "*.exe", "ButtonPlus3", "Prog3.ini", "Prog3.ini", 4800},
    {"Program 2 :", "Text10", "ButtonPlus5", "Program2 ", "*.exe", "ButtonPlus6", "Prog4.ini", "Prog4.ini", 5640},
}};

// CE reads Text3 (TerraEdit) last although its row is fifth. This changes only the reading order,
// not where the row is placed.
constexpr std::array<std::string_view, 7> ceShorcutsLoadOrder{"Text1", "Text2", "Text7", "Text8",
                                                              "Text9", "Text10", "Text3"};

const SettingsWindowLayout shorcuts{"Shorcuts", "Shorcuts", 4950, 9225, shorcutsRows, shorcutsLoadOrder, 6720, 8640};
const SettingsWindowLayout ceShorcuts{"CEShorcuts", "CE Shorcuts", 4950, 6780, ceShorcutsRows,
                                      ceShorcutsLoadOrder, 4200, 6120};

} // namespace

int labelTop(const SettingsWindowLayout& window, std::size_t rowIndex)
{
    // A label sits 360 above its box, except the second row's, which sits 240 above. For Shorcuts,
    // row 0 at 480 gives 120 and row 1 at 1200 gives 960.
    return window.rows[rowIndex].boxTop - (rowIndex == 1 ? 240 : 360);
}

FileDialogRequest fileDialogFor(const SettingsRow& row)
{
    // The dialog gets a single pattern. dialogFilterText adds the pattern to the description
    // unless the description already ends with it.
    return FileDialogRequest{std::string(row.filterDescription), {std::string(row.filterPattern)}};
}

const SettingsWindowLayout& shorcutsLayout() { return shorcuts; }
const SettingsWindowLayout& ceShorcutsLayout() { return ceShorcuts; }

} // namespace ozo::shortcuts
