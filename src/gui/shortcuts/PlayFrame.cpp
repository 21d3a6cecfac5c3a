#include "PlayFrame.h"

#include "ShortcutActions.h"

#include "common/FramePlus.h"

namespace ozo::shortcuts {

bool pressHaloButton(Platform& platform, FramePlus& playFrame)
{
    return pressHalo(platform, [&playFrame] { playFrame.setCheckBoxValue(false); });
}

} // namespace ozo::shortcuts
