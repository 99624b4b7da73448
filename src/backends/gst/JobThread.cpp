/*
 * Runs queued jobs one by one on a detached thread, with callers waiting on a counter of finished
 * jobs. Owner and thread share one state block, so the thread can outlive its owner. The mutex
 * guards the queue and both counters and is released while a job runs.
 */
#include "JobThread.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

namespace platform::gst {
namespace {
std::atomic<int> liveThreadCount { 0 };
}

struct JobThread::Shared
{
    std::mutex mutex;
    std::condition_variable jobArrived;
    std::condition_variable jobDone;
    std::deque<std::function<void()>> jobs;
    std::uint64_t queuedCount = 0;
    std::uint64_t doneCount = 0;
    bool ownerGone = false;

    void work()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            jobArrived.wait(lock, [this] { return !jobs.empty() || ownerGone; });
            // The queue is empty here only once the owner is gone, so jobs queued before that
            // still run.
            if (jobs.empty())
                break;
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            job();
            // Destroys the job's captures outside the lock and before the job counts as done.
            job = nullptr;
            lock.lock();
            ++doneCount;
            jobDone.notify_all();
        }
        --liveThreadCount;
    }
};

JobThread::JobThread()
    : m_shared(std::make_shared<Shared>())
{
    ++liveThreadCount;
    std::thread([shared = m_shared] { shared->work(); }).detach();
}

JobThread::~JobThread()
{
    const std::lock_guard lock(m_shared->mutex);
    m_shared->ownerGone = true;
    m_shared->jobArrived.notify_one();
}

bool JobThread::run(std::function<void()> job, std::chrono::milliseconds bound)
{
    {
        const std::lock_guard lock(m_shared->mutex);
        if (m_shared->doneCount < m_shared->queuedCount)
            return false;
    }
    return finish(std::move(job), bound);
}

bool JobThread::finish(std::function<void()> job, std::chrono::milliseconds bound)
{
    std::unique_lock lock(m_shared->mutex);
    m_shared->jobs.push_back(std::move(job));
    // With three jobs queued before it and two done, this one gets ticket 4 and waits until
    // doneCount reaches 4.
    const std::uint64_t ticket = ++m_shared->queuedCount;
    m_shared->jobArrived.notify_one();
    return m_shared->jobDone.wait_for(
        lock, bound, [this, ticket] { return m_shared->doneCount >= ticket; });
}

int JobThread::liveThreads()
{
    return liveThreadCount;
}

} // namespace platform::gst
