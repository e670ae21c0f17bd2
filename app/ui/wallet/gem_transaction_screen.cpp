/*
 * Builds a transfer form laid out like the converter: the two step marks, the first in its own
 * colours and the second active, a card holding a picture, and a panel with an amount field, an
 * outlined "Cancelar" and a "Continuar" whose handler does nothing. Only "Cancelar" acts, popping
 * this page from the router after the click; the typed amount stays in its controller and nothing
 * in this file reads it.
 */
#include "ui/wallet/gem_transaction_screen.h"

#include "router/stack_router.h"
#include "ui/wallet/converter_parts.h"
#include "ui/wallet/wallet_style.h"
#include "widgets/custom_app_bar.h"
#include "widgets/form/app_text_field.h"
#include "core/text_editing_controller.h"
#include "widgets/svg_view.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrova {

namespace style = wallet_style;

// The amount controller is a child of the page and is deleted with it.
GemTransactionScreen::GemTransactionScreen(StackRouter& router, QWidget* parent)
    : QWidget(parent), _router(router), _amount(new TextEditingController(QString(), this)) {
    setObjectName(QStringLiteral("GemTransactionRoute"));
    // A page of its own over the dashboard: nothing of it shows through.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, style::converterPage);
    setPalette(colours);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(new CustomAppBar(QString(), popOf(&router)));

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    page->addLayout(row, 1);

    // The steps and the picture.
    auto* left = new QVBoxLayout;
    left->setContentsMargins(style::kConverterSideMargin, 0, style::kConverterSideMargin, 0);
    left->setSpacing(16);
    // addStageMarks always returns two icons, so indexes 0 and 1 are in range.
    const QList<StageIcon*> marks = addStageMarks(left);
    // An invalid QColor makes StageIcon draw this mark's SVG in its own colours instead of a tint.
    marks[0]->setColor(QColor());
    marks[1]->setColor(style::stageActive);
    left->addSpacing(style::kStageGap);
    auto* card = new ConverterCard;
    card->setObjectName(QStringLiteral("transferCard"));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(style::kCardPadding, style::kCardPadding, style::kCardPadding, style::kCardPadding);
    auto* picture = new SvgView(QStringLiteral(":/assets/images/icon/diamonds-transfer.svg"), Qt::AlignCenter);
    picture->setObjectName(QStringLiteral("transferPicture"));
    picture->setFixedSize(style::kTransferPicture, style::kTransferPicture);
    cardColumn->addWidget(picture, 0, Qt::AlignCenter);
    left->addWidget(card);
    left->addStretch(1);
    row->addLayout(left, 1);

    // The form's panel.
    auto* panel = new ConverterPanel;
    panel->setFixedWidth(style::kConverterPanelWidth);
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(style::kConverterPanelMargin, style::kConverterPanelMargin,
                                    style::kConverterPanelMargin, style::kConverterPanelMargin);
    AppTextField::Params field;
    field.label = QStringLiteral("Digite o valor que deseja converter");
    field.controller = _amount;
    // No formatter or change handler is set on this field, unlike the conversion page's.
    field.fillColor = style::card;
    _field = new AppTextField(field);
    _field->setObjectName(QStringLiteral("amount"));
    panelColumn->addWidget(_field);
    panelColumn->addStretch(1);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(24);
    actions->addStretch(1);
    auto* cancel = new OutlinedButton(QStringLiteral("Cancelar"));
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QAbstractButton::clicked, this, [this] { close(); });
    // Kept as a QAbstractButton, the type cancelButton returns.
    _cancel = cancel;
    actions->addWidget(cancel);
    VantorAuraElevatedButton::Params action;
    action.child = QStringLiteral("Continuar");
    action.color = style::actionEnabled;
    action.contrastColor = style::onActionEnabled;
    action.fontSize = 18;
    action.size = style::kConverterButton;
    // Nothing to do yet: the transfer has no back-end call.
    action.onPressed = [] {};
    _continue = new VantorAuraElevatedButton(action);
    _continue->setObjectName(QStringLiteral("continue"));
    actions->addWidget(_continue);
    panelColumn->addLayout(actions);
    row->addWidget(panel);
}

// With this as the timer's context, the pop runs once the click has returned, and not at all if
// the page is deleted first.
void GemTransactionScreen::close() {
    // After the click: popping deletes this page.
    QTimer::singleShot(0, this, [this] { _router.popPage(this); });
}

}  // namespace kestrova
