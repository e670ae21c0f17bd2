// A picture from the back end read as the views read it (`RemoteImage`, `picture_cut`).
//
// Input: two bytes of the view's height and width (in 8-pixel steps), then the picture's bytes in
// any format. Only a PNG or a JPEG whose header keeps to the reader's budgets gives a size (sides,
// pixels, a layered picture's whole); it is cut for each view: the part read lies within the picture
// and is never empty, the size decoded is never larger than the view draws it, and a covering view's
// class holds that view. A picture is then decoded at a small size from that part: it comes out at
// that size, or not at all.

#include "fuzz_support.h"

#include "core/picture_reader.h"
#include "widgets/remote_picture.h"

#include <QGuiApplication>

using namespace kestrova;

namespace {

void check(const PictureCut& cut, QSize source, QSize most, const char* what) {
    if (cut.clip.isEmpty() || !QRect(QPoint(), source).contains(cut.clip))
        fuzz::fail(what, QStringLiteral("the part read leaves the picture"));
    if (cut.size.isEmpty() || cut.size.width() > most.width() || cut.size.height() > most.height())
        fuzz::fail(what, QStringLiteral("decoded at %1x%2").arg(cut.size.width()).arg(cut.size.height()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_picture_sizes";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    if (size < 2)
        return 0;
    const QSize view(data[1] * 8 + 1, data[0] * 8 + 1);
    const QByteArray bytes = fuzz::bytesOf(data + 2, size - 2);
    const std::optional<picture::Header> header = picture::readHeader(bytes);
    const QSize source = RemoteImage::sizeOf(bytes);
    if (header.has_value() != source.isValid())
        fuzz::fail("the header and the size disagree");
    if (!header)
        return 0;
    const qint64 pixels = qint64(source.width()) * source.height();
    if (source.isEmpty() || source.width() > picture::kMaxSide || source.height() > picture::kMaxSide ||
        pixels > picture::kMaxSourcePixels)
        fuzz::fail("a size past the budget", QStringLiteral("%1x%2").arg(source.width()).arg(source.height()));
    if (header->layered &&
        pixels * (header->format == picture::Format::jpeg ? header->components * 2 : 4) > picture::kMaxLayeredBytes)
        fuzz::fail("a layered picture past its budget");
    check(picture_cut::standing(source, view.height(), RemotePicture::kMaxWidth), source,
          QSize(RemotePicture::kMaxWidth, view.height()), "standing");
    check(picture_cut::covering(source, view), source, view, "covering");
    const qreal heightPerWidth = 340.0 / 286;
    check(picture_cut::top(source, view.width(), heightPerWidth), source,
          QSize(view.width(), int(std::ceil(heightPerWidth * view.width())) + view.width()), "top");
    const PictureCut kept = picture_cut::coveringClass(source, view);
    if (!QRect(QPoint(), source).contains(kept.clip) || kept.clip.isEmpty() || !picture_cut::holds(kept, source, view))
        fuzz::fail("a covering class that does not hold its view");
    const qreal scale = std::max(qreal(view.width()) / source.width(), qreal(view.height()) / source.height());
    if (kept.size.width() > view.width() * 1.23 + scale * 2.2 + 2 ||
        kept.size.height() > view.height() * 1.23 + scale * 2.2 + 2)
        fuzz::fail("a covering class far larger than its view");
    const QRectF part = picture_cut::shownPart(kept, source, view);
    if (part.isEmpty() || !QRectF(QPointF(), QSizeF(kept.size)).adjusted(-0.01, -0.01, 0.01, 0.01).contains(part))
        fuzz::fail("a shown part outside the kept picture");
    const PictureCut small = picture_cut::covering(source, QSize(16, 16));
    const QImage image = RemoteImage::decode(bytes, small.size, small.clip);
    if (!image.isNull() && image.size() != small.size)
        fuzz::fail("decoded at another size");
    return 0;
}
