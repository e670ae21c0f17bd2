#include "core/picture_queue.h"

#include "core/picture_reader.h"
#include "core/worker.h"

#include <QPointer>
#include <QThread>

#include <atomic>
#include <deque>

namespace kestrova::picture {

namespace {

struct Job {
    QPointer<QObject> owner;
    QByteArray bytes;
    QSize size;
    QRect clip;
    std::function<void(QImage)> done;
};

// Touched on the GUI thread only.
struct Queue {
    std::deque<Job> waiting;
    bool reading = false;
};

Queue& queue() {
    static Queue instance;
    return instance;
}

std::atomic<Qt::HANDLE> lastThread{nullptr};

void next();

QCoro::Task<> run(Job job) {
    QImage image;
    auto reading = [bytes = std::move(job.bytes), size = job.size, clip = job.clip] {
        lastThread = QThread::currentThreadId();
        return read(bytes, size, clip);
    };
    try {
        QCoro::Task<QImage> decoding = onWorker(std::move(reading));
        image = co_await std::move(decoding);
    } catch (...) {
        // A failed allocation on the worker: no picture, as for one that cannot be read.
        image = QImage();
    }
    queue().reading = false;
    if (job.owner)
        job.done(std::move(image));
    next();
}

void next() {
    Queue& reads = queue();
    while (!reads.reading && !reads.waiting.empty()) {
        Job job = std::move(reads.waiting.front());
        reads.waiting.pop_front();
        if (!job.owner)
            continue;
        reads.reading = true;
        run(std::move(job));
    }
}

}  // namespace

void readOnWorker(QObject* owner, QByteArray bytes, QSize size, QRect clip, std::function<void(QImage)> done) {
    Queue& reads = queue();
    if (int(reads.waiting.size()) >= kMaxWaiting) {
        // Told later, as a read would be: the caller has not finished asking.
        QMetaObject::invokeMethod(
            owner, [done = std::move(done)] { done(QImage()); }, Qt::QueuedConnection);
        return;
    }
    reads.waiting.push_back(Job{owner, std::move(bytes), size, clip, std::move(done)});
    next();
}

Qt::HANDLE lastReadThread() {
    return lastThread;
}

}  // namespace kestrova::picture
