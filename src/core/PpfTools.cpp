#include "core/PpfTools.h"

#include <array>

namespace ozo::ppf {

namespace {

using enum TargetAfter;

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

class StatusCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "ppf"; }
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
        if (meaning.empty())
            continue;
        text += "  " + std::to_string(static_cast<int>(row.status)) + "  ";
        appendWrapped(text, meaning, 5, "     ", 79);
    }
    return text;
}

const std::error_category& statusCategory() noexcept
{
    static const StatusCategory category;
    return category;
}

} // namespace ozo::ppf
