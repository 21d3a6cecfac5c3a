/*
 * Implements the tools' shared rules from two constant tables: one row per exit status and one per
 * report line. Usage texts, the error category's messages and statusMeaning read their words from
 * the status table, so each status is worded in one place. The report writer and ReportReader both
 * find labels through labelOf. ReportReader keeps the unread rest of the report as a view and
 * moves it line by line; value and text leave it where it was when they refuse, so a caller can
 * try a key and go on.
 */
#include "core/PpfTools.h"

#include <array>
#include <charconv>

namespace ozo::ppf {

namespace {

using enum TargetAfter;

// One row per status in number order; an empty makeMeaning marks a status MakePPF3 never gives,
// and empty why-words leave the wording to the window.
constexpr std::array<StatusRow, 10> table{{
    {Status::Ok, "done (t: the patch would apply)", "done", Done, "", ""},
    {Status::Usage,
     "wrong command line (unknown mode or switch, missing arguments, the file and the patch are the same file)",
     "wrong command line (unknown mode or switch, missing arguments, a patch that would replace one of its "
     "files)",
     AsItWas, "the tool was started wrongly", ""},
    {Status::FileError,
     "a file cannot be opened, read, written or created, or the memory for the patch cannot be had (also a "
     "write that failed before any byte reached the file)",
     "a file cannot be opened, read, written, flushed to the disk or created (no patch is left half-written)",
     AsItWas,
     "a file could not be opened, read or written", "a file could not be read or written"},
    {Status::BadPatch,
     "not a valid PPF patch (bad magic, truncated or malformed header, record or file-id area), or a patch "
     "unfit for the command (undo of a 1.0 or 2.0 patch, or of a patch without undo data)",
     "not a valid PPF patch, or a patch that cannot take a file-id area (PPF 1.0, or it already has one)",
     AsItWas, "the file is not a PPF patch that can do this", ""},
    {Status::Mismatch,
     "the patch does not fit the file (validation block, 2.0 size, a record past the end of the file) and "
     "there was no terminal to ask",
     "the original and the modified file differ in size", AsItWas, "the patch was not made for this map",
     "the modified map and the backup copy differ in size"},
    {Status::NotApplied, "undo: a record holds neither the patch's data nor the original data", "", AsItWas,
     "the map does not hold this patch's data", ""},
    {Status::Declined, "the question on the terminal was answered no", "", AsItWas, "the question was answered no",
     ""},
    {Status::PartlyWritten,
     "a write, or the flush of the file to the disk, failed or was cut short once bytes had been written", "",
     PartlyWritten, "", ""},
    {Status::AlreadyDone, "nothing to do: the patch is already applied (a, t), or already undone (u)", "",
     AlreadyHeld, "", ""},
    {Status::PartlyApplied, "t: the file holds part of the patch (a run of a or u was cut short)", "", PartlyHeld,
     "the map holds part of this patch already (a run was cut short)", ""},
}};

// Done gives no words, so statusMeaning adds nothing to a successful run.
std::string_view targetWords(TargetAfter target)
{
    switch (target) {
    case Done: return "";
    case AsItWas: return "nothing was changed";
    case PartlyWritten: return "the file is partly patched (or partly undone): apply again to finish, or undo to go back";
    case AlreadyHeld: return "nothing was written";
    case PartlyHeld: return "nothing was written; apply to finish, or undo to go back";
    }
    return "";
}

// Appends the words to the text as lines of at most `width` columns, the
// first after `firstIndent` (already in the text), the others after `indent`.
void appendWrapped(std::string& text, std::string_view words, std::size_t firstIndent, std::string_view indent,
                   std::size_t width)
{
    // Greedy fill: a word moves to a new line only when the line already holds one, so a word
    // wider than the line stands alone. With firstIndent 5 and width 79, once the words reach
    // column 77 the next fits only if it is one letter long.
    std::size_t column = firstIndent;
    bool lineEmpty = true;
    while (!words.empty()) {
        const std::size_t blank = words.find(' ');
        const std::string_view word = words.substr(0, blank);
        words = blank == std::string_view::npos ? std::string_view() : words.substr(blank + 1);
        if (!lineEmpty && column + 1 + word.size() > width) {
            text += '\n';
            text += indent;
            column = indent.size();
            lineEmpty = true;
        }
        if (!lineEmpty) {
            text += ' ';
            ++column;
        }
        text += word;
        column += word.size();
        lineEmpty = false;
    }
    text += '\n';
}

// Bit n stands for PPF n.0, so bit 0 is unused and reportShows can test 1u << format directly.
constexpr unsigned ppf1 = 1u << 1, ppf2 = 1u << 2, ppf3 = 1u << 3;

constexpr std::array<ReportRow, 8> reportRows{{
    {ReportKey::Version, "Version:", false, ppf1 | ppf2 | ppf3},
    {ReportKey::Description, "Description:", true, ppf1 | ppf2 | ppf3},
    {ReportKey::FileSize, "File size:", false, ppf2},
    {ReportKey::ImageType, "Image type:", false, ppf3},
    {ReportKey::Validation, "Validation:", false, ppf2 | ppf3},
    {ReportKey::UndoData, "Undo data:", false, ppf3},
    {ReportKey::Records, "Records:", false, ppf1 | ppf2 | ppf3},
    {ReportKey::FileId, "File id:", true, ppf2 | ppf3},
}};

// The rows stand in the order of ReportKey, so that a key finds its row.
static_assert([] {
    for (std::size_t i = 0; i < reportRows.size(); ++i)
        if (reportRows[i].key != static_cast<ReportKey>(i))
            return false;
    return true;
}());

constexpr std::array<std::string_view, 3> formatNames{"PPF 1.0", "PPF 2.0", "PPF 3.0"};

// The word of a free text that is not there.
constexpr std::string_view noText = "none";

// Indexes the table by the key's number, which the order check above makes the right row.
std::string_view labelOf(ReportKey key) { return reportRows[static_cast<std::size_t>(key)].label; }

class StatusCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "ppf"; }
    // Gives ApplyPPF3's meaning alone, without target words; a value no row has, such as 42, reads
    // "unknown status 42".
    std::string message(int value) const override
    {
        if (const StatusRow* row = statusRow(value))
            return std::string(row->applyMeaning);
        return "unknown status " + std::to_string(value);
    }
};

} // namespace

