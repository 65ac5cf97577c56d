// Work done on threads of their own for a window, whose results reach the
// window's thread: the one way the window starts a thread.
#ifndef DUMOL_UI_BACKGROUND_JOB_H_
#define DUMOL_UI_BACKGROUND_JOB_H_

#include <QThread>
#include <functional>
#include <vector>

class QObject;

namespace dumol {

// The jobs of one owner, each on a thread of its own. A job abandoned by
// its owner runs to its end (or to a check of its own) all the same; its
// thread is kept until then, and the owner's `done` decides to show
// nothing of it.
class BackgroundJobs {
 public:
  BackgroundJobs() = default;
  BackgroundJobs(const BackgroundJobs&) = delete;
  BackgroundJobs& operator=(const BackgroundJobs&) = delete;
  // Waits for every job to end.
  ~BackgroundJobs();

  // Runs `work` on a thread of its own at `priority`, then `done` on the
  // thread of `receiver` unless `receiver` is gone by then. The receiver
  // owns these jobs (they go before it does), and the thread is its child
  // until it ends.
  void start(std::function<void()> work, QObject* receiver, std::function<void()> done,
             QThread::Priority priority = QThread::InheritPriority);
  // Whether a job, an abandoned one too, has not ended yet.
  bool running() const { return !threads_.empty(); }

 private:
  std::vector<QThread*> threads_;  // of the jobs not yet ended
};

}  // namespace dumol

#endif  // DUMOL_UI_BACKGROUND_JOB_H_
