#include "ui/lobby/announcement_popup.h"

#include "app.h"
#include "app_router.h"
#include "core/error_sink.h"
#include "theme/borders/custom_border.h"
#include "theme/standard_icons.h"
#include "theme/vantor_aura_icons.h"
#include "ui/lobby/guided_tour_dialog.h"
#include "ui/lobby/guided_tour_style.h"
#include "widgets/arrow_button.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/icon_view.h"
#include "widgets/remote_picture.h"
#include "widgets/vantor_aura/buttons/alt_elevated_button.h"
#include "widgets/vantor_aura/buttons/squared_icon_button.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace kestrova {

namespace tour_style = guided_tour_style;

namespace {

const VantorAuraCustomBorder& cardShape() {
    static const VantorAuraCustomBorder shape(
        {QPointF(0.025, 0), QPointF(0.939, 0), QPointF(0.963, 0.019), QPointF(1, 0.019), QPointF(1, 0.957),
         QPointF(0.974, 1), QPointF(0.045, 1), QPointF(0.023, 0.982), QPointF(0, 0.982), QPointF(0, 0.042)},
        BorderSide::solid(tour_style::cardOutline, tour_style::kCardOutline), tour_style::cardFill);
    return shape;
}

// A page: the announcement's picture covering it, a spinner while it loads, a torn picture when it
// cannot be shown; nothing without an address.
class AnnouncementPage : public QWidget {
public:
    explicit AnnouncementPage(const Announcement& announcement) {
        const QString address = announcement.imageUrl().value_or(QString());
        if (address.isEmpty())
            return;
        _picture = RemotePicture::covering(address, this);
        _picture->setObjectName(QStringLiteral("announcementPicture"));
        _spinner = new CircularProgressIndicator(tour_style::kSpinner, 4, tour_style::spinner, this);
        _broken = new IconView(StandardIcon::brokenImage, tour_style::kBrokenPicture, tour_style::text, this);
        _broken->setObjectName(QStringLiteral("brokenPicture"));
        connect(_picture, &RemotePicture::loaded, this, [this] { showState(); });
        connect(_picture, &RemotePicture::failed, this, [this] { showState(); });
        showState();
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        if (_picture == nullptr)
            return;
        _picture->setGeometry(rect());
        _spinner->setGeometry(rect());
        _broken->setGeometry(rect());
    }

private:
    void showState() {
        _spinner->setVisible(_picture->state() == RemotePicture::State::loading);
        _broken->setVisible(_picture->state() == RemotePicture::State::failed);
    }

    RemotePicture* _picture = nullptr;
    CircularProgressIndicator* _spinner = nullptr;
    IconView* _broken = nullptr;
};

}  // namespace

// The pages side by side behind the card's window, one shown; a change slides the next one in.
class AnnouncementPopup::Pages : public QWidget {
public:
    explicit Pages(QWidget* parent) : QWidget(parent) {
        _slide.setDuration(tour_style::kPageSlideMs);
        _slide.setEasingCurve(QEasingCurve::Linear);
        _slide.setStartValue(0.0);
        _slide.setEndValue(1.0);
        connect(&_slide, &QVariantAnimation::valueChanged, this, [this] { place(); });
        connect(&_slide, &QVariantAnimation::finished, this, [this] {
            _leaving = -1;
            place();
        });
    }

    void add(QWidget* page) {
        page->setParent(this);
        _pages.append(page);
        place();
    }
    int currentIndex() const { return _current; }
    QWidget* currentPage() const { return _pages.value(_current); }

