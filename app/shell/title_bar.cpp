/*
 * Builds the frameless window's title bar: an expanding drag area followed by minimise and close
 * buttons, all on one background colour. Each part finds the window manager only at the moment it
 * acts, through windowManager(). That lookup goes from the bar's top-level window to the engine
 * that owns it; with no engine or no manager, a press does nothing. Button actions, drags and
 * maximise toggles run inside guarded, labelled by the part of the bar that fired them.
 */
#include "shell/title_bar.h"

#include "core/error_sink.h"
#include "shell/window_engine.h"
#include "shell/window_manager.h"
#include "theme/colors.h"
#include "widgets/hover_builder.h"
#include "widgets/icon_view.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include <functional>
#include <optional>

namespace kestrova {

namespace {

constexpr QColor kBarColor = palette::background;
constexpr QColor kIconColor = palette::mutedIcon;
constexpr QColor kDefaultHoverColor = palette::mint;

// One window control: a glyph that takes the hover colour while the mouse is over it.
class WindowButton : public QWidget {
public:
    WindowButton(StandardIcon icon, std::function<void()> onPressed, std::optional<QColor> hoverColor, QWidget* parent)
        : QWidget(parent), _onPressed(std::move(onPressed)) {
        setFixedWidth(VantorAuraTitleBar::kButtonWidth);
        setCursor(Qt::PointingHandCursor);
        // A missing hover colour falls back to kDefaultHoverColor; the close button passes
        // palette::closeRed instead.
        const QColor hover = hoverColor.value_or(kDefaultHoverColor);
        auto* builder = new HoverBuilder(
            [icon, hover](bool hovered) {
                // The builder function returns a fresh IconView for each hover state; only the
                // glyph colour differs between the two.
                return new IconView(icon, VantorAuraTitleBar::kIconSize, hovered ? hover : kIconColor);
            },
            this);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(builder);
    }

    QSize sizeHint() const override { return QSize(VantorAuraTitleBar::kButtonWidth, VantorAuraTitleBar::kHeight); }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Only a left press arms the tap; a press with any other button clears it.
        _pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A tap needs a left press and then a left release inside the button, so pressing, sliding
        // off and releasing outside does nothing.
        const bool tap = _pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        _pressed = false;
        event->accept();
        if (tap && _onPressed)
            guarded(QStringLiteral("title bar"), _onPressed);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        // The second click of a quick pair is one more tap.
        mousePressEvent(event);
    }

private:
    std::function<void()> _onPressed;
    bool _pressed = false;
};

// The empty part of the bar: dragging it moves the window, a double click toggles maximised.
class DragToMoveArea : public QWidget {
public:
    explicit DragToMoveArea(VantorAuraTitleBar* bar) : QWidget(bar), _bar(bar) { setContentsMargins(12, 0, 0, 0); }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            _pressAt = event->position();
            _tracking = true;
        }
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        event->accept();
        if (!_tracking || !(event->buttons() & Qt::LeftButton))
            return;
        // The move must reach the platform drag distance before a drag starts, so a click with a
        // little jitter stays a click. With a threshold of 10, a move of 6 right and 3 down
        // (Manhattan length 9) is ignored.
        if ((event->position() - _pressAt).manhattanLength() < QApplication::startDragDistance())
            return;
        // Tracking ends before startDragging, so one press hands the drag to the window manager at
        // most once.
        _tracking = false;
        if (WindowManager* manager = _bar->windowManager())
            guarded(QStringLiteral("title bar drag"), [manager] { manager->startDragging(); });
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        _tracking = false;
        event->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        // A double click cancels any pending drag, so its second press cannot start one.
        _tracking = false;
        event->accept();
        if (event->button() != Qt::LeftButton)
            return;
        if (WindowManager* manager = _bar->windowManager()) {
            guarded(QStringLiteral("title bar double click"), [manager] {
                if (manager->isMaximized())
                    manager->restore();
                else
                    manager->maximize();
            });
        }
    }

private:
    VantorAuraTitleBar* _bar;
    QPointF _pressAt;
    bool _tracking = false;
};

}  // namespace

VantorAuraTitleBar::VantorAuraTitleBar(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    _dragArea = new DragToMoveArea(this);
    _dragArea->setObjectName(QStringLiteral("dragArea"));
    _minimize = new WindowButton(
        StandardIcon::minus,
        [this] {
            if (WindowManager* manager = windowManager())
                manager->minimize();
        },
        std::nullopt, this);
    _minimize->setObjectName(QStringLiteral("minimizeButton"));
    _close = new WindowButton(
        StandardIcon::close,
        [this] {
            if (WindowManager* manager = windowManager())
                manager->close();
        },
        palette::closeRed, this);
    _close->setObjectName(QStringLiteral("closeButton"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(_dragArea, 1);
    row->addWidget(_minimize);
    row->addWidget(_close);
}

WindowManager* VantorAuraTitleBar::windowManager() const {
    // The lookup goes through the bar's top-level widget, so the bar works however deeply it is
    // nested in that window.
    WindowEngine* engine = WindowEngine::of(this);
    return engine != nullptr ? engine->service<WindowManager>() : nullptr;
}

QSize VantorAuraTitleBar::sizeHint() const {
    // Both buttons plus 12 pixels of drag area: 2 * 40 + 12 = 92 wide, 20 high.
    return QSize(2 * kButtonWidth + 12, kHeight);
}

void VantorAuraTitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // One fill covers the whole bar, drag area included, with kBarColor.
    painter.fillRect(rect(), kBarColor);
}

}  // namespace kestrova
