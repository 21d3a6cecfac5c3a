/*
 * Checks how a setting's value is read from its file and written to it. Reading drops one trailing
 * CR LF, LF or CR, writing appends CR LF, and the sixteen setting file names are all different.
 */
#include "core/SettingText.h"

#include <gtest/gtest.h>

using namespace ozo;

TEST(SettingText, DropsOnlyATrailingLineBreak)
{
    struct Case {
        const char* text;
        const char* value;
    } cases[] = {
        {"C:\\Tools\\hex.exe\r\n", "C:\\Tools\\hex.exe"},
        {"C:\\Tools\\hex.exe", "C:\\Tools\\hex.exe"},
        {"C:\\Tools\\hex.exe\n", "C:\\Tools\\hex.exe"},
        {"C:\\Tools\\hex.exe\r", "C:\\Tools\\hex.exe"},
        {"\r\n", ""},
        {"", ""},
        {"x", "x"},
        {"line one\r\nline two\r\n", "line one\r\nline two"},
        {"D:\\Halo CE\\haloce.exe\r\n", "D:\\Halo CE\\haloce.exe"},
    };
    // Only the final line break is dropped: "line one\r\nline two\r\n" keeps its inner CR LF.
    for (const auto& c : cases)
        EXPECT_EQ(settingValueFromText(c.text), c.value) << c.text;
}

TEST(SettingText, WritesValueAndCrLf)
{
    // An empty value still writes a line break, and reading that back gives the empty value again.
    EXPECT_EQ(settingFileText(""), "\r\n");
    EXPECT_EQ(settingFileText("C:\\x.exe"), "C:\\x.exe\r\n");
    EXPECT_EQ(settingValueFromText(settingFileText("")), "");
}

TEST(SettingText, SixteenDistinctFiles)
{
    // Every pair of the sixteen names is compared, 120 comparisons in all.
    EXPECT_EQ(settingFileNames.size(), 16u);
    for (std::size_t i = 0; i < settingFileNames.size(); ++i)
        for (std::size_t j = i + 1; j < settingFileNames.size(); ++j)
            EXPECT_NE(settingFileNames[i], settingFileNames[j]);
}
