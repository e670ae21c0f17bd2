#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>

#include <functional>

namespace kestrova::picture {

// Reads waiting their turn, at most; a further one is refused at once.
inline constexpr int kMaxWaiting = 64;

// Reads `bytes` as `read` does (picture_reader.h) on a worker, one picture at a time, in the order
// asked. `done` gets the picture (null when it could not be read or the queue was full) on the
// calling thread, the GUI thread, while `owner` stands; a read whose owner went before its turn is
// not made.
void readOnWorker(QObject* owner, QByteArray bytes, QSize size, QRect clip, std::function<void(QImage)> done);

// The thread the last read ran on (the tests show it is not the GUI thread).
Qt::HANDLE lastReadThread();

}  // namespace kestrova::picture
