#pragma once
// How a started program's window first shows.

namespace ozo {

enum class WindowStyle { Hidden = 0, NormalFocus = 1, MinimizedFocus = 2 };

constexpr const char* windowStyleName(WindowStyle style)
{
    switch (style) {
    case WindowStyle::Hidden: return "Hidden";
    case WindowStyle::NormalFocus: return "NormalFocus";
    case WindowStyle::MinimizedFocus: return "MinimizedFocus";
    }
    return "?";
}

} // namespace ozo
