/*
 * Checks the input checks. isPlainFileName decides whether a name can stand alone as a file name.
 * commandNameProblem explains why a path cannot go into a command line, and names both the reason
 * and the path. isPlaceholder spots the two prompt texts. The last test covers the stock map name
 * list and the names offsetsMapNames takes from it.
 */
#include "core/InputChecks.h"
#include "core/MapNames.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ozo;

TEST(PlainFileName, AcceptsOrdinaryNames)
{
    // Reserved device names fail only as exact names or with an extension, so CONSOLE, com10 and
    // lpt0 pass. 200 characters is the longest accepted name.
    for (const char* name : {"mygulch", "my gulch", "mod-1.ppf", "a", "blood_gulch (v2)", "CONSOLE", "com10", "lpt0"})
        EXPECT_TRUE(isPlainFileName(name)) << name;
    EXPECT_TRUE(isPlainFileName(std::string(200, 'x')));
}

TEST(PlainFileName, RefusesWhatIsNoPlainName)
{
    // Refused as well: separators, .., a colon, wildcards, quotes, redirection and pipe signs, the
    // percent sign, a trailing dot or blank, CON-style device names, a tab, and 201 characters.
    for (const char* name : {"", "a\\b", "a/b", "..", "a..b", "c:x", "a*", "a?", "a\"b", "a<b", "a>b", "a|b",
                             "50%", "name.", "name ", "CON", "nul", "Com1", "LPT9", "con.txt", "aux.map"})
        EXPECT_FALSE(isPlainFileName(name)) << name;
    EXPECT_FALSE(isPlainFileName(std::string(201, 'x')));
    EXPECT_FALSE(isPlainFileName(std::string("a\tb")));
}

TEST(CommandName, RefusesWildcardsAndWhatNoQuotesMakeSafeNamingTheText)
{
    struct Case {
        const char* name;
        const char* why; // nullptr: accepted
    } cases[] = {
        {"C:\\Downloads\\my map (v2) & more.map", nullptr},
        {"/home/u/maps/a,b;c=d!.map", nullptr},
        {"/home/u/odd?folder/a.map", nullptr}, // copy takes a folder as written
        {"/home/u/maps/what?.map", "wildcard"},
        {"/home/u/maps/*.map", "wildcard"},
        {"/home/u/maps/a*b?.ppf", "wildcard"},
        {"/home/u/maps/100%.map", "percent sign"},
        {"/home/u/maps/say \"hi\".map", "double quote"},
    };
    for (const auto& c : cases) {
        // A ? in a folder part of the path is accepted; one in the file name is not. A refusal
        // must hold its reason and the whole path in double quotes.
        auto problem = commandNameProblem(c.name);
        if (!c.why) {
            EXPECT_FALSE(problem) << c.name;
            continue;
        }
        ASSERT_TRUE(problem) << c.name;
        EXPECT_NE(problem->find(c.why), std::string::npos) << *problem;
        EXPECT_NE(problem->find(std::string("\"") + c.name + "\""), std::string::npos) << *problem;
    }
}

TEST(Placeholder, KnowsBothTexts)
{
    EXPECT_TRUE(isPlaceholder("[Choose a map]"));
    EXPECT_TRUE(isPlaceholder("[Choose a PPF]"));
    EXPECT_FALSE(isPlaceholder("C:\\x.map"));
}

TEST(MapNames, ListsTheStockMapsSorted)
{
    // There are 31 stock names, sorted from a10 to wizard. offsetsMapNames gives 30 of them: it
    // leaves out bitmaps and keeps bloodgulch.
    EXPECT_EQ(MapNameList.size(), 31u);
    EXPECT_TRUE(std::is_sorted(MapNameList.begin(), MapNameList.end()));
    EXPECT_EQ(MapNameList.front(), "a10");
    EXPECT_EQ(MapNameList.back(), "wizard");
    auto offsets = offsetsMapNames();
    EXPECT_EQ(offsets.size(), 30u);
    EXPECT_EQ(std::find(offsets.begin(), offsets.end(), "bitmaps"), offsets.end());
    EXPECT_NE(std::find(offsets.begin(), offsets.end(), "bloodgulch"), offsets.end());
}
