#include "ui/dialogs/confirm_dialog.h"

#include "router/stack_router.h"
#include "theme/colors.h"
#include "theme/vantor_aura/theme.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace kestrova {

QCoro::Task<bool> confirmDialog(StackRouter& router, QString title, QString text, QString confirmLabel,
                                QString declineLabel) {
    auto dialogHolder = std::make_shared<QPointer<QWidget>>();
    const auto answer = [&router, dialogHolder](bool value) {
        if (*dialogHolder)
            router.popPage(*dialogHolder, QVariant(value));
    };
    auto* actions = new QWidget;
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    VantorAuraElevatedButton* confirmButton = mainButton(confirmLabel, QSize(180, 40), [answer] { answer(true); });
    confirmButton->setObjectName(QStringLiteral("confirm"));
    VantorAuraElevatedButton::Params decline;
    decline.onPressed = [answer] { answer(false); };
    decline.color = palette::errorRed;
    decline.contrastColor = palette::white;
    decline.child = declineLabel;
    decline.size = QSize(180, 40);
    auto* declineButton = new VantorAuraElevatedButton(decline);
    declineButton->setObjectName(QStringLiteral("decline"));
    row->addWidget(declineButton);
    row->addWidget(confirmButton);

    DefaultAlertDialog::Params params;
    params.size = QSizeF(520, 0);
    params.padding = QMargins(32, 40, 32, 32);
    // The texts may hold a path from a link: never read as markup.
    const LabelOptions plain{.wordWrap = true, .format = Qt::PlainText};
    params.title = textLabel(title, vantorAura().displayMedium.withSize(36).withColor(palette::white), plain);
    params.content = textLabel(text, vantorAura().bodyMedium.withSize(16).withColor(palette::white), plain);
    params.actions = {actions};
    auto* dialog = new DefaultAlertDialog(params);
    *dialogHolder = dialog;
    const std::optional<QVariant> result = co_await router.pushDialog(dialog);
    co_return result && result->toBool();
}

}  // namespace kestrova
