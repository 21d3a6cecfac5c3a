#pragma once
// What assistive technology (screen readers, voice control) sees of the
// windows' own controls.
//
// A ButtonPlus is a push button named by its caption (or accessible name)
// whose one action, "Press", does what a click does. The press answers at
// once and the click follows from the event loop, as with Qt's own push
// buttons: a screen reader never waits for the message or window that the
// click opens. A press that arrives while the program waits for a command is
// held until the wait is over, as a click is. A button that carries a
// pressed state reports it as checked, but its action still presses it:
// Qt's own description of a checkable button offers only "Toggle", which
// would flip the look without running the button's step.
//
// Each of the program's own windows is a window (a dialog where it belongs
// to an owner) named by its title.
//
// A drop-down list is named by its accessible name (the text of the label
// over it) and reports the chosen entry as its value. Qt on Linux would name
// it after the chosen entry, so that the label's words were lost.
namespace ozo::accessibility {

// Makes the windows, every ButtonPlus and every drop-down list described as
// above; called by the controls themselves, once per program (later calls do
// nothing).
void describeControls();

} // namespace ozo::accessibility
