#include "ui/friends/friend_list_drawer.h"

#include "app_services.h"
#include "core/error_sink.h"
#include "router/stack_router.h"
#include "ui/friends/friend_list_style.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace kestrova {

FriendListLayer::FriendListLayer(AppServices& services, StackRouter& router, QWidget* parent)
    : QWidget(parent), _services(services), _drawer(new FriendListDrawer(services, router, this)) {
    setObjectName(QStringLiteral("friendListLayer"));
}

void FriendListLayer::setHandle(QWidget* handle) {
    delete _handle;
    _handle = handle;
    if (_handle)
        _handle->setParent(this);
    arrange();
}

void FriendListLayer::close() {
    _services.router.popPage(this);
}

void FriendListLayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), friend_list_style::barrier);
}

void FriendListLayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void FriendListLayer::arrange() {
    namespace style = friend_list_style;
    const QSize handle = _handle ? _handle->sizeHint().expandedTo(_handle->minimumSize()) : QSize(0, 0);
    const int panelHeight = qMax(0, qMin(style::kHeight, height() - handle.height()));
    _drawer->setGeometry(style::kLeft, height() - panelHeight, style::kWidth, panelHeight);
    if (_handle) {
        _handle->setGeometry(style::kLeft, _drawer->y() - handle.height(), handle.width(), handle.height());
        _handle->show();
    }
}

void FriendListLayer::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // After the click is over: closing takes this view away.
    if (!_drawer->geometry().contains(event->position().toPoint()))
        QTimer::singleShot(0, this, [this] { guarded(QStringLiteral("friends barrier"), [this] { close(); }); });
}

void FriendListLayer::keyPressEvent(QKeyEvent* event) {
    // Escape closes the panel as a press beside it does; a text field inside keeps its own keys.
    if (event->key() != Qt::Key_Escape)
        return QWidget::keyPressEvent(event);
    event->accept();
    QTimer::singleShot(0, this, [this] { guarded(QStringLiteral("friends escape"), [this] { close(); }); });
}

}  // namespace kestrova
