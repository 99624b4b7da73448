#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform::gst {

// A thread of its own that runs jobs one after the other, for the pipeline calls that can
// block without limit (a state change waits for a sound server that stopped answering, a
// parser that spins never lets its pipeline go down). The caller waits for a job at most a
// bound; a job that takes longer runs on to its end in the background.
//
// Destroying a JobThread never waits: the jobs still queued run, then the thread ends. That
// makes it the reaper of its pipeline's teardown.
class JobThread
{
public:
    JobThread();
    ~JobThread();
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    // Runs `job` and waits until it is done, at most `bound`. False when it was not done in
    // time, and at once, without running `job`, while an earlier job is still unfinished.
    bool run(std::function<void()> job, std::chrono::milliseconds bound);
    // Runs `job` as run() does and hands back what it returned; nothing when it was not
    // done within `bound` or did not run.
    template<typename Job>
    auto call(Job job, std::chrono::milliseconds bound) -> std::optional<std::invoke_result_t<Job&>>
    {
        // Written by the job; read only once the job is known to be done. A job that is
        // late writes into it after the caller has gone.
        auto result = std::make_shared<std::optional<std::invoke_result_t<Job&>>>();
        if (!run([job = std::move(job), result]() mutable { result->emplace(job()); }, bound))
            return std::nullopt;
        return std::move(*result);
    }
    // Queues `job` behind any unfinished one and waits until it is done, at most `bound`.
    // False when it was not done in time; it runs all the same once the earlier jobs are.
    bool finish(std::function<void()> job, std::chrono::milliseconds bound);

    // Job threads of this process that have not ended yet, their owners gone or not.
    static int liveThreads();

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

} // namespace platform::gst
