// The program's command lines run by the real Windows command interpreter on
// a temporary game folder: copy with /Y into a folder or onto a file (keeping
// the time), ren, echo with redirection, start of a program, the companion
// batch files, and ApplyPPF3 and MakePPF3 started by name from the
// application folder.
#include "winhost/WinHost.h"

#include "core/CommandLines.h"
#include "core/MapCommands.h"
#include "core/PpfCommands.h"
#include "core/RapidSwitchCommands.h"
#include "platform/SystemPlatform.h"

#include <windows.h>

using namespace ozo;
using namespace ozo::winhost;

namespace {

using Interpreter = GameFolderTest;

struct CopyCase {
    const char* what;
    std::string source;      // relative to the game folder
    std::string commandLine; // built from absolute paths
    std::string target;      // the file that must hold the source's bytes and time
};

} // namespace

TEST_F(Interpreter, CopyWithYReplacesAndKeepsTheTime)
{
    writeFile(pathIn(application, "mapsbackup\\bloodgulch.map"), "backup of bloodgulch");
    setModifiedTime(pathIn(application, "mapsbackup\\bloodgulch.map"), pastTime(-3600));
    const std::string chosen = pathIn(game, "My Downloads\\new map.map");
    writeFile(chosen, "a downloaded map");
    setModifiedTime(chosen, pastTime(-7200));
    makeFolders(pathIn(game, "CE maps"));

    const CopyCase cases[] = {
        {"restore one map: the backup folder spelt in another case, into the maps folder",
         pathIn(application, "mapsbackup\\bloodgulch.map"),
         restoreMapCommand(PathStyle::Windows, application, maps, "bloodgulch"), maps + "bloodgulch.map"},
        {"save a map under a new name with a blank",
         maps + "dangercanyon.map",
         saveMapCommand(PathStyle::Windows, application, maps, "dangercanyon", "my canyon"),
         pathIn(application, "Downloaded Maps\\my canyon.map")},
        {"set: a chosen file into the maps folder", chosen, setCopyCommand(chosen, maps), maps + "new map.map"},
        {"a folder named without the trailing backslash", chosen, copyCommand(chosen, pathIn(game, "CE maps")),
         pathIn(game, "CE maps\\new map.map")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = readFile(c.source).value();
        EXPECT_EQ(exitStatusOf(c.commandLine, WindowStyle::MinimizedFocus), 0) << c.commandLine;
        EXPECT_EQ(readFile(c.target).value_or("<missing>"), bytes);
        EXPECT_EQ(modifiedTime(c.target), modifiedTime(c.source)) << "copy keeps the last-modified time";
        EXPECT_EQ(readFile(c.source).value_or(""), bytes) << "the source stays";
    }
}

TEST_F(Interpreter, AFailedCopyEndsWithAFailureStatus)
{
    const std::string before = readFile(maps + "bloodgulch.map").value();
    // No backup to restore from.
    EXPECT_NE(exitStatusOf(restoreMapCommand(PathStyle::Windows, application, maps, "bloodgulch"), WindowStyle::Hidden),
              0);
    EXPECT_EQ(readFile(maps + "bloodgulch.map").value_or(""), before);
    // A target folder that does not exist.
    EXPECT_NE(exitStatusOf(copyCommand(maps + "bloodgulch.map", pathIn(game, "no such folder") + "\\"),
                         WindowStyle::Hidden),
              0);
    EXPECT_FALSE(folderExists(pathIn(game, "no such folder")));
}

TEST_F(Interpreter, RenameInTheMapsFolder)
{
    writeFile(maps + "new map.map", "chosen");
    EXPECT_EQ(exitStatusOf(setRenameCommand(maps, "new map.map", "b40"), WindowStyle::Hidden), 0);
    EXPECT_EQ(readFile(maps + "b40.map").value_or(""), "chosen");
    EXPECT_FALSE(fileExists(maps + "new map.map"));

    // ren does not replace a file of the new name: it fails, both stay.
    writeFile(maps + "other.map", "other");
    EXPECT_NE(exitStatusOf(setRenameCommand(maps, "other.map", "b40"), WindowStyle::Hidden), 0);
    EXPECT_EQ(readFile(maps + "b40.map").value_or(""), "chosen");
    EXPECT_EQ(readFile(maps + "other.map").value_or(""), "other");
}

TEST_F(Interpreter, EchoWritesTheMapNamesList)
{
    // Quoted where the maps folder has a blank, as it has here...
    const std::string quoted = writeMapNamesCommand(maps);
    ASSERT_NE(quoted.find(">\""), std::string::npos) << quoted;
    EXPECT_EQ(exitStatusOf(quoted, WindowStyle::MinimizedFocus), 0);
    EXPECT_EQ(readFile(mapNamesPath(maps)).value_or("<missing>"), "Maps\r\n");

    // ...and in the plain form where it has none.
    ScratchFolder plain(temporaryFolder(), "ozo-plain-");
    const std::string plainMaps = plain / "Halo\\maps\\";
    makeFolders(plainMaps);
    const std::string unquoted = writeMapNamesCommand(plainMaps);
    EXPECT_EQ(unquoted, "cmd /c Echo Maps>" + plainMaps + "mapnames.ini");
    EXPECT_EQ(exitStatusOf(unquoted, WindowStyle::MinimizedFocus), 0);
    EXPECT_EQ(readFile(plainMaps + "mapnames.ini").value_or("<missing>"), "Maps\r\n");

    // Writing it again replaces the list.
    writeFile(mapNamesPath(maps), "Maps\r\nbloodgulch\r\n");
    EXPECT_EQ(exitStatusOf(quoted, WindowStyle::MinimizedFocus), 0);
    EXPECT_EQ(readFile(mapNamesPath(maps)).value_or("<missing>"), "Maps\r\n");
}

TEST_F(Interpreter, StartRunsAProgramWithoutWaitingForIt)
{
    const std::string program = pathIn(game, "Some Tool\\tool.exe");
    copyFile(builtFile("ozo_probe.exe"), program);
    const std::string gate = pathIn(game, "gate");
    setEnvironment("OZO_PROBE_WAIT_FOR", gate.c_str());
    // start returns at once although the program waits for the gate.
    EXPECT_EQ(exitStatusOf("cmd /c Start \"\" \"" + program + "\"", WindowStyle::MinimizedFocus), 0);
    EXPECT_FALSE(fileExists(program + ".txt"));
    writeFile(gate, "open");
    auto report = probeReport(program);
    ASSERT_TRUE(report);
    EXPECT_EQ((*report)["module"], program);
}

TEST_F(Interpreter, BackupAndRestoreBatchFiles)
{
    TestPlatform platform(application);
    // Backup All Maps: every map lands in mapsbackup with its time.
    ASSERT_TRUE(platform.enterApplicationFolder());
    EXPECT_EQ(exitStatusOf(backupAllCommand(PathStyle::Windows, application), WindowStyle::MinimizedFocus), 0);
    for (const char* name : mapNames) {
        const std::string map = maps + name + ".map", copy = pathIn(application, "mapsbackup\\") + name + ".map";
        EXPECT_EQ(readFile(copy).value_or("<missing>"), mapBytes(name)) << name;
        EXPECT_EQ(modifiedTime(copy), modifiedTime(map)) << name;
    }

    // A modded map, then Restore All Maps from another current folder.
    const std::string bloodgulch = maps + "bloodgulch.map";
    const auto original = modifiedTime(bloodgulch);
    writeFile(bloodgulch, "modded");
    ASSERT_TRUE(SetCurrentDirectoryA(temporaryFolder().c_str()));
    EXPECT_EQ(exitStatusOf(restoreAllCommand(PathStyle::Windows, application), WindowStyle::MinimizedFocus), 0);
    EXPECT_EQ(readFile(bloodgulch).value_or(""), mapBytes("bloodgulch"));
    EXPECT_EQ(modifiedTime(bloodgulch), original);
}

TEST_F(Interpreter, RestoreWithoutABackupFailsAndTouchesNothing)
{
    writeFile(maps + "bloodgulch.map", "modded");
    EXPECT_EQ(exitStatusOf(restoreAllCommand(PathStyle::Windows, application), WindowStyle::Hidden), 1);
    EXPECT_EQ(readFile(maps + "bloodgulch.map").value_or(""), "modded");
}

TEST_F(Interpreter, HaloBatchFileStartsTheGameInTheGameFolder)
{
    const std::string halo = pathIn(game, "halo.exe");
    copyFile(builtFile("ozo_probe.exe"), halo);
    TestPlatform platform(application);
    ASSERT_TRUE(platform.enterApplicationFolder());
    const std::string line = haloCommand(PathStyle::Windows, application);
    EXPECT_EQ(line.front(), '"') << "the application folder has a blank";
    EXPECT_EQ(exitStatusOf(line, WindowStyle::Hidden), 0);
    auto report = probeReport(halo);
    ASSERT_TRUE(report);
    EXPECT_EQ((*report)["module"], halo);
    EXPECT_EQ((*report)["cwd"], game);
    EXPECT_EQ(platform.currentFolder(), application) << "the batch file's cd is its own";
}

TEST_F(Interpreter, HaloBatchFileWithoutTheGameFails)
{
    EXPECT_EQ(exitStatusOf(haloCommand(PathStyle::Windows, application), WindowStyle::Hidden), 1);
}

TEST_F(Interpreter, PpfToolsByNameFromTheApplicationFolder)
{
    // The base files: the backup copies.
    for (const char* name : mapNames)
        copyFile(maps + name + ".map", pathIn(application, "mapsbackup\\") + name + ".map");
    const std::string original = mapBytes("bloodgulch");
    std::string modified = original;
    for (std::size_t i = 100; i < modified.size(); i += 997)
        modified[i] = static_cast<char>(modified[i] ^ 0x5a);
    writeFile(pathIn(application, "ppf\\my bloodgulch.map"), modified);

    TestPlatform platform(application);
    // Make a PPF: backup against the modified map, with undo data.
    ASSERT_TRUE(platform.enterApplicationFolder());
    const std::string make = makePatchCommand(PathStyle::Windows, "bloodgulch", "my bloodgulch.map", "my mod");
    EXPECT_EQ(make, "cmd /c MakePPF3 c -u mapsbackup\\bloodgulch.map \"ppf\\my bloodgulch.map\" \"ppf\\my mod.ppf\"");
    ASSERT_EQ(exitStatusOf(make, WindowStyle::NormalFocus), 0);
    ASSERT_TRUE(fileExists(pathIn(application, "ppf\\my mod.ppf")));

    // Apply it to the map in the maps folder, then undo it.
    copyFile(pathIn(application, "ppf\\my mod.ppf"), maps + "my mod.ppf");
    ASSERT_TRUE(platform.enterApplicationFolder());
    ASSERT_EQ(exitStatusOf(applyPatchCommand(PathStyle::Windows, ppf::PatchMode::Apply, "bloodgulch", "my mod.ppf"),
                         WindowStyle::NormalFocus),
              0);
    EXPECT_TRUE(readFile(maps + "bloodgulch.map") == modified) << "the patch applied";
    ASSERT_EQ(exitStatusOf(applyPatchCommand(PathStyle::Windows, ppf::PatchMode::Undo, "bloodgulch", "my mod.ppf"),
                         WindowStyle::NormalFocus),
              0);
    EXPECT_TRUE(readFile(maps + "bloodgulch.map") == original) << "the patch undone";

    // Add Undo Data: a new patch from the backup to the (modified) map.
    writeFile(maps + "bloodgulch.map", modified);
    ASSERT_EQ(exitStatusOf(undoDataPatchCommand(PathStyle::Windows, "bloodgulch", "my mod.ppf"),
                         WindowStyle::NormalFocus),
              0);
    ASSERT_TRUE(fileExists(pathIn(application, "ppf\\newmy mod.ppf")));
    const std::string target = pathIn(application, "check.map");
    copyFile(pathIn(application, "mapsbackup\\bloodgulch.map"), target);
    ASSERT_EQ(exitStatusOf("ApplyPPF3 a check.map \"ppf\\newmy mod.ppf\"", WindowStyle::Hidden, application), 0);
    EXPECT_TRUE(readFile(target) == modified);
}

TEST_F(Interpreter, PpfToolFailuresReachTheStatus)
{
    TestPlatform platform(application);
    ASSERT_TRUE(platform.enterApplicationFolder());
    const std::string before = readFile(maps + "bloodgulch.map").value();
    EXPECT_NE(exitStatusOf(applyPatchCommand(PathStyle::Windows, ppf::PatchMode::Apply, "bloodgulch", "missing.ppf"), WindowStyle::Hidden),
              0);
    EXPECT_NE(exitStatusOf(makePatchCommand(PathStyle::Windows, "bloodgulch", "missing.map", "out"), WindowStyle::Hidden),
              0);
    EXPECT_FALSE(fileExists(pathIn(application, "ppf\\out.ppf")));
    EXPECT_EQ(readFile(maps + "bloodgulch.map").value_or(""), before);
}
