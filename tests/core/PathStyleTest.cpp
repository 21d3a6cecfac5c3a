/*
 * Checks the path helpers that take a PathStyle: joining with a single separator, splitting off
 * the last component and the parent, turning backslash fragments into native ones, telling
 * relative from absolute paths, and a case-insensitive suffix test.
 */
#include "core/PathStyle.h"

#include <gtest/gtest.h>

using namespace ozo;

TEST(PathStyle, JoinAddsOneSeparator)
{
    EXPECT_EQ(joinPath(PathStyle::Windows, "C:\\Games\\Halo\\ozo", "HMT.ini"), "C:\\Games\\Halo\\ozo\\HMT.ini");
    // A base that already ends in its separator gets none added, so "C:\\" and "x" give "C:\\x"
    // and "/" and "x" give "/x".
    EXPECT_EQ(joinPath(PathStyle::Windows, "C:\\", "x"), "C:\\x");
    EXPECT_EQ(joinPath(PathStyle::Posix, "/games/halo/ozo", "HMT.ini"), "/games/halo/ozo/HMT.ini");
    EXPECT_EQ(joinPath(PathStyle::Posix, "/", "x"), "/x");
}

TEST(PathStyle, LastComponentAndParent)
{
    EXPECT_EQ(lastComponent(PathStyle::Windows, "C:\\Games\\Halo\\ozo"), "ozo");
    // The parent is the path with its last component and the separator before it removed.
    EXPECT_EQ(parentPath(PathStyle::Windows, "C:\\Games\\Halo\\ozo"), "C:\\Games\\Halo");
    // A backslash is an ordinary character in a POSIX name.
    EXPECT_EQ(lastComponent(PathStyle::Posix, "/a/b\\c"), "b\\c");
}

TEST(PathStyle, NativeFragment)
{
    EXPECT_EQ(nativeFragment(PathStyle::Windows, "..\\maps\\"), "..\\maps\\");
    // Posix style turns every backslash into a slash, the trailing one too, while Windows style
    // returns the fragment unchanged.
    EXPECT_EQ(nativeFragment(PathStyle::Posix, "..\\maps\\"), "../maps/");
}

TEST(PathStyle, RelativePaths)
{
    // On Windows, a drive letter with a colon, a leading backslash or slash, or a double backslash
    // each make a path non-relative, and so does the empty string. Under POSIX only a leading
    // slash does, so "C:mod.ppf" counts as relative there.
    const struct {
        PathStyle style;
        const char* path;
        bool relative;
    } cases[] = {
        {PathStyle::Windows, "ppf\\mod.ppf", true},   {PathStyle::Windows, "..\\mod.ppf", true},
        {PathStyle::Windows, "mod.ppf", true},        {PathStyle::Windows, "C:\\mods\\mod.ppf", false},
        {PathStyle::Windows, "c:mod.ppf", false},     {PathStyle::Windows, "\\mods\\mod.ppf", false},
        {PathStyle::Windows, "\\\\host\\mod.ppf", false}, {PathStyle::Windows, "/mods/mod.ppf", false},
        {PathStyle::Windows, "", false},              {PathStyle::Posix, "ppf/mod.ppf", true},
        {PathStyle::Posix, "C:mod.ppf", true},        {PathStyle::Posix, "/home/p/mod.ppf", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isRelativePath(c.style, c.path), c.relative) << c.path;
}

TEST(PathStyle, EndsWithIgnoringCaseComparesOnlyTheEnd)
{
    EXPECT_TRUE(ozo::endsWithIgnoringCase("MAP.BAT", ".bat"));
    EXPECT_TRUE(ozo::endsWithIgnoringCase("halo.exe", ".EXE"));
    // The whole text equal to the suffix matches, but text shorter than the suffix never does, and
    // the suffix must sit at the very end.
    EXPECT_TRUE(ozo::endsWithIgnoringCase(".bat", ".bat"));
    EXPECT_FALSE(ozo::endsWithIgnoringCase("bat", ".bat"));
    EXPECT_FALSE(ozo::endsWithIgnoringCase("map.bat.txt", ".bat"));
    EXPECT_FALSE(ozo::endsWithIgnoringCase("", ".bat"));
}
