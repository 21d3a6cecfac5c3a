#pragma once
// A thread of its own for work that a window asks for again and again, of
// which only the latest request matters (a check that follows what the
// player types): a request that has not started yet is replaced by the next
// one, and the work's answer is run on the window's thread, unless the
// window has asked for something newer meanwhile or is gone. The window
// never waits for the work, except when it closes while a piece of work is
// running.
#include <QObject>
#include <QPointer>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace ozo {

class LatestOnlyWorker {
public:
    // A piece of work: runs on the worker's thread and gives what then runs
    // on the window's thread (nothing to run: an empty function).
    using Work = std::function<std::function<void()>()>;

    explicit LatestOnlyWorker(QObject* window);
    ~LatestOnlyWorker();
    LatestOnlyWorker(const LatestOnlyWorker&) = delete;
    LatestOnlyWorker& operator=(const LatestOnlyWorker&) = delete;

    // Asks for the work; every earlier request is outdated from now on.
    void request(Work work);
    // Outdates every request without asking for new work.
    void forget();
    // Whether a request is waiting or running whose answer would still be used.
    bool busy() const;

private:
    void run();

    QPointer<QObject> m_window;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Work> m_pending;
    std::uint64_t m_generation = 0; // the latest request's number
    bool m_running = false;          // the thread runs a piece of work now
    std::uint64_t m_runningGeneration = 0;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace ozo
