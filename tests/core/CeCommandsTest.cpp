/*
 * Checks the Halo CE commands. ceFolderFromSettingText takes the install folder out of a recorded
 * haloce.exe path. The command builders join that folder with its maps folder or with one of its
 * programs, and quote it where the path needs quoting. The cases run in loops, and each failure
 * reports its own text.
 */
#include "core/CeCommands.h"

#include <gtest/gtest.h>

using namespace ozo;

TEST(CeFolder, TheFolderOfARecordedHaloceExe)
{
    // A folder of nullopt means the text names no location. By these rows, the file must be
    // haloce.exe in any letter case, inside an absolute path, with at most one trailing CRLF or
    // LF. A Windows drive root comes back as C: with no separator, while the POSIX root stays /.
    struct Case {
        PathStyle style;
        const char* text;
        std::optional<std::string> folder;
    } cases[] = {
        {PathStyle::Windows, "D:\\Halo CE\\haloce.exe\r\n", "D:\\Halo CE"},
        {PathStyle::Windows, "D:\\Halo CE\\haloce.exe", "D:\\Halo CE"}, // no line break: the folder stays whole
        {PathStyle::Windows, "D:\\Halo CE\\haloce.exe\n", "D:\\Halo CE"},
        {PathStyle::Windows, "C:\\GAMES\\HALOCE\\HaloCE.EXE\r\n", "C:\\GAMES\\HALOCE"},
        {PathStyle::Windows, "C:\\haloce.exe\r\n", "C:"},
        {PathStyle::Windows, "C:/Games/haloce.exe\r\n", "C:/Games"},
        {PathStyle::Posix, "/home/me/Halo CE/haloce.exe\r\n", "/home/me/Halo CE"},
        {PathStyle::Posix, "/haloce.exe\r\n", "/"},
        // Anything else is no location.
        {PathStyle::Windows, "", std::nullopt},
        {PathStyle::Windows, "\r\n", std::nullopt},
        {PathStyle::Windows, "haloce.exe\r\n", std::nullopt},
        {PathStyle::Windows, "C:haloce.exe\r\n", std::nullopt},
        {PathStyle::Windows, "D:\\Halo CE\\halo.exe\r\n", std::nullopt},
        {PathStyle::Windows, "D:\\Halo CE\\myhaloce.exe\r\n", std::nullopt},
        {PathStyle::Windows, "D:\\Halo CE\\haloce.exe \r\n", std::nullopt},
        {PathStyle::Windows, "D:\\Halo CE\\\r\n", std::nullopt},
        {PathStyle::Windows, "xx\\haloce.exe\r\n\r\n", std::nullopt}, // only one line break is dropped
        {PathStyle::Posix, "D:\\Halo CE\\haloce.exe\r\n", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ceFolderFromSettingText(c.style, c.text), c.folder) << c.text;
}

// The copy line always quotes both paths and ends in /Y. The explorer and program lines quote only
// when needed: C:\HaloCE stays bare, while C:\Halo CE, C:\Halo&CE and C:\Halo(CE) are quoted.
TEST(CeCommands, WindowsLines)
{
    const auto w = PathStyle::Windows;
    EXPECT_EQ(installMapCommand(w, "D:\\Downloads\\my map.map", "C:\\Halo CE"),
              "cmd /c copy \"D:\\Downloads\\my map.map\" \"C:\\Halo CE\\maps\" /Y");
    EXPECT_EQ(openCeMapsFolderCommand(w, "C:\\HaloCE"), "cmd /c explorer.exe C:\\HaloCE\\maps");
    EXPECT_EQ(openCeMapsFolderCommand(w, "C:\\Halo CE"), "cmd /c explorer.exe \"C:\\Halo CE\\maps\"");
    EXPECT_EQ(openCeMapsFolderCommand(w, "C:\\Halo&CE"), "cmd /c explorer.exe \"C:\\Halo&CE\\maps\"");
    EXPECT_EQ(ceProgramCommand(w, "C:\\HaloCE", "sapien.exe"), "C:\\HaloCE\\sapien.exe");
    EXPECT_EQ(ceProgramCommand(w, "C:\\Halo CE", "haloce.exe"), "\"C:\\Halo CE\\haloce.exe\"");
    EXPECT_EQ(ceProgramCommand(w, "C:\\Halo(CE)", "haloce.exe"), "\"C:\\Halo(CE)\\haloce.exe\"");
}

// Under the POSIX style only the separator changes, and the line still begins with cmd /c copy.
// The root / joins maps as /maps, without a doubled slash.
TEST(CeCommands, PosixLinesUseTheSlash)
{
    const auto x = PathStyle::Posix;
    EXPECT_EQ(installMapCommand(x, "/dl/a.map", "/games/Halo CE"), "cmd /c copy \"/dl/a.map\" \"/games/Halo CE/maps\" /Y");
    EXPECT_EQ(ceProgramCommand(x, "/games/ce", "guerilla.exe"), "/games/ce/guerilla.exe");
    EXPECT_EQ(ceMapsFolder(x, "/"), "/maps");
}
