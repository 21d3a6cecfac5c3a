// Reading what MakePPF3 shows of a patch, and the standing line made from
// ApplyPPF3's test: the odd outputs a patch can make the tools write.
#include "core/PatchFacts.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace ozo::ppf;

namespace {

// What MakePPF3 shows of a PPF 3.0 patch; the refused cases below edit this text. The Description
// count of 8 is the length of Line one, and a line break must follow those bytes, so a count of 7
// is refused.
const std::string ppf3Shown = "Version:      PPF 3.0\n"
                              "Description:  8 bytes\n"
                              "Line one\n"
                              "Image type:   BIN\n"
                              "Validation:   on (block at 0x9320)\n"
                              "Undo data:    yes\n"
                              "Records:      4 (28 bytes)\n"
                              "File id:      none\n";

// validationAt keeps the block's offset exactly as shown. File id: none and the absence of a File
// size line leave fileId and madeForSize empty.
TEST(PatchFactsReading, APpf3PatchsFactsAreReadWhole)
{
    auto facts = readPatchFacts(ppf3Shown);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->format, "PPF 3.0");
    EXPECT_EQ(facts->description, "Line one");
    EXPECT_TRUE(facts->validation);
    EXPECT_EQ(facts->validationAt, "0x9320");
    EXPECT_TRUE(facts->undoData);
    EXPECT_EQ(facts->changes, 4u);
    EXPECT_EQ(facts->changedBytes, 28u);
    EXPECT_FALSE(facts->fileId);
    EXPECT_FALSE(facts->madeForSize);
}

// The description is read by its count of 45 bytes, so the Undo data and Records lines inside it
// are text. The real lines after it give undoData false and 1 change. The file id's 24 bytes
// likewise take in a line that reads File id: none, and end the report with no line break of their
// own.
TEST(PatchFactsReading, TextsThatHoldTheReportsOwnLinesAreTakenByTheirLength)
{
    const std::string shown = "Version:      PPF 3.0\n"
                              "Description:  45 bytes\n"
                              "Undo data:    no\r\nRecords:      999 (1 bytes)\n"
                              "Image type:   GI\n"
                              "Validation:   off\n"
                              "Undo data:    no\n"
                              "Records:      1 (3 bytes)\n"
                              "File id:      24 bytes\n"
                              "ab\r\nFile id:      none\r\n";
    auto facts = readPatchFacts(shown);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->description, "Undo data:    no\r\nRecords:      999 (1 bytes)");
    EXPECT_FALSE(facts->undoData);
    EXPECT_EQ(facts->changes, 1u);
    ASSERT_TRUE(facts->fileId);
    EXPECT_EQ(*facts->fileId, "ab\r\nFile id:      none\r\n");
}

// The report's own lines may end in CRLF, but the texts keep every byte. The 5 file id bytes are
// a\r\nb\r, and the \r\n after them ends the line.
TEST(PatchFactsReading, TheReportsOwnLinesMayEndInCrLfTheTextsKeepTheirBytes)
{
    const std::string shown = "Version:      PPF 2.0\r\nDescription:  1 bytes\r\nd\r\nFile size:    10 bytes\r\n"
                              "Validation:   off\r\nRecords:      1 (1 bytes)\r\nFile id:      5 bytes\r\n"
                              "a\r\nb\r\r\n";
    auto facts = readPatchFacts(shown);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->description, "d");
    EXPECT_EQ(facts->madeForSize, 10u);
    ASSERT_TRUE(facts->fileId);
    EXPECT_EQ(*facts->fileId, "a\r\nb\r");
}

