/*
 * Builds the modal for buying the battle pass and the toast shown when a purchase fails.
 * buildPurchaseDialog puts a summary of the pass (preview picture, name, description, both
 * prices), one buy button per currency and a close button into a DefaultAlertDialog with a clipped
 * backdrop picture. The two buy buttons call actions.onBuy with "coin" or "gem" and are bound to
 * the caller's ScreenAction under their labels. actions.onClose and actions.onOutside pass
 * straight through. tellPurchaseFailure turns a Failure and the currency tried into a ten-second
 * error notification whose title and text come from BattlePassState.
 */
#include "ui/battle_pass/battle_pass_purchase.h"

#include "ui/battle_pass/battle_pass_state.h"
#include "ui/battle_pass/battle_pass_style.h"
#include "widgets/battle_pass/currency_row.h"
#include "widgets/feedback/toast.h"
#include "widgets/remote_picture.h"
#include "widgets/screen_action.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "widgets/vantor_aura/divider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = battle_pass_style;
namespace colors = battle_pass_colors;

// The rewards preview of the dialog: the pass's picture, or the bundled one while it has none.
class PreviewPicture : public QWidget {
public:
    PreviewPicture(const std::optional<QString>& address, QWidget* parent = nullptr) : QWidget(parent) {
        setFixedSize(style::kPreview, style::kPreview);
        // The placeholder is loaded up front, so something can be drawn before, or without, the
        // remote picture.
        _placeholder = QPixmap(QStringLiteral(":/assets/images/rebranding/BP_Placeholder_Buying.png"));
        if (address && !address->isEmpty()) {
            // The remote picture stays hidden and serves only as a source for paintEvent. Its
            // loaded signal triggers a repaint. A missing or empty address creates none, so the
            // placeholder is shown for good.
            _remote = new RemotePicture(*address, style::kPreview, false, this);
            _remote->hide();
            connect(_remote, &RemotePicture::loaded, this, qOverload<>(&QWidget::update));
        }
    }
    // True until the remote picture has something to show, and for good if it never loads.
    bool showsPlaceholder() const { return _remote == nullptr || _remote->picture().isNull(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPixmap& shown = showsPlaceholder() ? _placeholder : _remote->picture();
        // If even the placeholder resource is null, the widget paints nothing.
        if (shown.isNull())
            return;
        // deviceIndependentSize divides out the pixel ratio. The picture is then fitted inside the
        // square and centred. For a square of side S, a 2:1 picture becomes S x S/2, with S/4 free
        // above and below.
        const QSizeF size = shown.deviceIndependentSize().scaled(QSizeF(this->size()), Qt::KeepAspectRatio);
        painter.drawPixmap(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), shown,
                           QRectF(shown.rect()));
    }

private:
    QPixmap _placeholder;
    RemotePicture* _remote = nullptr;
};

// The dialog's backdrop picture, clipped to the dialog outline.
class DialogBackdrop : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // static: the picture is read on the first paint and shared by every backdrop after that.
        static const QPixmap picture(QStringLiteral(":/assets/images/rebranding/BP_BG_Buying.png"));
        const qreal cut = 24;
        const QRectF box(rect());
        QPainterPath outline;
        // The outline cuts the top-left and bottom-right corners diagonally by 24. The other two
        // corners stay square.
        outline.moveTo(box.left() + cut, box.top());
        outline.lineTo(box.right(), box.top());
        outline.lineTo(box.right(), box.bottom() - cut);
        outline.lineTo(box.right() - cut, box.bottom());
        outline.lineTo(box.left(), box.bottom());
        outline.lineTo(box.left(), box.top() + cut);
        outline.closeSubpath();
        painter.setClipPath(outline);
        // KeepAspectRatioByExpanding covers the whole box, and the clip trims the overflow. An 800
        // x 400 picture in a 600 x 600 box becomes 1200 x 600, drawn from x = -300.
        const QSizeF size = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawPixmap(QRectF(QPointF((box.width() - size.width()) / 2, (box.height() - size.height()) / 2), size),
                           picture, QRectF(picture.rect()));
    }
};

QWidget* purchaseTitle() {
    auto* title = new QWidget;
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    // Dividers with stretch 1 on both sides keep the title text centred between two lines of equal
    // length.
    titleRow->addWidget(new VantorAuraDivider(palette::mint), 1);
    titleRow->addWidget(textLabel(QStringLiteral("COMPRAR PASSE DE BATALHA"), style::dialogTitle()));
    titleRow->addWidget(new VantorAuraDivider(palette::mint), 1);
    return title;
}

