#pragma once
// What the program and its PPF tools (ApplyPPF3, MakePPF3) agree on:
// ApplyPPF3's modes, the tools' exit statuses, and the report of a patch
// that "MakePPF3 s" prints and the program reads back.
//
// One table holds every exit status: its number, what each tool means by it,
// what the file ApplyPPF3 works on holds afterwards, and the player's words
// for it in the PPF windows. The tools' usage texts are made from it, and a
// test holds the list in tools/ppf/README.md to it.
//
// In the tools the statuses are the error codes of their failures: a step
// returns ozo::Result<> and a failure carries its status as its code, so that
// failure("...", Status::Mismatch) makes one and result.code() ==
// Status::Mismatch tells it apart.
#include "core/Result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace ozo::ppf {

// ApplyPPF3's first argument: apply the patch, test whether it would apply
// (every check, nothing written), or undo it.
enum class PatchMode { Apply, Test, Undo };

// The mode's letter on the command line: 'a', 't' or 'u'.
char modeLetter(PatchMode mode);

// The mode an argument names ("a", "t" or "u", in either case); nothing for
// any other argument.
std::optional<PatchMode> patchModeNamed(std::string_view argument);

enum class Status {
    Ok = 0,
    Usage = 1,
    FileError = 2,
    BadPatch = 3,
    Mismatch = 4,
    NotApplied = 5,
    Declined = 6,
    PartlyWritten = 7,
    AlreadyDone = 8,
    PartlyApplied = 9,
};

// What the file ApplyPPF3 works on holds after a run that ended with a status.
enum class TargetAfter {
    Done,          // what the command makes of it (t: nothing is written)
    AsItWas,       // nothing was written
    PartlyWritten, // writing stopped part-way: it is partly patched (or partly undone)
    AlreadyHeld,   // it already held what the command would write; nothing was written
    PartlyHeld,    // t: it holds part of the patch (a run was cut short); nothing was written
};

struct StatusRow {
    Status status;
    std::string_view applyMeaning; // what ApplyPPF3 means by it
    std::string_view makeMeaning;  // what MakePPF3 means by it; empty: MakePPF3 never gives it
    TargetAfter target;
    // Why a run that left the map as it was failed, in the player's words;
    // empty where the window's own message says it (or, for MakePPF3, where
    // the window names the bare status).
    std::string_view applyWhy;
    std::string_view makeWhy;
};

// Every status, in the order of their numbers.
std::span<const StatusRow> statusTable();

// The row of an exit status; nothing for a number the tools never give (a
// tool that was killed, for example).
const StatusRow* statusRow(int status);

enum class Tool { ApplyPPF3, MakePPF3 };

// What a status says of a tool's run, as its usage text and the README list
// it: the tool's meaning, and for ApplyPPF3 what the file holds afterwards
// ("...; nothing was changed"). Empty when the tool never gives the status.
std::string statusMeaning(Tool tool, const StatusRow& row);

// The "Exit status:" part of a tool's usage text: one entry per status the
// tool gives, wrapped to 80 columns.
std::string exitStatusUsage(Tool tool);

// --- The report of a patch ("MakePPF3 s <patch>") ---
//
// MakePPF3 writes it (describePatch in tools/ppf/PpfFormat) and the program
// reads it back (readPatchFacts in core/PatchFacts); both take its lines
// from this table, in its order, and only the lines of the patch's format.
// Each line is its key, blanks up to column 14 and its value, and ends with
// LF:
//
//   Version:      PPF 3.0
//   Description:  8 bytes
//   My patch
//   Image type:   BIN
//   Validation:   on (block at 0x9320)
//   Undo data:    yes
//   Records:      4 (28 bytes)
//   File id:      none
//
// A free text (the description, the file-id text) is announced by its length
// in bytes ("8 bytes") and follows the line byte for byte, whatever it holds
// (LF, CR LF, a key of the report); an LF follows it unless it is empty or
// ends with an LF of its own. A patch without a file-id area shows "none" in
// place of the length. The tool writes the report as it is, also on Windows
// (no text mode), so the only line ends in it are its own LFs and those of
// the texts; a reader also takes CR LF as the end of one of the report's own
// lines. src/tools/ppf/README.md shows the report.

enum class ReportKey { Version, Description, FileSize, ImageType, Validation, UndoData, Records, FileId };

struct ReportRow {
    ReportKey key;
    std::string_view label; // "Version:"
    bool freeText;          // its value announces a free text that follows the line
    unsigned formats;       // bit n set: a PPF n.0 patch has the line
};

// Every line of the report, in its order.
std::span<const ReportRow> reportTable();

// Whether a patch of the format (1, 2 or 3: PPF 1.0, 2.0, 3.0) has the line.
bool reportShows(const ReportRow& row, int format);

// "PPF 1.0", "PPF 2.0", "PPF 3.0" for 1, 2 and 3; the format of such a name.
std::string_view formatName(int format);
std::optional<int> formatNamed(std::string_view name);

// The column where every value of the report begins.
inline constexpr std::size_t reportValueColumn = 14;

// Appends the line of the key with the value.
void appendReportLine(std::string& report, ReportKey key, std::string_view value);

// Appends the line that announces the free text of the key ("none" when
// there is none), then the text itself.
void appendReportText(std::string& report, ReportKey key, std::optional<std::string_view> text);

// Reads a report line by line, in the order of the table.
class ReportReader {
public:
    explicit ReportReader(std::string_view report) : m_rest(report) {}

    // The value of the next line when it has the key (the line is taken);
    // nothing otherwise.
    std::optional<std::string_view> value(ReportKey key);

    struct Text {
        std::optional<std::string_view> bytes; // nothing: the report says "none"
    };
    // The free text that the next line announces when it has the key: the
    // line and the text are taken; nothing when they are not of that form
    // (a count that is no number, fewer bytes left than it announces).
    std::optional<Text> text(ReportKey key);

    // Whether the whole report has been read.
    bool atEnd() const { return m_rest.empty(); }

private:
    std::optional<std::string_view> line();
    std::string_view m_rest;
};

// "N bytes": N; nothing for any other text.
std::optional<std::uint64_t> reportByteCount(std::string_view value);

// "N bytes" for N.
std::string reportBytes(std::uint64_t count);

} // namespace ozo::ppf

template <>
struct std::is_error_code_enum<ozo::ppf::Status> : std::true_type {};

namespace ozo::ppf {

// The category of the tools' statuses ("ppf"); a status's message is its
// meaning.
const std::error_category& statusCategory() noexcept;

inline std::error_code make_error_code(Status status) noexcept
{
    return {static_cast<int>(status), statusCategory()};
}

// The exit status for a step's result: 0 on success, else the status its
// failure carries. A failure without a status of the tools (a reason passed
// on from the system unchanged) counts as a file error.
template <class T>
int exitStatus(const Result<T>& result)
{
    if (result.ok())
        return 0;
    const std::error_code code = result.code();
    if (code.category() == statusCategory() && code.value() != 0)
        return code.value();
    return static_cast<int>(Status::FileError);
}

} // namespace ozo::ppf