    // `forward`: the new page comes in from the right.
    void slideTo(int index, bool forward) {
        _slide.stop();
        _leaving = _current;
        _current = index;
        _forward = forward;
        _slide.start();
        place();
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    void place() {
        const qreal progress = _slide.state() == QAbstractAnimation::Running ? _slide.currentValue().toReal() : 1.0;
        const int travel = qRound(width() * (1.0 - progress)) * (_forward ? 1 : -1);
        for (int i = 0; i < _pages.size(); ++i) {
            QWidget* page = _pages[i];
            if (i == _current) {
                page->setGeometry(rect().translated(travel, 0));
                page->show();
            } else if (i == _leaving) {
                page->setGeometry(rect().translated(travel - (_forward ? width() : -width()), 0));
                page->show();
            } else {
                page->hide();
            }
        }
    }

    QList<QWidget*> _pages;
    int _current = 0;
    int _leaving = -1;
    bool _forward = true;
    QVariantAnimation _slide;
};

// One page's dot; green for the page shown.
class AnnouncementPopup::Dot : public QAbstractButton {
public:
    Dot(const AnnouncementPopup& popup, int index, QWidget* parent)
        : QAbstractButton(parent), _popup(popup), _index(index) {
        setFixedSize(tour_style::kDot, tour_style::kDot);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(_popup.currentIndex() == _index ? tour_style::dotActive : tour_style::dotIdle());
        painter.drawEllipse(QRectF(rect()));
    }

private:
    const AnnouncementPopup& _popup;
    int _index;
};

AnnouncementPopup::AnnouncementPopup(AppRouter& router, std::vector<Announcement> announcements, QWidget* page,
                                     std::function<void()> close, QWidget* parent)
    : QWidget(parent),
      _router(router),
      _announcements(std::move(announcements)),
      _close(std::move(close)),
      _backdrop(blurredBackdrop(page, tour_style::kPopupBlur)) {
    setObjectName(QStringLiteral("announcementPopup"));
    _pages = new Pages(this);
    _pages->setObjectName(QStringLiteral("announcementPages"));
    for (const Announcement& announcement : _announcements)
        _pages->add(new AnnouncementPage(announcement));

    VantorAuraAltElevatedButton::Params more;
    more.size = tour_style::kMoreButton;
    more.text = QStringLiteral("SAIBA MAIS");
    more.onPressed = [this] { later([this] { openDeeplink(); }); };
    _more = new VantorAuraAltElevatedButton(std::move(more), this);
    _more->setObjectName(QStringLiteral("moreButton"));

    VantorAuraSquaredIconButton::Params closeParams;
    closeParams.icon = ButtonIcon::of(VantorAuraIcons::close);
    closeParams.onPressed = [this] { later([this] { closePopup(); }); };
    _closeButton = new VantorAuraSquaredIconButton(std::move(closeParams), this);
    _closeButton->setObjectName(QStringLiteral("closeButton"));

    if (count() > 1) {
        const auto arrow = [this](ArrowButton::Direction direction) {
            return new ArrowButton({.direction = direction,
                                    .size = tour_style::kArrow,
                                    .glyphSize = 32,
                                    .color = tour_style::text,
                                    .box = tour_style::arrowBox(),
                                    .boxRadius = tour_style::kArrowRadius},
                                   this);
        };
        auto* left = arrow(ArrowButton::Direction::back);
        left->setObjectName(QStringLiteral("previousPage"));
        connect(left, &QAbstractButton::clicked, this,
                [this] { guarded(QStringLiteral("announcements"), [this] { previousPage(); }); });
        auto* right = arrow(ArrowButton::Direction::forward);
        right->setObjectName(QStringLiteral("nextPage"));
        connect(right, &QAbstractButton::clicked, this,
                [this] { guarded(QStringLiteral("announcements"), [this] { nextPage(); }); });
        _left = left;
        _right = right;
        for (int i = 0; i < count(); ++i) {
            auto* dot = new Dot(*this, i, this);
            dot->setObjectName(QStringLiteral("dot%1").arg(i));
            connect(dot, &QAbstractButton::clicked, this,
                    [this, i] { guarded(QStringLiteral("announcements"), [this, i] { goToPage(i); }); });
            _dots.append(dot);
        }
    }
}

void AnnouncementPopup::later(std::function<void()> action) {
    // After the click: the close may delete the pop-up at once.
    QTimer::singleShot(0, this,
                       [action = std::move(action)] { guarded(QStringLiteral("announcements"), [&] { action(); }); });
}

void AnnouncementPopup::goToPage(int index) {
    if (_closed || index < 0 || index >= count() || index == _currentIndex)
        return;
    slideTo(index, index > _currentIndex);
}

void AnnouncementPopup::slideTo(int index, bool forward) {
    _currentIndex = index;
    _pages->slideTo(index, forward);
    for (QWidget* dot : std::as_const(_dots))
        dot->update();
    Q_EMIT pageChanged(index);
}

QWidget* AnnouncementPopup::shownPage() const {
    return _pages->currentPage();
}

void AnnouncementPopup::nextPage() {
    // Around from the last page to the first, only when there is more than one.
    if (count() > 1)
        slideTo((_currentIndex + 1) % count(), true);
}

void AnnouncementPopup::previousPage() {
    if (count() > 1)
        slideTo((_currentIndex + count() - 1) % count(), false);
}

void AnnouncementPopup::openDeeplink() {
    if (_closed || _currentIndex >= count())
        return;
    const QString path = _announcements[std::size_t(_currentIndex)].deeplink().value_or(QString());
    if (path.isEmpty())
        return;
    AppRouter& router = _router;
    // The router outlives the pop-up, which may be gone once it is closed.
    QObject* owner = &router;
    finish();
    openOutsidePath(router, owner, path);
}

void AnnouncementPopup::closePopup() {
    finish();
}

void AnnouncementPopup::finish() {
    if (_closed)
        return;
    _closed = true;
    if (_close)
        _close();
}

QRect AnnouncementPopup::cardRect() const {
    return QRect(rect().center() - QPoint(tour_style::kCard.width() / 2, tour_style::kCard.height() / 2) + QPoint(1, 1),
                 tour_style::kCard);
}

void AnnouncementPopup::placeViews() {
    const QRect card = cardRect();
    _pages->setGeometry(card);
    // The pictures end at the card's outline.
    _pages->setMask(
        QRegion(cardShape().outerPath(QRectF(0, 0, card.width(), card.height())).toFillPolygon().toPolygon()));
    const QSize more = _more->sizeHint();
    _more->setGeometry(QRect(
        QPoint(card.center().x() - more.width() / 2 + 1, card.bottom() + 1 - tour_style::kMoreButtonBottom -
                                                             more.height() / 2 - tour_style::kMoreButton.height() / 2),
        more));
    const QSize close = _closeButton->sizeHint();
    _closeButton->setGeometry(
        QRect(QPoint(width() - tour_style::kCloseSide - close.width(), tour_style::kCloseTop), close));
    if (_left != nullptr) {
        const int top = (height() - tour_style::kArrow.height()) / 2;
        _left->move(tour_style::kArrowSide, top);
        _right->move(width() - tour_style::kArrowSide - tour_style::kArrow.width(), top);
        const int rowWidth = count() * tour_style::kDot + (count() - 1) * tour_style::kDotGap;
        int left = (width() - rowWidth) / 2;
        for (QWidget* dot : std::as_const(_dots)) {
            dot->move(left, height() - tour_style::kDotsBottom - tour_style::kDot);
            left += tour_style::kDot + tour_style::kDotGap;
        }
    }
}

void AnnouncementPopup::resizeEvent(QResizeEvent*) {
    placeViews();
}

void AnnouncementPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackdrop(painter, rect(), _backdrop);
    cardShape().paint(painter, QRectF(cardRect()));
}

void AnnouncementPopup::mousePressEvent(QMouseEvent* event) {
    // A click beside the card closes nothing.
    event->accept();
}

}  // namespace kestrova
