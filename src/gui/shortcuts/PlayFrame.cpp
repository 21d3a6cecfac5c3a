/*
 * Hands pressHalo a callback that unticks the Play frame's check box, whatever the game's start
 * does.
 */
#include "gui/shortcuts/PlayFrame.h"

#include "gui/shortcuts/ShortcutActions.h"

#include "gui/common/FramePlus.h"

namespace ozo::shortcuts {

bool pressHaloButton(Platform& platform, FramePlus& playFrame)
{
    return pressHalo(platform, [&playFrame] { playFrame.setCheckBoxValue(false); });
}

} // namespace ozo::shortcuts
