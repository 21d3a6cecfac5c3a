#include "core/InputChecks.h"
#include "core/MapNames.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ozo;

TEST(PlainFileName, AcceptsOrdinaryNames)
{
    for (const char* name : {"mygulch", "my gulch", "mod-1.ppf", "a", "blood_gulch (v2)", "CONSOLE", "com10", "lpt0"})
        EXPECT_TRUE(isPlainFileName(name)) << name;
    EXPECT_TRUE(isPlainFileName(std::string(200, 'x')));
}

TEST(PlainFileName, RefusesWhatIsNoPlainName)
{
    for (const char* name : {"", "a\\b", "a/b", "..", "a..b", "c:x", "a*", "a?", "a\"b", "a<b", "a>b", "a|b",
                             "50%", "name.", "name ", "CON", "nul", "Com1", "LPT9", "con.txt", "aux.map"})
        EXPECT_FALSE(isPlainFileName(name)) << name;
    EXPECT_FALSE(isPlainFileName(std::string(201, 'x')));
    EXPECT_FALSE(isPlainFileName(std::string("a\tb")));
}

TEST(Placeholder, KnowsBothTexts)
{
    EXPECT_TRUE(isPlaceholder("[Choose a map]"));
    EXPECT_TRUE(isPlaceholder("[Choose a PPF]"));
    EXPECT_FALSE(isPlaceholder("C:\\x.map"));
}

TEST(MapNames, ListsTheStockMapsSorted)
{
    EXPECT_EQ(MapNameList.size(), 31u);
    EXPECT_TRUE(std::is_sorted(MapNameList.begin(), MapNameList.end()));
    EXPECT_EQ(MapNameList.front(), "a10");
    EXPECT_EQ(MapNameList.back(), "wizard");
    auto offsets = offsetsMapNames();
    EXPECT_EQ(offsets.size(), 30u);
    EXPECT_EQ(std::find(offsets.begin(), offsets.end(), "bitmaps"), offsets.end());
    EXPECT_NE(std::find(offsets.begin(), offsets.end(), "bloodgulch"), offsets.end());
}
