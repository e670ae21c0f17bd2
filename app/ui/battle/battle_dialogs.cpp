/*
 * Builds the battle's notice dialogs. noticeDialog assembles a 420-wide alert with a plain-text
 * title and body and one button, and placeholders fills both BattleDialogs factories with notices
 * built on it. Each placeholder sets its own object name after noticeDialog returns, so that name
 * replaces the generic one.
 */
#include "ui/battle/battle_dialogs.h"

#include "core/error_sink.h"
#include "theme/colors.h"
#include "theme/vantor_aura/theme.h"

#include <QLabel>
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"

namespace kestrova {

QWidget* noticeDialog(const QString& title, const QString& text, const QString& buttonLabel,
                      std::function<void()> done) {
    DefaultAlertDialog::Params params;
    params.size = QSizeF(420, 0);
    params.padding = QMargins(32, 40, 32, 32);
    // Plain text keeps titles and texts from being read as rich-text markup.
    const LabelOptions plain{.wordWrap = true, .alignment = Qt::AlignHCenter, .format = Qt::PlainText};
    params.title = textLabel(title, vantorAura().displayMedium.withSize(28).withColor(palette::white), plain);
    params.content = textLabel(text, vantorAura().bodyMedium.withSize(14).withColor(palette::white), plain);
    // done is moved into the button's handler and run through guarded under the "battle dialog"
    // label on each press.
    auto* button = mainButton(buttonLabel, QSize(180, 40),
                              [done = std::move(done)] { guarded(QStringLiteral("battle dialog"), done); });
    button->setObjectName(QStringLiteral("noticeButton"));
    params.actions = {button};
    auto* dialog = new DefaultAlertDialog(params);
    dialog->setObjectName(QStringLiteral("noticeDialog"));
    return dialog;
}

BattleDialogs BattleDialogs::placeholders() {
    BattleDialogs dialogs;
    dialogs.extraMissions = [](QString, qint64, Json offer, std::function<void()> done) {
        // An offer that is not an object, or that lacks a "missions" array, counts 0 missions. The
        // battle id and the coins are not used.
        const std::size_t count = offer.is_object() && offer.contains("missions") && offer["missions"].is_array()
                                      ? offer["missions"].size()
                                      : 0;
        QWidget* dialog = noticeDialog(QStringLiteral("MISSÕES EXTRAS"),
                                       QStringLiteral("%1 missões extras disponíveis para esta batalha.").arg(count),
                                       QStringLiteral("AGORA NÃO"), std::move(done));
        dialog->setObjectName(QStringLiteral("extraMissionsDialog"));
        return dialog;
    };
    // The battle's public id is ignored, and the notice always shows the same text.
    dialogs.result = [](QString, std::function<void()> done) {
        QWidget* dialog = noticeDialog(QStringLiteral("BATALHA FINALIZADA!"),
                                       QStringLiteral("O resultado da batalha está no seu histórico de partidas."),
                                       QStringLiteral("FECHAR"), std::move(done));
        dialog->setObjectName(QStringLiteral("battleResultDialog"));
        return dialog;
    };
    return dialogs;
}

}  // namespace kestrova
