// A map compared with its backup copy: by last-modified time, then length,
// and by the bytes only where the lengths agree and the times alone differ.
#include "actions/steps/Compare.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

using namespace ozo;
using ozo::testing::FakePlatform;
using ozo::testing::installedFolder;
using steps::CompareResult;

namespace {

const std::string map = "C:\\Games\\Halo\\maps\\bloodgulch.map";
const std::string backup = std::string(installedFolder) + "\\mapsbackup\\bloodgulch.map";

struct CompareCase {
    const char* what;
    const char* backupBytes;  // nullptr: there is no backup copy
    std::int64_t backupTime;
    CompareResult byTimeAndLength;
    CompareResult withBytes;
    bool bytesRead;
};

// The map holds "stock bloodgulch" and was last modified at 1000.
const CompareCase cases[] = {
    {"the same time and length", "stock bloodgulch", 1000, CompareResult::Same, CompareResult::Same, false},
    // Equal times decide alone: the bytes are not read.
    {"the same time and length, other bytes", "STOCK BLOODGULCH", 1000, CompareResult::Same, CompareResult::Same,
     false},
    {"another length at the same time", "stock", 1000, CompareResult::Differ, CompareResult::Differ, false},
    {"another length and time", "stock", 1500, CompareResult::Differ, CompareResult::Differ, false},
    // After Undo: the map's bytes are the original's, its time is new.
    {"only the time differs, the same bytes", "stock bloodgulch", 1500, CompareResult::Differ, CompareResult::Same,
     true},
    {"only the time differs, other bytes", "STOCK BLOODGULCH", 1500, CompareResult::Differ, CompareResult::Differ,
     true},
    {"no backup copy", nullptr, 0, CompareResult::Error, CompareResult::Error, false},
};

} // namespace

TEST(Compare, JudgesByTimeThenLengthAndTheBytesOnlyWhereTheTimesAloneDiffer)
{
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform p(installedFolder);
        p.addFile(map, "stock bloodgulch", 1000);
        if (c.backupBytes)
            p.addFile(backup, c.backupBytes, c.backupTime);

        EXPECT_EQ(steps::Compare(p, map, backup), c.byTimeAndLength);
        EXPECT_TRUE(p.byteComparisons.empty()) << "Compare reads no bytes";

        const steps::ContentComparison compared = steps::compareWithBytes(p, map, backup);
        EXPECT_EQ(compared.result, c.withBytes);
        EXPECT_EQ(!p.byteComparisons.empty(), c.bytesRead);
        EXPECT_TRUE(p.messages().empty()) << "the comparison says nothing itself";
    }
}

TEST(Compare, TellsWhichFileCouldNotBeQueried)
{
    FakePlatform p(installedFolder);
    p.addFile(map, "stock bloodgulch", 1000);
    EXPECT_EQ(steps::compareWithBytes(p, map, backup).unqueried, backup);
    EXPECT_EQ(steps::compareWithBytes(p, backup, map).unqueried, backup);
    EXPECT_EQ(steps::Compare(p, backup, map), CompareResult::Error);
}

TEST(Compare, BytesThatCannotBeReadAreAnErrorWithTheReason)
{
    FakePlatform p(installedFolder);
    p.addFile(map, "stock bloodgulch", 1500);
    p.addFile(backup, "stock bloodgulch", 1000);
    p.unreadableFiles.insert(backup);
    const steps::ContentComparison compared = steps::compareWithBytes(p, map, backup);
    EXPECT_EQ(compared.result, CompareResult::Error);
    EXPECT_TRUE(compared.unqueried.empty());
    EXPECT_NE(compared.why.find("Access is denied"), std::string::npos) << compared.why;
}