char modeLetter(PatchMode mode)
{
    switch (mode) {
    case PatchMode::Apply: return 'a';
    case PatchMode::Test: return 't';
    case PatchMode::Undo: return 'u';
    }
    return 'a';
}

std::optional<PatchMode> patchModeNamed(std::string_view argument)
{
    // Only a single character names a mode: "A" does, "ap" does not.
    if (argument.size() != 1)
        return std::nullopt;
    switch (argument[0]) {
    case 'a': case 'A': return PatchMode::Apply;
    case 't': case 'T': return PatchMode::Test;
    case 'u': case 'U': return PatchMode::Undo;
    default: return std::nullopt;
    }
}

std::span<const StatusRow> statusTable() { return table; }

const StatusRow* statusRow(int status)
{
    for (const StatusRow& row : table)
        if (static_cast<int>(row.status) == status)
            return &row;
    return nullptr;
}

std::string statusMeaning(Tool tool, const StatusRow& row)
{
    // MakePPF3's meaning is returned bare and may be empty; ApplyPPF3's gets the file's state
    // after "; ", e.g. Usage ends "; nothing was changed".
    if (tool == Tool::MakePPF3)
        return std::string(row.makeMeaning);
    std::string meaning(row.applyMeaning);
    if (const std::string_view words = targetWords(row.target); !words.empty())
        meaning += "; " + std::string(words);
    return meaning;
}

std::string exitStatusUsage(Tool tool)
{
    std::string text = "Exit status:\n";
    for (const StatusRow& row : table) {
        const std::string meaning = statusMeaning(tool, row);
        // Skips statuses MakePPF3 never gives (5 to 9, empty makeMeaning); every row has an
        // applyMeaning, so ApplyPPF3 lists all ten.
        if (meaning.empty())
            continue;
        // Two blanks, a one-digit number and two blanks make five columns, hence the first indent
        // of 5 and the five-blank indent after it.
        text += "  " + std::to_string(static_cast<int>(row.status)) + "  ";
        appendWrapped(text, meaning, 5, "     ", 79);
    }
    return text;
}

std::span<const ReportRow> reportTable() { return reportRows; }

bool reportShows(const ReportRow& row, int format)
{
    return format >= 1 && format <= 3 && (row.formats & (1u << format)) != 0;
}

