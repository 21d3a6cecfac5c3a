#include "CePlayFrame.h"

#include "CeActions.h"

#include "common/FramePlus.h"

namespace ozo::ce {

bool pressHaloCeButton(Platform& platform, const std::string& CEdir, FramePlus& playFrame)
{
    return playHaloCe(platform, CEdir, [&playFrame] { playFrame.setCheckBoxValue(false); });
}

} // namespace ozo::ce
