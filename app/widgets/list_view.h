#pragma once

#include "theme/text_style.h"
#include "widgets/list_delegate.h"

#include <QElapsedTimer>
#include <QListView>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace kestrova {

// A list of rows painted by a ListDelegate: only the rows in sight are drawn and none is a
// widget, so ten thousand rows cost what ten do. Clicks land on the delegate's zones; the pointer
// turns to a hand over them and shows their tips; a view made focusable lets Tab walk through
// their buttons and Space or Enter press one. Transparent, with the app's thin bar, scrolled by
// the pixel. How to add a list: CONTRIBUTING.md, "Lists".
class ListView : public QListView {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    void setListDelegate(ListDelegate* delegate);
    ListDelegate* listDelegate() const { return _delegate; }
    // Room kept clear around the rows (beside the scroll bar on the right).
    void setRowInsets(const QMargins& insets) { setViewportMargins(insets); }
    // As tall as all its rows, for a list in a page that scrolls as a whole: the page's scrolling
    // decides what is in sight, and still only that is drawn.
    void setFitsRows(bool fits);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Where the row is, without the gap under it (view coordinates; empty for no such row).
    QRect rowRect(int row) const;
    std::vector<ListZone> zonesOf(int row) const;
    std::optional<ListZone> zone(int row, const QString& name) const;

    int hoveredRow() const { return _hovered.row; }
    // The zone of `row` under the pointer or holding the keyboard's focus; empty for none.
    QString activeZone(int row) const;
    QString pressedZone(int row) const;
    // Where something turning stands in a cycle of `cycleMs`, from 0 to 1.
    qreal phase(int cycleMs) const;

    // The rows drawn by the last paint.
    const QList<int>& paintedRows() const { return _painted; }
    void notePainted(int row, bool animates) const;

    void reset() override;

Q_SIGNALS:
    // A zone of a row was clicked, or pressed from the keyboard.
    void zoneClicked(int row, const QString& zone);
    // The rows' width changed (the view's, or the scroll bar came or went).
    void rowWidthChanged();

protected:
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;

private:
    struct Spot {
        int row = -1;
        QString zone;
        bool operator==(const Spot&) const = default;
    };

    Spot spotAt(const QPoint& point) const;
    // Moves `spot` to `to`, repainting the rows it leaves and reaches.
    void moveSpot(Spot& spot, Spot to);
    void setHovered(Spot spot);
    void setPressed(Spot spot);
    void setFocused(Spot spot);
    void updateRow(int row);
    // The next button from `from` (exclusive) on, or the previous one.
    Spot nextFocusable(Spot from, bool forward) const;
    void click(Spot spot);
    void forgetSpots();

    ListDelegate* _delegate = nullptr;
    bool _fitsRows = false;
    int _rowsHeight = 0;
    Spot _hovered;
    Spot _pressed;
    Spot _focused;
    QElapsedTimer _clock;
    QTimer* _turning;  // repaints the rows that turn while they are drawn
    mutable QList<int> _painted;
    mutable QList<int> _animated;
};

// The sticky head of a list: one title per column, over the row's columns.
class ListHeader : public QWidget {
public:
    struct Head {
        QString text;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        int indent = 0;  // from the cell's left edge
    };

    ListHeader(ListColumns columns, std::vector<Head> heads, TextStyle style, int height, QWidget* parent = nullptr);

    // Drawn under the titles.
    void setBackground(std::function<void(QPainter&, const QRect&)> paint) { _background = std::move(paint); }
    // Titles over the columns of `rows` as wide as they are, the scroll bar left out.
    void alignWith(ListView* rows);
    const std::vector<Head>& heads() const { return _heads; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ListColumns _columns;
    std::vector<Head> _heads;
    TextStyle _style;
    std::function<void(QPainter&, const QRect&)> _background;
    QPointer<ListView> _rows;
};

}  // namespace kestrova