// The preview beside the pass's name, text and prices.
QLayout* passSummary(const BattlePass& pass) {
    auto* body = new QHBoxLayout;
    body->setSpacing(24);
    auto* preview = new PreviewPicture(pass.rewardsPreviewImage());
    preview->setObjectName(QStringLiteral("rewardsPreview"));
    body->addWidget(preview);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(10);
    texts->addStretch(1);
    texts->addWidget(textLabel(pass.name(), style::passName()));
    texts->addWidget(textLabel(pass.description(), style::dialogText(), {.wordWrap = true}));
    auto* prices = new QHBoxLayout;
    prices->setSpacing(12);
    prices->addWidget(new CurrencyRow(QStringLiteral("assets/images/coin.png"), pass.priceCoins()));
    prices->addWidget(textLabel(QStringLiteral("ou"), style::dialogText()));
    prices->addWidget(new CurrencyRow(QStringLiteral("assets/images/gems.png"), pass.priceGems()));
    prices->addStretch(1);
    texts->addLayout(prices);
    texts->addStretch(1);
    body->addLayout(texts, 1);
    return body;
}

VantorAuraElevatedButton* buyButton(ScreenAction& purchase, const std::function<void(const QString&)>& onBuy,
                                    const QString& currency, const QString& label, const QString& icon,
                                    const QColor& color) {
    VantorAuraElevatedButton::Params params;
    params.child = label;
    params.color = color;
    params.contrastColor = palette::onAccent;
    params.icon = ButtonIcon{std::nullopt, QPixmap(icon), 24, std::nullopt};
    params.size = QSize(360, 52);
    params.maximumSize = QSize(360, 52);
    params.fontSize = 17;
    // The lambda copies onBuy and the currency, so the button keeps working after the arguments go
    // out of scope.
    params.onPressed = [onBuy, currency] { onBuy(currency); };
    auto* button = new VantorAuraElevatedButton(params);
    // Any currency other than "coin" gets the gems name.
    button->setObjectName(currency == QLatin1String("coin") ? QStringLiteral("buyWithCoins")
                                                            : QStringLiteral("buyWithGems"));
    purchase.bindButton(button, label);
    return button;
}

VantorAuraElevatedButton* closePurchaseButton(const std::function<void()>& onClose) {
    VantorAuraElevatedButton::Params params;
    params.child = QStringLiteral("FECHAR");
    params.color = colors::closeButton;
    params.contrastColor = palette::white;
    params.fontSize = 18;
    params.size = QSize(200, 44);
    params.onPressed = onClose;
    auto* close = new VantorAuraElevatedButton(params);
    close->setObjectName(QStringLiteral("closePurchase"));
    return close;
}

}  // namespace

DefaultAlertDialog* buildPurchaseDialog(const BattlePass& pass, ScreenAction& purchase,
                                        const PurchaseDialogActions& actions) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(20);
    column->addLayout(passSummary(pass));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addWidget(buyButton(purchase, actions.onBuy, QStringLiteral("coin"),
                                 QStringLiteral("COMPRAR COM MOEDAS (%1)").arg(pass.priceCoins()),
                                 QStringLiteral(":/assets/images/coins_48.png"), colors::coinButton),
                       1);
    buttons->addWidget(buyButton(purchase, actions.onBuy, QStringLiteral("gem"),
                                 QStringLiteral("COMPRAR COM GEMAS (%1)").arg(pass.priceGems()),
                                 QStringLiteral(":/assets/images/gems_48.png"), colors::gemButton),
                       1);
    column->addLayout(buttons);
    column->addWidget(closePurchaseButton(actions.onClose), 0, Qt::AlignHCenter);

    DefaultAlertDialog::Params params;
    params.size = QSizeF(style::kDialogWidth, 0);
    params.showCloseButton = true;
    params.title = purchaseTitle();
    params.content = content;
    params.background = new DialogBackdrop;
    params.padding = QMargins(32, 24, 32, 24);
    params.onOutside = actions.onOutside;
    auto* dialog = new DefaultAlertDialog(std::move(params));
    dialog->setObjectName(QStringLiteral("battlePassPurchase"));
    return dialog;
}

void tellPurchaseFailure(QWidget* anchor, const Failure& failure, const QString& currency) {
    NotificationOptions options;
    options.backgroundColor = feedback_colors::error;
    // The toast closes by itself after ten seconds.
    options.autoCloseDuration = std::chrono::seconds(10);
    // White, word-wrapped text, so a long failure message breaks into lines inside the toast.
    options.description =
        textLabel(BattlePassState::purchaseFailureText(failure, currency),
                  style::dialogText().withColor(palette::white), {.wordWrap = true});
    options.description->setObjectName(QStringLiteral("purchaseFailure"));
    throwNotification(anchor, BattlePassState::purchaseFailureTitle(failure), std::move(options));
}

}  // namespace kestrova
