#pragma once

#include "router/stack_router.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace kestrova {

// Shows one router's stack. The top page is live; what shows through beneath a page that is not
// opaque is drawn from a picture taken when it was covered (a page of the default type shrinks
// to 0.95 and rises by 5 % of its height then). Pages beneath a dialog stay live.
class RouterView : public QWidget {
    Q_OBJECT
public:
    // What shows beneath the top page once it is in.
    enum class Beneath {
        Shown,   // every page a page that is not opaque lets through
        Hidden,  // nothing: the page beneath fades out while the top one comes in
    };

    explicit RouterView(StackRouter& router, QWidget* parent = nullptr, Beneath beneath = Beneath::Shown);
    ~RouterView() override;

    StackRouter& router() const { return *_router; }
    // Marks a page that hides every page beneath it once it is in, whatever its route's type (a
    // page of the default type otherwise lets the one beneath show through).
    static void setCoversPagesBeneath(QWidget* page);
    static bool coversPagesBeneath(const QWidget* page);
    // Nothing but the window's own background lies beneath this view: an opaque page coming in
    // over no other page is shown as it is, under a veil of that background that clears.
    void setOnWindowBackground(bool on) { _onWindowBackground = on; }
    // The transition in progress (none when idle), so pictures can be taken at a chosen moment.
    QVariantAnimation* transition() const { return _transition; }

    static constexpr int kTransitionMs = 300;
    static constexpr int kDialogFadeMs = 150;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class StackRouter;
    void entryAdded(StackRouter::Entry& entry, bool animate);
    void entryRemoved(QWidget* page, RouteType type, bool animate);

    void adopt(QWidget* page);
    // A page on its way out takes no input from its first frame of leaving.
    void stopInput(QWidget* page);
    static void dropFocus(QWidget* page);
    void arrange();
    void startTransition(QWidget* moving, RouteType type, bool entering, QWidget* leaving);
    // Whether `moving` may come in under a veil rather than through a picture of the whole page.
    bool canVeil(const QWidget* moving, RouteType type, bool entering) const;
    void finishTransition();
    void applyProgress();
    // How far the page at `index` is covered by the page route above it (0: not at all).
    double coverProgress(std::size_t index) const;

    QPointer<StackRouter> _router;
    QHash<QWidget*, QPixmap> _snapshots;
    QVariantAnimation* _transition = nullptr;
    QPointer<QWidget> _moving;     // the page that enters or leaves
    QPointer<QWidget> _leaving;    // a popped page, deleted when the transition ends
    QPointer<QWidget> _veil;       // over a page coming in on the window's background
    RouteType _movingType = RouteType::Default;
    bool _entering = true;
    double _progress = 1.0;        // of the moving page: 0 out, 1 in
    bool _arranging = false;
    Beneath _beneath;
    bool _onWindowBackground = false;
};

}  // namespace kestrova
