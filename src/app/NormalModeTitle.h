#pragma once
// The Normal Mode window's title, in this one place: Form1 shows it, the
// tests check it, and the scripts and tests that look for the window on a
// display by its title (scripts/lib/normal-mode-title.sh,
// tests/app/AccessibilityBusTest.py) read it from the line below. Keep it on
// that one line, as plain text without escapes. It is the title players know
// the window by; it does not change.

namespace ozo {

inline constexpr char normalModeTitle[] = "Ozodeck by Varnel V2 - Normal Mode";

} // namespace ozo
