#pragma once

#include "widgets/kept_picture.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QLabel;
class QPropertyAnimation;
class QGraphicsOpacityEffect;

namespace kestrova {

class AppServices;
class RouterView;
class StackRouter;
class DashboardHeader;

// The frame of every signed-in page ("/dashboard"): background, the platform and the equipped
// hero (placed by the current path), the nested router with the pages, the header and the title
// bar. The header and hero follow the services' HeaderProvider.
class BaseAppScreen : public QWidget {
    Q_OBJECT
public:
    BaseAppScreen(AppServices& services, StackRouter& children, QWidget* parent = nullptr);
    ~BaseAppScreen() override;

    // Positions are the left and bottom edges from the window's left and bottom.
    struct Placement {
        QPoint platformPosition;
        QSize platformSize;
        QPoint avatarPosition;
        QSize avatarSize;
    };
    static Placement placementFor(const QString& path);
    // The header's top edge: out of sight during a battle.
    static int headerTopFor(const QString& path);

    DashboardHeader* header() const { return _header; }
    QWidget* platform() const;
    QWidget* hero() const { return _hero; }
    qreal heroOpacity() const;
    // Whether the platform and hero are still sliding to the place of the current path.
    bool isSliding() const;
    static constexpr int kSlideMs = 400;

    // Loads the stored account into HeaderProvider (no back-end call).

    // What lies behind the pages once the current slide has ended: the background, the platform
    // and the hero standing still, at the window's size. For a page that shows the frame blurred
    // beneath it; made afresh on each call, so the page keeps its own copy until backdropChanged.
    QImage stillBackdrop() const;

Q_SIGNALS:
    // The page moved the platform and hero, or the hero changed.
    void backdropChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void place(bool animate);
    // Draws the background and the standing platform into `_resting`, unless it is current.
    void makeResting();
    static void slide(QPropertyAnimation* animation, const QVariant& from, const QVariant& to);
    void onAccountChanged();
    QRect toRect(QPoint leftBottom, QSize size) const;

    AppServices& _services;
    StackRouter& _children;
    // Held only while the platform slides; standing still, the two are drawn into `_resting`.
    QPixmap _background;
    bool _hasBackground = false;
    KeptPicture _backgroundPicture;
    QImage _resting;
    QRect _restingPlatform;
    QWidget* _platform = nullptr;
    QWidget* _hero = nullptr;
    QGraphicsOpacityEffect* _heroOpacity = nullptr;
    QPropertyAnimation* _platformSlide = nullptr;
    QPropertyAnimation* _heroSlide = nullptr;
    QPropertyAnimation* _heroFade = nullptr;
    RouterView* _pages = nullptr;
    DashboardHeader* _header = nullptr;
    QWidget* _titleBar = nullptr;
    QString _placedFor;
    QString _heroArtboard;  // the hero the backdrop shows
};

}  // namespace kestrova
