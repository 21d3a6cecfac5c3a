#pragma once
// The PPF patch format (1.0, 2.0 and 3.0, as the modding community uses it;
// docs/ppf-patches.md describes it): reading and checking a whole patch. Pure
// C++, no I/O: the bytes come from the caller.
#include "core/Result.h"
#include "tools/ppf/BigAllocator.h"
#include "core/PpfTools.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ozo::ppf {

inline constexpr std::size_t kHeaderSize = 56;        // magic, method, description
inline constexpr std::size_t kDescriptionSize = 50;
inline constexpr std::size_t kBlockSize = 1024;       // validation block
inline constexpr std::size_t kBlockPosition = 60;     // of the block in the patch
inline constexpr std::size_t kRecordsWithBlock = 1084; // records start here when a block is present
inline constexpr std::size_t kRecordsWithoutBlock = 60;
inline constexpr std::uint64_t kBlockOffsetBin = 0x9320; // of the block in the target, image type 0
inline constexpr std::uint64_t kBlockOffsetGi = 0x80A0;  // image type 1
inline constexpr std::size_t kMaxRecordBytes = 255;
inline constexpr std::uint64_t kCreateChunk = 1u << 20; // a run never crosses a multiple of this
inline constexpr std::size_t kMaxFileIdText = 3072;
// No record may reach past this offset: it keeps every offset + count a
// valid signed file position.
inline constexpr std::uint64_t kMaxTargetEnd = 0x7fffffffffffffffull;

inline constexpr std::string_view kFileIdBegin = "@BEGIN_FILE_ID.DIZ"; // 18 bytes
inline constexpr std::string_view kFileIdEnd = "@END_FILE_ID.DIZ";     // 16 bytes

enum class Version { Ppf1 = 1, Ppf2 = 2, Ppf3 = 3 };

// Where a validation block sits in the target for a 3.0 image type.
constexpr std::uint64_t blockOffsetFor(std::uint8_t imageType)
{
    return imageType == 1 ? kBlockOffsetGi : kBlockOffsetBin;
}

struct Record {
    std::uint64_t offset = 0; // in the target
    std::uint64_t data = 0;   // position of the new data in Patch::bytes; the count (1 to 255) is the byte
                              // before it, the original data (undo data only) follows the new data
};

struct Patch {
    Bytes bytes; // the whole patch file; records point into it
    Version version = Version::Ppf3;
    std::string description; // the 50 bytes as stored
    std::uint32_t originalSize = 0; // 2.0 only
    std::uint8_t imageType = 0;     // 3.0 only
    bool validation = false;        // 2.0: always; 3.0: byte 57
    bool undoData = false;          // 3.0: byte 58
    std::uint64_t blockOffset = 0;  // of the validation block in the target
    std::optional<std::string> fileId;
    std::vector<Record, BigAllocator<Record>> records;
    std::uint64_t recordBytes = 0; // sum of the counts

    const std::uint8_t* at(std::size_t position) const
    {
        return bytes.data() + position;
    }
    const std::uint8_t* block() const { return at(kBlockPosition); }
    std::size_t count(const Record& r) const { return bytes[static_cast<std::size_t>(r.data) - 1]; }
    std::uint64_t end(const Record& r) const { return r.offset + count(r); }
    const std::uint8_t* newData(const Record& r) const { return at(static_cast<std::size_t>(r.data)); }
    const std::uint8_t* originalData(const Record& r) const { return newData(r) + count(r); }
};

// Reads and checks a whole patch: magic and method, header, every record
// inside the file, the file-id area. Never reads outside the bytes given. A
// patch it refuses fails with Status::BadPatch and says why.
Result<Patch> readPatch(Bytes bytes);
Result<Patch> readPatch(std::string_view bytes);

// "PPF 1.0", "PPF 2.0", "PPF 3.0".
std::string versionName(Version version);

// The file-id area for a patch of that version (2.0: u32 length, 3.0: u16
// length); the text is used up to kMaxFileIdText bytes.
std::string fileIdArea(Version version, std::string_view text);

// A few lines describing the patch (the "s" command of MakePPF3).
std::string describePatch(const Patch& patch);

// Little-endian helpers.
inline std::uint64_t readLittle(const std::uint8_t* p, int bytes)
{
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}
inline void appendLittle(std::string& out, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>(v & 0xff));
        v >>= 8;
    }
}

} // namespace ozo::ppf
