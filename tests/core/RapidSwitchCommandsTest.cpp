/*
 * Checks the commands that run or edit a Rapid Switch script and those that write or open the
 * map-name list. A script's path always goes in double quotes. The list's path is quoted only when
 * it holds a blank or a character the interpreter reads specially.
 */
#include "core/RapidSwitchCommands.h"

#include <gtest/gtest.h>

using namespace ozo;

TEST(RapidSwitchCommands, ScriptsAreHandedOverWholeInDoubleQuotes)
{
    const std::string folder = "C:\\Games\\Halo\\ozo\\RapidSwitch";
    // The script folder is the given folder joined with "RapidSwitch" by the style's separator.
    EXPECT_EQ(rapidSwitchFolder(PathStyle::Windows, "C:\\Games\\Halo\\ozo"), folder);
    // The script path is quoted even though it has no blank.
    EXPECT_EQ(runScriptCommand(PathStyle::Windows, folder, "bloodgulch.vbs"),
              "wscript \"C:\\Games\\Halo\\ozo\\RapidSwitch\\bloodgulch.vbs\"");
    EXPECT_EQ(editScriptCommand(PathStyle::Windows, folder, "To Blood Gulch.vbs"),
              "notepad \"C:\\Games\\Halo\\ozo\\RapidSwitch\\To Blood Gulch.vbs\"");
    // Posix style joins with a slash and still quotes the whole path.
    EXPECT_EQ(runScriptCommand(PathStyle::Posix, "/home/u/Halo/ozo/RapidSwitch", "a b.vbs"),
              "wscript \"/home/u/Halo/ozo/RapidSwitch/a b.vbs\"");
}

TEST(RapidSwitchCommands, MapNameListIsQuotedWhenThePathNeedsIt)
{
    // Each maps folder already ends in its separator, so mapnames.ini is appended directly. A
    // quoted path also gets an empty "" after Start, because Start takes its first quoted argument
    // as a window title.
    struct Case {
        const char* mapsFolder;
        const char* write;
        const char* open;
    } cases[] = {
        {"C:\\Games\\Halo\\maps\\", "cmd /c Echo Maps>C:\\Games\\Halo\\maps\\mapnames.ini",
         "cmd /c Start C:\\Games\\Halo\\maps\\mapnames.ini"},
        {"C:\\Program Files\\Microsoft Games\\Halo\\maps\\",
         "cmd /c Echo Maps>\"C:\\Program Files\\Microsoft Games\\Halo\\maps\\mapnames.ini\"",
         "cmd /c Start \"\" \"C:\\Program Files\\Microsoft Games\\Halo\\maps\\mapnames.ini\""},
        {"/home/u/My Games/Halo/maps/", "cmd /c Echo Maps>\"/home/u/My Games/Halo/maps/mapnames.ini\"",
         "cmd /c Start \"\" \"/home/u/My Games/Halo/maps/mapnames.ini\""},
        {"/home/u/Halo/maps/", "cmd /c Echo Maps>/home/u/Halo/maps/mapnames.ini",
         "cmd /c Start /home/u/Halo/maps/mapnames.ini"},
        // Without a blank, a character the interpreter reads as a command.
        {"C:\\Tom&Jerry\\Halo\\maps\\", "cmd /c Echo Maps>\"C:\\Tom&Jerry\\Halo\\maps\\mapnames.ini\"",
         "cmd /c Start \"\" \"C:\\Tom&Jerry\\Halo\\maps\\mapnames.ini\""},
        {"/home/u/Halo(old)/maps/", "cmd /c Echo Maps>\"/home/u/Halo(old)/maps/mapnames.ini\"",
         "cmd /c Start \"\" \"/home/u/Halo(old)/maps/mapnames.ini\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(writeMapNamesCommand(c.mapsFolder), c.write) << c.mapsFolder;
        EXPECT_EQ(openMapNamesCommand(c.mapsFolder), c.open) << c.mapsFolder;
    }
}
