#pragma once

#include "models/api/announcement.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

namespace kestrova {

class AppRouter;

// The back end's active announcements, one page each, over the blurred window. It closes only by
// its close button or by "SAIBA MAIS" on a page with a link; `close` runs once then (the opener
// pops it). A link is opened after the close, through the router's check of outside paths.
class AnnouncementPopup : public QWidget {
    Q_OBJECT
public:
    // `announcements` in the back end's order, at least one; `page` shows blurred beneath.
    AnnouncementPopup(AppRouter& router, std::vector<Announcement> announcements, QWidget* page,
                      std::function<void()> close, QWidget* parent = nullptr);

    int currentIndex() const { return _currentIndex; }
    int count() const { return int(_announcements.size()); }
    // The page view shown for `currentIndex`.
    QWidget* shownPage() const;
    bool isClosed() const { return _closed; }
    QRect cardRect() const;

    // What the controls do.
    void nextPage();
    void previousPage();
    void goToPage(int index);
    void openDeeplink();
    void closePopup();

Q_SIGNALS:
    void pageChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    class Dot;
    class Pages;

    void later(std::function<void()> action);
    void slideTo(int index, bool forward);

    void placeViews();
    void finish();

    AppRouter& _router;
    std::vector<Announcement> _announcements;
    std::function<void()> _close;
    int _currentIndex = 0;
    bool _closed = false;
    QImage _backdrop;
    Pages* _pages = nullptr;
    QWidget* _more = nullptr;
    QWidget* _closeButton = nullptr;
    QWidget* _left = nullptr;
    QWidget* _right = nullptr;
    QList<QWidget*> _dots;
};

}  // namespace kestrova
