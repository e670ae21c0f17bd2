#include "ui/profile/referral_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/path.h"
#include "core/app_config.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "theme/gradients.h"
#include "theme/vantor_aura_icons.h"
#include "ui/profile/profile_style.h"
#include "widgets/feedback/toast.h"
#include "widgets/glyph_view.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/text_link_button.h"
#include "widgets/thin_scroll_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"
#include "widgets/vantor_aura/page_panel.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = profile_style;

// A step of the offer: its top-left and bottom-right corners cut, outlined in the referral
// gradient, a picture at half opacity behind its text and an icon standing out over its top-right
// corner.
class StepCard : public QWidget {
public:
    StepCard(const QString& number, const QString& text, const QString& extra, const QString& backdrop,
             const QString& icon)
        : _backdrop(QStringLiteral(":/") + backdrop), _icon(QStringLiteral(":/") + icon) {
        const int over = style::kReferralIconOverhang;
        setFixedSize(style::kReferralCard + QSize(over, over));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 16 + over, 24 + over, 16);
        column->setSpacing(4);
        column->addWidget(textLabel(number, style::stepNumber()));
        column->addWidget(textLabel(text, style::body(), {.wordWrap = true}));
        if (!extra.isEmpty())
            column->addWidget(textLabel(extra, style::body().withColor(style::accent)));
        column->addStretch(1);
    }

    // The card's own box, below and left of the icon's overhang.
    QRectF box() const {
        return QRectF(QPointF(0, style::kReferralIconOverhang), QSizeF(style::kReferralCard)).adjusted(1, 1, -1, -1);
    }
    QRectF iconRect() const {
        const qreal side = style::kReferralIcon;
        return QRectF(width() - side, 0, side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box = this->box();
        const qreal cut = style::kReferralCut;
        QPainterPath path;
        path.moveTo(box.left() + cut, box.top());
        path.lineTo(box.topRight());
        path.lineTo(box.right(), box.bottom() - cut);
        path.lineTo(box.right() - cut, box.bottom());
        path.lineTo(box.bottomLeft());
        path.lineTo(box.left(), box.top() + cut);
        path.closeSubpath();
        if (!_backdrop.isNull()) {
            painter.save();
            painter.setClipPath(path);
            painter.setOpacity(style::kReferralBackdropOpacity);
            const QSizeF cover = QSizeF(_backdrop.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            painter.drawPixmap(QRectF(box.center() - QPointF(cover.width() / 2, cover.height() / 2), cover), _backdrop,
                               QRectF(_backdrop.rect()));
            painter.restore();
        }
        painter.setPen(QPen(QBrush(referralBoxGradient().shaderFor(box)), 2));
        painter.drawPath(path);
        if (!_icon.isNull())
            painter.drawPixmap(iconRect(), _icon, QRectF(_icon.rect()));
    }

private:
    QPixmap _backdrop;
    QPixmap _icon;
};

// A decorative picture over the page, behind the panel, taking no clicks.
QLabel* decoration(const QString& asset, QSize size, QWidget* page) {
    auto* label = new QLabel(page);
    label->setObjectName(QFileInfo(asset).baseName());
    label->setPixmap(QPixmap(QStringLiteral(":/") + asset).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    label->setFixedSize(size);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QWidget* headline() {
    auto* headline = new QWidget;
    auto* headlineLines = new QVBoxLayout(headline);
    headlineLines->setContentsMargins(0, 0, 0, 0);
    headlineLines->setSpacing(0);
    headlineLines->addWidget(textLabel(QStringLiteral("MAIS AMIGOS,"), style::headline()), 0, Qt::AlignHCenter);
    headlineLines->addWidget(textLabel(QStringLiteral("MAIS DINHEIRO NO BOLSO!"), style::headlineAccent()), 0,
                             Qt::AlignHCenter);
    return headline;
}

QWidget* stepCards() {
    auto* cards = new QWidget;
    auto* cardRow = new QHBoxLayout(cards);
    cardRow->setContentsMargins(0, 0, 0, 0);
    cardRow->setSpacing(24);
    cardRow->addStretch(1);
    // The two backdrops take turns along the row.
    const QString first = QStringLiteral("assets/images/rebranding/Image_BG_01.png");
    const QString second = QStringLiteral("assets/images/rebranding/Image_BG_02.png");
    cardRow->addWidget(new StepCard(QStringLiteral("1."), QStringLiteral("Envie seu código ao seu amigo"),
                                    QStringLiteral("10% de desconto"), first,
                                    QStringLiteral("assets/images/rebranding/Plane_Icon.png")));
    cardRow->addWidget(new StepCard(QStringLiteral("2."),
                                    QStringLiteral("Ele cadastra e faz a 1ª recarga com desconto"), QString(), second,
                                    QStringLiteral("assets/images/rebranding/Discount_Icon.png")));
    cardRow->addWidget(new StepCard(QStringLiteral("3."), QStringLiteral("Você recebe 10% do valor depositado"),
                                    QString(), first, QStringLiteral("assets/images/rebranding/Money_Icon.png")));
    cardRow->addStretch(1);
    return cards;
}

// The link shows as the field's hint; the field itself stays empty.
QLineEdit* referralLinkField(const QString& link) {
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("referralLink"));
    field->setReadOnly(true);
    field->setPlaceholderText(link);
    field->setMinimumHeight(48);
    field->setFont(vantorAura().inputDecorationTheme.hintStyle.font());
    field->setTextMargins(16, 0, 16, 0);
    QPalette fieldPalette = field->palette();
    fieldPalette.setColor(QPalette::Base, style::fieldFill);
    fieldPalette.setColor(QPalette::Text, style::text);
    fieldPalette.setColor(QPalette::PlaceholderText, style::linkHint);
    field->setPalette(fieldPalette);
    field->setFrame(false);
    return field;
}

QWidget* helpRow(std::function<void()> onPressed) {
    TextLinkButton::Params helpLink;
    helpLink.text = QStringLiteral("Dúvidas sobre indicação?");
    helpLink.style = style::body();
    helpLink.onPressed = std::move(onPressed);
    auto* help = new QWidget;
    auto* helpLine = new QHBoxLayout(help);
    helpLine->setContentsMargins(0, 0, 40, 16);
    helpLine->setSpacing(6);
    auto* helpButton = new TextLinkButton(helpLink);
    helpButton->setObjectName(QStringLiteral("referralHelp"));
    helpLine->addWidget(helpButton);
    helpLine->addWidget(new GlyphView(VantorAuraIcons::help, 16, style::text));
    return help;
}

}  // namespace

ReferralScreen::ReferralScreen(AppServices& services, StackRouter& router, QWidget* parent)
    : QWidget(parent), _services(services), _router(router) {
    setObjectName(ReferralRoute::kName);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(48, 32 + style::kPanelPadding.top(), 48, 32);
    column->setSpacing(24);
    column->addWidget(headline());
    column->addWidget(stepCards());
    _linkField = referralLinkField(referralLink());
    column->addWidget(_linkField);
    _copy = mainButton(
        QStringLiteral("COPIAR O LINK"), style::kFormButton,
        [this] { guarded(QStringLiteral("referral copy"), [this] { copyLink(); }); },
        ButtonIcon::of(VantorAuraIcons::copy, style::kButtonIcon));
    _copy->setObjectName(QStringLiteral("copyLink"));
    column->addWidget(_copy, 0, Qt::AlignHCenter);
    column->addStretch(1);

    QScrollArea* scroll = transparentScrollArea();
    setTransparentWidget(scroll, content);
    SlicedCornerContainer::Params frame =
        pagePanelParams(QStringLiteral("Indique e Ganhe"), scroll, style::kReferralPanel);
    frame.outlinePoints = {{0, 0}, {0.9453, 0}, {1, 0.1014}, {1, 1}, {0.06, 1}, {0, 0.8889}};

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new SlicedCornerContainer(frame), 1, Qt::AlignHCenter);
    layout->addWidget(helpRow([this] {
                          runDetached(this, _router.root().navigate(AppRouter::dashboardPath(FaqRoute::kName)),
                                      QStringLiteral("referral help"));
                      }),
                      0, Qt::AlignRight | Qt::AlignBottom);

    _coinBottomLeft =
        decoration(QStringLiteral("assets/images/rebranding/Coin_BL.png"), style::kReferralCoinBottomLeft, this);
    _coinTopRight =
        decoration(QStringLiteral("assets/images/rebranding/Coin_TR.png"), style::kReferralCoinTopRight, this);
    _coinBottomLeft->lower();
    _coinTopRight->lower();

    runDetached(this, fetchAccount(), QStringLiteral("referral"));
}

