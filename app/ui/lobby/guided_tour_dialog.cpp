#include "ui/lobby/guided_tour_dialog.h"

#include "core/discord.h"
#include "core/error_sink.h"
#include "theme/borders/shape_border.h"
#include "ui/lobby/guided_tour_style.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"
#include "widgets/video_asset.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrova {

namespace tour_style = guided_tour_style;

namespace {

const QString kWelcomeText = QStringLiteral(
    "Obrigado por participar do lançamento da KESTROVA. <br><br>Lembrando que essa é uma versão Beta. <br>"
    "Isso significa que maioria das funcionalidades ainda não foram implementadas e que ao longo do tempo "
    "faremos atualizações com mudanças e novidades. <br>Além disso é provável que você encontre erros/bugs "
    "durante a utilização, mas não se preocupe! Estaremos disponíveis no nosso "
    "<a href=\"discord\" style=\"color: %1\">Discord</a> para dar todo o suporte à você. <br><br>Assista a seguir um "
    "tutorial "
    "explicativo das principais funcionalidades.");

void paintContainer(QPainter& painter, const QRect& box) {
    const ContainerDecoration& look = containerDecoration();
    QPainterPath path;
    path.addRoundedRect(QRectF(box), look.radius, look.radius);
    painter.fillPath(path, look.color);
}

}  // namespace

QImage blurredBackdrop(QWidget* page, qreal sigma) {
    if (page == nullptr)
        return {};
    // A blur this wide loses nothing at a quarter of the size, and costs a sixteenth.
    constexpr int kShrink = 4;
    const QImage shot = page->grab().toImage();
    QImage small = shot.scaled(qMax(1, shot.width() / kShrink), qMax(1, shot.height() / kShrink), Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    blurImage(small, sigma * page->devicePixelRatioF() / kShrink);
    return small;
}

void paintBackdrop(QPainter& painter, const QRect& rect, const QImage& backdrop) {
    if (!backdrop.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect), backdrop);
    }
    painter.fillRect(rect, tour_style::veil());
}

GuidedTourDialog::GuidedTourDialog(QWidget* page, std::function<void()> close, QWidget* parent)
    : QWidget(parent), _close(std::move(close)), _backdrop(blurredBackdrop(page, tour_style::kTourBlur)) {
    setObjectName(QStringLiteral("guidedTourDialog"));
    _welcome = buildWelcome();
    _videoPage = buildVideoPage();
    _videoPage->hide();
}

GuidedTourDialog::~GuidedTourDialog() = default;

QString GuidedTourDialog::videoFor(int step) {
    switch (step) {
        case 1:
            return QStringLiteral("assets/videos/1_vinculo_da_conta.mp4");
        case 2:
            return QStringLiteral("assets/videos/2_comprando_moedas.mp4");
        case 3:
            return QStringLiteral("assets/videos/3_disputa.mp4");
        default:
            return {};
    }
}

QWidget* GuidedTourDialog::buildWelcome() {
    auto* welcome = new QWidget(this);
    welcome->setObjectName(QStringLiteral("welcomePage"));
    auto* row = new QHBoxLayout(welcome);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setSpacing(20);
    leftColumn->addStretch(1);
    leftColumn->addWidget(textLabel(QStringLiteral("Tutorial"), tour_style::title(), {.alignment = Qt::AlignCenter}));
    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("logo"));
    logo->setPixmap(QPixmap(QStringLiteral(":/assets/images/logo.png"))
                        .scaledToHeight(tour_style::kLogoHeight, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    leftColumn->addWidget(logo);
    leftColumn->addStretch(1);
    row->addWidget(left, 1);

    auto* right = new QWidget;
    right->setObjectName(QStringLiteral("welcomePanel"));
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(tour_style::kWelcomeSideMargin, 0, tour_style::kWelcomeSideMargin, 0);
    rightColumn->setSpacing(0);
    rightColumn->addStretch(1);
    rightColumn->addWidget(textLabel(QStringLiteral("Seja bem-vindo!"), tour_style::plain(18, 700)));
    rightColumn->addSpacing(12);
    auto* text = textLabel(kWelcomeText.arg(tour_style::link.name()), tour_style::plain(14),
                           {.wordWrap = true, .format = Qt::RichText, .linkColor = tour_style::link});
    text->setObjectName(QStringLiteral("welcomeText"));
    text->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // Whether the browser opened is not the tour's concern.
    connect(text, &QLabel::linkActivated, this,
            [](const QString&) { guarded(QStringLiteral("support link"), [] { openDiscord(); }); });
    rightColumn->addWidget(text);
    rightColumn->addSpacing(32);
    auto* start = mainButton(QStringLiteral("Começar"), QSize(0, tour_style::kTourButton.height()),
                             [this] { later([this] { onNext(); }); });
    start->setObjectName(QStringLiteral("start"));
    start->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    start->setMaximumWidth(QWIDGETSIZE_MAX);
    rightColumn->addWidget(start);
    rightColumn->addStretch(1);
    row->addWidget(right, 1);
    return welcome;
}

QWidget* GuidedTourDialog::buildVideoPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("videoPage"));
    _spinner = new CircularProgressIndicator(tour_style::kSpinner, 3, tour_style::spinner, page);
    _spinner->setObjectName(QStringLiteral("videoSpinner"));
    _previous = mainButton(
        QStringLiteral("Anterior"), tour_style::kTourButton, [this] { later([this] { onPrevious(); }); }, std::nullopt,
        page);
    _previous->setObjectName(QStringLiteral("previous"));
    _next = mainButton(
        QStringLiteral("Próximo"), tour_style::kTourButton, [this] { later([this] { onNext(); }); }, std::nullopt,
        page);
    _next->setObjectName(QStringLiteral("next"));
    return page;
}

