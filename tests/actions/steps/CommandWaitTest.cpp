// What the busy window of each long step says, and where it learns how far
// the work has come: the companion tools get a progress file of their own
// (made before the run, removed after it), copies are counted by their
// targets. The command lines themselves are pinned by the handlers' tests.
#include "actions/ce/CeActions.h"
#include "actions/maps/MapActions.h"
#include "actions/ppf/PpfActions.h"
#include "actions/steps/CommandWait.h"
#include "core/WorkProgress.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ozo;
using ozo::testing::Event;
using ozo::testing::FakePlatform;

namespace {

const std::string app = ozo::testing::installedFolder;
const std::string mapsDir = "C:\\Games\\Halo\\maps\\";
const std::string backups = app + "\\mapsbackup\\";

std::string copyLine(const std::string& file) { return "cmd /c copy \"" + file + "\""; }

// A game folder where every long step goes ahead, with the interpreter's
// copies and the tools' outputs scripted.
void layOut(FakePlatform& p)
{
    p.addFolder(mapsDir);
    p.addFolder(app + "\\ppf");
    p.addFolder(backups);
    p.addFolder("D:\\Halo CE\\maps");
    p.addFile(mapsDir + "bloodgulch.map", "map", 1000);
    p.addFile(mapsDir + "dangercanyon.map", "canyon", 1000);
    p.addFile(backups + "bloodgulch.map", "backup", 900);
    p.addFile(app + "\\ppf\\mod.ppf", "patch");
    p.addFile("D:\\Downloads\\mine.map", "mine");
    p.addFile("D:\\Downloads\\mymod.map", "modified");
    p.setCurrent("C:\\Windows");
    p.interpreter.on(copyLine(app + "\\ppf\\mod.ppf")).copies(app + "\\ppf\\mod.ppf", mapsDir + "mod.ppf");
    p.interpreter.on(copyLine(app + "\\Mapsbackup\\bloodgulch.map"))
        .copies(backups + "bloodgulch.map", mapsDir + "bloodgulch.map");
    p.interpreter.on(copyLine("D:\\Downloads\\mine.map") + " \"C:\\Games\\Halo\\maps\\\"")
        .copies("D:\\Downloads\\mine.map", mapsDir + "mine.map");
    p.interpreter.on(copyLine("D:\\Downloads\\mine.map") + " \"D:\\Halo CE\\maps\"")
        .copies("D:\\Downloads\\mine.map", "D:\\Halo CE\\maps\\mine.map");
    p.interpreter.on(copyLine("D:\\Downloads\\mymod.map")).copies("D:\\Downloads\\mymod.map", app + "\\ppf\\mymod.map");
    p.interpreter.on("cmd /c ren").renames(mapsDir + "mine.map", mapsDir + "bloodgulch.map");
    p.interpreter.on("cmd /c MakePPF3 c -u mapsbackup\\bloodgulch.map ..\\maps\\bloodgulch.map PPF\\newmod.ppf")
        .writes(app + "\\PPF\\newmod.ppf", "new patch");
    p.interpreter.on("cmd /c MakePPF3 c -u mapsbackup\\bloodgulch.map ppf\\mymod.map")
        .writes(app + "\\ppf\\mymod.ppf", "new patch");
    p.answers = {true}; // Add Undo Data: the map differs from its backup copy
}

// What one waited command showed: its line's start, the words, whether a
// tool's progress file was named to it, and whether its progress counts files.
struct Shown {
    std::string lineStart;
    std::string doing;
    bool progressFile;
    bool counts;
};

struct StepCase {
    const char* name;
    std::function<void(Platform&)> press;
    std::vector<Shown> waits;
};

const std::vector<StepCase>& stepCases()
{
    static const std::vector<StepCase> cases = {
        {"BackupAllMaps", [](Platform& p) { maps::backupAllMaps(p); },
         {{app + "\\backup.bat", "Backing up the maps", false, true}}},
        {"RestoreAllMaps", [](Platform& p) { maps::restoreAllMaps(p); },
         {{app + "\\restore.bat", "Restoring the maps", false, true}}},
        {"Restore", [](Platform& p) { maps::restoreMap(p, "bloodgulch"); },
         {{"cmd /c copy", "Restoring bloodgulch.map from its backup copy", false, true}}},
        {"Set", [](Platform& p) { maps::setMap(p, "D:\\Downloads\\mine.map", "bloodgulch"); },
         {{"cmd /c copy", "Setting mine.map in place of bloodgulch.map", false, true},
          {"cmd /c ren", "Setting mine.map in place of bloodgulch.map", false, false}}},
        {"Apply", [](Platform& p) { ppf::applyPatch(p, app + "\\ppf\\mod.ppf", "bloodgulch"); },
         {{"cmd /c copy", "Copying mod.ppf into the maps folder", false, true},
          {"cmd /c ApplyPPF3 a", "Applying mod.ppf to bloodgulch.map", true, false}}},
        {"Undo", [](Platform& p) { ppf::undoPatch(p, app + "\\ppf\\mod.ppf", "bloodgulch"); },
         {{"cmd /c copy", "Copying mod.ppf into the maps folder", false, true},
          {"cmd /c ApplyPPF3 u", "Undoing mod.ppf on bloodgulch.map", true, false}}},
        {"AddUndoData", [](Platform& p) { ppf::addUndoData(p, app + "\\ppf\\mod.ppf", "bloodgulch"); },
         {{"cmd /c copy", "Copying mod.ppf into the maps folder", false, true},
          {"cmd /c ApplyPPF3 t", "Trying mod.ppf on the backup copy of bloodgulch.map", false, false},
          {"cmd /c copy", "Putting the backup copy of bloodgulch.map in its place", false, true},
          {"cmd /c ApplyPPF3 a", "Applying mod.ppf to bloodgulch.map", true, false},
          {"cmd /c MakePPF3 c", "Making newmod.ppf, the undo data of mod.ppf", true, false}}},
        {"MakePpf", [](Platform& p) { ppf::makePatch(p, "D:\\Downloads\\mymod.map", "bloodgulch", "mymod"); },
         {{"cmd /c copy", "Copying mymod.map into the PPF folder", false, true},
          {"cmd /c MakePPF3 c", "Making mymod.ppf from mymod.map and the backup copy of bloodgulch.map", true,
           false}}},
        {"InstallInCe", [](Platform& p) { ce::installMap(p, "D:\\Halo CE", "D:\\Downloads\\mine.map"); },
         {{"cmd /c copy", "Installing mine.map into the Halo CE maps folder", false, true}}},
    };
    return cases;
}

class LongSteps : public ::testing::TestWithParam<std::size_t> {};

TEST_P(LongSteps, SayWhatIsBeingDoneAndGiveTheToolsAProgressFileOfTheirOwn)
{
    const StepCase& step = stepCases()[GetParam()];
    FakePlatform p(app);
    layOut(p);
    step.press(p);
    const std::vector<Event> commands = p.commands();
    ASSERT_EQ(commands.size(), step.waits.size()) << (p.messages().empty() ? "" : p.messages().front());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(commands[i].text);
        const Shown& expected = step.waits[i];
        EXPECT_EQ(commands[i].text.rfind(expected.lineStart, 0), 0u);
        EXPECT_TRUE(commands[i].waited);
        EXPECT_EQ(commands[i].doing, expected.doing);
        EXPECT_EQ(!commands[i].progressFile.empty(), expected.progressFile);
        EXPECT_EQ(commands[i].progressCounts, expected.counts);
        if (expected.progressFile) {
            EXPECT_EQ(commands[i].progressFile.rfind("C:\\Temp\\", 0), 0u) << commands[i].progressFile;
        }
    }
    // Every progress file is the program's own for one run, and gone after it.
    std::size_t tools = 0;
    for (const Event& command : commands)
        if (!command.progressFile.empty()) {
            ++tools;
            EXPECT_FALSE(p.hasFile(command.progressFile)) << command.progressFile << " is left behind";
        }
    EXPECT_EQ(p.temporaryFiles.size(), tools);
}

