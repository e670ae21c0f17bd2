#include "ui/profile/profile_streamer_dialog.h"

#include "ui/profile/profile_parts.h"
#include "ui/profile/profile_style.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = profile_style;

QWidget* streamerDialogActions(std::function<void()> proceed, std::function<void()> close) {
    auto* actions = new QWidget;
    auto* line = new QHBoxLayout(actions);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(16);
    VantorAuraElevatedButton* proceedButton =
        mainButton(QStringLiteral("CONTINUAR"), style::kDialogButton, [proceed, close] {
            proceed();
            close();
        });
    proceedButton->setObjectName(QStringLiteral("continue"));
    VantorAuraElevatedButton* cancel = profile_parts::coloredButton(QStringLiteral("CANCELAR"), style::danger,
                                                                    style::onDanger, style::kDialogButton, close);
    cancel->setObjectName(QStringLiteral("cancel"));
    line->addWidget(proceedButton);
    line->addWidget(cancel);
    return actions;
}

QWidget* streamerDialogTexts() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const LabelOptions wrap{.wordWrap = true, .alignment = Qt::AlignHCenter};
    column->addWidget(textLabel(QStringLiteral("O Modo Streamer será desativado."), style::body(), wrap));
    column->addWidget(
        textLabel(QStringLiteral("Se você clicar em Continuar, seus dados pessoais serão exibidos na tela."),
                  style::body(), wrap));
    return content;
}

}  // namespace

QWidget* streamerModeDialog(std::function<void()> proceed, std::function<void()> close) {
    DefaultAlertDialog::Params params;
    params.size = QSizeF(style::kDialogWidth + 80, 0);
    params.padding = style::kDialogPadding;
    params.showCloseButton = true;
    params.title = textLabel(QStringLiteral("ATENÇÃO!"), style::dialogTitle(), {.alignment = Qt::AlignHCenter});
    params.content = streamerDialogTexts();
    params.actions = {streamerDialogActions(std::move(proceed), close)};
    params.onOutside = close;
    auto* dialog = new DefaultAlertDialog(params);
    dialog->setObjectName(QStringLiteral("streamerModeDialog"));
    return dialog;
}

}  // namespace kestrova
