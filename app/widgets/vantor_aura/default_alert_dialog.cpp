#include "widgets/vantor_aura/default_alert_dialog.h"

#include "core/error_sink.h"
#include "theme/borders/dialog_border.h"
#include "theme/colors.h"
#include "widgets/standard_icon_button.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace kestrova {

namespace {

constexpr qreal kSurfaceRadius = 4;
// The mark's glyph is centred in its button.
static_assert(DefaultAlertDialog::kCloseBand ==
              DefaultAlertDialog::kCloseButtonInset +
                  (StandardIconButton::kSize + int(StandardIconButton::kIconSize)) / 2 + 8);

// The dialog's surface under the frame: a rounded panel in the dialog's background colour.
class DialogSurface : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DefaultAlertDialog::kDialogColor);
        painter.drawRoundedRect(QRectF(rect()), kSurfaceRadius, kSurfaceRadius);
    }
};

// The dialog outline: filled unless a background shows through, its line drawn inside.
class DialogFrame : public QWidget {
public:
    DialogFrame(bool filled, QWidget* parent) : QWidget(parent), _filled(filled) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const qreal inset = 0.5;  // half the line, so the whole line lies inside the box
        const DialogBorder border(_filled ? DefaultAlertDialog::kFrameFill : palette::transparent,
                                  BorderSide::solid(DefaultAlertDialog::kFrameSide, 1));
        border.paint(painter, QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }

private:
    bool _filled;
};

}  // namespace

DefaultAlertDialog::DefaultAlertDialog(Params params, QWidget* parent) : QWidget(parent), _params(std::move(params)) {
    setFocusPolicy(Qt::StrongFocus);
    _surface = new DialogSurface(this);
    _surface->setObjectName(QStringLiteral("dialogSurface"));
    _surface->installEventFilter(this);
    _background = _params.background;
    if (_background)
        _background->setParent(_surface);
    _frame = new DialogFrame(_background.isNull(), _surface);
    _frame->setObjectName(QStringLiteral("dialogFrame"));

    auto* frameLayout = new QVBoxLayout(_frame);
    frameLayout->setContentsMargins(_params.padding);
    frameLayout->setSpacing(0);
    _rows = new QWidget(_frame);
    _rows->setObjectName(QStringLiteral("dialogRows"));
    frameLayout->addWidget(_rows);
    auto* column = new QVBoxLayout(_rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Rows keep their own width, centred; text that wraps may take the whole width.
    const auto addRow = [column](QWidget* row) {
        if (row != nullptr)
            column->addWidget(row, 0, row->hasHeightForWidth() ? Qt::Alignment() : Qt::AlignHCenter);
    };
    addRow(_params.title);
    addRow(_params.content);
    if (!_params.actions.isEmpty()) {
        column->addSpacing(kActionsGap);
        for (QWidget* action : _params.actions)
            addRow(action);
    }

    if (_params.showCloseButton) {
        // One mark on every dialog, white on the dark frame: its own action, else what a press
        // beside the dialog does (which may be nothing).
        std::function<void()> onClose = _params.onClose;
        if (!onClose)
            onClose = [this] { closeFromOutside(); };
        _closeButton = new StandardIconButton(StandardIcon::closeRounded, palette::white, onClose, _frame);
        _closeButton->setObjectName(QStringLiteral("dialogCloseButton"));
        _closeButton->resize(_closeButton->sizeHint());
        _closeButton->move(_params.padding.left() + kCloseButtonInset, kCloseButtonInset);
        _closeButton->raise();
        column->setContentsMargins(0, qMax(0, kCloseBand - _params.padding.top()), 0, 0);
    }
    arrange();
}

QSize DefaultAlertDialog::surfaceSizeFor(const QSize& available) const {
    int width = int(std::round(_params.size.width()));
    if (available.width() > 0)
        width = qMin(width, available.width());
    width = qMax(0, width);
    QLayout* layout = _frame->layout();
    int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    if (available.height() > 0)
        height = qMin(height, available.height());
    return QSize(width, height);
}

QSize DefaultAlertDialog::sizeHint() const {
    const QSize surface = surfaceSizeFor(QSize());
    return surface.grownBy(kInsets);
}

void DefaultAlertDialog::arrange() {
    const QRect area = rect().marginsRemoved(kInsets);
    const QSize surface = surfaceSizeFor(area.size().expandedTo(QSize(1, 1)));
    _surface->setGeometry(QRect(
        QPoint(area.left() + (area.width() - surface.width()) / 2, area.top() + (area.height() - surface.height()) / 2),
        surface));
    _frame->setGeometry(QRect(QPoint(0, 0), surface));
    if (_background)
        _background->setGeometry(_frame->geometry());
    if (_background)
        _background->lower();
}

void DefaultAlertDialog::resizeEvent(QResizeEvent*) {
    arrange();
}

bool DefaultAlertDialog::eventFilter(QObject* watched, QEvent* event) {
    // The frame's rows changed size: the dialog follows.
    if (watched == _surface && event->type() == QEvent::LayoutRequest)
        arrange();
    return QWidget::eventFilter(watched, event);
}

void DefaultAlertDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kBarrierColor);
}

void DefaultAlertDialog::keyPressEvent(QKeyEvent* event) {
    // No key reaches the page beneath; Escape does what a press beside the frame does.
    event->accept();
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat())
        closeFromOutside();
}

void DefaultAlertDialog::mousePressEvent(QMouseEvent* event) {
    // The barrier keeps the pages beneath from the mouse.
    event->accept();
    if (!_surface->geometry().contains(event->position().toPoint()))
        closeFromOutside();
}

void DefaultAlertDialog::closeFromOutside() {
    if (!_params.onOutside)
        return;
    // After the event that asked for it: closing may take this view away.
    QTimer::singleShot(0, this, [this] {
        const std::function<void()> close = _params.onOutside;  // closing may delete this dialog
        guarded(QStringLiteral("dialog"), close);
    });
}

void DefaultAlertDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!hasFocus() && (focusWidget() == nullptr || !isAncestorOf(focusWidget())))
        setFocus(Qt::OtherFocusReason);
}

}  // namespace kestrova