INSTANTIATE_TEST_SUITE_P(EveryLongStep, LongSteps, ::testing::Range<std::size_t>(0, stepCases().size()),
                         [](const auto& tested) { return std::string(stepCases()[tested.param].name); });

// The busy window reads the tool's record from the file named to it.
TEST(ToolProgress, IsTheRecordTheToolWroteInItsProgressFile)
{
    FakePlatform p(app);
    layOut(p);
    p.interpreter.on("cmd /c ApplyPPF3 a").does([&p] {
        EXPECT_TRUE(p.writeFile(p.commands().back().progressFile, progressRecord({5 << 20, 12 << 20})).ok());
    });
    ppf::applyPatch(p, app + "\\ppf\\mod.ppf", "bloodgulch");
    const Event apply = p.commands().back();
    ASSERT_TRUE(apply.progressAtEnd);
    EXPECT_EQ(*apply.progressAtEnd, (WorkProgress{5 << 20, 12 << 20}));
}

TEST(ToolProgress, IsUnknownUntilTheToolWritesAWholeRecord)
{
    for (const std::string& written : {std::string(), std::string("00000000000000000005 0000")}) {
        FakePlatform p(app);
        layOut(p);
        p.interpreter.on("cmd /c ApplyPPF3 a").does([&p, written] {
            EXPECT_TRUE(p.writeFile(p.commands().back().progressFile, written).ok());
        });
        ppf::applyPatch(p, app + "\\ppf\\mod.ppf", "bloodgulch");
        EXPECT_FALSE(p.commands().back().progressAtEnd) << '"' << written << '"';
    }
}

