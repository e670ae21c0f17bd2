/*
 * Shows a search list over a window. The dialog covers the whole window with the barrier colour,
 * centres a clipped box holding a search field and a scrolling list of rows, and fades in when
 * created. Typing starts a delayed timer from the given Clock; when it fires, applyFilter keeps
 * the values that contain the query, ignoring case, and rebuilds the rows. Choosing a row,
 * pressing outside the box or pressing Escape goes through close, which reports the value or none
 * once, fades out and deletes the dialog when the fade ends. Resizes of the window and layout
 * requests from the box keep the geometry current.
 */
#include "widgets/form/select_search_dialog.h"

#include "theme/borders/dialog_border.h"
#include "theme/borders/input_border.h"
#include "theme/colors.h"
#include "theme/vantor_aura/theme.h"
#include "widgets/form/input_decorator.h"
#include "widgets/text_label.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrova {

namespace {

constexpr QColor kBarrierColor = palette::barrier;
constexpr QColor kBoxColor = palette::searchBox;
constexpr QColor kBoxSide = palette::mint;

TextStyle listStyle() {
    return vantorAura().bodyMedium.withColor(palette::white);
}

// The dialog's box: its colour and content clipped to the dialog outline, the mint line on top.
class DialogBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent*) override {
        // The mask clips the box and all its children to the dialog outline.
        setMask(QRegion(DialogBorder::outline(QRectF(rect())).toFillPolygon().toPolygon()));
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inset by half a pixel so the antialiased edge falls on pixel centres.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.fillPath(DialogBorder::outline(box), kBoxColor);
    }
    // Accepted, so presses inside the box do not propagate to the dialog.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
};

// The mint outline drawn over the box's content.
class BoxOutline : public QWidget {
public:
    // Transparent to the mouse so the rows beneath it still take clicks.
    explicit BoxOutline(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        DialogBorder(palette::transparent, BorderSide::solid(kBoxSide, 1)).paint(painter, box);
    }
};

// One entry of the list.
class SelectRow : public QWidget {
public:
    SelectRow(QString value, std::function<void(const QString&)> onChoose, QWidget* parent)
        : QWidget(parent), _value(std::move(value)), _onChoose(std::move(onChoose)) {
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("selectRow"));
        setFont(listStyle().font());
    }
    const QString& value() const { return _value; }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // 12 px of padding on each side and 8 px above and below, matching the insets in
        // paintEvent.
        return QSize(24 + metrics.horizontalAdvance(_value), 16 + metrics.height());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(palette::white);
        painter.drawText(rect().adjusted(12, 8, -12, -8), Qt::AlignLeft | Qt::AlignVCenter, _value);
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        if (rect().contains(event->position().toPoint()) && _onChoose) {
            // Local copies keep the callback and value alive for the whole call, even if the row
            // goes away during it.
            const auto choose = _onChoose;
            const QString value = _value;
            choose(value);
        }
    }

private:
    QString _value;
    std::function<void(const QString&)> _onChoose;
};

}  // namespace

