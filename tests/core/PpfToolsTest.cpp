// What the program and the PPF tools agree on: the modes, the statuses as
// error codes, and the one table of statuses that the usage texts come from
// and that the tools' README lists.
#include "core/PpfTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using namespace ozo::ppf;
using ozo::Result;

namespace {

std::vector<Status> failureStatuses()
{
    std::vector<Status> statuses;
    for (const StatusRow& row : statusTable())
        if (row.status != Status::Ok)
            statuses.push_back(row.status);
    return statuses;
}

} // namespace

TEST(PatchMode, LettersAndNamesGoBothWays)
{
    for (PatchMode mode : {PatchMode::Apply, PatchMode::Test, PatchMode::Undo}) {
        const char letter = modeLetter(mode);
        EXPECT_EQ(patchModeNamed(std::string(1, letter)), mode);
        EXPECT_EQ(patchModeNamed(std::string(1, static_cast<char>(letter - 'a' + 'A'))), mode);
    }
    EXPECT_EQ(modeLetter(PatchMode::Apply), 'a');
    EXPECT_EQ(modeLetter(PatchMode::Test), 't');
    EXPECT_EQ(modeLetter(PatchMode::Undo), 'u');
    for (const char* other : {"", "x", "aa", "apply", "-a", "c"})
        EXPECT_EQ(patchModeNamed(other), std::nullopt) << other;
}

TEST(PpfStatus, TheTableHoldsEveryNumberOnceInOrder)
{
    int expected = 0;
    for (const StatusRow& row : statusTable()) {
        EXPECT_EQ(static_cast<int>(row.status), expected);
        EXPECT_EQ(statusRow(expected), &row);
        EXPECT_FALSE(row.applyMeaning.empty()) << expected << ": ApplyPPF3 gives every status";
        // A status that leaves the map as it was has the player's words for it.
        if (row.target == TargetAfter::AsItWas) {
            EXPECT_FALSE(row.applyWhy.empty()) << expected;
        }
        ++expected;
    }
    EXPECT_EQ(statusRow(-1), nullptr);
    EXPECT_EQ(statusRow(expected), nullptr);
    EXPECT_EQ(statusRow(137), nullptr) << "a killed tool";
}

TEST(PpfStatus, AFailureCarriesItsStatusAsItsCode)
{
    const std::vector<Status> statuses = failureStatuses();
    std::set<std::string> messages;
    for (Status status : statuses) {
        const Result<> result = ozo::failure("why", status);
        EXPECT_TRUE(result.code() == status);
        EXPECT_EQ(result.code().category().name(), std::string("ppf"));
        EXPECT_EQ(result.reason(), "why");
        for (Status other : statuses)
            EXPECT_EQ(result.code() == other, other == status) << static_cast<int>(status);
        // The same number from another category is another failure.
        EXPECT_FALSE(std::error_code(static_cast<int>(status), std::generic_category()) == status);
        EXPECT_EQ(exitStatus(result), static_cast<int>(status));
        messages.insert(result.code().message());
    }
    EXPECT_EQ(messages.size(), statuses.size()); // each status says something of its own
}

TEST(PpfStatus, ExitStatusOfSuccessAndOfFailuresWithoutAStatus)
{
    EXPECT_EQ(exitStatus(Result<>()), 0);
    EXPECT_EQ(exitStatus(Result<int>(7)), 0);
    EXPECT_EQ(exitStatus(Result<int>(ozo::failure("bad patch", Status::BadPatch))), 3);
    // A system failure passed on unchanged, or one without any code, is a
    // file error: never 0, never the system's error number.
    const auto missing = std::make_error_code(std::errc::no_such_file_or_directory);
    EXPECT_EQ(exitStatus(Result<>(ozo::failure("No such file", missing))), 2);
    EXPECT_EQ(exitStatus(Result<>(ozo::failure("no code"))), 2);
    EXPECT_EQ(exitStatus(Result<>(ozo::failure("ok as a code", Status::Ok))), 2);
}

TEST(PpfStatus, UsageTextsListEachToolsStatusesWithinEightyColumns)
{
    const std::string apply = exitStatusUsage(Tool::ApplyPPF3);
    const std::string make = exitStatusUsage(Tool::MakePPF3);
    EXPECT_EQ(apply.rfind("Exit status:\n", 0), 0u);
    EXPECT_NE(apply.find("\n  4  the patch does not fit the file"), std::string::npos) << apply;
    EXPECT_NE(apply.find("nothing was changed\n  5  "), std::string::npos) << apply;
    EXPECT_NE(make.find("\n  4  the original and the modified file differ in size\n"), std::string::npos) << make;
    EXPECT_EQ(make.find("\n  5  "), std::string::npos) << "MakePPF3 never gives 5";
    for (const std::string& text : {apply, make}) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), 79u) << line;
            EXPECT_NE(line.back(), ' ') << line;
        }
    }
    // Every word of a meaning is in the text, in order.
    std::string words;
    for (char c : apply)
        if (c != '\n')
            words += c;
    const std::string squeezed = std::regex_replace(words, std::regex(" +"), " ");
    for (const StatusRow& row : statusTable()) {
        EXPECT_NE(squeezed.find(statusMeaning(Tool::ApplyPPF3, row)), std::string::npos) << row.applyMeaning;
    }
}

