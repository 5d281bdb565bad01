// Work done on every core, its results taken in the order it was given:
// the arrows of a long batch or of a forecast are made into text by
// several threads, and the text goes to its file in the order of the
// arrows, so the file is byte for byte the one a single thread writes.
//
//   TOrderedWork<Job> work(
//       [&](Job& job, std::string& text) { ... },   // on a worker thread
//       [&](std::string& text) { file.Write(text); });  // on this thread
//   for (...) work.Submit(std::move(job));
//   work.Finish();
//
// `make` runs on the worker threads, several jobs at once, so it must only
// read what they share; `take` runs on the thread that calls Submit and
// Finish, once for each job, in the order of Submit. At most a few jobs
// per worker are ahead of `take`, so memory stays flat however many jobs
// there are. An exception from `make` reaches the caller when its job's
// turn comes (from Submit or Finish), before any later job is taken: the
// first job that fails is the one reported, as in one thread. The
// destructor waits for the jobs being made and drops the rest.
//
// On a machine with one core, or with `threads` 0, every job is made and
// taken at once in Submit, on the calling thread.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vanemark {

// The workers worth starting: one for each core the system reports, or as
// many threads as the environment's VANEMARK_THREADS asks for (1 to 64),
// for a user who keeps cores free for other work. One thread is no worker:
// the jobs run on the calling thread.
inline std::size_t WorkerThreads() {
  unsigned threads = std::thread::hardware_concurrency();
  if (const char* asked = std::getenv("VANEMARK_THREADS")) {
    char* end = nullptr;
    const long n = std::strtol(asked, &end, 10);
    if (end != asked && *end == '\0' && n >= 1 && n <= 64) threads = static_cast<unsigned>(n);
  }
  return threads > 1 ? threads : 0;
}

template <typename Job>
class TOrderedWork {
 public:
  using tMake = std::function<void(Job&, std::string&)>;
  using tTake = std::function<void(std::string&)>;

  TOrderedWork(tMake make, tTake take, std::size_t threads = WorkerThreads())
      : make_(std::move(make)), take_(std::move(take)), ahead_(std::max<std::size_t>(2, 3 * threads)) {
    for (std::size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
  }

  ~TOrderedWork() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    ready_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  TOrderedWork(const TOrderedWork&) = delete;
  TOrderedWork& operator=(const TOrderedWork&) = delete;

  void Submit(Job job) {
    if (workers_.empty()) {
      std::string text;
      make_(job, text);
      take_(text);
      return;
    }
    while (Pending() >= ahead_) TakeFirst();
    {
      std::lock_guard lock(mutex_);
      slots_.push_back(std::make_unique<tSlot>(std::move(job)));
      // The room of a text already taken, rather than new memory.
      if (!spare_.empty()) {
        slots_.back()->text = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    ready_.notify_one();
  }

  // Takes every job still pending, in order.
  void Finish() {
    while (Pending() > 0) TakeFirst();
  }

 private:
  struct tSlot {
    explicit tSlot(Job&& j) : job(std::move(j)) {}
    Job job;
    std::string text;
    std::exception_ptr error;
    bool started = false;
    bool done = false;
  };

  std::size_t Pending() {
    std::lock_guard lock(mutex_);
    return slots_.size();
  }

  // Waits for the first job, and takes it or throws what it threw.
  void TakeFirst() {
    std::unique_ptr<tSlot> first;
    {
      std::unique_lock lock(mutex_);
      done_.wait(lock, [this] { return slots_.front()->done; });
      first = std::move(slots_.front());
      slots_.pop_front();
    }
    if (first->error) std::rethrow_exception(first->error);
    take_(first->text);
    first->text.clear();
    std::lock_guard lock(mutex_);
    spare_.push_back(std::move(first->text));
  }

  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      tSlot* slot = nullptr;
      ready_.wait(lock, [&] {
        if (stop_) return true;
        for (const auto& s : slots_) {
          if (!s->started) {
            slot = s.get();
            return true;
          }
        }
        return false;
      });
      if (stop_) return;
      slot->started = true;
      lock.unlock();
      try {
        make_(slot->job, slot->text);
      } catch (...) {
        slot->error = std::current_exception();
      }
      lock.lock();
      slot->done = true;
      done_.notify_all();
    }
  }

  tMake make_;
  tTake take_;
  std::size_t ahead_;  // the most jobs submitted and not yet taken
  std::mutex mutex_;
  std::condition_variable ready_;             // a job to make, or the end
  std::condition_variable done_;              // a job made
  std::deque<std::unique_ptr<tSlot>> slots_;  // in the order of Submit
  std::vector<std::string> spare_;            // texts taken, cleared, their room kept
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace vanemark
