#include "ui/lobby/game_warning_dialog.h"

#include "ui/lobby/lobby_rules.h"
#include "ui/lobby/lobby_style.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "widgets/vantor_aura/divider.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kestrova {

namespace style = lobby_style;

namespace {

QWidget* warningTitle(bool restart) {
    auto* title = new QWidget;
    auto* titleColumn = new QVBoxLayout(title);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(8);
    titleColumn->addWidget(new VantorAuraDivider(style::warningDivider()));
    const TextStyle titleStyle = style::plain(20, 600).withColor(restart ? style::restartTitle : style::text);
    titleColumn->addWidget(textLabel(restart ? QStringLiteral("REINICIE O SEU CS2") : QStringLiteral("ATENÇÃO!"),
                                     titleStyle, {.alignment = Qt::AlignCenter}));
    titleColumn->addWidget(new VantorAuraDivider(style::warningDivider()));
    return title;
}

QString warningBody(bool restart, const QString& game) {
    if (restart)
        return QStringLiteral(
            "Para garantir a captura correta dos pontos, se o seu Counter-Strike 2 já estiver aberto, feche e abra o "
            "jogo novamente antes de confirmar a partida, ou os seus pontos não serão contabilizados!");
    if (game == lobby::kLeagueOfLegends)
        return QStringLiteral(
            "Você deve iniciar a batalha na Kestrova antes de iniciar a partida no League of Legends.\nCaso sua "
            "partida "
            "de League of Legends tenha iniciado antes da batalha na Kestrova, você será desclassificado.");
    if (game == lobby::kCounterStrike)
        return QStringLiteral(
            "Você deve iniciar a batalha na Kestrova antes de iniciar a partida no Counter Strike.\nCaso sua partida "
            "de "
            "Counter Strike tenha iniciado antes da batalha na Kestrova, você será desclassificado.");
    return {};
}

}  // namespace

DefaultAlertDialog* gameWarningDialog(bool restart, const QString& game, std::function<void()> close) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(24);
    const QString body = warningBody(restart, game);
    if (!body.isEmpty())
        column->addWidget(textLabel(body, style::plain(14), {.wordWrap = true, .alignment = Qt::AlignCenter}));
    VantorAuraElevatedButton* understood = mainButton(QStringLiteral("ENTENDI"), QSize(140, 40), close);
    understood->setObjectName(QStringLiteral("understoodButton"));
    column->addWidget(understood, 0, Qt::AlignHCenter);

    DefaultAlertDialog::Params params;
    params.size = restart ? QSizeF(340, 300) : QSizeF(300, 250);
    params.showCloseButton = true;
    // The mark does what "ENTENDI" does: either way the warning has been seen.
    params.onClose = close;
    params.title = warningTitle(restart);
    params.content = content;
    params.padding = QMargins(24, 24, 24, 24);
    if (!restart)
        params.onOutside = close;
    auto* dialog = new DefaultAlertDialog(std::move(params));
    dialog->setObjectName(restart ? QStringLiteral("restartWarning") : QStringLiteral("gameWarning"));
    return dialog;
}

}  // namespace kestrova