// _shown starts equal to _values, so every value is listed before any search.
SelectSearchDialog::SelectSearchDialog(QWidget* window, QStringList values, Clock& clock,
                                       std::function<void(std::optional<QString>)> onClosed)
    : QWidget(window),
      _window(window),
      _values(std::move(values)),
      _shown(_values),
      _clock(clock),
      _onClosed(std::move(onClosed)) {
    setObjectName(QStringLiteral("selectSearchDialog"));
    _box = new DialogBox(this);
    _box->setObjectName(QStringLiteral("selectDialogBox"));
    auto* column = new QVBoxLayout(_box);
    column->setContentsMargins(0, kContentTop, 0, 0);
    column->setSpacing(0);

    _search = new QLineEdit;
    _search->setObjectName(QStringLiteral("selectSearchBox"));
    _search->setFrame(false);
    _search->setFont(listStyle().font());
    QPalette colours = _search->palette();
    colours.setColor(QPalette::Text, palette::white);
    colours.setColor(QPalette::Base, palette::transparent);
    _search->setPalette(colours);
    InputDecoration decoration;
    // One outline for every state, unfilled, so the search field looks the same whether focused,
    // in error or disabled.
    const auto outline = std::make_shared<OutlineInputBorder>(BorderSide::solid(palette::black, 1), 4);
    decoration.border = decoration.enabledBorder = decoration.focusedBorder = outline;
    decoration.errorBorder = decoration.disabledBorder = decoration.focusedErrorBorder = outline;
    decoration.filled = false;
    auto* searchField = new InputDecorator(decoration, _search);
    auto* searchRow = new QWidget;
    auto* searchLayout = new QVBoxLayout(searchRow);
    searchLayout->setContentsMargins(8, 8, 8, 8);
    searchLayout->addWidget(searchField);
    // Fixed height, so all the extra space goes to the list.
    searchRow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    column->addWidget(searchRow);

    _scroll = new QScrollArea;
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    // The box decides how much of the list shows.
    _scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setAttribute(Qt::WA_TranslucentBackground);
    _scroll->viewport()->setAutoFillBackground(false);
    _list = new QWidget;
    _list->setAutoFillBackground(false);
    _listLayout = new QVBoxLayout(_list);
    _listLayout->setContentsMargins(0, 0, 0, 0);
    _listLayout->setSpacing(0);
    _scroll->setWidget(_list);
    _list->setAutoFillBackground(false);  // the scroll area turned it on; the box shows through
    column->addWidget(_scroll, 1);

    // A child of the box; arrange sizes it to the box and raises it over the rows.
    new BoxOutline(_box);
    // Layout requests from the box reach eventFilter.
    _box->installEventFilter(this);

    connect(_search, &QLineEdit::textChanged, this, [this] {
        // The list follows one second after the last change.
        _searchTimer = _clock.singleShot(kSearchDelay, [this] { applyFilter(); });
    });
    _fade.setDuration(kFadeMs);
    connect(&_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setOpacity(value.toReal()); });
    // Only a fade-out started by close hides and deletes the dialog; the end of the fade-in does
    // nothing.
    connect(&_fade, &QVariantAnimation::finished, this, [this] {
        if (_closing) {
            hide();
            deleteLater();
        }
    });

    rebuildRows();
    // Covers the window and follows its resizes through eventFilter.
    if (_window) {
        _window->installEventFilter(this);
        setGeometry(_window->rect());
    }
    // Starts at opacity 0 before showing, then fades to 1 over kFadeMs.
    setOpacity(0);
    raise();
    show();
    _search->setFocus(Qt::PopupFocusReason);
    _fade.setStartValue(0.0);
    _fade.setEndValue(1.0);
    _fade.start();
}

SelectSearchDialog::~SelectSearchDialog() = default;

void SelectSearchDialog::setOpacity(qreal opacity) {
    _opacity = opacity;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    // At full opacity the effect is removed; below it, a single effect is created once and reused.
    if (opacity >= 1) {
        setGraphicsEffect(nullptr);
    } else {
        if (effect == nullptr) {
            effect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effect);
        }
        effect->setOpacity(opacity);
    }
    update();
}

QStringList SelectSearchDialog::shownValues() const {
    return _shown;
}

bool SelectSearchDialog::showsNoItems() const {
    return _shown.isEmpty();
}

QWidget* SelectSearchDialog::rowFor(const QString& value) const {
    // Only SelectRow children match; the empty-list label is not one, so with no items this
    // returns null.
    for (QObject* child : _list->children())
        if (auto* row = dynamic_cast<SelectRow*>(child); row != nullptr && row->value() == value)
            return row;
    return nullptr;
}

