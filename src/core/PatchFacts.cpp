/*
 * Reads the report that "MakePPF3 s" shows for a patch into PatchFacts, writes those facts out for
 * the user, and judges from "ApplyPPF3 t" how a patch stands against a map. readPatchFacts takes
 * the format from the first line and then walks reportTable, reading each row that format shows
 * through the read helpers; any line of the wrong form, or any line left over, rejects the whole
 * report. judgeStanding turns the tool's exit status, its error text and the facts (when there are
 * any) into a Standing and a sentence.
 */
#include "core/PatchFacts.h"

#include "core/PpfTools.h"
#include "core/Quoting.h"

#include <charconv>

namespace ozo::ppf {

namespace {

// substr clamps to the text, so a text shorter than the prefix compares unequal instead of
// throwing.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A decimal number at the start of the text; the rest after it.
std::optional<std::uint64_t> leadingNumber(std::string_view& text)
{
    std::uint64_t value = 0;
    // from_chars takes no sign or leading blank, and a value beyond 64 bits gives an error, so
    // both yield nothing. Example: "12 (3 bytes)" gives 12 and leaves " (3 bytes)".
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

// The first line: the patch's format, which tells the lines that follow.
std::optional<int> readFormat(ReportReader& report, PatchFacts& facts)
{
    const auto name = report.value(ReportKey::Version);
    // facts.format is set only for a name that formatNamed knows; the number it returns decides
    // which later rows must appear.
    const std::optional<int> format = name ? formatNamed(*name) : std::nullopt;
    if (format)
        facts.format = std::string(*name);
    return format;
}

bool readDescription(ReportReader& report, PatchFacts& facts)
{
    const auto text = report.text(ReportKey::Description);
    // A description line without bytes fails here, whereas readFileId accepts a file-id line
    // without bytes and leaves fileId unset.
    if (!text || !text->bytes)
        return false;
    facts.description = std::string(*text->bytes);
    return true;
}

bool readMadeForSize(ReportReader& report, PatchFacts& facts)
{
    const auto size = report.value(ReportKey::FileSize);
    facts.madeForSize = size ? reportByteCount(*size) : std::nullopt;
    return facts.madeForSize.has_value();
}

// "on (block at 0x9320)" or "off".
bool readValidation(ReportReader& report, PatchFacts& facts)
{
    const auto validation = report.value(ReportKey::Validation);
    if (!validation)
        return false;
    constexpr std::string_view on = "on (block at ";
    // The length test keeps at least one character between the prefix and ")". Example: "on (block
    // at 0x9320)" is 20 long, so the substring runs from 13 for 6 characters and gives "0x9320".
    // "off" succeeds without touching facts.
    if (startsWith(*validation, on) && validation->size() > on.size() + 1 && validation->back() == ')') {
        facts.validation = true;
        facts.validationAt = std::string(validation->substr(on.size(), validation->size() - on.size() - 1));
        return true;
    }
    return *validation == "off";
}

bool readUndoData(ReportReader& report, PatchFacts& facts)
{
    const auto undo = report.value(ReportKey::UndoData);
    // Only the exact words "yes" and "no" are taken; any other spelling rejects the report.
    if (!undo || (*undo != "yes" && *undo != "no"))
        return false;
    facts.undoData = *undo == "yes";
    return true;
}

// "N (M bytes)": N records of M bytes in all.
bool readRecords(ReportReader& report, PatchFacts& facts)
{
    auto records = report.value(ReportKey::Records);
    if (!records)
        return false;
    const auto changes = leadingNumber(*records);
    // The " (" test comes before back(), so a text with nothing after the number never reaches
    // back() on an empty view. Example: "12 (3,456 bytes)" leaves " (3,456 bytes)", and substr(2,
    // 11) hands "3,456 bytes" to reportByteCount.
    if (!changes || !startsWith(*records, " (") || records->back() != ')')
        return false;
    const auto changed = reportByteCount(records->substr(2, records->size() - 3));
    if (!changed)
        return false;
    facts.changes = *changes;
    facts.changedBytes = *changed;
    return true;
}

bool readFileId(ReportReader& report, PatchFacts& facts)
{
    const auto text = report.text(ReportKey::FileId);
    if (!text)
        return false;
    if (text->bytes)
        facts.fileId = std::string(*text->bytes);
    return true;
}

// The fact of one line (after the format) into the facts; false when the
// line is not of the tool's form.
bool readFact(ReportReader& report, ReportKey key, PatchFacts& facts)
{
    // ImageType only has to be present and records nothing. A key outside these cases falls
    // through to false.
    switch (key) {
    case ReportKey::Version: return readFormat(report, facts).has_value();
    case ReportKey::Description: return readDescription(report, facts);
    case ReportKey::FileSize: return readMadeForSize(report, facts);
    case ReportKey::ImageType: return report.value(ReportKey::ImageType).has_value();
    case ReportKey::Validation: return readValidation(report, facts);
    case ReportKey::UndoData: return readUndoData(report, facts);
    case ReportKey::Records: return readRecords(report, facts);
    case ReportKey::FileId: return readFileId(report, facts);
    }
    return false;
}

std::string withCommas(std::uint64_t value)
{
    std::string digits = std::to_string(value);
    // Commas go in from the right, so earlier positions stay valid: "1234567" takes one at 4 and
    // then at 1, giving "1,234,567". Three digits or fewer get none.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

// Example: 1 gives "1 byte", and 1500 gives "1,500 bytes".
std::string bytesWords(std::uint64_t n) { return withCommas(n) + (n == 1 ? " byte" : " bytes"); }

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // The search resumes past the inserted text, so a replacement that itself holds `from` is not
    // replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The tool's concern about a patch made for another file, said of the map:
// up to the "; patching refused" that ends it.
std::string concernAboutMap(std::string_view reason, const std::string& mapName)
{
    // Without "; patching" the whole reason is kept. Example: a reason "the file's size differs;
    // patching refused" for the map "ui" becomes "ui's size differs".
    std::string concern(reason.substr(0, reason.find("; patching")));
    replaceAll(concern, "the file's", mapName + "'s");
    replaceAll(concern, "the file is", mapName + " is");
    replaceAll(concern, "end of the file", "end of " + mapName);
    return concern;
}

} // namespace

std::string_view toolReason(std::string_view errors, std::string_view tool, std::string_view path)
{
    // The named prefix is tried first, since the bare one is its start and would leave the quoted
    // path behind. The result views the caller's errors text, so it must not outlive it.
    while (!errors.empty() && (errors.back() == '\n' || errors.back() == '\r'))
        errors.remove_suffix(1);
    const std::string named = std::string(tool) + ": \"" + std::string(path) + "\": ";
    const std::string bare = std::string(tool) + ": ";
    if (startsWith(errors, named))
        errors.remove_prefix(named.size());
    else if (startsWith(errors, bare))
        errors.remove_prefix(bare.size());
    return errors;
}

std::optional<PatchFacts> readPatchFacts(std::string_view shown)
{
    // The Version row is skipped in the loop because readFormat has already read it. Rows are read
    // in table order, and a row not shown for this format is neither read nor required.
    ReportReader report(shown);
    PatchFacts facts;
    const std::optional<int> format = readFormat(report, facts);
    if (!format)
        return std::nullopt;
    for (const ReportRow& row : reportTable()) {
        if (row.key != ReportKey::Version && reportShows(row, *format) && !readFact(report, row.key, facts))
            return std::nullopt;
    }
    if (!report.atEnd())
        return std::nullopt;
    return facts;
}

std::string factsText(const PatchFacts& facts)
{
    std::string text;
    text += "Format: " + facts.format + "\n";
    // An empty description reads "(none)". Without undo data, the wording tells a "PPF 3.0" patch
    // made without it from a format that cannot hold it.
    text += "Description: " + (facts.description.empty() ? std::string("(none)") : facts.description) + "\n";
    text += std::string("Undo data: ")
        + (facts.undoData ? "yes (Undo can take it back)"
                          : facts.format == "PPF 3.0" ? "no (made without it)" : "no (this format holds none)")
        + "\n";
    text += std::string("Checks the map: ")
        + (facts.validation ? "yes, by its validation block at " + facts.validationAt
                            : std::string("no (it has no validation block)"))
        + "\n";
    if (facts.madeForSize)
        text += "Made for a file of: " + bytesWords(*facts.madeForSize) + "\n";
    text += "Changes: " + withCommas(facts.changes) + (facts.changes == 1 ? " change" : " changes") + ", "
        + bytesWords(facts.changedBytes) + " in all\n";
    // The file id is appended as it was read, with no line break added after it.
    if (facts.fileId)
        text += "File id (file_id.diz):\n" + *facts.fileId;
    else
        text += "File id (file_id.diz): none\n";
    return text;
}

std::string showPatchCommand(std::string_view patchPath)
{
    // Each path is quoted by quoteWindowsArgument, so a path with blanks reaches the tool as one
    // argument.
    return "MakePPF3 s " + quoteWindowsArgument(patchPath);
}

std::string judgePatchCommand(std::string_view mapPath, std::string_view patchPath)
{
    return "ApplyPPF3 t " + quoteWindowsArgument(mapPath) + " " + quoteWindowsArgument(patchPath);
}

StandingJudgement judgeStanding(const std::string& mapName, const std::string& mapPath, int status,
                                std::string_view errors, const std::optional<PatchFacts>& facts)
{
    // Without facts, undoData counts as false, so the advice names Restore.
    const bool undoData = facts && facts->undoData;
    const std::string goBack = undoData ? "Undo takes it back" : "Restore puts the map's backup copy back";
    switch (static_cast<Status>(status)) {
    case Status::Ok:
        // Only facts that say the patch has no validation block give FitsUnchecked; when no facts
        // were read, an Ok status gives Fits.
        if (facts && !facts->validation)
            return {Standing::FitsUnchecked, "Fits " + mapName + "; this patch cannot check the map."};
        return {Standing::Fits, "Fits " + mapName + ": Apply patches it."};
    case Status::AlreadyDone:
        return {Standing::Applied, "Already applied to " + mapName + ". " + goBack + "."};
    case Status::PartlyApplied:
        return {Standing::PartlyApplied,
                "Partly applied to " + mapName + " (a run was cut short): Apply finishes it, " + goBack + "."};
    case Status::Mismatch:
        return {Standing::OtherMap,
                "Made for another map: " + concernAboutMap(toolReason(errors, "ApplyPPF3", mapPath), mapName) + "."};
    default: break;
    }
    // For any other status, the tool's own reason comes first, then the status table's applyWhy,
    // and the bare exit status only when neither has text; statusRow may give nothing.
    const std::string_view reason = toolReason(errors, "ApplyPPF3", mapPath);
    const StatusRow* row = statusRow(status);
    if (!reason.empty())
        return {Standing::Unknown, "Could not check it against " + mapName + ": " + std::string(reason) + "."};
    if (row && !row->applyWhy.empty())
        return {Standing::Unknown, "Could not check it against " + mapName + ": " + std::string(row->applyWhy) + "."};
    return {Standing::Unknown, "Could not check it against " + mapName + " (exit status " + std::to_string(status) + ")."};
}

StandingJudgement missingMap(const std::string& mapName, const std::string& mapsFolder)
{
    // The maps folder is named as given, so the user sees where the map was looked for.
    return {Standing::MapMissing, mapName + " is not in the maps folder (" + mapsFolder + ")."};
}

} // namespace ozo::ppf