void ReferralScreen::resizeEvent(QResizeEvent*) {
    // Beside the panel's lower left and upper right corners, half over its edge.
    const QSize low = _coinBottomLeft->size();
    const QSize high = _coinTopRight->size();
    const int panelLeft = (width() - int(style::kReferralPanel.width)) / 2;
    const int panelRight = panelLeft + int(style::kReferralPanel.width);
    _coinBottomLeft->move(panelLeft - low.width() / 2,
                          height() - style::kReferralPanel.margin.bottom() - low.height() - 40);
    _coinTopRight->move(panelRight - high.width() / 2, style::kReferralPanel.margin.top() + 24);
}

QString ReferralScreen::referralLink() const {
    const QString start = QUrl(AppConfig::current().websiteUrl).host() + QStringLiteral("/criar-conta/");
    const std::optional<QString> username = _account ? _account->username() : std::nullopt;
    if (username && !username->isEmpty()) {
        // The name is one segment of the friend's link, whatever it holds (a blank, "/", "<").
        try {
            return start + pathSegment(*username);
        } catch (const std::invalid_argument&) {
            // "." or ".." would name no segment at all.
        }
    }
    return start + QStringLiteral("seu-usuario");
}

void ReferralScreen::copyLink() {
    QGuiApplication::clipboard()->setText(referralLink());
    NotificationOptions options;
    options.description = textLabel(QStringLiteral("Compartilhe com os seus amigos"), style::small());
    throwNotification(this, QStringLiteral("Link copiado"), options);
}

QCoro::Task<> ReferralScreen::fetchAccount() {
    if (const UserSession* user = _services.user())
        _account = user->account();
    _accountRead = true;
    _linkField->setPlaceholderText(referralLink());
    Q_EMIT accountRead();
    co_return;
}

}  // namespace kestrova
