#pragma once

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <utility>

class QNetworkAccessManager;
class QNetworkReply;

namespace kestrova {

// Which part of a picture of `source` pixels a view reads, and at what size: never larger than the
// view draws it.
struct PictureCut {
    QRect clip;  // within the source, never empty
    QSize size;  // never empty
};
namespace picture_cut {
// `height` high in its own proportions, at most `maxWidth` wide (the middle kept).
PictureCut standing(QSize source, int height, int maxWidth);
// Covering `view`, centred: the part that shows, at the view's size.
PictureCut covering(QSize source, QSize view);
// `width` wide from the top, down to at most `heightPerWidth` × its width.
PictureCut top(QSize source, int width, qreal heightPerWidth);
}  // namespace picture_cut

// A picture named by the back end, read but not drawn: a bundled asset by its path ("assets/..."),
// or an https address (http only to the development back end on loopback) fetched
// without credentials. Any other name, or a picture that cannot be read, counts as failed. For
// views that draw the picture their own way; RemotePicture draws it as it comes. It keeps the
// picture as it came (a few kilobytes, or a few megabytes) and decodes it at the size a view shows,
// from the part the view shows: a picture never lives at a size of its own choosing, and a
// network picture that needs more than kMaxDecodeBytes at any step is not decoded.
class RemoteImage : public QObject {
    Q_OBJECT
public:
    enum class State { empty, loading, shown, failed };

    explicit RemoteImage(QString name, QObject* parent = nullptr);
    ~RemoteImage() override;

    State state() const { return _state; }
    // The picture's own size, once shown.
    QSize sourceSize() const { return _sourceSize; }
    // The part `clip` of the picture (in its own pixels; all of it when empty) decoded at `size`;
    // null when it cannot be.
    QImage decoded(QSize size, QRect clip = {}) const;
    // The same from a picture's bytes: null when it cannot be, or would take more than the cap.
    static QImage decode(const QByteArray& bytes, QSize size, QRect clip = {});
    // The size a picture's bytes say it has; invalid when they say nothing readable.
    static QSize sizeOf(const QByteArray& bytes);

    // Bytes of a network picture's decoding, at most: a PNG is decoded whole before it is scaled.
    static constexpr int kMaxDecodeMegabytes = 32;

    // Whether `name` may be fetched (isFetchableAddress): https anywhere, http to the development
    // back end only.
    static bool isFetchable(const QString& name);

Q_SIGNALS:
    void loaded();
    void failed();

private:
    void show(QByteArray bytes);
    void fail();

    State _state = State::empty;
    QByteArray _bytes;
    QSize _sourceSize;
    QNetworkAccessManager* _network = nullptr;
};

// A RemoteImage drawn as it comes: standing on the view's lower edge, or covering the view.
class RemotePicture : public QWidget {
    Q_OBJECT
public:
    using State = RemoteImage::State;

    // `height` high (and at most kMaxWidth wide, the middle kept), standing centred on the view's
    // lower edge.
    RemotePicture(QString name, int height, bool mirrored = false, QWidget* parent = nullptr);
    // Covering the whole view, centred, cropped to it.
    static RemotePicture* covering(QString name, QWidget* parent);
    ~RemotePicture() override;

    static constexpr int kMaxWidth = 4096;

    const QPixmap& picture() const { return _picture; }
    State state() const { return _image->state(); }

    static bool isFetchable(const QString& name) { return RemoteImage::isFetchable(name); }

Q_SIGNALS:
    void loaded();
    void failed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RemotePicture(QString name, int height, bool mirrored, bool cover, QWidget* parent);
    void take();

    int _height;
    bool _mirrored;
    bool _cover;
    RemoteImage* _image;
    QPixmap _picture;
};

}  // namespace kestrova
