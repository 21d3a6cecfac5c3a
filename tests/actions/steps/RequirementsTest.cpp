// What must hold before a step runs anything: the folders the program
// writes in, the folders that go on command lines, maps that are not
// read-only; each refused with one message, before anything runs.
#include "actions/ce/CeActions.h"
#include "actions/maps/MapActions.h"
#include "actions/ppf/PpfActions.h"
#include "actions/rapidswitch/RapidSwitchActions.h"
#include "actions/shortcuts/ShortcutActions.h"
#include "actions/steps/Requirements.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ozo;
using ozo::testing::FakePlatform;

namespace {

struct WritableCase {
    const char* name;
    const char* applicationFolder;
    std::vector<std::string> readOnly;
    const char* namedFolder; // the folder the one message names, or nothing
};

// The case's value as GoogleTest prints it (and CTest's list of tests shows
// it), instead of its bytes. Quoted: a line of that list must not end in a
// backslash.
void PrintTo(const WritableCase& c, std::ostream* os)
{
    *os << "application folder \"" << c.applicationFolder << '"';
    if (!c.readOnly.empty())
        *os << ", read-only";
    for (const std::string& folder : c.readOnly)
        *os << " \"" << folder << '"';
    if (c.namedFolder)
        *os << ", names \"" << c.namedFolder << '"';
    else
        *os << ", no message";
}

class WritableFolders : public ::testing::TestWithParam<WritableCase> {};

} // namespace

TEST_P(WritableFolders, OneMessageNamesTheFirstFolderThatCannotBeWritten)
{
    const WritableCase& c = GetParam();
    FakePlatform p{c.applicationFolder};
    p.addFolder(c.applicationFolder);
    p.addFolder("C:\\Program Files (x86)\\Halo\\maps");
    p.addFolder("C:\\Games\\Halo\\maps");
    p.readOnlyFolders.insert(c.readOnly.begin(), c.readOnly.end());

    const bool writable = steps::checkWritableFolders(p);

    EXPECT_EQ(writable, c.namedFolder == nullptr);
    if (!c.namedFolder) {
        EXPECT_TRUE(p.messages().empty());
        return;
    }
    ASSERT_EQ(p.messages().size(), 1u);
    const std::string message = p.messages().front();
    EXPECT_NE(message.find(std::string("\"") + c.namedFolder + "\""), std::string::npos) << message;
    EXPECT_NE(message.find("administrator"), std::string::npos) << message;
    EXPECT_TRUE(p.commands().empty());
    EXPECT_FALSE(p.ended) << "the program goes on: reading and checking still work";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, WritableFolders,
    ::testing::Values(
        WritableCase{"Writable", ozo::testing::installedFolder, {}, nullptr},
        WritableCase{"ProgramFiles", "C:\\Program Files (x86)\\Halo\\ozo",
                     {"C:\\Program Files (x86)\\Halo\\ozo", "C:\\Program Files (x86)\\Halo\\maps"},
                     "C:\\Program Files (x86)\\Halo\\ozo"},
        WritableCase{"OnlyTheMapsFolder", ozo::testing::installedFolder, {"c:\\games\\halo\\MAPS\\"},
                     "C:\\Games\\Halo\\maps"},
        // Not installed as "ozo": only the application folder is looked at;
        // the steps that need the maps folder say the rest.
        WritableCase{"NotInstalled", "C:\\Games\\Halo\\tools", {"C:\\Games\\Halo\\maps"}, nullptr}),
    [](const auto& tested) { return std::string(tested.param.name); });

// --- Folders and names that no command line may hold ---

namespace {

struct Handler {
    const char* name;
    std::function<void(Platform&)> press;
};

// Every handler whose interpreter line holds a folder that the program
// builds from the application folder (the maps folder lies beside it).
std::vector<Handler> handlersOnTheGameFolders(const std::string& chosenMap, const std::string& chosenPatch)
{
    return {
        {"Backup All Maps", [](Platform& p) { maps::backupAllMaps(p); }},
        {"Restore All Maps", [](Platform& p) { maps::restoreAllMaps(p); }},
        {"Restore", [](Platform& p) { maps::restoreMap(p, "bloodgulch"); }},
        {"Save", [](Platform& p) { maps::saveMap(p, "bloodgulch", "my gulch"); }},
        {"Set", [=](Platform& p) { maps::setMap(p, chosenMap, "bloodgulch"); }},
        {"Apply", [=](Platform& p) { ppf::applyPatch(p, chosenPatch, "bloodgulch"); }},
        {"Undo", [=](Platform& p) { ppf::undoPatch(p, chosenPatch, "bloodgulch"); }},
        {"Add Undo Data", [=](Platform& p) { ppf::addUndoData(p, chosenPatch, "bloodgulch"); }},
        {"Make PPF", [=](Platform& p) { ppf::makePatch(p, chosenMap, "bloodgulch", "mymod"); }},
        {"Edit mapnames", [](Platform& p) { rapidswitch::editMapnames(p); }},
        {"Halo", [](Platform& p) { shortcuts::pressHalo(p, {}); }},
    };
}

} // namespace

