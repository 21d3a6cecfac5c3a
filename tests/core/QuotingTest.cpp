/*
 * Checks the quoting rules for command lines. quoteIfSpecial wraps text in double quotes when it
 * holds a blank, a tab or a character the interpreter treats specially, and commandArgument
 * applies the same rule but refuses text that no quoting protects. splitWindowsArguments and
 * joinWindowsArguments split and build argument strings, and quoting then splitting must give back
 * the same list.
 */
#include "core/Quoting.h"

#include <gtest/gtest.h>

using namespace ozo;

// Text from a window and paths the program builds follow one rule: quoted
// when the interpreter would split the text or read a character of it as a
// command, as it is otherwise.
TEST(QuoteIfSpecial, QuotesWhatTheInterpreterWouldSplitOrReadAsACommand)
{
    // Each row pairs a text with its expected result, which is the text unchanged or the text in
    // double quotes.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"mod.ppf", "mod.ppf"},
        {"C:\\Games\\Halo\\ozo\\backup.bat", "C:\\Games\\Halo\\ozo\\backup.bat"},
        {"/home/u/Halo-2_v1.0/ozo/backup.bat", "/home/u/Halo-2_v1.0/ozo/backup.bat"},
        {"my mod.ppf", "\"my mod.ppf\""},
        {"tab\there", "\"tab\there\""},
        {"C:\\Program Files\\Halo\\ozo\\backup.bat", "\"C:\\Program Files\\Halo\\ozo\\backup.bat\""},
        {"C:\\Games\\Tom&Jerry\\ozo\\backup.bat", "\"C:\\Games\\Tom&Jerry\\ozo\\backup.bat\""},
        {"a|b", "\"a|b\""},
        {"a>b", "\"a>b\""},
        {"a<b", "\"a<b\""},
        {"a^b", "\"a^b\""},
        {"C:\\Halo(1)\\maps\\", "\"C:\\Halo(1)\\maps\\\""},
        {"a,b", "\"a,b\""},
        {"a;b", "\"a;b\""},
        {"a=b", "\"a=b\""},
        {"Halo!", "\"Halo!\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quoteIfSpecial(c.text), c.expected) << c.text;
        // A text with no unquotable character must be accepted by commandArgument and give the
        // same string as quoteIfSpecial.
        auto argument = commandArgument(c.text);
        ASSERT_TRUE(argument) << c.text;
        EXPECT_EQ(*argument, c.expected) << "a text from a window is quoted by the same rule";
    }
}

TEST(CommandArgument, RefusesWhatNoQuotesMakeSafe)
{
    // A double quote or a percent sign, even one alone as in "100%.ppf", makes commandArgument
    // return nothing and holdsUnquotableCharacter return true.
    for (const char* text : {"a\"b", "100%.ppf", "%PATH%"}) {
        EXPECT_FALSE(commandArgument(text)) << text;
        EXPECT_TRUE(holdsUnquotableCharacter(text)) << text;
    }
    EXPECT_NE(unquotableFolderMessage("/home/u/50%/Halo/ozo").find("\"/home/u/50%/Halo/ozo\""), std::string::npos)
        << "the message names the folder";
}

TEST(WindowsArguments, SplitsAsTheCRuntimeDoes)
{
    using V = std::vector<std::string>;
    // Runs of blanks separate arguments without producing empty ones.
    EXPECT_EQ(splitWindowsArguments("a b  c"), (V{"a", "b", "c"}));
    // Inside quotes a blank is kept. A doubled backslash before the closing quote becomes one
    // backslash, so the third argument ends in a single backslash.
    EXPECT_EQ(splitWindowsArguments("copy \"C:\\a b\\x.map\" \"C:\\maps\\\\\" /Y"),
              (V{"copy", "C:\\a b\\x.map", "C:\\maps\\", "/Y"}));
    // A backslash before a quote yields a literal quote.
    EXPECT_EQ(splitWindowsArguments("\"a\\\"b\""), (V{"a\"b"}));
    // Backslashes not followed by a quote stay as written, a trailing one included.
    EXPECT_EQ(splitWindowsArguments("a\\\\b c\\"), (V{"a\\\\b", "c\\"}));
    // A pair of quotes yields one empty argument, whereas a string of only blanks yields no
    // arguments at all.
    EXPECT_EQ(splitWindowsArguments("\"\""), (V{""}));
    // A doubled quote inside a quoted argument yields one literal quote.
    EXPECT_EQ(splitWindowsArguments("\"a\"\"b\""), (V{"a\"b"}));
    EXPECT_EQ(splitWindowsArguments("   "), V{});
}

TEST(WindowsArguments, QuoteAndSplitRoundTrip)
{
    // The round trip covers an empty argument, a trailing backslash, an embedded quote, a tab and
    // backslashes just before a quote.
    std::vector<std::string> arguments = {"plain", "with blank", "", "ends\\", "in\"side", "tab\there", "back\\\\\"q"};
    EXPECT_EQ(splitWindowsArguments(joinWindowsArguments(arguments)), arguments);
}
