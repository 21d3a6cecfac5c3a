/*
 * Runs requested work on one thread of its own and hands each answer back to the window through a
 * queued call. The only request kept is the one in m_pending, and each request or forget raises
 * m_generation. The thread notes the generation it takes, runs the work without the lock, and
 * posts the answer. The posted call compares the noted number with the current one and drops stale
 * answers. The destructor sets m_stop and joins, which waits for work already running.
 */
#include "gui/common/LatestOnlyWorker.h"

#include <QMetaObject>

namespace ozo {

// m_thread is declared last, so it starts only after the mutex, condition variable and flags are
// constructed.
LatestOnlyWorker::LatestOnlyWorker(QObject* window) : m_window(window), m_thread([this] { run(); }) {}

LatestOnlyWorker::~LatestOnlyWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        // Dropping the pending work here means the thread leaves at its next wake-up without
        // starting it.
        m_pending.reset();
    }
    m_wake.notify_all();
    m_thread.join();
}

void LatestOnlyWorker::request(Work work)
{
    {
        std::lock_guard lock(m_mutex);
        ++m_generation;
        m_pending = std::move(work);
    }
    m_wake.notify_all();
}

void LatestOnlyWorker::forget()
{
    std::lock_guard lock(m_mutex);
    ++m_generation;
    m_pending.reset();
}

bool LatestOnlyWorker::busy() const
{
    std::lock_guard lock(m_mutex);
    return m_pending.has_value() || (m_running && m_runningGeneration == m_generation);
}

void LatestOnlyWorker::run()
{
    for (;;) {
        Work work;
        std::uint64_t generation = 0;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || m_pending.has_value(); });
            if (m_stop)
                return;
            work = std::move(*m_pending);
            m_pending.reset();
            // Read under the same lock that took the work, so this is the number of the request
            // just taken.
            generation = m_generation;
            m_running = true;
            m_runningGeneration = generation;
        }
        std::function<void()> answer = work();
        {
            std::lock_guard lock(m_mutex);
            // m_running is cleared before the answer is posted, so busy reports false while the
            // answer waits in the window's queue.
            m_running = false;
        }
        if (!answer)
            continue;
        // The answer runs on the window's thread, and only while it is the
        // answer to the latest request: checked there, when it is due.
        QObject* window = m_window.data();
        if (!window)
            continue;
        QMetaObject::invokeMethod(
            window,
            [this, generation, answer = std::move(answer)] {
                bool latest = false;
                {
                    std::lock_guard lock(m_mutex);
                    latest = generation == m_generation;
                }
                if (latest)
                    answer();
            },
            Qt::QueuedConnection);
    }
}

} // namespace ozo
