#pragma once

#include "models/api/banner.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace kestrova {

class AnimatedValue;
class Clock;
class ClockTimer;

// The lobby's banners: one at a time, moving on by itself, with a dot per banner under it.
class BannerCarousel : public QWidget {
    Q_OBJECT
public:
    // `onOpen` gets a pressed banner's link (the lobby's own path when it has none).
    BannerCarousel(Clock& clock, std::function<void(const QString&)> onOpen, QWidget* parent = nullptr);
    ~BannerCarousel() override;

    void setBanners(std::vector<Banner> banners);
    const std::vector<Banner>& banners() const { return _banners; }
    int currentIndex() const { return _current; }
    // Where the banners stand now, in banners from the first (a slide moves it; tests read it).
    qreal position() const;
    // Slides to a banner, as a press of its dot does.
    void showBanner(int index);
    // The picture of a banner has loaded (or failed): tests and pictures wait on it.
    bool isLoaded(int index) const;
    // A banner's picture, ready (the pictures of the screens put theirs in directly).
    void setPicture(int index, const QPixmap& picture);

    QSize sizeHint() const override;

Q_SIGNALS:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Picture {
        QByteArray bytes;  // a fetched picture as it came: another cover is cut from it
        QPixmap image;     // a picture given as it is; none for a fetched one
        QPixmap cover;     // the picture cut and scaled to cover the banner: all that is drawn
        bool ready = false;
        bool opaque = false;
        bool failed = false;
        qreal progress = -1;  // -1 while the total size is unknown
        QPointer<QNetworkReply> reply;
        QSize reading;  // the cover's size on its way from the worker
    };
    friend class BannerStrip;
    void load(int index);
    // Reads a fetched picture's cover at `pixels` on a worker.
    void readCover(int index, QSize pixels, qreal ratio);
    void advance();
    // Moves on every few seconds from now, unless it does already.
    void keepAdvancing();
    void select(int index);
    // A picture came or failed: the strip is drawn again, and covers what lies beneath it once
    // every banner has an opaque picture.
    void pictureChanged();
    QRectF dotRect(int index) const;
    QRect dotsRect() const;
    void paintBanners(QPainter& painter);
    void paintBanner(QPainter& painter, int index, const QRectF& box);
    // Cuts the banner's cover at `pixels` from the picture it has.
    static void makeCover(Picture& picture, const QPixmap& image, const QSize& pixels, qreal ratio);

    Clock& _clock;
    std::function<void(const QString&)> _onOpen;
    std::vector<Banner> _banners;
    std::vector<Picture> _pictures;
    int _current = 0;
    AnimatedValue* _slide;  // the shown position, in banners from the first
    QWidget* _strip;        // the banners' box, drawn apart from the dots
    int _stripShownAt = 0;  // the strip's offset in whole pixels as last drawn
    std::unique_ptr<ClockTimer> _advance;
    QNetworkAccessManager* _network = nullptr;
};

}  // namespace kestrova