// Backup All Maps counts the maps whose backup copies the batch file has
// written. A backup copy that equals its map already (the same time and
// length) counts only once the batch file has written it again.
TEST(CopyProgress, CountsTheTargetsWrittenSinceTheStartThatHoldTheirSources)
{
    struct Case {
        const char* name;
        std::vector<std::string> copied; // the maps the batch file copies
        std::uint64_t done;
    } cases[] = {
        {"nothing copied", {}, 0},
        {"one of two", {"dangercanyon.map"}, 1},
        {"both", {"bloodgulch.map", "dangercanyon.map"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform p(app);
        layOut(p);
        // The backup copy of bloodgulch.map is its map already.
        p.addFile(backups + "bloodgulch.map", "map", 1000);
        p.interpreter.on(app + "\\backup.bat").does([&p, copied = c.copied] {
            for (const std::string& map : copied)
                p.addFile(backups + map, p.fileBytes(mapsDir + map), p.fileFacts(mapsDir + map)->modifiedSeconds);
        });
        maps::backupAllMaps(p);
        const Event backup = p.commands().back();
        ASSERT_TRUE(backup.progressAtEnd);
        EXPECT_EQ(*backup.progressAtEnd, (WorkProgress{c.done, 2}));
    }
}

// A target written but not (yet) with its source's time and length is a
// copy still going: Windows' copy sets the full length at once and the time last.
TEST(CopyProgress, ATargetWithoutItsSourcesTimeIsNotFinished)
{
    FakePlatform p(app);
    layOut(p);
    p.interpreter.on(copyLine(app + "\\Mapsbackup\\bloodgulch.map")).does([&p] {
        p.addFile(mapsDir + "bloodgulch.map", "backup", 1234);
    });
    maps::restoreMap(p, "bloodgulch");
    const Event restore = p.commands().front();
    ASSERT_TRUE(restore.progressAtEnd);
    EXPECT_EQ(*restore.progressAtEnd, (WorkProgress{0, 1}));
}

} // namespace
