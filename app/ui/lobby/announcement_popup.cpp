#include "ui/lobby/announcement_popup.h"

#include "app.h"
#include "app_router.h"
#include "core/error_sink.h"
#include "theme/borders/custom_border.h"
#include "theme/vantor_aura_icons.h"
#include "ui/lobby/guided_tour_dialog.h"
#include "ui/lobby/guided_tour_style.h"
#include "widgets/icon_view.h"
#include "widgets/remote_picture.h"
#include "widgets/vantor_aura/buttons/alt_elevated_button.h"
#include "widgets/vantor_aura/buttons/squared_icon_button.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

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

// A page: the announcement's picture over the card's whole height, clipped to the card.
class AnnouncementPage : public QWidget {
public:
    explicit AnnouncementPage(const Announcement& announcement) {
        const QString address = announcement.imageUrl().value_or(QString());
        if (address.isEmpty())
            return;
        _picture = new RemotePicture(address, tour_style::kCard.height(), false, this);
        _picture->setObjectName(QStringLiteral("announcementPicture"));
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    void place() {
        // The picture stands centred on the page's lower edge, as high as the card.
        if (_picture != nullptr)
            _picture->setGeometry(rect());
    }

    RemotePicture* _picture = nullptr;
};

// A translucent box with a white arrow.
class ArrowButton : public QAbstractButton {
public:
    ArrowButton(char32_t glyph, QWidget* parent) : QAbstractButton(parent) {
        setFixedSize(tour_style::kArrow);
        setCursor(Qt::PointingHandCursor);
        auto* icon = new IconView(glyph, 32, tour_style::text, this);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        icon->setGeometry(QRect(QPoint(0, (tour_style::kArrow.height() - 32) / 2), QSize(32, 32)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), tour_style::kArrowRadius, tour_style::kArrowRadius);
        painter.fillPath(path, tour_style::arrowBox());
    }
};

}  // namespace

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
    _pages = new QStackedWidget(this);
    _pages->setObjectName(QStringLiteral("announcementPages"));
    for (const Announcement& announcement : _announcements)
        _pages->addWidget(new AnnouncementPage(announcement));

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
        auto* left = new ArrowButton(VantorAuraIcons::back, this);
        left->setObjectName(QStringLiteral("previousPage"));
        connect(left, &QAbstractButton::clicked, this,
                [this] { guarded(QStringLiteral("announcements"), [this] { previousPage(); }); });
        auto* right = new ArrowButton(VantorAuraIcons::proceed, this);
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
    _currentIndex = index;
    _pages->setCurrentIndex(index);
    for (QWidget* dot : std::as_const(_dots))
        dot->update();
    Q_EMIT pageChanged(index);
}

void AnnouncementPopup::nextPage() {
    // Around from the last page to the first, only when there is more than one.
    if (count() > 1)
        goToPage((_currentIndex + 1) % count());
}

void AnnouncementPopup::previousPage() {
    if (count() > 1)
        goToPage((_currentIndex + count() - 1) % count());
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
