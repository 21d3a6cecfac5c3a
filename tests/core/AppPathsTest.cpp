/*
 * Checks that resolveMapsFolder finds the game's maps folder from the application folder. The
 * application folder must be named ozo, in any letter case, and stand directly in the game folder;
 * the maps folder beside it comes back with a trailing separator. Any other name, or a relative
 * path, gives no folder. Each MapsFolderCase row goes through one parameterised test, which is
 * named after the row's name field and printed by PrintTo. A last test checks that applicationFile
 * joins a folder and a file name with the style's separator.
 */
#include "core/AppPaths.h"

#include <gtest/gtest.h>

using namespace ozo;

// One row of the table below: style and applicationFolder are passed to resolveMapsFolder, and
// expected is what it must return.
struct MapsFolderCase {
    const char* name; // the test's name: what the folder is about
    PathStyle style;
    const char* applicationFolder;
    const char* expected; // nullptr: not installed in the required place
};

// The case's value as GoogleTest prints it (and CTest's list of tests shows
// it), instead of its bytes. Quoted: a line of that list must not end in a
// backslash.
void PrintTo(const MapsFolderCase& c, std::ostream* os)
{
    *os << (c.style == PathStyle::Windows ? "Windows \"" : "POSIX \"") << c.applicationFolder << '"';
    if (c.expected)
        *os << " gives \"" << c.expected << '"';
    else
        *os << " is not installed";
}

// An empty fixture: TestWithParam only lends GetParam to the TEST_P body.
class ResolveMapsFolder : public ::testing::TestWithParam<MapsFolderCase> {};

TEST_P(ResolveMapsFolder, GivesTheGameFoldersMapsFolder)
{
    const auto& c = GetParam();
    auto result = resolveMapsFolder(c.style, c.applicationFolder);
    if (c.expected) {
        // ASSERT ends the case here, so *result is never read from an empty optional.
        ASSERT_TRUE(result.has_value()) << c.applicationFolder;
        EXPECT_EQ(*result, c.expected);
    } else {
        // value_or lets the failure message show the folder that was wrongly found.
        EXPECT_FALSE(result.has_value()) << c.applicationFolder << " gave " << result.value_or("");
    }
}

// The lambda turns each row's name into its test name, so names must be unique and hold only
// letters, digits and underscores. For example, Windows_DriveRoot expects C:\ozo to give C:\maps\,
// because the game folder is the drive root there.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveMapsFolder,
    ::testing::Values(
        MapsFolderCase{"Windows_Installed", PathStyle::Windows, "C:\\Games\\Halo\\ozo", "C:\\Games\\Halo\\maps\\"},
        MapsFolderCase{"Windows_CapitalOzo", PathStyle::Windows, "D:\\HALO\\OZO", "D:\\HALO\\maps\\"},
        MapsFolderCase{"Windows_OzoneAboveTheGameFolder", PathStyle::Windows, "C:\\ozone\\Halo\\ozo",
                       "C:\\ozone\\Halo\\maps\\"},
        MapsFolderCase{"Windows_ProgramFiles", PathStyle::Windows, "C:\\Program Files\\Halo\\Ozo",
                       "C:\\Program Files\\Halo\\maps\\"},
        MapsFolderCase{"Windows_DriveRoot", PathStyle::Windows, "C:\\ozo", "C:\\maps\\"},
        MapsFolderCase{"Windows_OzoOld_NotInstalled", PathStyle::Windows, "C:\\Games\\Halo\\ozo old", nullptr},
        MapsFolderCase{"Windows_Tools_NotInstalled", PathStyle::Windows, "C:\\Games\\Halo\\tools", nullptr},
        MapsFolderCase{"Windows_ToolsInsideOzo_NotInstalled", PathStyle::Windows, "C:\\Games\\ozo\\tools", nullptr},
        MapsFolderCase{"Windows_RelativeOzo_NotInstalled", PathStyle::Windows, "ozo", nullptr},
        MapsFolderCase{"Posix_Installed", PathStyle::Posix, "/home/u/Halo/ozo", "/home/u/Halo/maps/"},
        MapsFolderCase{"Posix_GameFolderNamedOzone", PathStyle::Posix, "/home/u/ozone/ozo", "/home/u/ozone/maps/"},
        MapsFolderCase{"Posix_Root", PathStyle::Posix, "/ozo", "/maps/"},
        MapsFolderCase{"Posix_OzoOld_NotInstalled", PathStyle::Posix, "/home/u/Halo/ozo old", nullptr},
        // On POSIX a backslash belongs to the name.
        MapsFolderCase{"Posix_BackslashBelongsToTheName_NotInstalled", PathStyle::Posix, "/home/u/Halo\\ozo",
                       nullptr}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The separator is added once between folder and name: /g/ozo and backup.bat give
// /g/ozo/backup.bat.
TEST(ApplicationFile, AppendsSeparatorAndName)
{
    EXPECT_EQ(applicationFile(PathStyle::Windows, "C:\\Games\\Halo\\ozo", "backup.bat"),
              "C:\\Games\\Halo\\ozo\\backup.bat");
    EXPECT_EQ(applicationFile(PathStyle::Posix, "/g/ozo", "backup.bat"), "/g/ozo/backup.bat");
}