// The list in the tools' README says what the table says, status by status.
TEST(PpfStatus, TheToolsReadmeListsTheTable)
{
#ifndef OZO_PPF_README
    GTEST_SKIP() << "the README is checked by the builds that have the sources at hand";
#else
    std::ifstream in(OZO_PPF_README);
    ASSERT_TRUE(in) << OZO_PPF_README;
    const std::regex rowLine(R"(^\| (\d+) \| (.*) \| (.*) \|$)");
    std::vector<std::string> listed;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, rowLine))
            continue;
        const StatusRow* row = statusRow(std::stoi(m[1]));
        ASSERT_NE(row, nullptr) << line;
        const std::string make = statusMeaning(Tool::MakePPF3, *row);
        EXPECT_EQ(m[2].str(), statusMeaning(Tool::ApplyPPF3, *row)) << line;
        EXPECT_EQ(m[3].str(), make.empty() ? "—" : make) << line;
        listed.push_back(m[1]);
    }
    std::vector<std::string> expected;
    for (const StatusRow& row : statusTable())
        expected.push_back(std::to_string(static_cast<int>(row.status)));
    EXPECT_EQ(listed, expected);
#endif
}

// --- The report of "MakePPF3 s": its lines and its free texts ---

TEST(PatchReport, EveryFormatHasItsLinesInTheTablesOrder)
{
    auto keysOf = [](int format) {
        std::vector<ReportKey> keys;
        for (const ReportRow& row : reportTable())
            if (reportShows(row, format))
                keys.push_back(row.key);
        return keys;
    };
    using enum ReportKey;
    EXPECT_EQ(keysOf(1), (std::vector<ReportKey>{Version, Description, Records}));
    EXPECT_EQ(keysOf(2), (std::vector<ReportKey>{Version, Description, FileSize, Validation, Records, FileId}));
    EXPECT_EQ(keysOf(3), (std::vector<ReportKey>{Version, Description, ImageType, Validation, UndoData, Records, FileId}));
    for (int format = 1; format <= 3; ++format)
        EXPECT_EQ(formatNamed(formatName(format)), format);
    EXPECT_EQ(formatNamed("PPF 4.0"), std::nullopt);
}

TEST(PatchReport, ALineIsItsKeyItsValueFromColumn14AndAnLf)
{
    std::string report;
    appendReportLine(report, ReportKey::Version, "PPF 3.0");
    appendReportLine(report, ReportKey::Records, "4 (28 bytes)");
    EXPECT_EQ(report, "Version:      PPF 3.0\nRecords:      4 (28 bytes)\n");
}

struct TextCase {
    const char* name;
    std::optional<std::string> text;
    std::string written; // what follows the key and the blanks
};
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class ReportTexts : public ::testing::TestWithParam<TextCase> {};

// Each text is written as announced and read back byte for byte, with the
// report's own line ends LF as the tool writes them, or CR LF.
TEST_P(ReportTexts, AreWrittenByTheirLengthAndReadBackByteForByte)
{
    const TextCase& c = GetParam();
    std::string report;
    appendReportText(report, ReportKey::FileId, c.text);
    EXPECT_EQ(report, "File id:      " + c.written);
    for (const char* lineEnd : {"\n", "\r\n"}) {
        std::string shown = report;
        const std::size_t announced = shown.find('\n');
        shown.replace(announced, 1, lineEnd);
        // The line break the writer added after a text without one of its own.
        if (c.text && !c.text->empty() && c.text->back() != '\n')
            shown.replace(shown.size() - 1, 1, lineEnd);
        shown += "Records:      1 (1 bytes)" + std::string(lineEnd);
        ReportReader reader(shown);
        const auto read = reader.text(ReportKey::FileId);
        ASSERT_TRUE(read) << shown;
        EXPECT_EQ(read->bytes ? std::optional<std::string>(*read->bytes) : std::nullopt, c.text) << shown;
        EXPECT_EQ(reader.value(ReportKey::Records), "1 (1 bytes)") << shown;
        EXPECT_TRUE(reader.atEnd());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReportTexts,
    ::testing::Values(TextCase{"None", std::nullopt, "none\n"}, TextCase{"Empty", "", "0 bytes\n"},
                      TextCase{"OneLine", "hello", "5 bytes\nhello\n"},
                      TextCase{"EndsInLf", "a\nb\n", "4 bytes\na\nb\n"},
                      TextCase{"CrLfLines", "a\r\nb\r\n", "6 bytes\na\r\nb\r\n"},
                      TextCase{"CrLfNoneAtTheEnd", "a\r\n\r\nb", "6 bytes\na\r\n\r\nb\n"},
                      TextCase{"EndsInCr", "a\r", "2 bytes\na\r\n"},
                      TextCase{"TheReportsKeys", "none\nRecords:      2 (2 bytes)",
                               "30 bytes\nnone\nRecords:      2 (2 bytes)\n"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PatchReport, TheReadmeShowsTheReportsKeysInTheTablesOrder)
{
#ifndef OZO_PPF_README
    GTEST_SKIP() << "the README is checked by the builds that have the sources at hand";
#else
    std::ifstream in(OZO_PPF_README);
    ASSERT_TRUE(in) << OZO_PPF_README;
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string readme = whole.str();
    // The example of a 3.0 patch's report, which has every line.
    std::size_t at = readme.find("\nVersion:      PPF 3.0\n");
    ASSERT_NE(at, std::string::npos);
    for (const ReportRow& row : reportTable()) {
        if (!reportShows(row, 3))
            continue;
        at = readme.find("\n" + std::string(row.label) + std::string(reportValueColumn - row.label.size(), ' '), at);
        EXPECT_NE(at, std::string::npos) << row.label;
    }
#endif
}
