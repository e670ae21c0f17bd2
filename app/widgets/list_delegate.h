#pragma once

#include "theme/text_style.h"

#include <QAbstractItemDelegate>
#include <QMargins>
#include <QPixmap>
#include <QRect>

#include <optional>
#include <vector>

namespace kestrova {

class ListView;

// The columns of a row, left to right: fixed widths, and shares of the width that is left, as a
// box layout of stretched cells would give them out.
class ListColumns {
public:
    struct Column {
        int width = 0;  // fixed; 0 takes `stretch` shares of the rest
        int stretch = 0;
    };

    ListColumns() = default;
    ListColumns(std::vector<Column> columns, int spacing, QMargins margins = {});

    int count() const { return int(_columns.size()); }
    // Every cell of a row that fills `row`.
    std::vector<QRect> cells(const QRect& row) const;
    QRect cell(const QRect& row, int column) const;

private:
    std::vector<Column> _columns;
    int _spacing = 0;
    QMargins _margins;
};

// A spot of a row that acts when clicked: one of its buttons or links, or the whole row.
struct ListZone {
    QString name;
    QRect rect;  // in the view's coordinates, as the row's
    bool enabled = true;
    QString toolTip;
    bool focusable = false;  // a button: Tab reaches it, Space or Enter presses it
};

// What a row is painted with.
struct ListRow {
    QRect rect;  // the row itself
    QRect slot;  // the row and the gaps around it
    bool hovered = false;
    QString activeZone;              // under the pointer, or holding the keyboard's focus
    QString pressedZone;             // held down by the pointer
    const ListView* view = nullptr;  // none when painted elsewhere (tests)
};

// Paints the rows of a ListView as its screen lays them out, and says where their buttons are:
// the view hit-tests those zones for clicks, the pointer, tips and the keyboard, so a row needs no
// widgets. Everything it paints comes from the model's roles.
class ListDelegate : public QAbstractItemDelegate {
public:
    explicit ListDelegate(QObject* parent = nullptr) : QAbstractItemDelegate(parent) {}

    // The height of a row and the gaps above and under it.
    virtual int rowHeight(const QModelIndex& index) const = 0;
    virtual int gapBefore(const QModelIndex&) const { return 0; }
    virtual int gapAfter(const QModelIndex&) const { return 0; }
    // A row's width where the rows stand side by side (QListView::LeftToRight); a list that flows
    // down gives every row its width.
    virtual int rowWidth(const QModelIndex&) const { return 1; }
    // The zones of the row painted in `row`, first match first.
    virtual std::vector<ListZone> zones(const QRect&, const QModelIndex&) const { return {}; }
    // A row that draws something turning (a spinner): the view repaints it while it is in sight.
    virtual bool animates(const QModelIndex&) const { return false; }

    std::optional<ListZone> zoneAt(const QRect& row, const QModelIndex& index, const QPoint& point) const;
    // The row part of a slot the view gave out.
    QRect rowIn(const QRect& slot, const QModelIndex& index) const;
    // Whether the row is the list's last.
    static bool isLast(const QModelIndex& index);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const final;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const final;

protected:
    virtual void paintRow(QPainter& painter, const ListRow& row, const QModelIndex& index) const = 0;

    // A role of the row by name, as the model lists it.
    static QVariant roleData(const QModelIndex& index, const QByteArray& name);
};

// Drawing helpers of delegates.
namespace list_paint {

// One line of plain text in `style` (white when it sets no colour), cut with an ellipsis to the
// box's width. Gives the width of what was drawn.
int text(QPainter& painter, const QRect& box, const QString& text, const TextStyle& style,
         Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// The text as `text` draws it in `width`.
QString elided(const QString& text, const QFont& font, int width);
int textWidth(const QString& text, const TextStyle& style);
int lineHeight(const TextStyle& style);

// A bundled picture (or drawing) fitted into `size`, its proportions kept, made once per size and
// pixel ratio; null when it cannot be read.
QPixmap picture(const QString& path, QSize size, qreal pixelRatio = 1);
// The picture placed in `box` by `alignment`; false (nothing drawn) when it cannot be read.
bool drawPicture(QPainter& painter, const QRect& box, const QString& path, QSize size,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
void roundedFill(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color);
// `size` placed in `box` by `alignment`.
QRect placed(const QRect& box, QSize size, Qt::Alignment alignment);

}  // namespace list_paint

}  // namespace kestrova
