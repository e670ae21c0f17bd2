#include "ui/dialogs/transaction_alert_dialog.h"

#include "core/async.h"
#include "router/stack_router.h"
#include "theme/borders/shape_border.h"
#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/vantor_aura/theme.h"
#include "ui/sign_in/auth_card_frame.h"
#include "widgets/standard_icon_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrova {

namespace {

constexpr QColor kVeil = argb(0x6609041B);

QLabel* label(const QString& text, const TextStyle& style, QWidget* parent = nullptr) {
    auto* view = new QLabel(text, parent);
    view->setFont(style.font());
    view->setWordWrap(true);
    QPalette colours = view->palette();
    colours.setColor(QPalette::WindowText, palette::white);
    view->setPalette(colours);
    return view;
}

}  // namespace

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
    auto* closeButton = new StandardIconButton(StandardIcon::close, palette::white, [this] { close(); });
    closeButton->setObjectName(QStringLiteral("close"));
    leftColumn->addWidget(closeButton, 0, Qt::AlignLeft | Qt::AlignTop);
    leftColumn->addStretch(1);
    auto* title = label(QStringLiteral("Confirmação dos\ndados pessoais"), vantorAura().displayMedium.withSize(40));
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    leftColumn->addWidget(title);
    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("logo"));
    const QPixmap picture(QStringLiteral(":/assets/images/logo.png"));
    logo->setPixmap(picture.scaled(88, 88, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    leftColumn->addWidget(logo);
    leftColumn->addStretch(2);

    _right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(_right);
    rightColumn->setContentsMargins(40, 48, 40, 48);
    rightColumn->setSpacing(32);
    rightColumn->addStretch(1);
    auto* text = label(QStringLiteral("Declaro que os dados informados são verdadeiros e pertencem exclusivamente a "
                                      "mim. Entendo que, para realizar saques, devo utilizar os mesmos dados "
                                      "informados neste cadastro."),
                       TextStyle{font_families::proximaNova, 18, 400});
    text->setObjectName(QStringLiteral("declaration"));
    rightColumn->addWidget(text);
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    VantorAuraElevatedButton::Params backParams;
    backParams.onPressed = [this] { close(); };
    backParams.color = palette::mutedLabel;
    backParams.contrastColor = palette::white;
    backParams.child = QStringLiteral("Voltar");
    backParams.size = QSize(150, 44);
    auto* back = new VantorAuraElevatedButton(backParams);
    back->setObjectName(QStringLiteral("back"));
    VantorAuraElevatedButton::Params confirm;
    confirm.onPressed = [this] { onConfirm(); };
    confirm.color = palette::accentGreen;
    confirm.contrastColor = palette::onAccent;
    confirm.child = QStringLiteral("Confirmar");
    confirm.size = QSize(150, 44);
    auto* confirmButton = new VantorAuraElevatedButton(confirm);
    confirmButton->setObjectName(QStringLiteral("confirm"));
    row->addWidget(back);
    row->addWidget(confirmButton);
    row->addStretch(1);
    rightColumn->addWidget(buttons);
    rightColumn->addStretch(1);
}

QRect TransactionAlertDialog::cardRect() const {
    return QRect((width() - AuthCardFrame::kCardWidth) / 2, (height() - AuthCardFrame::kCardHeight) / 2,
                 AuthCardFrame::kCardWidth, AuthCardFrame::kCardHeight);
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
    painter.fillRect(rect(), kVeil);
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
