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
    if (!platform.runCommand(openFolderCommand(*mapsFolder), WindowStyle::Hidden))
        platform.showMessage("Error");
}

} // namespace ozo
