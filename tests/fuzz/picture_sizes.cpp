// A picture from the back end read as the views read it (`RemoteImage`, `picture_cut`).
//
// Input: two bytes of the view's height and width (in 8-pixel steps), then the picture's bytes in
// any format Qt reads. The size the header gives is cut for each view: the part read lies within
// the picture and is never empty, and the size decoded is never larger than the view draws it. A
// picture is then decoded at a small size from that part: it comes out at that size, or not at all.

#include "fuzz_support.h"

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
    const QSize source = RemoteImage::sizeOf(bytes);
    if (!source.isValid() || source.isEmpty())
        return 0;
    check(picture_cut::standing(source, view.height(), RemotePicture::kMaxWidth), source,
          QSize(RemotePicture::kMaxWidth, view.height()), "standing");
    check(picture_cut::covering(source, view), source, view, "covering");
    const qreal heightPerWidth = 340.0 / 286;
    check(picture_cut::top(source, view.width(), heightPerWidth), source,
          QSize(view.width(), int(std::ceil(heightPerWidth * view.width())) + view.width()), "top");
    const PictureCut small = picture_cut::covering(source, QSize(16, 16));
    const QImage image = RemoteImage::decode(bytes, small.size, small.clip);
    if (!image.isNull() && image.size() != small.size)
        fuzz::fail("decoded at another size");
    return 0;
}
