// The progress record a tool rewrites and the program reads while it
// changes: what is read back, what is refused, and the percent shown.
#include "core/WorkProgress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

using ozo::WorkProgress;

namespace {

// Twenty nines form a 20-digit number above UINT64_MAX (18446744073709551615), so a field of the
// right width still overflows.
const std::string kTwenty9s(20, '9');

} // namespace

TEST(WorkProgress, RecordsReadBackAsWritten)
{
    const WorkProgress cases[] = {
        {0, 0}, {0, 1}, {1, 1}, {41, 100}, {123456789, 987654321}, {UINT64_MAX - 1, UINT64_MAX}, {UINT64_MAX, UINT64_MAX},
    };
    for (const WorkProgress& p : cases) {
        // A record is two 20-digit zero-padded numbers, a blank and an LF, which is 42 bytes, the
        // same for every value up to UINT64_MAX.
        const std::string record = ozo::progressRecord(p);
        EXPECT_EQ(record.size(), ozo::progressRecordSize) << record;
        EXPECT_EQ(ozo::readProgressRecord(record), p) << record;
    }
    EXPECT_EQ(ozo::progressRecord({41, 100}), "00000000000000000041 00000000000000000100\n");
    // Done past the total is written as the total.
    EXPECT_EQ(ozo::readProgressRecord(ozo::progressRecord({7, 5})), (WorkProgress{5, 5}));
}

TEST(WorkProgress, AnythingButOneWholeRecordTellsNothing)
{
    // The good record is 42 bytes long. Its first 41 bytes lack the LF, and its first 21 stop
    // right after the blank following the first number.
    const std::string good = ozo::progressRecord({41, 100});
    struct Case {
        const char* what;
        std::string text;
    };
    // Each text differs from a whole record in one way. A record is accepted only at exactly 42
    // bytes, with two 20-digit fields, a blank between them, an LF at the end, done not above
    // total, and both values within 64 bits.
    const Case cases[] = {
        {"empty (the file just emptied)", ""},
        {"the first bytes of a record being written", good.substr(0, 25)},
        {"without its line break", good.substr(0, 41)},
        {"two records", good + good},
        {"a byte more", good + "0"},
        {"torn: a record cut short behind its first number", good.substr(0, 21)},
        {"a letter in done", "0000000000000000004x 00000000000000000100\n"},
        {"a sign in total", "00000000000000000041 -0000000000000000100\n"},
        {"a blank for a digit", "00000000000000000041  0000000000000000100\n"},
        {"no separating blank", "00000000000000000041000000000000000000100\n"},
        {"a carriage return for the line break", "00000000000000000041 0000000000000000100\r"},
        {"done past the total", "00000000000000000101 00000000000000000100\n"},
        {"a total past 64 bits", "00000000000000000041 " + kTwenty9s + "\n"},
        {"both past 64 bits", kTwenty9s + " " + kTwenty9s + "\n"},
        {"one past the largest total", "00000000000000000041 18446744073709551616\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ozo::readProgressRecord(c.text), std::nullopt) << c.what << ": \"" << c.text << "\"";
    // The largest total accepted is UINT64_MAX itself, while the 20-digit number one above it is
    // refused.
    EXPECT_EQ(ozo::readProgressRecord("00000000000000000041 18446744073709551615\n"),
              (WorkProgress{41, UINT64_MAX}));
}

TEST(WorkProgress, PercentIsWholeAndNothingToDoIsDone)
{
    struct Case {
        WorkProgress progress;
        int percent;
    };
    // The percent is rounded down, so 1 of 3 gives 33 and 2 of 3 gives 66. A total of 0 or done
    // past the total gives 100. The cases near UINT64_MAX would come out wrong if done times 100
    // were computed in 64 bits, since that product overflows.
    const Case cases[] = {
        {{0, 0}, 100},   {{0, 1}, 0},     {{1, 1}, 100},     {{1, 3}, 33},        {{2, 3}, 66},
        {{99, 100}, 99}, {{5, 4}, 100},   {{UINT64_MAX / 2, UINT64_MAX}, 49}, {{UINT64_MAX - 1, UINT64_MAX}, 99},
        {{UINT64_MAX, UINT64_MAX}, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ozo::progressPercent(c.progress), c.percent) << c.progress.done << " of " << c.progress.total;
}
