/*
 * Runs each job on a QThread made from its work and parented to the receiver, keeping it listed
 * until its finished signal reaches the receiver's thread.
 */
#include "ui/background_job.h"

#include <QObject>
#include <algorithm>
#include <utility>

namespace dumol {

BackgroundJobs::~BackgroundJobs() {
  for (QThread* thread : threads_) {
    thread->wait();
    delete thread;
  }
}

void BackgroundJobs::start(std::function<void()> work, QObject* receiver, std::function<void()> done,
                           QThread::Priority priority) {
  QThread* thread = QThread::create(std::move(work));
  thread->setParent(receiver);
  threads_.push_back(thread);
  // With receiver as the context, the lambda runs on the receiver's thread, and never once the
  // receiver is destroyed.
  QObject::connect(thread, &QThread::finished, receiver, [this, thread, done = std::move(done)] {
    threads_.erase(std::find(threads_.begin(), threads_.end(), thread));
    thread->deleteLater();
    done();
  });
  thread->start(priority);
}

}  // namespace dumol
