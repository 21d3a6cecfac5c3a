/*
 * Checks the lines that run the application folder's batch files and the line that opens a folder
 * in explorer. A path is quoted only when it holds a blank or a character the interpreter reads as
 * part of a command.
 */
#include "core/CommandLines.h"

#include <gtest/gtest.h>

using namespace ozo;

TEST(FrameCommands, BatchFilesAreQuotedWhenThePathNeedsIt)
{
    struct Case {
        PathStyle style;
        const char* applicationFolder;
        const char* backup; // the folder's backup.bat as the line names it
    } cases[] = {
        // Ordinary folders: the exact lines as ever.
        {PathStyle::Windows, "C:\\Games\\Halo\\ozo", "C:\\Games\\Halo\\ozo\\backup.bat"},
        {PathStyle::Posix, "/home/u/Halo-CE_1.0/ozo", "/home/u/Halo-CE_1.0/ozo/backup.bat"},
        // A blank, or a character the interpreter reads as a command.
        {PathStyle::Windows, "C:\\Program Files\\Halo\\ozo", "\"C:\\Program Files\\Halo\\ozo\\backup.bat\""},
        {PathStyle::Windows, "C:\\Games\\Tom&Jerry\\ozo", "\"C:\\Games\\Tom&Jerry\\ozo\\backup.bat\""},
        {PathStyle::Windows, "C:\\Games\\Halo(1)\\ozo", "\"C:\\Games\\Halo(1)\\ozo\\backup.bat\""},
        {PathStyle::Posix, "/home/u/a,b;c=d!/ozo", "\"/home/u/a,b;c=d!/ozo/backup.bat\""},
    };
    // The restore and halo lines are built from the expected backup line by swapping the file
    // name, so all three must share folder and quoting. For example, "C:\Program
    // Files\Halo\ozo\backup.bat" becomes the same quoted path ending in restore.bat.
    for (const auto& c : cases) {
        const std::string backup = c.backup;
        EXPECT_EQ(backupAllCommand(c.style, c.applicationFolder), backup);
        auto sameFolder = [&](const char* file) {
            std::string line = backup;
            // 10 is the length of backup.bat. find always succeeds here, because every expected
            // line holds that name.
            line.replace(line.find("backup.bat"), 10, file);
            return line;
        };
        EXPECT_EQ(restoreAllCommand(c.style, c.applicationFolder), sameFolder("restore.bat"));
        EXPECT_EQ(haloCommand(c.style, c.applicationFolder), sameFolder("halo.bat"));
    }
}

TEST(FrameCommands, OpenFolderIsQuotedByTheSameRule)
{
    struct Case {
        const char* folder;
        const char* line;
    } cases[] = {
        {"C:\\Games\\Halo\\maps\\", "cmd /c explorer.exe C:\\Games\\Halo\\maps\\"},
        {"/home/u/Halo/maps/", "cmd /c explorer.exe /home/u/Halo/maps/"},
        {"C:\\Program Files\\Halo\\maps\\", "cmd /c explorer.exe \"C:\\Program Files\\Halo\\maps\\\""},
        {"C:\\Tom&Jerry\\Halo\\maps\\", "cmd /c explorer.exe \"C:\\Tom&Jerry\\Halo\\maps\\\""},
    };
    // A trailing separator stays inside the quotes, so the Program Files line ends in maps\". The
    // tutorials line takes no path.
    for (const auto& c : cases)
        EXPECT_EQ(openFolderCommand(c.folder), c.line);
    EXPECT_EQ(tutorialsCommand(), "cmd /c start Tutorials");
}