TEST(CommandFolders, AGameFolderThatNoQuotesMakeSafeIsRefusedNamingItBeforeAnythingRuns)
{
    struct Case {
        PathStyle style;
        const char* game; // holds the application folder "ozo" and "maps"
        const char* downloads;
    } cases[] = {
        {PathStyle::Windows, "C:\\Games\\50%\\Halo", "D:\\Downloads"},
        {PathStyle::Windows, "C:\\Games\\%PATH%", "D:\\Downloads"},
        {PathStyle::Posix, "/home/u/say \"hi\"/Halo", "/home/u/Downloads"},
    };
    for (const auto& c : cases) {
        const char sep = separator(c.style);
        const std::string game = c.game;
        const std::string app = game + sep + "ozo";
        const std::string chosenMap = std::string(c.downloads) + sep + "mine.map";
        const std::string chosenPatch = std::string(c.downloads) + sep + "mod.ppf";
        for (const Handler& handler : handlersOnTheGameFolders(chosenMap, chosenPatch)) {
            SCOPED_TRACE(std::string(handler.name) + " in " + game);
            FakePlatform p(app, c.style);
            for (const char* folder : {"ppf", "PPF", "Downloaded Maps", "RapidSwitch", "mapsbackup"})
                p.addFolder(app + sep + folder);
            p.addFile(game + sep + "maps" + sep + "bloodgulch.map", "stock");
            p.addFile(app + sep + "mapsbackup" + sep + "bloodgulch.map", "stock");
            p.addFile(chosenMap, "mine");
            p.addFile(chosenPatch, "PPF30");
            handler.press(p);
            EXPECT_TRUE(p.commands().empty());
            ASSERT_EQ(p.messages().size(), 1u);
            const std::string message = p.messages().front();
            EXPECT_NE(message.find("\"" + game + sep), std::string::npos) << message;
            EXPECT_NE(message.find("double quote or a percent sign"), std::string::npos) << message;
        }
    }

    // The Halo CE folder of CE Mode.
    const std::string ceFolder = "D:\\Games\\50% CE";
    const std::function<void(Platform&)> ceHandlers[] = {
        [&](Platform& p) { ce::installMap(p, ceFolder, "D:\\Downloads\\mine.map"); },
        [&](Platform& p) { ce::openMapsFolder(p, ceFolder); },
    };
    for (const auto& press : ceHandlers) {
        FakePlatform p(ozo::testing::installedFolder);
        p.addFile("D:\\Downloads\\mine.map", "mine");
        p.addFolder(ceFolder + "\\maps");
        press(p);
        EXPECT_TRUE(p.commands().empty());
        ASSERT_EQ(p.messages().size(), 1u);
        EXPECT_NE(p.messages().front().find("\"" + ceFolder + "\""), std::string::npos) << p.messages().front();
    }
}

// A read-only map is the player's protection: every step that writes a map
// refuses it with one message naming it, before anything runs.
TEST(ReadOnlyMaps, EveryStepThatWritesAMapRefusesAReadOnlyOneBeforeAnythingRuns)
{
    const std::string game = "/home/u/Halo";
    const std::string maps = game + "/maps/";
    const std::string ceMaps = "/home/u/Halo CE/maps/";
    struct Case {
        const char* what;
        std::string map; // the map the step would write
        std::function<void(Platform&)> press;
    };
    const Case cases[] = {
        {"Set", maps + "bloodgulch.map", [](Platform& p) { maps::setMap(p, "/home/u/Downloads/mine.map", "bloodgulch"); }},
        {"Restore", maps + "bloodgulch.map", [](Platform& p) { maps::restoreMap(p, "bloodgulch"); }},
        {"Restore All Maps", maps + "bloodgulch.map", [](Platform& p) { maps::restoreAllMaps(p); }},
        {"Apply", maps + "bloodgulch.map",
         [](Platform& p) { ppf::applyPatch(p, "/home/u/Downloads/mod.ppf", "bloodgulch"); }},
        {"Undo", maps + "bloodgulch.map",
         [](Platform& p) { ppf::undoPatch(p, "/home/u/Downloads/mod.ppf", "bloodgulch"); }},
        {"Add Undo Data", maps + "bloodgulch.map",
         [](Platform& p) { ppf::addUndoData(p, "/home/u/Downloads/mod.ppf", "bloodgulch"); }},
        {"CE's install", ceMaps + "mine.map",
         [](Platform& p) { ce::installMap(p, "/home/u/Halo CE", "/home/u/Downloads/mine.map"); }},
    };
    // A game folder where every step above would go ahead.
    const auto layOut = [&](FakePlatform& p) {
        for (const char* folder : {"ppf", "PPF", "mapsbackup"})
            p.addFolder(game + "/ozo/" + folder);
        p.addFile(maps + "bloodgulch.map", "protected", 3000);
        p.addFile(game + "/ozo/mapsbackup/bloodgulch.map", "stock", 1000);
        p.addFile(ceMaps + "mine.map", "protected");
        p.addFile("/home/u/Downloads/mine.map", "mine");
        p.addFile("/home/u/Downloads/mod.ppf", "PPF30");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform p(game + "/ozo", PathStyle::Posix);
        layOut(p);
        p.setReadOnly(c.map);
        c.press(p);
        EXPECT_TRUE(p.commands().empty());
        const std::string folder = c.map.substr(0, c.map.rfind('/'));
        EXPECT_EQ(p.messages(),
                  std::vector<std::string>{c.map.substr(c.map.rfind('/') + 1) + " is read-only in the folder \"" + folder
                                           + "\", which protects it: Ozodeck does not replace a read-only map. Nothing "
                                             "was changed. To change it, make it writable first (on Windows, untick "
                                             "\"Read-only\" in the file's Properties)."});
        EXPECT_EQ(p.fileBytes(c.map), "protected");

        // Writable again, the same step goes ahead.
        FakePlatform writable(game + "/ozo", PathStyle::Posix);
        layOut(writable);
        writable.answers = {true, true};
        c.press(writable);
        EXPECT_FALSE(writable.commands().empty());
    }
}

TEST(ReadOnlyMaps, AMapThatDoesNotExistIsNotReadOnly)
{
    FakePlatform p(ozo::testing::installedFolder);
    EXPECT_TRUE(steps::requireWritableMaps(p, {"C:\\Games\\Halo\\maps\\nothing.map"}));
    EXPECT_TRUE(p.events.empty());
}
