/*
 * Actions shared by the main windows: running the tutorials command from the application folder,
 * and running a hidden command that opens the maps folder, with a message when that command cannot
 * start.
 */
#include "app/FrameActions.h"

#include "core/CommandLines.h"
#include "gui/steps/Steps.h"
#include "platform/Platform.h"

namespace ozo {

void openTutorials(Platform& platform)
{
    if (!platform.enterApplicationFolder())
        return;
    platform.runCommand(tutorialsCommand(), WindowStyle::MinimizedFocus);
}

void openMapsFolder(Platform& platform)
{
    const auto mapsFolder = platform.mapsFolderOrEnd();
    if (!mapsFolder || !steps::requireCommandFolder(platform, *mapsFolder))
        return;
    const std::string commandLine = openFolderCommand(*mapsFolder);
    if (auto command = platform.runCommand(commandLine, WindowStyle::Hidden); !command)
        platform.showMessage(steps::couldNotStartMessage("Error", steps::programOf(commandLine), command.failure()));
}

} // namespace ozo
