// The threads a batch command converts its files on: each takes the next job handed out and runs
// it with a PictureConverter of its own (its own headless PC), so the program's procedures run on
// several files at once; the command collects the results in the order it handed the jobs out.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "cli/batch_conversions.hpp"

namespace cli {

class BatchWorkers {
  public:
    using Job = std::function<void(PictureConverter& converter)>;

    // Up to `threads` threads (fewer where the system gives fewer); with none, every job runs on
    // the calling thread as it is handed out.
    explicit BatchWorkers(std::size_t threads);
    // Waits for the jobs handed out, then ends the threads.
    ~BatchWorkers();
    BatchWorkers(const BatchWorkers&) = delete;
    BatchWorkers& operator=(const BatchWorkers&) = delete;

    // Runs `job` on the next thread free; the future is ready when it has run.
    std::future<void> run(Job job);
    std::size_t threads() const { return threads_.size(); }

    // How many threads a command with `files` files is worth: one per core, the command's own
    // thread aside, and none for a single file.
    static std::size_t threads_for(std::size_t files);

  private:
    void work();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::packaged_task<void(PictureConverter&)>> jobs_;
    bool ending_ = false;
    std::vector<std::thread> threads_;
    PictureConverter own_;  // the calling thread's, when there are no threads
};

}  // namespace cli
