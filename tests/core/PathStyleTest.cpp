#include "core/PathStyle.h"

#include <gtest/gtest.h>

using namespace ozo;

TEST(PathStyle, JoinAddsOneSeparator)
{
    EXPECT_EQ(joinPath(PathStyle::Windows, "C:\\Games\\Halo\\ozo", "HMT.ini"), "C:\\Games\\Halo\\ozo\\HMT.ini");
    EXPECT_EQ(joinPath(PathStyle::Windows, "C:\\", "x"), "C:\\x");
    EXPECT_EQ(joinPath(PathStyle::Posix, "/games/halo/ozo", "HMT.ini"), "/games/halo/ozo/HMT.ini");
    EXPECT_EQ(joinPath(PathStyle::Posix, "/", "x"), "/x");
}

TEST(PathStyle, LastComponentAndParent)
{
    EXPECT_EQ(lastComponent(PathStyle::Windows, "C:\\Games\\Halo\\ozo"), "ozo");
    EXPECT_EQ(parentPath(PathStyle::Windows, "C:\\Games\\Halo\\ozo"), "C:\\Games\\Halo");
    // A backslash is an ordinary character in a POSIX name.
    EXPECT_EQ(lastComponent(PathStyle::Posix, "/a/b\\c"), "b\\c");
}

TEST(PathStyle, NativeFragment)
{
    EXPECT_EQ(nativeFragment(PathStyle::Windows, "..\\maps\\"), "..\\maps\\");
    EXPECT_EQ(nativeFragment(PathStyle::Posix, "..\\maps\\"), "../maps/");
}
