/*
 * Checks how the address of a map's offsets page is built: the folder text recorded in Offsets.ini
 * with each CR and LF removed, then the map name and ".retail.html". offsets::pageAddress reads
 * the ini from the application folder at each call. When the ini is missing it shows one message,
 * runs no command and returns nothing.
 */
#include "actions/offsets/OffsetsActions.h"
#include "core/OffsetsPage.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

using namespace ozo;
using ozo::testing::FakePlatform;

namespace {
// The application folder of the FakePlatform; Offsets.ini is looked up directly inside it.
const std::string app = ozo::testing::installedFolder;
}

TEST(OffsetsAddress, IsTheRecordedFolderWithoutLineBreaksThenTheMapsPage)
{
    // Traced: "C:\Halo\Off\rsets\" followed by LF loses its CR and LF to give C:\Halo\Offsets\,
    // then "a10" and ".retail.html" follow. An empty folder leaves the bare file name, and an
    // empty map name still gets the suffix.
    struct Case {
        const char* iniText;
        const char* map;
        const char* address;
    } cases[] = {
        {"C:\\Halo\\Offsets\\\r\n", "d40", "C:\\Halo\\Offsets\\d40.retail.html"},
        {"\r\n", "d40", "d40.retail.html"},                                        // no folder recorded
        {"C:\\Halo\\Offsets\\\r\n", "", "C:\\Halo\\Offsets\\.retail.html"},         // Enter with nothing chosen
        {"C:\\Halo\\Off\rsets\\\n", "a10", "C:\\Halo\\Offsets\\a10.retail.html"}, // every CR and LF goes
        {"D:\\Maps\\Offsets\\", "wizard", "D:\\Maps\\Offsets\\wizard.retail.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(offsetsPageAddress(c.iniText, c.map), c.address) << c.map;
}

TEST(OffsetsAddress, ReadsOffsetsIniAtEveryRequest)
{
    FakePlatform p(app);
    p.addFile(app + "\\Offsets.ini", "C:\\Halo\\Offsets\\\r\n");
    EXPECT_EQ(offsets::pageAddress(p, "d40"), "C:\\Halo\\Offsets\\d40.retail.html");
    // The same file under another case, with new text: the second answer shows the ini is read
    // again at this call and not remembered from the first.
    p.addFile(app + "\\offsets.INI", "E:\\Other\\\r\n");
    EXPECT_EQ(offsets::pageAddress(p, "d40"), "E:\\Other\\d40.retail.html");
    // No message and no command: a found address is returned silently.
    EXPECT_TRUE(p.events.empty());
}

TEST(OffsetsAddress, MissingOffsetsIniSaysSoEveryTime)
{
    FakePlatform p(app);
    EXPECT_FALSE(offsets::pageAddress(p, "d40"));
    EXPECT_FALSE(offsets::pageAddress(p, "a10"));
    // Each failed call shows its own message, so nothing is kept from the call before.
    EXPECT_EQ(p.messages(), (std::vector<std::string>{"Can't found Offsets.ini or html files",
                                                     "Can't found Offsets.ini or html files"}));
    EXPECT_TRUE(p.commands().empty());
}
