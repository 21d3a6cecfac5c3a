// A file the player names in a box: refused, named, before anything runs
// when no step could use it.
#include "actions/ce/CeActions.h"
#include "actions/maps/MapActions.h"
#include "actions/ppf/PpfActions.h"
#include "actions/steps/ChosenFile.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ozo;
using ozo::testing::FakePlatform;

namespace {

// Every handler that takes a file the player chose, pressed with `chosen`.
std::vector<std::function<void(Platform&)>> handlersTakingAChosenFile(const std::string& chosen)
{
    return {
        [=](Platform& p) { maps::setMap(p, chosen, "bloodgulch"); },
        [=](Platform& p) { ppf::applyPatch(p, chosen, "bloodgulch"); },
        [=](Platform& p) { ppf::undoPatch(p, chosen, "bloodgulch"); },
        [=](Platform& p) { ppf::addUndoData(p, chosen, "bloodgulch"); },
        [=](Platform& p) { ppf::makePatch(p, chosen, "bloodgulch", "mymod"); },
        [=](Platform& p) { ce::installMap(p, "/home/u/Halo CE", chosen); },
    };
}

// A game folder where every one of those handlers would go ahead.
void layOutGameFolder(FakePlatform& p)
{
    for (const char* folder : {"ppf", "PPF", "mapsbackup"})
        p.addFolder(std::string("/home/u/Halo/ozo/") + folder);
    p.addFolder("/home/u/Halo CE/maps");
    p.addFile("/home/u/Halo/maps/bloodgulch.map", "stock");
    p.addFile("/home/u/Halo/ozo/mapsbackup/bloodgulch.map", "stock");
}

} // namespace

// copy reads ? and * as wildcards even inside double quotes: a chosen file
// named with one would copy every file that matches it.
TEST(ChosenNames, AWildcardInAChosenFileIsRefusedNamingItBeforeAnythingRuns)
{
    for (const char* chosen : {"/home/u/Downloads/mine?.map", "/home/u/Downloads/*.map", "/home/u/Downloads/a*b.ppf"}) {
        const auto handlers = handlersTakingAChosenFile(chosen);
        for (std::size_t i = 0; i < handlers.size(); ++i) {
            SCOPED_TRACE(std::string(chosen) + ", handler " + std::to_string(i));
            FakePlatform p("/home/u/Halo/ozo", PathStyle::Posix);
            layOutGameFolder(p);
            p.addFile(chosen, "a file named with a wildcard");
            handlers[i](p);
            EXPECT_TRUE(p.commands().empty());
            ASSERT_EQ(p.messages().size(), 1u);
            const std::string message = p.messages().front();
            EXPECT_NE(message.find(std::string("\"") + chosen + "\""), std::string::npos) << message;
            EXPECT_NE(message.find("wildcard"), std::string::npos) << message;
        }
    }
}

// A named pipe or a device chosen as a map or a patch is there, but it is no
// regular file: every handler that takes a chosen file says so, instead of
// calling it missing, before anything runs.
TEST(ChosenNames, AChosenEntryThatIsNotARegularFileIsCalledSoBeforeAnythingRuns)
{
    const std::string pipe = "/home/u/Downloads/pipe";
    const auto handlers = handlersTakingAChosenFile(pipe);
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        SCOPED_TRACE("handler " + std::to_string(i));
        FakePlatform p("/home/u/Halo/ozo", PathStyle::Posix);
        layOutGameFolder(p);
        p.addOtherEntry(pipe);
        handlers[i](p);
        EXPECT_TRUE(p.commands().empty());
        EXPECT_EQ(p.messages(), std::vector<std::string>{"Can't use \"" + pipe + "\": it is not a regular file."});
    }
    // A file that is not there at all is still missing.
    FakePlatform p("/home/u/Halo/ozo", PathStyle::Posix);
    EXPECT_EQ(steps::chosenFileProblem(p, "/home/u/Downloads/none.ppf", "a PPF"),
              "Can't find the file \"/home/u/Downloads/none.ppf\".");
}
