#include "widgets/list_delegate.h"

#include "theme/colors.h"
#include "widgets/list_model.h"
#include "widgets/list_view.h"

#include "core/shown_text.h"

#include <QCache>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace kestrova {

// --- columns --------------------------------------------------------------------------------------

ListColumns::ListColumns(std::vector<Column> columns, int spacing, QMargins margins)
    : _columns(std::move(columns)), _spacing(spacing), _margins(margins) {}

std::vector<QRect> ListColumns::cells(const QRect& row) const {
    const QRect inner = row.marginsRemoved(_margins);
    const int count = int(_columns.size());
    int fixed = 0;
    int shares = 0;
    for (const Column& column : _columns) {
        fixed += column.width;
        shares += column.width > 0 ? 0 : column.stretch;
    }
    const int free = std::max(0, inner.width() - fixed - _spacing * std::max(0, count - 1));
    std::vector<QRect> cells;
    cells.reserve(_columns.size());
    // Shares in fixed point with the rounding carried along, as a box layout deals them out, so
    // a list's columns meet a laid-out heading's to the pixel.
    const qint64 freeFixed = qint64(free) * 256;
    qint64 carried = 0;
    int x = inner.left();
    for (const Column& column : _columns) {
        int width = column.width;
        if (width == 0 && shares > 0) {
            carried += freeFixed * column.stretch / shares;
            width = int(carried % 256 < 128 ? carried / 256 : carried / 256 + 1);
            carried -= qint64(width) * 256;
        }
        cells.emplace_back(x, inner.top(), width, inner.height());
        x += width + _spacing;
    }
    return cells;
}

QRect ListColumns::cell(const QRect& row, int column) const {
    const std::vector<QRect> all = cells(row);
    return column >= 0 && column < int(all.size()) ? all[std::size_t(column)] : QRect();
}

// --- delegate -------------------------------------------------------------------------------------

std::optional<ListZone> ListDelegate::zoneAt(const QRect& row, const QModelIndex& index, const QPoint& point) const {
    for (ListZone& zone : zones(row, index))
        if (zone.rect.contains(point))
            return std::move(zone);
    return std::nullopt;
}

QRect ListDelegate::rowIn(const QRect& slot, const QModelIndex& index) const {
    return QRect(slot.left(), slot.top() + gapBefore(index), slot.width(), rowHeight(index));
}

bool ListDelegate::isLast(const QModelIndex& index) {
    return index.model() != nullptr && index.row() == index.model()->rowCount(index.parent()) - 1;
}

void ListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    ListRow row;
    row.slot = option.rect;
    row.rect = rowIn(option.rect, index);
    row.view = qobject_cast<const ListView*>(option.widget);
    if (row.view != nullptr) {
        row.view->notePainted(index.row(), animates(index));
        row.hovered = row.view->hoveredRow() == index.row();
        row.activeZone = row.view->activeZone(index.row());
        row.pressedZone = row.view->pressedZone(index.row());
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    paintRow(*painter, row, index);
    painter->restore();
}

QSize ListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    return QSize(rowWidth(index), gapBefore(index) + rowHeight(index) + gapAfter(index));
}

QVariant ListDelegate::roleData(const QModelIndex& index, const QByteArray& name) {
    const auto* model = qobject_cast<const ListModel*>(index.model());
    return model != nullptr ? index.data(model->roleOf(name)) : QVariant();
}

// --- painting helpers -----------------------------------------------------------------------------

namespace list_paint {

namespace {
// What a one-line label of the text asks for, so that what follows it sits where it did.
int widthOf(const QString& text, const QFontMetrics& metrics) {
    return metrics.boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::TextSingleLine, text).width();
}
}  // namespace

QString elided(const QString& text, const QFont& font, int width) {
    return QFontMetrics(font).elidedText(shownOneLine(text), Qt::ElideRight, std::max(0, width), Qt::TextSingleLine);
}

namespace {
// A row's text as last cut to its box, and the width it took: a hover or a scroll paints the same
// rows again, and measuring a text costs far more than drawing it.
struct Cut {
    QString shown;
    int width = 0;
};
Cut cutToBox(const QString& text, const QFont& font, int width) {
    // Bounded by the characters of its keys: rows of every list in sight, many times over.
    static QCache<QString, Cut> kept(4 * 1024 * 1024);
    QString key = font.key();
    key += QLatin1Char('\n') + QString::number(width) + QLatin1Char('\n') + text;
    if (const Cut* found = kept.object(key))
        return *found;
    Cut cut;
    cut.shown = elided(text, font, width);
    cut.width = widthOf(cut.shown, QFontMetrics(font));
    const qsizetype cost = key.size() + cut.shown.size();
    kept.insert(key, new Cut(cut), cost);
    return cut;
}
}  // namespace

int text(QPainter& painter, const QRect& box, const QString& text, const TextStyle& style, Qt::Alignment alignment) {
    if (text.isEmpty() || box.width() <= 0)
        return 0;
    const QFont font = style.font();
    const Cut cut = cutToBox(text, font, box.width());
    painter.setFont(font);
    painter.setPen(style.resolvedColor(palette::white));
    painter.drawText(box, int(alignment) | Qt::TextSingleLine, cut.shown);
    return cut.width;
}

int textWidth(const QString& text, const TextStyle& style) {
    return widthOf(shownOneLine(text), QFontMetrics(style.font()));
}

int lineHeight(const TextStyle& style) {
    // What a one-line label of the style asks for.
    return QFontMetrics(style.font())
        .boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, QStringLiteral("X"))
        .height();
}

QPixmap picture(const QString& path, QSize size, qreal pixelRatio) {
    const QString key =
        QStringLiteral("list:%1:%2x%3@%4").arg(path).arg(size.width()).arg(size.height()).arg(pixelRatio);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    const QSize pixels = (QSizeF(size) * pixelRatio).toSize();
    if (path.endsWith(QLatin1String(".svg"))) {
        // Drawn at the size it is shown, sharp at any scale.
        QSvgRenderer renderer(path);
        if (!renderer.isValid())
            return {};
        cached = QPixmap(renderer.defaultSize().scaled(pixels, Qt::KeepAspectRatio));
        cached.fill(Qt::transparent);
        QPainter painter(&cached);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    } else {
        const QPixmap source(path);
        if (source.isNull())
            return {};
        cached = source.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    cached.setDevicePixelRatio(pixelRatio);
    QPixmapCache::insert(key, cached);
    return cached;
}

QRect placed(const QRect& box, QSize size, Qt::Alignment alignment) {
    int x = box.left();
    if (alignment & Qt::AlignHCenter)
        x = box.left() + (box.width() - size.width()) / 2;
    else if (alignment & Qt::AlignRight)
        x = box.right() + 1 - size.width();
    int y = box.top() + (box.height() - size.height()) / 2;
    if (alignment & Qt::AlignTop)
        y = box.top();
    else if (alignment & Qt::AlignBottom)
        y = box.bottom() + 1 - size.height();
    return QRect(QPoint(x, y), size);
}

bool drawPicture(QPainter& painter, const QRect& box, const QString& path, QSize size, Qt::Alignment alignment) {
    const QPixmap image = picture(path, size, painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1);
    if (image.isNull())
        return false;
    painter.drawPixmap(placed(box, image.deviceIndependentSize().toSize(), alignment), image);
    return true;
}

void roundedFill(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
}

}  // namespace list_paint

}  // namespace kestrova
