// The batch commands' conversion threads.
#include "cli/batch_workers.hpp"

#include <algorithm>
#include <system_error>

#include "platform/dos/freed_memory.hpp"

namespace cli {

namespace {

// More threads than this gain nothing on a batch: the command's own thread, which writes the files,
// is the limit long before.
constexpr std::size_t kMostThreads = 16;

}  // namespace

BatchWorkers::BatchWorkers(std::size_t threads) {
    if (threads > 0) platform::keep_freed_memory();
    try {
        for (std::size_t t = 0; t < threads; ++t) threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // Fewer threads than asked for (none where the system has no threads): the ones there are.
    }
}

BatchWorkers::~BatchWorkers() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    ready_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

std::future<void> BatchWorkers::run(Job job) {
    std::packaged_task<void(PictureConverter&)> task(std::move(job));
    std::future<void> done = task.get_future();
    if (threads_.empty()) {
        task(own_);
        return done;
    }
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(task));
    }
    ready_.notify_one();
    return done;
}

void BatchWorkers::work() {
    // Made on this thread, and gone with it: its PC is installed here.
    PictureConverter converter;
    for (;;) {
        std::packaged_task<void(PictureConverter&)> task;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            task = std::move(jobs_.front());
            jobs_.pop_front();
        }
        task(converter);
    }
}

std::size_t BatchWorkers::threads_for(std::size_t files) {
    if (files < 2) return 0;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min({files, cores > 1 ? cores - 1 : 1, kMostThreads});
}

}  // namespace cli
