/*
 * Checks the single-map lines (restore, save, copy, rename and opening in a hex editor) and the
 * test of whether two files differ. Windows and POSIX lines differ only in the separator, and
 * every path in a copy line is quoted whatever characters it holds.
 */
#include "core/MapCommands.h"

#include <gtest/gtest.h>

using namespace ozo;

TEST(MapCommands, WindowsLinesAreExact)
{
    const PathStyle w = PathStyle::Windows;
    // Restore copies the backup out of the application folder into the maps folder. Save copies
    // the stock map out to Downloaded Maps under the new name. Both lines end in /Y.
    EXPECT_EQ(restoreMapCommand(w, "C:\\Games\\Halo\\ozo", "C:\\Games\\Halo\\maps\\", "bloodgulch"),
              "cmd /c copy \"C:\\Games\\Halo\\ozo\\Mapsbackup\\bloodgulch.map\" \"C:\\Games\\Halo\\maps\\\" /Y");
    EXPECT_EQ(saveMapCommand(w, "C:\\Games\\Halo\\ozo", "C:\\Games\\Halo\\maps\\", "bloodgulch", "mygulch"),
              "cmd /c copy \"C:\\Games\\Halo\\maps\\bloodgulch.map\" \"C:\\Games\\Halo\\ozo\\Downloaded Maps\\mygulch.map\" /Y");
    EXPECT_EQ(setCopyCommand("D:\\Downloads\\mymap.map", "C:\\Games\\Halo\\maps\\"),
              "cmd /c copy \"D:\\Downloads\\mymap.map\" \"C:\\Games\\Halo\\maps\\\" /Y");
    // ren takes the new name without a folder, so only the old name carries the maps folder. .map
    // is added to bloodgulch.
    EXPECT_EQ(setRenameCommand("C:\\Games\\Halo\\maps\\", "mymap.map", "bloodgulch"),
              "cmd /c ren \"C:\\Games\\Halo\\maps\\mymap.map\" \"bloodgulch.map\"");
    EXPECT_EQ(hexEditorCommand("C:\\Program Files\\HexEd\\hexed.exe", "C:\\Games\\Halo\\maps\\bloodgulch.map"),
              "\"C:\\Program Files\\HexEd\\hexed.exe\" \"C:\\Games\\Halo\\maps\\bloodgulch.map\"");
    EXPECT_EQ(backupCopyPath(w, "C:\\Games\\Halo\\ozo", "bloodgulch"), "C:\\Games\\Halo\\ozo\\mapsbackup\\bloodgulch.map");
}

TEST(MapCommands, PosixLinesUseTheNativeSeparator)
{
    EXPECT_EQ(restoreMapCommand(PathStyle::Posix, "/g/Halo/ozo", "/g/Halo/maps/", "bloodgulch"),
              "cmd /c copy \"/g/Halo/ozo/Mapsbackup/bloodgulch.map\" \"/g/Halo/maps/\" /Y");
}

// Time is compared before length. Equal times and equal lengths count as no difference, so the
// contents are never read. Any change in either counts as a difference, an earlier time included.
TEST(FilesDiffer, TimeFirstThenLength)
{
    struct Case {
        long long t1;
        unsigned long long l1;
        long long t2;
        unsigned long long l2;
        bool differ;
    } cases[] = {
        {100, 10, 100, 10, false}, // same time and length, contents never read
        {100, 10, 101, 10, true},
        {100, 10, 100, 11, true},
        {100, 10, 99, 11, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filesDiffer(c.t1, c.l1, c.t2, c.l2), c.differ) << c.t1 << " " << c.l1 << " " << c.t2 << " " << c.l2;
}
