/*
 * Checks that joinWith puts the separator only between parts, empty ones included, and that
 * hexNumber writes a 64-bit value in capital hex after 0x with no leading zeros.
 */
#include "core/Text.h"

#include <gtest/gtest.h>

TEST(Text, JoinWithPutsTheSeparatorBetweenPartsOnly)
{
    EXPECT_EQ(ozo::joinWith({}, ", "), "");
    EXPECT_EQ(ozo::joinWith({"a"}, ", "), "a");
    EXPECT_EQ(ozo::joinWith({"a", "", "c"}, ", "), "a, , c");
    EXPECT_EQ(ozo::joinWith({"*.map", "*.ppf"}, " "), "*.map *.ppf");
}

TEST(Text, HexNumberHasCapitalDigitsAfterZeroX)
{
    EXPECT_EQ(ozo::hexNumber(0), "0x0");
    EXPECT_EQ(ozo::hexNumber(0x9320), "0x9320");
    EXPECT_EQ(ozo::hexNumber(0xabcdef), "0xABCDEF");
    EXPECT_EQ(ozo::hexNumber(UINT64_MAX), "0xFFFFFFFFFFFFFFFF");
}
