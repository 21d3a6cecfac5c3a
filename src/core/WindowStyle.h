#pragma once
// How a started program's window first shows.

namespace ozo {

enum class WindowStyle { Hidden = 0, NormalFocus = 1, MinimizedFocus = 2 };

} // namespace ozo
