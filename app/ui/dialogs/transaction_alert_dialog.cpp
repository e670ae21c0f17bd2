#include "ui/dialogs/transaction_alert_dialog.h"

#include "core/async.h"
#include "router/stack_router.h"
#include "theme/borders/shape_border.h"
#include "ui/sign_in/auth_card_frame.h"
#include "ui/sign_in/auth_card_style.h"
#include "widgets/standard_icon_button.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrova {

TransactionAlertDialog::TransactionAlertDialog(StackRouter& router, QWidget* page, Action onConfirmAction,
                                               QWidget* parent)
    : QWidget(parent), _router(router), _action(std::move(onConfirmAction)) {
    setObjectName(QStringLiteral("TransactionAlertDialog"));
    if (page != nullptr) {
        // A blur this wide loses nothing at a quarter of the size, and costs a sixteenth.
        constexpr int kShrink = 4;
        const QImage shot = page->grab().toImage();
        _backdrop = shot.scaled(qMax(1, shot.width() / kShrink), qMax(1, shot.height() / kShrink),
                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        blurImage(_backdrop, kBlurSigma * page->devicePixelRatioF() / kShrink);
    }

    _left = new QWidget(this);
    auto* leftColumn = new QVBoxLayout(_left);
    leftColumn->setContentsMargins(32, 32, 32, 40);
    leftColumn->setSpacing(24);
    auto* closeButton = new StandardIconButton(StandardIcon::close, auth_card_style::text, [this] { close(); });
    closeButton->setObjectName(QStringLiteral("close"));
    leftColumn->addWidget(closeButton, 0, Qt::AlignLeft | Qt::AlignTop);
    leftColumn->addStretch(1);
    auto* title = textLabel(QStringLiteral("Confirmação dos\ndados pessoais"), auth_card_style::headline(40),
                            {.wordWrap = true, .alignment = Qt::AlignCenter});
    title->setObjectName(QStringLiteral("title"));
    leftColumn->addWidget(title);
    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("logo"));
    const QPixmap picture(QStringLiteral(":/assets/images/logo.png"));
    logo->setPixmap(picture.scaled(auth_card_style::kDialogLogoSize, auth_card_style::kDialogLogoSize,
                                   Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    leftColumn->addWidget(logo);
    leftColumn->addStretch(2);

    _right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(_right);
    rightColumn->setContentsMargins(40, 48, 40, 48);
    rightColumn->setSpacing(32);
    rightColumn->addStretch(1);
    auto* text =
        textLabel(QStringLiteral("Declaro que os dados informados são verdadeiros e pertencem exclusivamente a "
                                 "mim. Entendo que, para realizar saques, devo utilizar os mesmos dados "
                                 "informados neste cadastro."),
                  auth_card_style::body(18).withColor(auth_card_style::text), {.wordWrap = true});
    text->setObjectName(QStringLiteral("declaration"));
    rightColumn->addWidget(text);
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    VantorAuraElevatedButton::Params backParams;
    backParams.onPressed = [this] { close(); };
    backParams.color = auth_card_style::secondaryButton;
    backParams.contrastColor = auth_card_style::text;
    backParams.child = QStringLiteral("Voltar");
    backParams.size = auth_card_style::kDialogButton;
    auto* back = new VantorAuraElevatedButton(backParams);
    back->setObjectName(QStringLiteral("back"));
    VantorAuraElevatedButton* confirmButton =
        mainButton(QStringLiteral("Confirmar"), auth_card_style::kDialogButton, [this] { onConfirm(); });
    confirmButton->setObjectName(QStringLiteral("confirm"));
    row->addWidget(back);
    row->addWidget(confirmButton);
    row->addStretch(1);
    rightColumn->addWidget(buttons);
    rightColumn->addStretch(1);
}

QRect TransactionAlertDialog::cardRect() const {
    return centredCard(rect());
}

void TransactionAlertDialog::resizeEvent(QResizeEvent*) {
    const QRect card = cardRect();
    _left->setGeometry(card.left(), card.top(), card.width() / 2, card.height());
    _right->setGeometry(card.left() + card.width() / 2, card.top(), card.width() - card.width() / 2, card.height());
}

void TransactionAlertDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette::background);
    if (!_backdrop.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), _backdrop);
    }
    painter.fillRect(rect(), auth_card_style::veil());
    paintCard(painter, cardRect());
    paintPanel(painter, _right->geometry());
}

void TransactionAlertDialog::mousePressEvent(QMouseEvent* event) {
    // A click beside the card closes nothing.
    event->accept();
}

void TransactionAlertDialog::close() {
    if (_closing)
        return;
    _closing = true;
    _router.popPage(this);
}

void TransactionAlertDialog::onConfirm() {
    if (_closing)
        return;
    if (_action)
        runDetached(nullptr, _action(), QStringLiteral("confirmed action"));
    close();
}

}  // namespace kestrova
