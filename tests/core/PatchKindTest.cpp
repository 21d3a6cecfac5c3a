/*
 * Checks that patchKind classifies a patch by its first bytes. It reads the magic and the method
 * byte, and for 3.0 also the undo-data byte, and anything where these disagree, run short or hold
 * an unknown value gives NotAPatch.
 */
#include "core/PatchKind.h"

#include <gtest/gtest.h>

#include <string>

using namespace ozo::ppf;

namespace {

// A patch's first bytes: magic, method, a blank description, then (for 3.0)
// image type, validation, undo data and the unused byte.
std::string header(const std::string& magic, char method, std::string after = {})
{
    // With a five-character magic, the description fills offsets 6 to 55, so `after` starts at 56
    // and a 3.0 undo-data byte sits at 58. The case {0, 0} stops just before that byte.
    return magic + method + std::string(50, ' ') + after;
}

} // namespace

TEST(PatchKind, TheMagicTheMethodAndTheUndoDataByteTellIt)
{
    // `what` is streamed into each failure message, so a failing row names itself.
    const struct {
        const char* what;
        std::string bytes;
        PatchKind kind;
    } cases[] = {
        {"1.0", header("PPF10", 0), PatchKind::Ppf1},
        {"2.0", header("PPF20", 1, "size"), PatchKind::Ppf2},
        {"3.0 with undo data", header("PPF30", 2, std::string{0, 1, 1, 0}), PatchKind::Ppf3WithUndoData},
        {"3.0 without undo data", header("PPF30", 2, std::string{1, 0, 0, 0}), PatchKind::Ppf3WithoutUndoData},
        {"3.0 with a bad undo-data byte", header("PPF30", 2, std::string{0, 0, 2, 0}), PatchKind::NotAPatch},
        {"3.0 cut before its undo-data byte", header("PPF30", 2, std::string{0, 0}), PatchKind::NotAPatch},
        {"a method that does not agree", header("PPF30", 1, std::string{0, 0, 1, 0}), PatchKind::NotAPatch},
        {"another version", header("PPF40", 3, std::string{0, 0, 1, 0}), PatchKind::NotAPatch},
        {"no magic", header("ppf30", 2, std::string{0, 0, 1, 0}), PatchKind::NotAPatch},
        {"only the magic", "PPF10", PatchKind::NotAPatch},
        {"nothing", "", PatchKind::NotAPatch},
    };
    for (const auto& c : cases)
        EXPECT_EQ(patchKind(c.bytes), c.kind) << c.what;
}
