#pragma once
// What assistive technology (screen readers, voice control) sees of a
// ButtonPlus: a push button named by its caption (or accessible name) whose
// one action, "Press", does what a click does. A button that carries a
// pressed state reports it as checked, but its action still presses it:
// Qt's own description of a checkable button offers only "Toggle", which
// would flip the look without running the button's step.
class QAccessibleInterface;
class QObject;
class QString;

namespace ozo::accessibility {

// Makes every ButtonPlus described as above; called by ButtonPlus itself,
// once per program (later calls do nothing).
void describeButtons();

} // namespace ozo::accessibility
