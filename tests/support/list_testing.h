#pragma once

// Reading and using the rows of a ListView as a player would: what a row shows comes from the
// roles its delegate paints, a click goes to a zone through the view's own mouse handling, and a
// painted row can be recorded to check where its texts and pictures went.
#include "widgets/list_model.h"
#include "widgets/list_view.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTest>

namespace kestrova::testing {

inline ListView* listView(const QObject* root, const QString& name) {
    return root != nullptr ? root->findChild<ListView*>(name) : nullptr;
}

inline int listRows(const ListView* view) {
    return view != nullptr && view->model() != nullptr ? view->model()->rowCount() : -1;
}

// A role of a row, as its delegate reads it; "<no row>" when there is no such row or role.
inline QVariant listValue(const ListView* view, int row, const char* role) {
    const auto* model = view != nullptr ? qobject_cast<const ListModel*>(view->model()) : nullptr;
    if (model == nullptr || row < 0 || row >= model->rowCount() || model->roleOf(role) < 0)
        return QStringLiteral("<no row>");
    return model->index(row, 0).data(model->roleOf(role));
}

inline QString listText(const ListView* view, int row, const char* role) {
    return listValue(view, row, role).toString();
}

// The rows whose `role` reads `value`, in order.
inline QList<int> listRowsWhere(const ListView* view, const char* role, const QVariant& value) {
    QList<int> rows;
    for (int row = 0; row < listRows(view); ++row)
        if (listValue(view, row, role) == value)
            rows.append(row);
    return rows;
}

// Brings the row into sight and clicks the middle of its zone; false when the row has no such
// zone.
inline bool clickZone(ListView* view, int row, const QString& zone) {
    if (view == nullptr || row < 0 || row >= listRows(view))
        return false;
    view->scrollTo(view->model()->index(row, 0));
    const std::optional<ListZone> target = view->zone(row, zone);
    if (!target)
        return false;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, target->rect.center());
    return true;
}

// Keeps what a painter drew into it: each text with the box it took (its advance across, its
// line up and down) and each picture's box, in the painter's coordinates.
class PaintRecorder : public QPaintDevice {
public:
    struct Drawn {
        QString text;  // empty for a picture
        QRectF box;
    };

    explicit PaintRecorder(QSize size) : _size(size), _engine(this) {}

    QPaintEngine* paintEngine() const override { return &_engine; }
    const QList<Drawn>& drawn() const { return _drawn; }
    // The first text that starts with `start`.
    std::optional<Drawn> textStarting(const QString& start) const {
        for (const Drawn& each : _drawn)
            if (!each.text.isEmpty() && each.text.startsWith(start))
                return each;
        return std::nullopt;
    }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return _size.width();
            case PdmHeight:
                return _size.height();
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return INT_MAX;
            default:
                return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(PaintRecorder* device) : QPaintEngine(AllFeatures), _device(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & DirtyTransform)
                _transform = state.transform();
        }
        void drawTextItem(const QPointF& point, const QTextItem& item) override {
            const QRectF box(point.x(), point.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            _device->_drawn.append({item.text(), _transform.mapRect(box)});
        }
        void drawPixmap(const QRectF& rect, const QPixmap&, const QRectF&) override {
            _device->_drawn.append({QString(), _transform.mapRect(rect)});
        }
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawImage(const QRectF& rect, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
            _device->_drawn.append({QString(), _transform.mapRect(rect)});
        }

    private:
        PaintRecorder* _device;
        QTransform _transform;
    };

    QSize _size;
    mutable Engine _engine;
    QList<Drawn> _drawn;
};

// Paints one row of the view as the view would, into a recorder.
inline std::unique_ptr<PaintRecorder> recordRow(ListView* view, int row) {
    const QModelIndex index = view->model()->index(row, 0);
    QStyleOptionViewItem option;
    option.rect = view->visualRect(index);
    option.widget = view;
    auto recorder = std::make_unique<PaintRecorder>(view->viewport()->size());
    QPainter painter(recorder.get());
    view->itemDelegate()->paint(&painter, option, index);
    return recorder;
}

// A player's name of 70 characters with an emoji in it, and no digit, dash or space, so that
// what a row draws of it is told apart from its other cells.
inline const QString kLongName =
    QStringLiteral("Zé_Supercampeão_\U0001F525_do_servidor_brasileiro_de_todas_as_temporadas_defghi");

// What a row drew of `full`: the pieces that are part of it (a fallback font for an emoji draws
// a piece of its own), their box, how much of the text they hold, and whether the last is cut.
struct DrawnText {
    QList<qsizetype> pieces;
    QRectF box;
    int length = 0;
    bool cut = false;
};

inline DrawnText drawnText(const PaintRecorder& recorder, const QString& full) {
    const QChar ellipsis(0x2026);
    DrawnText found;
    for (qsizetype i = 0; i < recorder.drawn().size(); ++i) {
        QString text = recorder.drawn()[i].text;
        const bool last = text.endsWith(ellipsis);
        if (last)
            text.chop(1);
        if (text.isEmpty() || !full.contains(text))
            continue;
        found.pieces.append(i);
        found.box = found.box.united(recorder.drawn()[i].box);
        found.length += int(text.size());
        found.cut = found.cut || last;
    }
    return found;
}

// Whether the row draws `full` cut with an ellipsis, inside the row and over nothing else drawn
// there: empty when it does, else what is wrong.
inline QString cutToItsColumn(ListView* view, int row, const QString& full) {
    const std::unique_ptr<PaintRecorder> recorder = recordRow(view, row);
    const DrawnText name = drawnText(*recorder, full);
    if (name.pieces.isEmpty())
        return QStringLiteral("the name is not drawn");
    if (!name.cut || name.length >= full.size())
        return QStringLiteral("the name is not cut short");
    const QRect rowRect = view->rowRect(row);
    if (name.box.left() < rowRect.left() || name.box.right() > rowRect.right() + 1)
        return QStringLiteral("the name leaves its row");
    for (qsizetype i = 0; i < recorder->drawn().size(); ++i) {
        const QRectF other = recorder->drawn()[i].box;
        const bool sameLine = other.top() < name.box.bottom() && other.bottom() > name.box.top();
        if (!name.pieces.contains(i) && sameLine && other.left() < name.box.right() && other.right() > name.box.left())
            return QStringLiteral("the name runs over \"%1\"").arg(recorder->drawn()[i].text);
    }
    return {};
}

// Whether the row draws `markup` as the characters it is made of, not read as markup (which would
// draw its pictures and hide its tags): empty when it does, else what is wrong.
inline QString drawnAsWritten(ListView* view, int row, const QString& markup) {
    const std::unique_ptr<PaintRecorder> recorder = recordRow(view, row);
    if (!recorder->textStarting(markup.left(8)))
        return QStringLiteral("the text is not drawn as written");
    for (const PaintRecorder::Drawn& each : recorder->drawn())
        if (each.text.isEmpty() && each.box.height() > view->rowRect(row).height())
            return QStringLiteral("a picture taller than the row is drawn");
    return {};
}

}  // namespace kestrova::testing
