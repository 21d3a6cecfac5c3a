#pragma once
// The names of the program's own pictures, without Qt, so that tables of
// buttons (actions/shortcuts/ToolButtonTable.h) can name a button's picture
// where no window is made. Icons.h draws them.

namespace ozo::icons {

enum class Picture {
    Program,
    ModeSwitch,
    HMT,
    SparkEdit,
    HHT,
    HMMM,
    Offsets,
    HexEditor,
    Sentinel,
    Sapien,
    Guerilla,
    Max3D,
    Toolrunner,
    TerraEdit,
    CESpy,
    HaloPlay,
    HaloCEPlay,
};

} // namespace ozo::icons
