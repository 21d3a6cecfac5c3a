#pragma once
// What the PPF windows tell a player about a patch before it is used: its
// facts, as the companion tool MakePPF3 shows them ("MakePPF3 s <patch>"),
// and how it stands against a map, as ApplyPPF3 judges it ("ApplyPPF3 t
// <map> <patch>": every check of applying, nothing written). The program
// reads neither the patch nor the map itself: it reads what the tools say.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ozo::ppf {

// A patch larger than this is not handed to the tools to be described or
// judged: no patch for a map of the game comes near it.
inline constexpr std::uint64_t largestPatch = std::uint64_t{1} << 30;

struct PatchFacts {
    std::string format;      // "PPF 1.0", "PPF 2.0", "PPF 3.0"
    std::string description; // as stored in the patch, trailing blanks gone
    std::optional<std::uint64_t> madeForSize; // the size of the file it was made for, where the format records it
    bool validation = false;                  // it checks a validation block of the file
    std::string validationAt;                 // where that block lies ("0x9320"), when it checks one
    bool undoData = false;
    std::uint64_t changes = 0;     // records
    std::uint64_t changedBytes = 0;
    std::optional<std::string> fileId; // its file-id text (file_id.diz), where it has one
};

// The facts in the output of "MakePPF3 s" (the report of core/PpfTools.h);
// nothing when the output is not of that form. The description and the
// file-id text are taken byte for byte, whatever they hold.
std::optional<PatchFacts> readPatchFacts(std::string_view shown);

// The facts as the window's box shows them, one per line, the file-id text
// last.
std::string factsText(const PatchFacts& facts);

// The command lines, started directly (no interpreter between): the program
// name is looked up in the application folder, and each path is one
// argument by the rules of the Windows C runtime, whatever it holds.
std::string showPatchCommand(std::string_view patchPath);
std::string judgePatchCommand(std::string_view mapPath, std::string_view patchPath);

// How a patch stands against a map.
enum class Standing {
    Fits,          // it would apply
    FitsUnchecked, // it would apply, but it has no validation block to check the map by
    Applied,       // the map holds it already
    PartlyApplied, // the map holds part of it (a run was cut short)
    OtherMap,      // it was made for another map (validation block, size, or past the map's end)
    MapMissing,    // the map is not in the maps folder
    Unknown,       // the check could not tell (the patch is not a valid patch, a file cannot be read...)
};

struct StandingJudgement {
    Standing standing = Standing::Unknown;
    std::string line; // the player's line
};

// What a tool said on its standard error, less its name and the path its
// line names first ("MakePPF3: "<path>": ") and the line break: the reason.
// Words in the path are never taken for the tool's.
std::string_view toolReason(std::string_view errors, std::string_view tool, std::string_view path);

// The line for a finished "ApplyPPF3 t" on the map at mapPath (mapName is
// its file name): its exit status and what it wrote on its standard error,
// with the patch's facts where they are known.
StandingJudgement judgeStanding(const std::string& mapName, const std::string& mapPath, int status,
                                std::string_view errors, const std::optional<PatchFacts>& facts);

// The line for a map that is not in the maps folder.
StandingJudgement missingMap(const std::string& mapName, const std::string& mapsFolder);

} // namespace ozo::ppf
