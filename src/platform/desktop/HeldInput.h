#pragma once
// Input that reaches the program while it waits for a command is held until
// the wait is over. The mouse and the keyboard are held by the event loop
// itself (the wait runs it without user input); a press through the
// accessibility interface is held here, so that no step starts inside
// another one.
#include <QObject>

#include <functional>

namespace ozo::heldInput {

// Marks the program as waiting for as long as it lives (waits may nest).
// When the outermost one ends, the work held meanwhile is queued in the
// order it came.
class Waiting {
public:
    Waiting();
    ~Waiting();
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;
};

// Whether the program is waiting for a command now.
bool waiting();

// Runs the work once the event being handled now is done, as a queued
// signal would: at once if the program is not waiting by then, else once the
// wait is over. Nothing runs once the context object is gone.
void runQueued(QObject* context, std::function<void()> work);

} // namespace ozo::heldInput
