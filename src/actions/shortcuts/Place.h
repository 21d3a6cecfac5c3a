#pragma once
// A control's place in its window or frame, in twips (the windows' unit, see
// gui/common/Twips.h), without Qt, so that tables of controls can be read where no
// window is made.

namespace ozo::controls {

struct Place {
    int left, top, width, height;
};

} // namespace ozo::controls
