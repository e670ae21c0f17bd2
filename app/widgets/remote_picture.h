#pragma once

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

#include <utility>

class QNetworkAccessManager;
class QNetworkReply;

namespace kestrova {

// Which part of a picture of `source` pixels a view reads, and at what size: never larger than the
// view draws it.
struct PictureCut {
    QRect clip;  // within the source, never empty
    QSize size;  // never empty
    bool operator==(const PictureCut&) const = default;
};
namespace picture_cut {
// `height` high in its own proportions, at most `maxWidth` wide (the middle kept).
PictureCut standing(QSize source, int height, int maxWidth);
// Covering `view`, centred: the part that shows, at the view's size.
PictureCut covering(QSize source, QSize view);
// `width` wide from the top, down to at most `heightPerWidth` × its width.
PictureCut top(QSize source, int width, qreal heightPerWidth);
// What a covering view decodes: a little more than it shows, at a scale rounded up to a step, so
// that views of nearby sizes are drawn from the same picture.
PictureCut coveringClass(QSize source, QSize view);
// Whether a picture decoded as `cut` holds all that a covering `view` shows, at its scale or a
// step above it.
bool holds(const PictureCut& cut, QSize source, QSize view);
// Where, in the pixels of a picture decoded as `cut`, lies what a covering `view` shows.
QRectF shownPart(const PictureCut& cut, QSize source, QSize view);
}  // namespace picture_cut

// A picture named by the back end, read but not drawn: a bundled asset by its path ("assets/..."),
// or an https address (http only to the development back end on loopback) fetched
// without credentials. Any other name, or a picture that cannot be read, counts as failed. For
// views that draw the picture their own way; RemotePicture draws it as it comes. It keeps the
// picture as it came (a few kilobytes, or a few megabytes) and decodes it at the size a view shows,
// from the part the view shows: a picture never lives at a size of its own choosing. A network
// picture is a PNG or a JPEG within the reader's budgets (core/picture_reader.h), told by its
// header alone, and is decoded on a worker; a bundled one at once.
class RemoteImage : public QObject {
    Q_OBJECT
public:
    enum class State { empty, loading, shown, failed };

    explicit RemoteImage(QString name, QObject* parent = nullptr);
    ~RemoteImage() override;

    State state() const { return _state; }
    // The picture's own size, once shown.
    QSize sourceSize() const { return _sourceSize; }
    // Asks for the part `cut.clip` of the picture (in its own pixels) at `cut.size`: `decodedChanged`
    // tells when it is there. Asking for what is there or on its way does nothing.
    void request(const PictureCut& cut);
    // The picture last decoded (null until one is), and what part of it at what size.
    const QImage& decoded() const { return _decoded; }
    const PictureCut& decodedCut() const { return _decodedCut; }
    // Decodings asked for so far.
    int decodings() const { return _decodings; }
    // A network picture's part at `size` from its bytes, as the worker reads it: null when it
    // cannot be, or would pass the reader's budgets.
    static QImage decode(const QByteArray& bytes, QSize size, QRect clip = {});
    // The size a network picture's header gives; invalid when it is not a picture that may be read.
    static QSize sizeOf(const QByteArray& bytes);

    // Whether `name` may be fetched (isFetchableAddress): https anywhere, http to the development
    // back end only.
    static bool isFetchable(const QString& name);

Q_SIGNALS:
    void loaded();
    void failed();
    void decodedChanged();

private:
    void show(QByteArray bytes);
    void fail();
    void take(const PictureCut& cut, QImage image);

    State _state = State::empty;
    bool _bundled = false;
    QByteArray _bytes;
    QSize _sourceSize;
    QNetworkAccessManager* _network = nullptr;
    QImage _decoded;
    PictureCut _decodedCut;
    std::optional<PictureCut> _asked;  // on its way from the worker
    int _decodings = 0;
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
    // Loading until a picture is decoded to show.
    State state() const;
    const RemoteImage& image() const { return *_image; }

    static bool isFetchable(const QString& name) { return RemoteImage::isFetchable(name); }

Q_SIGNALS:
    void loaded();
    void failed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    RemotePicture(QString name, int height, bool mirrored, bool cover, QWidget* parent);
    void take();
    // Covering: the picture at the view's size from what is decoded, or a decoding asked for.
    void cover();

    int _height;
    bool _mirrored;
    bool _cover;
    RemoteImage* _image;
    QPixmap _picture;
    PictureCut _coveredFrom;  // the decoded picture `_picture` was cut from, covering
};

}  // namespace kestrova