// A count of 0 gives a file id that is present but empty. A PPF 1.0 report carries no File id or
// Validation line, so one that shows a File id line is refused.
TEST(PatchFactsReading, AnEmptyFileIdTextIsOneAndAPpf1PatchHasNoneOfItsLines)
{
    auto two = readPatchFacts("Version:      PPF 2.0\nDescription:  0 bytes\nFile size:    10 bytes\n"
                              "Validation:   on (block at 0x9320)\nRecords:      0 (0 bytes)\nFile id:      0 bytes\n");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->description, "");
    EXPECT_EQ(two->fileId, std::optional<std::string>(""));
    auto one = readPatchFacts("Version:      PPF 1.0\nDescription:  0 bytes\nRecords:      2 (3 bytes)\n");
    ASSERT_TRUE(one);
    EXPECT_FALSE(one->fileId);
    EXPECT_FALSE(one->validation);
    EXPECT_EQ(one->changedBytes, 3u);
    EXPECT_FALSE(readPatchFacts("Version:      PPF 1.0\nDescription:  0 bytes\nRecords:      2 (3 bytes)\n"
                                "File id:      none\n"));
}

// One report that readPatchFacts must refuse. PrintTo shows only the row's name, not the whole
// report.
struct Unreadable {
    const char* name;
    std::string shown;
};
void PrintTo(const Unreadable& c, std::ostream* out) { *out << c.name; }

class PatchFactsRefused : public ::testing::TestWithParam<Unreadable> {};

TEST_P(PatchFactsRefused, OutputNotOfTheToolsFormGivesNoFacts)
{
    EXPECT_FALSE(readPatchFacts(GetParam().shown));
}

