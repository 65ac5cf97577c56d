// Jobs on threads of their own: where their results arrive, and that no
// thread outlives its owner.
#include <QSemaphore>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <memory>

#include "ui/background_job.h"
#include "ui/test_wait.h"

namespace dumol {

class BackgroundJobTest : public QObject {
  Q_OBJECT

 private slots:
  // The work runs away from the receiver's thread; its end is told on it.
  void done_on_the_receivers_thread() {
    QObject receiver;
    BackgroundJobs jobs;
    QThread* worked_on = nullptr;
    QThread* done_on = nullptr;
    jobs.start([&worked_on] { worked_on = QThread::currentThread(); }, &receiver,
               [&done_on] { done_on = QThread::currentThread(); });
    QVERIFY(jobs.running());
    DUMOL_TRY_VERIFY(done_on != nullptr);
    QVERIFY(worked_on != QThread::currentThread());
    QCOMPARE(done_on, QThread::currentThread());
    QVERIFY(!jobs.running());
  }

  // The window that owns the jobs goes while a job may still run: it waits
  // for the job's end, and the job's `done` is never called.
  void owner_gone_waits_and_tells_nothing() {
    struct Owner : QObject {
      BackgroundJobs jobs;
    };
    QSemaphore started;
    QSemaphore release;
    std::atomic<bool> ended{false};
    bool done = false;
    auto owner = std::make_unique<Owner>();
    owner->jobs.start(
        [&] {
          started.release();
          release.acquire();
          ended = true;
        },
        owner.get(), [&done] { done = true; });
    QVERIFY(started.tryAcquire(1, testing::kHangGuardMs));
    release.release();
    owner.reset();
    QVERIFY(ended);
    QCoreApplication::processEvents();
    QVERIFY(!done);
  }
};

}  // namespace dumol

QTEST_MAIN(dumol::BackgroundJobTest)
#include "background_job_test.moc"
