#include "core/Quoting.h"

#include <gtest/gtest.h>

using namespace ozo;

TEST(CommandArgument, QuotesOnlyWhatTheInterpreterWouldSplitOrRedirect)
{
    struct Case {
        const char* text;
        const char* expected; // nullptr: refused
    } cases[] = {
        {"mod.ppf", "mod.ppf"},
        {"my mod.ppf", "\"my mod.ppf\""},
        {"a&b.ppf", "\"a&b.ppf\""},
        {"a|b", "\"a|b\""},
        {"a>b", "\"a>b\""},
        {"a<b", "\"a<b\""},
        {"a^b", "\"a^b\""},
        {"mod(1).ppf", "\"mod(1).ppf\""},
        {"a\"b", nullptr},
        {"100%.ppf", nullptr},
    };
    for (const auto& c : cases) {
        auto result = commandArgument(c.text);
        if (c.expected) {
            ASSERT_TRUE(result) << c.text;
            EXPECT_EQ(*result, c.expected);
        } else {
            EXPECT_FALSE(result) << c.text;
        }
    }
}

TEST(QuoteIfBlank, QuotesPathsWithBlanks)
{
    EXPECT_EQ(quoteIfBlank("C:\\Games\\Halo\\ozo\\backup.bat"), "C:\\Games\\Halo\\ozo\\backup.bat");
    EXPECT_EQ(quoteIfBlank("C:\\Program Files\\Halo\\ozo\\backup.bat"),
              "\"C:\\Program Files\\Halo\\ozo\\backup.bat\"");
}

TEST(WindowsArguments, SplitsAsTheCRuntimeDoes)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(splitWindowsArguments("a b  c"), (V{"a", "b", "c"}));
    EXPECT_EQ(splitWindowsArguments("copy \"C:\\a b\\x.map\" \"C:\\maps\\\\\" /Y"),
              (V{"copy", "C:\\a b\\x.map", "C:\\maps\\", "/Y"}));
    EXPECT_EQ(splitWindowsArguments("\"a\\\"b\""), (V{"a\"b"}));
    EXPECT_EQ(splitWindowsArguments("a\\\\b c\\"), (V{"a\\\\b", "c\\"}));
    EXPECT_EQ(splitWindowsArguments("\"\""), (V{""}));
    EXPECT_EQ(splitWindowsArguments("\"a\"\"b\""), (V{"a\"b"}));
    EXPECT_EQ(splitWindowsArguments("   "), V{});
}

TEST(WindowsArguments, QuoteAndSplitRoundTrip)
{
    std::vector<std::string> arguments = {"plain", "with blank", "", "ends\\", "in\"side", "tab\there", "back\\\\\"q"};
    EXPECT_EQ(splitWindowsArguments(joinWindowsArguments(arguments)), arguments);
}
