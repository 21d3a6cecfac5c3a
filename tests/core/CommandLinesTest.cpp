#include "core/CommandLines.h"

#include <gtest/gtest.h>

using namespace ozo;

TEST(FrameCommands, BatchFilesAreQuotedOnlyWithBlanks)
{
    EXPECT_EQ(backupAllCommand(PathStyle::Windows, "C:\\Games\\Halo\\ozo"), "C:\\Games\\Halo\\ozo\\backup.bat");
    EXPECT_EQ(restoreAllCommand(PathStyle::Windows, "C:\\Games\\Halo\\ozo"), "C:\\Games\\Halo\\ozo\\restore.bat");
    EXPECT_EQ(haloCommand(PathStyle::Windows, "C:\\Games\\Halo\\ozo"), "C:\\Games\\Halo\\ozo\\halo.bat");
    EXPECT_EQ(backupAllCommand(PathStyle::Windows, "C:\\Program Files\\Halo\\ozo"),
              "\"C:\\Program Files\\Halo\\ozo\\backup.bat\"");
    EXPECT_EQ(haloCommand(PathStyle::Posix, "/home/u/My Games/Halo/ozo"), "\"/home/u/My Games/Halo/ozo/halo.bat\"");
}

TEST(FrameCommands, OpenFolderAndTutorials)
{
    EXPECT_EQ(openFolderCommand("C:\\Games\\Halo\\maps\\"), "cmd /c explorer.exe C:\\Games\\Halo\\maps\\");
    EXPECT_EQ(openFolderCommand("C:\\Program Files\\Halo\\maps\\"), "cmd /c explorer.exe C:\\Program Files\\Halo\\maps\\");
    EXPECT_EQ(tutorialsCommand(), "cmd /c start Tutorials");
}
