/*
 * Runs the two buttons that belong to the main windows themselves. Each checks what its command
 * needs, builds the command line with the core helpers and starts it through the platform without
 * waiting for it. A failed start shows a message naming the program taken from that line.
 */
#include "actions/frame/FrameActions.h"

#include "actions/steps/CouldNotStart.h"
#include "actions/steps/Requirements.h"
#include "core/CommandLines.h"
#include "platform/Platform.h"

#include <string>

namespace ozo {

void openTutorials(Platform& platform)
{
    // "Tutorials" goes on the line as a relative name, so the application folder must be current
    // first; otherwise this returns without a message of its own.
    if (!platform.enterApplicationFolder())
        return;
    const std::string tutorials = platform.applicationFile("Tutorials");
    if (!steps::requireDesktopOpener(platform, "the Tutorials folder \"" + tutorials + "\""))
        return;
    const std::string commandLine = tutorialsCommand();
    if (auto command = platform.runCommand(commandLine, WindowStyle::MinimizedFocus); !command)
        platform.showMessage(steps::couldNotStartMessage("Can't open the Tutorials folder \"" + tutorials + "\".",
                                                         steps::programOf(commandLine), command.failure()));
}

void openMapsFolder(Platform& platform)
{
    // Nothing means the program is ending; a folder that is given must still pass the
    // command-folder check before it goes on a command line.
    const auto mapsFolder = platform.mapsFolderOrEnd();
    if (!mapsFolder || !steps::requireCommandFolder(platform, *mapsFolder))
        return;
    if (!steps::requireDesktopOpener(platform, "the maps folder \"" + *mapsFolder + "\""))
        return;
    const std::string commandLine = openFolderCommand(*mapsFolder);
    // A failed start gives the bare "Error" with the program and the failure added.
    if (auto command = platform.runCommand(commandLine, WindowStyle::Hidden); !command)
        platform.showMessage(steps::couldNotStartMessage("Error", steps::programOf(commandLine), command.failure()));
}

} // namespace ozo