// Replaces the first occurrence only. Every row below names text that the base report holds,
// because a find that returned npos would make replace throw.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The refusals include a description count of 800, which runs past the report's end; a File id
// count of 10 with only abc and a line break after it; and any line after the File id line.
INSTANTIATE_TEST_SUITE_P(
    Outputs, PatchFactsRefused,
    ::testing::Values(Unreadable{"Empty", ""}, Unreadable{"AnotherVersion", replaced(ppf3Shown, "PPF 3.0", "PPF 4.0")},
                      Unreadable{"NoRecordsLine", replaced(ppf3Shown, "Records:      4 (28 bytes)\n", "")},
                      Unreadable{"ANumberThatIsNot", replaced(ppf3Shown, "4 (28", "four (28")},
                      Unreadable{"UndoDataNeitherYesNorNo", replaced(ppf3Shown, "yes", "maybe")},
                      Unreadable{"AFileIdShorterThanItsCount", replaced(ppf3Shown, "none\n", "10 bytes\nabc\n")},
                      Unreadable{"ADescriptionLongerThanTheReport", replaced(ppf3Shown, "8 bytes", "800 bytes")},
                      Unreadable{"ADescriptionWithoutItsCount", replaced(ppf3Shown, "8 bytes\n", "")},
                      Unreadable{"NoLineBreakAfterAText", replaced(ppf3Shown, "8 bytes", "7 bytes")},
                      Unreadable{"LinesAfterTheEnd", ppf3Shown + "More: 1\n"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// factsText writes one line per fact. An empty description shows as (none), PPF 2.0's undo data as
// no with its reason, and the size with thousands commas. A count of 1 is written in the singular.
TEST(PatchFactsText, ThePlayersLinesNameEveryFact)
{
    PatchFacts facts;
    facts.format = "PPF 2.0";
    facts.description = "";
    facts.madeForSize = 1234567;
    facts.validation = true;
    facts.validationAt = "0x9320";
    facts.changes = 1;
    facts.changedBytes = 1;
    facts.fileId = "hello\n";
    EXPECT_EQ(factsText(facts), "Format: PPF 2.0\n"
                                "Description: (none)\n"
                                "Undo data: no (this format holds none)\n"
                                "Checks the map: yes, by its validation block at 0x9320\n"
                                "Made for a file of: 1,234,567 bytes\n"
                                "Changes: 1 change, 1 byte in all\n"
                                "File id (file_id.diz):\nhello\n");
}

// The texts are copied byte for byte, CRLF included. The file id comes last, under a heading line
// of its own.
TEST(PatchFactsText, TheTextsAreShownAsThePatchHoldsThem)
{
    PatchFacts facts;
    facts.format = "PPF 3.0";
    facts.description = "two\r\nlines";
    facts.fileId = "My mod\r\nby me\r\n";
    const std::string text = factsText(facts);
    EXPECT_NE(text.find("Description: two\r\nlines\n"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("File id (file_id.diz):\nMy mod\r\nby me\r\n")) << text;
}

// One run of ApplyPPF3's test: its exit status, its error output and the patch's undo data and
// validation flags, together with the standing and line that judgeStanding must give for them.
struct StandingCase {
    const char* name;
    int status;
    std::string errors;
    bool undoData;
    bool validation;
    Standing standing;
    std::string line;
};
void PrintTo(const StandingCase& c, std::ostream* out) { *out << c.name; }

// A folder whose name holds words of the tool's own lines.
const std::string map = "/games/the file's; patching/bloodgulch.map";

class StandingLines : public ::testing::TestWithParam<StandingCase> {};

TEST_P(StandingLines, TheTestsStatusAndReasonGiveTheLine)
{
    const StandingCase& c = GetParam();
    PatchFacts facts;
    facts.format = "PPF 3.0";
    facts.undoData = c.undoData;
    facts.validation = c.validation;
    // The lines name the map by the short name, as in past the end of bloodgulch.map. A
    // cannot-open reason keeps the full path as the tool wrote it.
    const StandingJudgement judged = judgeStanding("bloodgulch.map", map, c.status, c.errors, facts);
    EXPECT_EQ(judged.standing, c.standing);
    EXPECT_EQ(judged.line, c.line);
}

// The rows pair statuses with standings: 0 fits, checked or unchecked by validation; 8 is already
// applied; 9 is partly applied; 4 with a past-the-end reason is another map; 2 and 137 are
// unknown, and 137 is reported by its status alone.
INSTANTIATE_TEST_SUITE_P(
    Statuses, StandingLines,
    ::testing::Values(
        StandingCase{"Fits", 0, "", true, true, Standing::Fits, "Fits bloodgulch.map: Apply patches it."},
        StandingCase{"FitsUnchecked", 0, "", true, false, Standing::FitsUnchecked,
                     "Fits bloodgulch.map; this patch cannot check the map."},
        StandingCase{"AppliedWithUndoData", 8, "", true, true, Standing::Applied,
                     "Already applied to bloodgulch.map. Undo takes it back."},
        StandingCase{"PartlyWithoutUndoData", 9, "", false, true, Standing::PartlyApplied,
                     "Partly applied to bloodgulch.map (a run was cut short): Apply finishes it, Restore puts the "
                     "map's backup copy back."},
        // Words of the tool's in the map's own path are not taken for the tool's.
        StandingCase{"PastTheEndInAFolderNamedLikeTheToolsWords", 4,
                     "ApplyPPF3: \"/games/the file's; patching/bloodgulch.map\": the patch writes up to offset "
                     "0x10000, past the end of the file (4096 bytes); patching refused (no terminal to ask)\n",
                     true, true, Standing::OtherMap,
                     "Made for another map: the patch writes up to offset 0x10000, past the end of bloodgulch.map "
                     "(4096 bytes)."},
        StandingCase{"AFileThatCannotBeRead", 2,
                     "ApplyPPF3: cannot open \"/games/the file's; patching/bloodgulch.map\": Permission denied\n", true, true,
                     Standing::Unknown,
                     "Could not check it against bloodgulch.map: cannot open \"/games/the file's; patching/bloodgulch.map\": "
                     "Permission denied."},
        StandingCase{"AKilledTest", 137, "", true, true, Standing::Unknown,
                     "Could not check it against bloodgulch.map (exit status 137)."}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Every path in the test line is put in double quotes, and each double quote inside a path is
// written as \". The shown line leaves p.ppf bare.
TEST(StandingCommands, EveryPathIsOneArgumentWhateverItHolds)
{
    EXPECT_EQ(judgePatchCommand("C:\\Games\\Halo\\maps\\a b.map", "C:\\My \"x\" & y\\p.ppf"),
              "ApplyPPF3 t \"C:\\Games\\Halo\\maps\\a b.map\" \"C:\\My \\\"x\\\" & y\\p.ppf\"");
    EXPECT_EQ(showPatchCommand("p.ppf"), "MakePPF3 s p.ppf");
}

} // namespace
