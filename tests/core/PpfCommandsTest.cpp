/*
 * Checks the exact command lines handed to the PPF tools. They cover ApplyPPF3 applying, undoing
 * or testing a patch against a map, and MakePPF3 building a patch from the mapsbackup copy, with
 * names holding blanks or special characters quoted whole.
 */
#include "core/PpfCommands.h"

#include <gtest/gtest.h>

using namespace ozo;

TEST(PpfCommands, OrdinaryNamesGiveTheLinesExactly)
{
    const PathStyle w = PathStyle::Windows;
    EXPECT_EQ(applyPatchCommand(w, ppf::PatchMode::Apply, "bloodgulch", "mod.ppf"), "cmd /c ApplyPPF3 a ..\\maps\\bloodgulch.map ..\\maps\\mod.ppf");
    EXPECT_EQ(applyPatchCommand(w, ppf::PatchMode::Undo, "bloodgulch", "mod.ppf"), "cmd /c ApplyPPF3 u ..\\maps\\bloodgulch.map ..\\maps\\mod.ppf");
    EXPECT_EQ(undoDataPatchCommand(w, "bloodgulch", "mod.ppf"),
              "cmd /c MakePPF3 c -u mapsbackup\\bloodgulch.map ..\\maps\\bloodgulch.map PPF\\newmod.ppf");
    EXPECT_EQ(testPatchOnBackupCommand(w, "bloodgulch", "mod.ppf"),
              "cmd /c ApplyPPF3 t mapsbackup\\bloodgulch.map ..\\maps\\mod.ppf");
    EXPECT_EQ(makePatchCommand(w, "bloodgulch", "mymod.map", "mymod"),
              "cmd /c MakePPF3 c -u mapsbackup\\bloodgulch.map ppf\\mymod.map ppf\\mymod.ppf");
}

TEST(PpfCommands, NamesWithBlanksReachTheToolWhole)
{
    const PathStyle w = PathStyle::Windows;
    // Only an argument that needs it is quoted, and the quotes enclose its whole path with the
    // folder prefix; the map path next to it stays bare.
    EXPECT_EQ(applyPatchCommand(w, ppf::PatchMode::Apply, "bloodgulch", "my mod.ppf"),
              "cmd /c ApplyPPF3 a ..\\maps\\bloodgulch.map \"..\\maps\\my mod.ppf\"");
    EXPECT_EQ(testPatchOnBackupCommand(w, "bloodgulch", "my mod.ppf"),
              "cmd /c ApplyPPF3 t mapsbackup\\bloodgulch.map \"..\\maps\\my mod.ppf\"");
    EXPECT_EQ(undoDataPatchCommand(w, "bloodgulch", "my mod.ppf"),
              "cmd /c MakePPF3 c -u mapsbackup\\bloodgulch.map ..\\maps\\bloodgulch.map \"PPF\\newmy mod.ppf\"");
    // "a&b" has no blank but is quoted all the same, as is the name with parentheses.
    EXPECT_EQ(makePatchCommand(w, "bloodgulch", "my map (v2).map", "a&b"),
              "cmd /c MakePPF3 c -u mapsbackup\\bloodgulch.map \"ppf\\my map (v2).map\" \"ppf\\a&b.ppf\"");
}

TEST(PpfCommands, PosixUsesTheNativeSeparator)
{
    // Only the separators change with the style; "cmd /c" and the tool names stay as they are.
    EXPECT_EQ(applyPatchCommand(PathStyle::Posix, ppf::PatchMode::Apply, "bloodgulch", "mod.ppf"),
              "cmd /c ApplyPPF3 a ../maps/bloodgulch.map ../maps/mod.ppf");
}
