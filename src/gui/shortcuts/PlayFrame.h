#pragma once
// The game button of Form1's Play frame. The frame's check box unlocks the
// game buttons; a press of the game button, whether the game starts or not,
// unticks it and so locks them again.
#include "platform/Platform.h"

namespace ozo {
class FramePlus;
}

namespace ozo::shortcuts {

// "Halo" in Form1's Play frame (FramePlus3): halo.bat, then the frame unticked.
bool pressHaloButton(Platform& platform, FramePlus& playFrame);

} // namespace ozo::shortcuts
