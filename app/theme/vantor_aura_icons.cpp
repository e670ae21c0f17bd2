/*
 * Loads the VantorAura glyphs as SVG resources named by their hexadecimal code and paints them
 * tinted in a single colour. rendererFor parses each glyph file once. tinted rasterises a glyph at
 * a given pixel size and colour and keeps the image in a bounded cache. paint, pixmap and the icon
 * engine all go through these two, so each glyph is parsed once and drawn once per size and
 * colour.
 */
#include "theme/vantor_aura_icons.h"

#include <QCache>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <memory>

namespace kestrova {

namespace {

// One renderer per glyph, made at first use and kept for the process.
QSvgRenderer* rendererFor(char32_t code) {
    // A missing or invalid glyph is stored as a null renderer too. Repeated lookups of an absent
    // code therefore neither check the file again nor retry the parse.
    static QHash<char32_t, std::shared_ptr<QSvgRenderer>> renderers;
    const auto found = renderers.constFind(code);
    if (found != renderers.constEnd())
        return found->get();
    std::shared_ptr<QSvgRenderer> renderer;
    const QString path = VantorAuraIcons::resourcePath(code);
    if (QFile::exists(path)) {
        renderer = std::make_shared<QSvgRenderer>(path);
        if (!renderer->isValid())
            renderer.reset();
    }
    renderers.insert(code, renderer);
    return renderer.get();
}

QRectF squareIn(const QRectF& rect) {
    const qreal side = qMin(rect.width(), rect.height());
    // Returns the largest square centred in the box. For example, a 30 by 20 box at the origin
    // gives a 20 by 20 square starting at x 5.
    return QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
}

// A glyph at a size and colour: looked up at every paint of an icon, so made of plain numbers.
struct TintKey {
    char32_t code;
    int pixels;
    QRgb colour;
    bool operator==(const TintKey&) const = default;
};

size_t qHash(const TintKey& key, size_t seed = 0) {
    // The colour enters the key as 32-bit ARGB, so colours that differ only beyond 8 bits per
    // channel share one cached image.
    return qHashMulti(seed, quint32(key.code), key.pixels, key.colour);
}

// The glyph as a coloured image of `pixels` square. Each glyph, size and colour is drawn once and
// kept (a bounded cache): icons are repainted far more often than they change.
QImage tinted(char32_t code, QSvgRenderer* renderer, int pixels, const QColor& color) {
    // Each image costs its sizeInBytes, so the cache holds about 4 MiB of images. A 64 px glyph at
    // 4 bytes per pixel costs 16 KiB.
    static QCache<TintKey, QImage> kept(4 * 1024 * 1024);
    const TintKey key{code, pixels, color.rgba64().toArgb32()};
    if (const QImage* image = kept.object(key))
        return *image;
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer->render(&p, QRectF(0, 0, pixels, pixels));
    // SourceIn keeps the glyph's alpha and replaces every colour with `color`, so only the SVG's
    // shape shows, never its own colours.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), color);
    p.end();
    // The cache owns the new copy, and the local image is returned by value. An image costing more
    // than the whole cache is not kept.
    kept.insert(key, new QImage(image), image.sizeInBytes());
    return image;
}

class GlyphIconEngine : public QIconEngine {
public:
    GlyphIconEngine(char32_t code, QColor color) : _code(code), _color(color) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QColor color = _color;
        // A disabled icon is the same glyph at 40% of its colour's alpha. Other modes, and the
        // state, change nothing.
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.4);
        VantorAuraIcons::paint(*painter, rect, _code, color);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap result(size);
        result.fill(Qt::transparent);
        QPainter p(&result);
        // Draws through paint, so a pixmap looks like a direct paint, including the disabled
        // dimming.
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return result;
    }
    QIconEngine* clone() const override { return new GlyphIconEngine(_code, _color); }

private:
    char32_t _code;
    QColor _color;
};

}  // namespace

QList<char32_t> VantorAuraIcons::all() {
    // The set is whatever glyph files ship, so the list cannot drift from the drawings.
    static const QList<char32_t> codes = [] {
        QList<char32_t> list;
        const QStringList files =
            QDir(QStringLiteral(":/assets/icons/vantor_aura")).entryList({QStringLiteral("*.svg")}, QDir::Files);
        for (const QString& file : files) {
            bool ok = false;
            // A file name is the code in hex plus ".svg". chopped(4) drops the extension, and
            // names that are not hex are skipped; for example, "1f.svg" gives 31.
            const uint code = file.chopped(4).toUInt(&ok, 16);
            if (ok)
                list.append(char32_t(code));
        }
        // Sorts by code, because the directory listing is ordered by name, which differs from
        // numeric order when names differ in length.
        std::sort(list.begin(), list.end());
        return list;
    }();
    return codes;
}

bool VantorAuraIcons::has(char32_t code) {
    return rendererFor(code) != nullptr;
}

QString VantorAuraIcons::resourcePath(char32_t code) {
    // Lowercase hex with no padding, the form that all() reads back.
    return QStringLiteral(":/assets/icons/vantor_aura/%1.svg").arg(quint32(code), 0, 16);
}

bool VantorAuraIcons::paint(QPainter& painter, const QRectF& rect, char32_t code, const QColor& color) {
    QSvgRenderer* renderer = rendererFor(code);
    // Returns false when nothing is drawn: the glyph file is missing, the SVG is invalid, or the
    // box is empty.
    if (renderer == nullptr || rect.isEmpty())
        return false;
    const QRectF target = squareIn(rect);
    // Rasterise at the device's own resolution, so the glyph stays sharp when scaled.
    const QTransform& transform = painter.deviceTransform();
    // The square root of the determinant gives the transform's scale per axis. For example, a 2x
    // device transform gives 2, so a 24 px target is rasterised at 48 px.
    const qreal scale = std::sqrt(std::abs(transform.determinant()));
    // The size is rounded up and is at least 1 pixel. A degenerate transform with scale 0 falls
    // back to the target's own width.
    const int pixels = qMax(1, int(std::ceil(target.width() * (scale > 0 ? scale : 1.0))));
    painter.save();
    // Smooths the step from the rounded-up raster size down to the target.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, tinted(code, renderer, pixels, color));
    painter.restore();
    return true;
}

QPixmap VantorAuraIcons::pixmap(char32_t code, int size, const QColor& color, qreal devicePixelRatio) {
    // Example: size 24 at ratio 1.5 gives 36 device pixels, and the ratio set below makes the
    // pixmap report 24 logical pixels.
    const int pixels = qMax(1, int(std::ceil(size * devicePixelRatio)));
    QPixmap result(pixels, pixels);
    result.fill(Qt::transparent);
    // An unknown code still returns a transparent pixmap of the full size, not a null one.
    if (QSvgRenderer* renderer = rendererFor(code)) {
        QPainter p(&result);
        p.drawImage(QRect(0, 0, pixels, pixels), tinted(code, renderer, pixels, color));
    }
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

QIcon VantorAuraIcons::icon(char32_t code, const QColor& color) {
    // The QIcon takes over the engine. The icon keeps the colour given here and dims it only when
    // disabled.
    return QIcon(new GlyphIconEngine(code, color));
}

}  // namespace kestrova
