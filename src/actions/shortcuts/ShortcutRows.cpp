/*
 * Holds the row tables and layouts of the two shortcut windows as constants, and answers each
 * window's questions about them: where a row's label goes and what its browse dialog asks for. The
 * rows spans point into static arrays, so a layout returned by reference stays valid for the whole
 * run.
 */
#include "actions/shortcuts/ShortcutRows.h"

#include "core/SettingFiles.h"

#include <array>
#include <string>

namespace ozo::shortcuts {

namespace {

using namespace settingfiles;

// boxTop steps by 840 twips per row, or 720 after the first row. Program 1 drops a further 240 to
// leave room for the etched line at lineTop 6720, between Sentinel and the programs.
constexpr std::array<SettingsRow, 10> shorcutsRows{{
    {"HMT :", "Text1", "Command5", "HMT ", "halomaptools*.exe", "Command1", hmt, 480},
    {"SparkEdit :", "Text2", "Command4", "SparkEdit", "sparkedit*.exe", "Command2", sparkEdit, 1200},
    {"HHT :", "Text4", "Command7", "HHT ", "hht*.exe", "Command8", hht, 2040},
    {"Offsets folder : (browse for a10.retail.html)", "Text3", "Command9", "a10.retail.html ", "a10.retail.html",
     "Command3", offsets, 2880, RowKind::OffsetsFolder},
    {"Hmmm :", "Text5", "Command11", "Hmmm ", "Hmmm*.exe", "Command10", hmmm, 3720},
    {"BSP Remover :", "Text6", "Command13", "BSP remover ", "bsp*.exe", "Command12", bspRemover, 4560},
    {"Hex editor :", "Text7", "Command14", "Hex editor ", "*.exe", "Command15", hexEditor, 5400},
    {"Sentinel :", "Text8", "ButtonPlus1", "Sentinel ", "*.exe", "ButtonPlus4", sentinel, 6240},
    {"Program 1 :", "Text9", "ButtonPlus2", "Program1 ", "*.exe", "ButtonPlus3", program1, 7320},
    {"Program 2 :", "Text10", "ButtonPlus5", "Program2 ", "*.exe", "ButtonPlus6", program2, 8160},
}};

// The Sentinel row names the same settings file in both tables, so setting it in one window also
// sets it for the other.
constexpr std::array<SettingsRow, 7> ceShorcutsRows{{
    {"Halo CE :", "Text1", "Command5", "Halo CE ", "haloce.exe", "Command1", haloCe, 480, RowKind::HaloCe},
    {"3DMax :", "Text2", "Command4", "3DMax", "*.exe", "Command2", max3d, 1200},
    {"Halo CE Spy :", "Text7", "Command14", "Halo CE Spy ", "*.exe", "Command15", ceSpy, 2040},
    {"Sentinel :", "Text8", "ButtonPlus1", "Sentinel ", "*.exe", "ButtonPlus4", sentinel, 2880},
    {"TerraEdit :", "Text3", "ButtonPlus7", "Terraedit ", "*.exe", "ButtonPlus8", terraEdit, 3720},
    {"Program 1 :", "Text9", "ButtonPlus2", "Program1 ", "*.exe", "ButtonPlus3", ceProgram1, 4800},
    {"Program 2 :", "Text10", "ButtonPlus5", "Program2 ", "*.exe", "ButtonPlus6", ceProgram2, 5640},
}};

const SettingsWindowLayout shorcuts{"Shorcuts", "Shorcuts", 4950, 9225, shorcutsRows, 6720, 8640};
const SettingsWindowLayout ceShorcuts{"CEShorcuts", "CE Shorcuts", 4950, 6780, ceShorcutsRows, 4200, 6120};

} // namespace

int labelTop(const SettingsWindowLayout& window, std::size_t rowIndex)
{
    // Example: in Shorcuts, row 1 has boxTop 1200, so its label sits at 960, and row 2 at 2040
    // gives 1680. rowIndex must lie within window.rows.
    return window.rows[rowIndex].boxTop - (rowIndex == 1 ? 240 : 360);
}

FileDialogRequest fileDialogFor(const SettingsRow& row)
{
    return FileDialogRequest{std::string(row.filterDescription), {std::string(row.filterPattern)}};
}

const SettingsWindowLayout& shorcutsLayout() { return shorcuts; }
const SettingsWindowLayout& ceShorcutsLayout() { return ceShorcuts; }

} // namespace ozo::shortcuts
