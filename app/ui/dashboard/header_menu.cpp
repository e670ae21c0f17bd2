#include "ui/dashboard/header_menu.h"

#include "core/error_sink.h"
#include "router/stack_router.h"
#include "theme/borders/custom_border.h"
#include "theme/colors.h"
#include "theme/gradient.h"
#include "theme/vantor_aura/theme.h"
#include "theme/vantor_aura_icons.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrova {

namespace {

constexpr int kBoxWidth = 370;
constexpr int kBoxTop = 66;
constexpr int kBoxOverhang = 16;
constexpr int kInsetX = 40;  // a dialog's usual outer inset
constexpr int kInsetY = 24;

const VantorAuraCustomBorder& panelShape() {
    static const VantorAuraCustomBorder shape({{0, 0.05}, {0.1, 0}, {1, 0}, {1, 0.95}, {0.95, 1}, {0, 1}},
                                              BorderSide::solid(palette::white, 1.5), std::nullopt,
                                              LinearGradient({palette::transparent, withAlpha(palette::white, 0x64)},
                                                             {0, 0.2}, Alignment{-1, -1}, Alignment{1, 1}));
    return shape;
}

// The panel: dark, with its top-left and bottom-right corners cut.
class MenuPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        painter.fillPath(panelShape().outerPath(box), palette::background);
        panelShape().paint(painter, box);
    }
};

// One entry: its label and, for "SAIR", the leave glyph at the end; brighter while hovered.
class MenuItem : public QAbstractButton {
public:
    MenuItem(const QString& label, std::optional<char32_t> trailing, QWidget* parent)
        : QAbstractButton(parent), _trailing(trailing) {
        setText(label);
        setObjectName(label);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return QSize(32 + metrics.horizontalAdvance(text()) + (_trailing ? 40 : 0) + 32, 16 + metrics.height() + 16);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QColor colour = underMouse() ? palette::mint : palette::mutedIcon;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(font());
        painter.setPen(colour);
        const QRect content = rect().adjusted(32, 16, -32, -16);
        painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter, text());
        if (_trailing) {
            const int side = content.height();
            VantorAuraIcons::paint(painter, QRectF(content.right() - side, content.top(), side, side), *_trailing,
                                   colour);
        }
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    std::optional<char32_t> _trailing;
};

}  // namespace

HeaderMenu::HeaderMenu(StackRouter& router, QList<Entry> entries, std::function<void(const QString&)> action,
                       QWidget* parent)
    : QWidget(parent), _router(router), _action(std::move(action)) {
    setObjectName(QStringLiteral("HeaderMenu"));
    _panel = new MenuPanel(this);
    auto* column = new QVBoxLayout(_panel);
    column->setContentsMargins(4, 20, 4, 20);
    column->setSpacing(0);
    const QFont font = vantorAura().displayMedium.withSize(20).withWeight(600).font();
    entries.append({QStringLiteral("SAIR"), QString()});
    for (const Entry& entry : std::as_const(entries)) {
        auto* item = new MenuItem(
            entry.first, entry.second.isEmpty() ? std::optional<char32_t>(VantorAuraIcons::leave) : std::nullopt,
            _panel);
        item->setFont(font);
        const QString path = entry.second;
        connect(item, &QAbstractButton::clicked, this, [this, path] { choose(path); });
        column->addWidget(item);
    }
}

QRect HeaderMenu::panelRect() const {
    const int boxLeft = width() + kBoxOverhang - kBoxWidth;
    return QRect(boxLeft + kInsetX, kBoxTop + kInsetY, kBoxWidth - 2 * kInsetX, _panel->sizeHint().height());
}

void HeaderMenu::resizeEvent(QResizeEvent*) {
    _panel->setGeometry(panelRect());
}

void HeaderMenu::mousePressEvent(QMouseEvent* event) {
    if (!_panel->geometry().contains(event->position().toPoint()))
        _router.popPage(this);
}

void HeaderMenu::keyPressEvent(QKeyEvent* event) {
    // Escape does what a press beside the panel does.
    event->accept();
    if (event->key() == Qt::Key_Escape)
        QTimer::singleShot(0, this, [this] { _router.popPage(this); });
}

void HeaderMenu::choose(const QString& path) {
    // The menu goes first; what it leads to comes after.
    const auto action = _action;
    _router.popPage(this);
    guarded(QStringLiteral("menu entry"), [&] { action(path); });
}

}  // namespace kestrova
