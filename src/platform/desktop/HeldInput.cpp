/*
 * Counts nested waits and keeps the work that arrives during them. runQueued posts work to the
 * context's event queue, and when that work comes up, runOrHold runs it straight away or holds it
 * if a wait is open. When the outermost Waiting ends, each held item whose context still exists is
 * posted again, in arrival order.
 */
#include "platform/desktop/HeldInput.h"

#include <QPointer>

#include <utility>
#include <vector>

namespace ozo::heldInput {

namespace {

struct HeldWork {
    QPointer<QObject> context;
    std::function<void()> work;
};

// Both live on the window's thread, the only one that handles input.
int waitDepth = 0;
std::vector<HeldWork> held;

void runOrHold(const QPointer<QObject>& context, std::function<void()> work)
{
    // The context was destroyed before the queued call ran, so the work is dropped.
    if (!context)
        return;
    if (waitDepth > 0) {
        held.push_back({context, std::move(work)});
        return;
    }
    work();
}

} // namespace

Waiting::Waiting() { ++waitDepth; }

Waiting::~Waiting()
{
    if (--waitDepth > 0)
        return;
    // The list is emptied first, and re-posted items pass through runOrHold again, so a wait that
    // starts before they run holds them once more.
    std::vector<HeldWork> pending = std::exchange(held, {});
    for (HeldWork& item : pending)
        if (item.context)
            runQueued(item.context, std::move(item.work));
}

bool waiting() { return waitDepth > 0; }

void runQueued(QObject* context, std::function<void()> work)
{
    QPointer<QObject> guard(context);
    QMetaObject::invokeMethod(
        context, [guard, work = std::move(work)]() mutable { runOrHold(guard, std::move(work)); },
        Qt::QueuedConnection);
}

} // namespace ozo::heldInput