void GuidedTourDialog::later(std::function<void()> action) {
    // After the click: the close may delete the dialog at once.
    QTimer::singleShot(0, this,
                       [action = std::move(action)] { guarded(QStringLiteral("guided tour"), [&] { action(); }); });
}

void GuidedTourDialog::onNext() {
    if (_closed)
        return;
    if (_currentStep >= kLastStep) {
        _closed = true;
        delete _videoController.data();
        if (_close)
            _close();
        return;
    }
    ++_currentStep;
    updateVideo();
}

void GuidedTourDialog::onPrevious() {
    if (_closed || _currentStep <= 0)
        return;
    --_currentStep;
    updateVideo();
}

void GuidedTourDialog::updateVideo() {
    delete _videoController.data();
    _videoController = nullptr;
    _welcome->setVisible(_currentStep == 0);
    _videoPage->setVisible(_currentStep > 0);
    _spinner->show();
    if (_currentStep > 0) {
        auto* video = new VideoAsset(videoFor(_currentStep), _videoPage);
        video->setObjectName(QStringLiteral("tourVideo"));
        video->setPlayOnce(true);
        connect(video, &VideoAsset::initialized, this, [this] {
            guarded(QStringLiteral("guided tour"), [this] {
                _spinner->hide();
                placeViews();
            });
        });
        _videoController = video;
        _next->setParams([this] {
            VantorAuraElevatedButton::Params params = _next->params();
            params.child = _currentStep == kLastStep ? QStringLiteral("Finalizar") : QStringLiteral("Próximo");
            return params;
        }());
    }
    placeViews();
    if (_videoController)
        _videoController->show();
    Q_EMIT stepChanged(_currentStep);
}

QRect GuidedTourDialog::panelRect() const {
    const QRect room = rect().marginsRemoved(tour_style::kDialogMargins);
    const QSize wanted = _currentStep == 0 ? tour_style::kWelcomePanel : tour_style::kVideoPanel;
    const QSize size = wanted.boundedTo(room.size());
    return QRect(room.center() - QPoint(size.width() / 2, size.height() / 2), size);
}

void GuidedTourDialog::placeViews() {
    const QRect panel = panelRect();
    _welcome->setGeometry(panel);
    _videoPage->setGeometry(panel);
    const QRect area(QPoint(0, 0), panel.size());
    const QSize buttons = _next->sizeHint();
    const int buttonsTop = area.height() - tour_style::kButtonsBottom - buttons.height();
    // In a panel narrower than the design's the two keep a gap between them.
    const QSize previous = _previous->sizeHint();
    const int previousLeft =
        qMin(tour_style::kButtonsSide, area.width() / 2 - tour_style::kButtonsGap - previous.width());
    const int nextLeft =
        qMax(area.width() - tour_style::kButtonsSide - buttons.width(), area.width() / 2 + tour_style::kButtonsGap);
    _previous->setGeometry(QRect(QPoint(previousLeft, buttonsTop), previous));
    _next->setGeometry(QRect(QPoint(nextLeft, buttonsTop), buttons));
    const QRect room = QRect(0, 0, area.width(), buttonsTop)
                           .marginsRemoved(QMargins(tour_style::kVideoMargin, tour_style::kVideoMargin,
                                                    tour_style::kVideoMargin, tour_style::kVideoMargin));
    _spinner->setGeometry(QRect(room.center() - QPoint(tour_style::kSpinner / 2, tour_style::kSpinner / 2),
                                QSize(tour_style::kSpinner, tour_style::kSpinner)));
    if (_videoController) {
        const QSize own = _videoController->videoSize();
        const QSize shape = own.isEmpty() ? QSize(1, 1) : own;
        const QSize fitted = shape.scaled(room.size(), Qt::KeepAspectRatio);
        _videoController->setFixedSize(fitted);
        _videoController->move(room.center() - QPoint(fitted.width() / 2, fitted.height() / 2));
    }
}

void GuidedTourDialog::resizeEvent(QResizeEvent*) {
    placeViews();
}

void GuidedTourDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackdrop(painter, rect(), _backdrop);
    const QRect panel = panelRect();
    paintContainer(painter, panel);
    if (_currentStep == 0) {
        // The welcome text sits on a second panel of the same look.
        const QWidget* right = _welcome->findChild<QWidget*>(QStringLiteral("welcomePanel"));
        if (right != nullptr)
            paintContainer(painter, right->geometry().translated(panel.topLeft()));
    }
}

void GuidedTourDialog::mousePressEvent(QMouseEvent* event) {
    // A click beside the panel closes nothing.
    event->accept();
}

}  // namespace kestrova
