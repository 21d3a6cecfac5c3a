#include "core/AppPaths.h"

#include <gtest/gtest.h>

using namespace ozo;

struct MapsFolderCase {
    PathStyle style;
    const char* applicationFolder;
    const char* expected; // nullptr: not installed in the required place
};

class ResolveMapsFolder : public ::testing::TestWithParam<MapsFolderCase> {};

TEST_P(ResolveMapsFolder, GivesTheGameFoldersMapsFolder)
{
    const auto& c = GetParam();
    auto result = resolveMapsFolder(c.style, c.applicationFolder);
    if (c.expected) {
        ASSERT_TRUE(result.has_value()) << c.applicationFolder;
        EXPECT_EQ(*result, c.expected);
    } else {
        EXPECT_FALSE(result.has_value()) << c.applicationFolder << " gave " << result.value_or("");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveMapsFolder,
    ::testing::Values(
        MapsFolderCase{PathStyle::Windows, "C:\\Games\\Halo\\ozo", "C:\\Games\\Halo\\maps\\"},
        MapsFolderCase{PathStyle::Windows, "D:\\HALO\\OZO", "D:\\HALO\\maps\\"},
        MapsFolderCase{PathStyle::Windows, "C:\\ozone\\Halo\\ozo", "C:\\ozone\\Halo\\maps\\"},
        MapsFolderCase{PathStyle::Windows, "C:\\Program Files\\Halo\\Ozo", "C:\\Program Files\\Halo\\maps\\"},
        MapsFolderCase{PathStyle::Windows, "C:\\ozo", "C:\\maps\\"},
        MapsFolderCase{PathStyle::Windows, "C:\\Games\\Halo\\ozo old", nullptr},
        MapsFolderCase{PathStyle::Windows, "C:\\Games\\Halo\\tools", nullptr},
        MapsFolderCase{PathStyle::Windows, "C:\\Games\\ozo\\tools", nullptr},
        MapsFolderCase{PathStyle::Windows, "ozo", nullptr},
        MapsFolderCase{PathStyle::Posix, "/home/u/Halo/ozo", "/home/u/Halo/maps/"},
        MapsFolderCase{PathStyle::Posix, "/home/u/ozone/ozo", "/home/u/ozone/maps/"},
        MapsFolderCase{PathStyle::Posix, "/ozo", "/maps/"},
        MapsFolderCase{PathStyle::Posix, "/home/u/Halo/ozo old", nullptr},
        // On POSIX a backslash belongs to the name.
        MapsFolderCase{PathStyle::Posix, "/home/u/Halo\\ozo", nullptr}));

TEST(ApplicationFile, AppendsSeparatorAndName)
{
    EXPECT_EQ(applicationFile(PathStyle::Windows, "C:\\Games\\Halo\\ozo", "backup.bat"),
              "C:\\Games\\Halo\\ozo\\backup.bat");
    EXPECT_EQ(applicationFile(PathStyle::Posix, "/g/ozo", "backup.bat"), "/g/ozo/backup.bat");
}
