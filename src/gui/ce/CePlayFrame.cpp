/*
 * Presses CE's Halo button: returns playHaloCe's result, handing it a callback that unticks the
 * Play frame's check box.
 */
#include "gui/ce/CePlayFrame.h"

#include "gui/ce/CeActions.h"

#include "gui/common/FramePlus.h"

namespace ozo::ce {

bool pressHaloCeButton(Platform& platform, const std::string& CEdir, FramePlus& playFrame)
{
    return playHaloCe(platform, CEdir, [&playFrame] { playFrame.setCheckBoxValue(false); });
}

} // namespace ozo::ce
