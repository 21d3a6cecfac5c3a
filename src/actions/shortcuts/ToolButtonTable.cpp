/*
 * Keeps the tool buttons of both main windows in one constant table, with the Normal Mode rows
 * before the CE Mode ones. The windows walk the table to build their buttons and search it by name
 * when a button is pressed. A press hands the row's settings file, message and folder choice to
 * startRecordedTool, so each row alone decides what its button does.
 */
#include "actions/shortcuts/ToolButtonTable.h"

#include "actions/shortcuts/ShortcutActions.h"
#include "actions/steps/Messages.h"
#include "core/SettingFiles.h"

#include <array>
#include <string>

namespace ozo::shortcuts {

namespace {

using icons::Picture;
using steps::setShortcutMessage;
constexpr auto Normal = MainWindow::Normal;
constexpr auto CE = MainWindow::CE;
// An empty picture makes a text-only button. Those rows are 615 twips tall instead of 1215.
constexpr std::optional<Picture> noPicture;

// Button names repeat only across windows (Command13 is in both), so a lookup needs the window as
// well as the name. Only the Hex Editor row has its own failure message. resetFolder is set for
// the Hex Editor, program, Sentinel and CE Spy rows.
constexpr std::array<ToolButton, 14> table{{
    {Normal, "FramePlus1", "Command12", "HMT", Picture::HMT, {120, 240, 975, 1215}, settingfiles::hmt, setShortcutMessage, false},
    {Normal, "FramePlus1", "Command8", "SparkEdit", Picture::SparkEdit, {1320, 240, 975, 1215}, settingfiles::sparkEdit, setShortcutMessage, false},
    {Normal, "FramePlus1", "Command13", "HHT", Picture::HHT, {2520, 240, 975, 1215}, settingfiles::hht, setShortcutMessage, false},
    {Normal, "FramePlus1", "Command15", "HMMM", Picture::HMMM, {3720, 240, 975, 1215}, settingfiles::hmmm, setShortcutMessage, false},
    {Normal, "FramePlus1", "Command11", "HexEditor", Picture::HexEditor, {1320, 1560, 975, 1215}, settingfiles::hexEditor, hexEditorMessage, true},
    {Normal, "FramePlus1", "ButtonPlus3", "Prog1", noPicture, {3720, 1560, 975, 615}, settingfiles::program1, setShortcutMessage, true},
    {Normal, "FramePlus1", "ButtonPlus2", "Prog2", noPicture, {3720, 2160, 975, 615}, settingfiles::program2, setShortcutMessage, true},
    {Normal, "FramePlus3", "ButtonPlus1", "Sentinel", Picture::Sentinel, {240, 240, 975, 1215}, settingfiles::sentinel, setShortcutMessage, true},
    {CE, "FramePlus2", "Command13", "3D Max", Picture::Max3D, {2520, 240, 975, 1215}, settingfiles::max3d, setShortcutMessage, false},
    {CE, "FramePlus2", "ButtonPlus5", "TerraEdit", Picture::TerraEdit, {1320, 1560, 975, 1215}, settingfiles::terraEdit, setShortcutMessage, false},
    {CE, "FramePlus2", "ButtonPlus3", "Prog1", noPicture, {2520, 1560, 975, 615}, settingfiles::ceProgram1, setShortcutMessage, true},
    {CE, "FramePlus2", "ButtonPlus2", "Prog2", noPicture, {2520, 2160, 975, 615}, settingfiles::ceProgram2, setShortcutMessage, true},
    {CE, "FramePlus1", "ButtonPlus1", "Sentinel", Picture::Sentinel, {1440, 360, 975, 1215}, settingfiles::sentinel, setShortcutMessage, true},
    {CE, "FramePlus1", "ButtonPlus4", "CE Spy", Picture::CESpy, {2640, 360, 975, 1215}, settingfiles::ceSpy, setShortcutMessage, true},
}};

} // namespace

std::span<const ToolButton> allToolButtons() { return table; }

const ToolButton* findToolButton(MainWindow window, std::string_view name)
{
    // A linear scan of the fourteen rows. The pointer it returns points into the static table and
    // stays valid.
    for (const ToolButton& button : table)
        if (button.window == window && button.name == name)
            return &button;
    return nullptr;
}

bool pressToolButton(Platform& platform, const ToolButton& button)
{
    return startRecordedTool(platform, button.settingFile, std::string(button.failureMessage), button.resetFolder);
}

} // namespace ozo::shortcuts