void SelectSearchDialog::applyFilter() {
    // Both sides are lower-cased: a query of "ri" keeps "Rio" and "Paris".
    const QString query = _search->text().toLower();
    QStringList shown;
    for (const QString& value : _values)
        if (query.isEmpty() || value.toLower().contains(query))
            shown.append(value);
    // An unchanged result leaves the rows as they are.
    if (shown == _shown)
        return;
    _shown = shown;
    rebuildRows();
    arrange();
}

void SelectSearchDialog::rebuildRows() {
    // Empties the layout, deleting the row widgets, the empty-list label and the old stretch.
    while (QLayoutItem* item = _listLayout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            delete widget;
        delete item;
    }
    if (_shown.isEmpty()) {
        QLabel* empty = textLabel(QStringLiteral("Nenhum item encontrado"), listStyle());
        empty->setObjectName(QStringLiteral("selectNoItems"));
        empty->setContentsMargins(8, 8, 8, 8);
        _listLayout->addWidget(empty);
    } else {
        for (const QString& value : _shown)
            _listLayout->addWidget(new SelectRow(
                value, [this](const QString& chosen) { close(chosen); }, _list));
    }
    // The stretch keeps the rows at the top when the list is shorter than the scroll area.
    _listLayout->addStretch(1);
}

void SelectSearchDialog::arrange() {
    const QRect area = rect().adjusted(0, kTopInset, 0, -kBottomInset);
    int listHeight = 0;
    // Adds up the rows' height hints; the stretch has no widget and adds nothing.
    for (int i = 0; i < _listLayout->count(); ++i)
        if (QWidget* widget = _listLayout->itemAt(i)->widget())
            listHeight += widget->sizeHint().height();
    const int header = _box->layout()->itemAt(0)->sizeHint().height();
    const int wanted = kContentTop + header + listHeight;
    // The box height is the smallest of what the content wants, kMaxHeight and the space between
    // the insets, never below 0: wanting 600 with a maximum of 480 and 700 available gives 480,
    // and the list scrolls for the rest.
    const int height = qMax(0, std::min({wanted, kMaxHeight, area.height()}));
    // kWidth wide, centred horizontally, and centred vertically within the inset area.
    _box->setGeometry(area.left() + (area.width() - kWidth) / 2, area.top() + (area.height() - height) / 2, kWidth,
                      height);
    for (QObject* child : _box->children())
        if (auto* outline = dynamic_cast<BoxOutline*>(child)) {
            outline->setGeometry(_box->rect());
            outline->raise();
        }
}

void SelectSearchDialog::close(std::optional<QString> value) {
    // Runs only once; choices, presses and keys during the fade-out are ignored.
    if (_closing)
        return;
    _closing = true;
    // Drops any pending filter.
    _searchTimer.reset();
    if (_window)
        _window->removeEventFilter(this);
    // Moved out so the callback can run only once; it runs after the fade-out has started.
    const auto onClosed = std::move(_onClosed);
    _fade.stop();
    // Fades out from the current opacity, so closing during the fade-in continues without a jump.
    _fade.setStartValue(_opacity);
    _fade.setEndValue(0.0);
    _fade.start();
    if (onClosed)
        onClosed(std::move(value));
}

void SelectSearchDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kBarrierColor);
}

void SelectSearchDialog::resizeEvent(QResizeEvent*) {
    arrange();
}

void SelectSearchDialog::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // A press outside the box closes with no value.
    if (!_box->geometry().contains(event->position().toPoint()))
        close(std::nullopt);
}

void SelectSearchDialog::keyPressEvent(QKeyEvent* event) {
    // Kept here so no key reaches the page beneath; Escape closes it as a press beside it does.
    event->accept();
    if (event->key() == Qt::Key_Escape)
        close(std::nullopt);
}

bool SelectSearchDialog::eventFilter(QObject* watched, QEvent* event) {
    // Keeps the dialog covering the window as the window resizes.
    if (watched == _window && event->type() == QEvent::Resize)
        setGeometry(_window->rect());
    // Its rows settled their sizes: the box follows.
    if (watched == _box && event->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(
            this, [this] { arrange(); }, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

}  // namespace kestrova
