#pragma once
// The game button of CE's Play frame. A press, whether Halo CE starts or
// not, unticks the frame's check box and so locks its buttons again.
#include "platform/Platform.h"

#include <string>

namespace ozo {
class FramePlus;
}

namespace ozo::ce {

// "Halo CE" (Halo in CE's Play frame, FramePlus1): playHaloCe, then the frame unticked.
bool pressHaloCeButton(Platform& platform, const std::string& CEdir, FramePlus& playFrame);

} // namespace ozo::ce
