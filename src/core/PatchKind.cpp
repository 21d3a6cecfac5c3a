/*
 * Tells a patch's kind from its first bytes: the magic "PPF", two version digits and the method
 * byte at offset 5 must agree, and byte 58 splits 3.0.
 */
#include "core/PatchKind.h"

namespace ozo::ppf {

PatchKind patchKind(std::string_view firstBytes)
{
    if (firstBytes.size() < 6 || firstBytes.substr(0, 3) != "PPF")
        return PatchKind::NotAPatch;
    const std::string_view version = firstBytes.substr(3, 2);
    const char method = firstBytes[5];
    if (version == "10" && method == 0)
        return PatchKind::Ppf1;
    if (version == "20" && method == 1)
        return PatchKind::Ppf2;
    // A 3.0 header shorter than patchKindBytes falls through to NotAPatch below.
    if (version == "30" && method == 2 && firstBytes.size() >= patchKindBytes) {
        switch (firstBytes[58]) {
        case 0: return PatchKind::Ppf3WithoutUndoData;
        case 1: return PatchKind::Ppf3WithUndoData;
        default: return PatchKind::NotAPatch;
        }
    }
    return PatchKind::NotAPatch;
}

} // namespace ozo::ppf
