#pragma once
// What kind of PPF patch a file is, as its first bytes tell: the version in
// its magic ("PPF10", "PPF20", "PPF30") with the encoding method that must
// agree with it, and for 3.0 whether its records carry undo data (byte 58).
// Only 3.0 patches with undo data can be undone; the windows say why another
// patch cannot. The whole layout is in docs/ppf-patches.md.
#include <cstddef>
#include <string_view>

namespace ozo::ppf {

enum class PatchKind { Ppf1, Ppf2, Ppf3WithUndoData, Ppf3WithoutUndoData, NotAPatch };

// How many first bytes patchKind needs.
inline constexpr std::size_t patchKindBytes = 59;

// The kind the first bytes of a file tell; bytes that stop before what the
// kind needs (the magic and method, and byte 58 for 3.0) are NotAPatch.
PatchKind patchKind(std::string_view firstBytes);

} // namespace ozo::ppf