std::string_view formatName(int format)
{
    return format >= 1 && format <= 3 ? formatNames[static_cast<std::size_t>(format - 1)] : std::string_view();
}

std::optional<int> formatNamed(std::string_view name)
{
    for (int format = 1; format <= 3; ++format)
        if (formatName(format) == name)
            return format;
    return std::nullopt;
}

void appendReportLine(std::string& report, ReportKey key, std::string_view value)
{
    const std::string_view label = labelOf(key);
    report += label;
    // Pads so the value starts at column 14: "Description:" (12 characters) gets two blanks; a
    // label of 14 or more still gets one.
    report.append(label.size() < reportValueColumn ? reportValueColumn - label.size() : 1, ' ');
    report += value;
    report += '\n';
}

void appendReportText(std::string& report, ReportKey key, std::optional<std::string_view> text)
{
    // Absent and empty text differ: absent prints "none", empty prints "0 bytes" and nothing after
    // it.
    if (!text) {
        appendReportLine(report, key, noText);
        return;
    }
    appendReportLine(report, key, reportBytes(text->size()));
    report += *text;
    // Adds the LF only when the text does not already end in one, which is what ReportReader::text
    // expects to skip.
    if (!text->empty() && text->back() != '\n')
        report += '\n';
}

std::string reportBytes(std::uint64_t count) { return std::to_string(count) + " bytes"; }

std::optional<std::uint64_t> reportByteCount(std::string_view value)
{
    std::uint64_t count = 0;
    // from_chars takes no blanks or sign and fails on overflow; the rest must be exactly " bytes",
    // so "8 bytes" gives 8 but "8 bytes " and " bytes" give nothing.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
    if (error != std::errc() || end == value.data() || std::string_view(end, value.data() + value.size() - end) != " bytes")
        return std::nullopt;
    return count;
}

std::optional<std::string_view> ReportReader::line()
{
    // A line counts only once its LF is there; without one nothing is returned and the reader
    // stays put.
    const std::size_t end = m_rest.find('\n');
    if (end == std::string_view::npos)
        return std::nullopt;
    std::string_view taken = m_rest.substr(0, end);
    if (!taken.empty() && taken.back() == '\r')
        taken.remove_suffix(1);
    m_rest.remove_prefix(end + 1);
    return taken;
}

std::optional<std::string_view> ReportReader::value(ReportKey key)
{
    const std::string_view label = labelOf(key);
    // The label must be followed by a blank; "Version:x" or a bare "Version:" is refused without
    // moving.
    if (m_rest.substr(0, label.size()) != label || m_rest.substr(label.size(), 1) != " ")
        return std::nullopt;
    const std::string_view before = m_rest;
    std::optional<std::string_view> taken = line();
    if (!taken) {
        m_rest = before;
        return std::nullopt;
    }
    std::string_view value = taken->substr(label.size());
    while (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
    return value;
}

std::optional<ReportReader::Text> ReportReader::text(ReportKey key)
{
    const std::string_view before = m_rest;
    // Each refusal puts the reader back before the announcing line.
    auto refuse = [&] {
        m_rest = before;
        return std::nullopt;
    };
    const std::optional<std::string_view> announced = value(key);
    if (!announced)
        return refuse();
    if (*announced == noText)
        return Text{};
    const std::optional<std::uint64_t> count = reportByteCount(*announced);
    // The count may not exceed what is left: "8 bytes" then "My patch\nImage type:..." takes "My
    // patch", leaving the LF for below; the cast fits since count is at most m_rest.size().
    if (!count || *count > m_rest.size())
        return refuse();
    const std::string_view bytes = m_rest.substr(0, static_cast<std::size_t>(*count));
    m_rest.remove_prefix(bytes.size());
    // The line break that ends a text without one of its own.
    if (!bytes.empty() && bytes.back() != '\n') {
        // A bare LF or CR LF is accepted; anything else means the text did not end where it was
        // announced.
        if (m_rest.starts_with("\n"))
            m_rest.remove_prefix(1);
        else if (m_rest.starts_with("\r\n"))
            m_rest.remove_prefix(2);
        else
            return refuse();
    }
    return Text{bytes};
}

const std::error_category& statusCategory() noexcept
{
    // Built once on first call and the same object each time, which the category comparison in
    // exitStatus relies on.
    static const StatusCategory category;
    return category;
}

} // namespace ozo::ppf
