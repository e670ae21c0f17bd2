#include "ui/lobby/challenge_toast.h"

#include "theme/vantor_aura_icons.h"
#include "ui/lobby/lobby_state.h"
#include "ui/lobby/lobby_style.h"
#include "widgets/feedback/toast.h"
#include "widgets/rive/avatar_profile.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace kestrova {

namespace style = lobby_style;

namespace {

// The challenger's name beside their hero, on the right.
QWidget* challengerLine(RiveAssetCache& heroes, const Challenge& challenge, QWidget* parent) {
    auto* who = new QWidget(parent);
    auto* whoRow = new QHBoxLayout(who);
    whoRow->setContentsMargins(0, 0, 0, 0);
    whoRow->setSpacing(8);
    whoRow->addStretch();
    whoRow->addWidget(textLabel(challenge.challengerName, style::plain(20).withColor(style::opponentName),
                                {.alignment = Qt::AlignRight}),
                      0, Qt::AlignVCenter);
    whoRow->addWidget(new AvatarProfile(
        heroes, {.equippedHero = challenge.hero, .frameSize = QSizeF(58, 44), .heroSize = 82, .flip = true}, who));
    return who;
}

QWidget* answerButtons(std::function<void()> onDecline, std::function<void()> onAccept, QWidget* parent) {
    auto* buttons = new QWidget(parent);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(12);
    VantorAuraElevatedButton::Params decline;
    decline.color = style::declineColor;
    decline.contrastColor = style::declineContrast;
    decline.child = QStringLiteral("Recusar");
    decline.onPressed = std::move(onDecline);
    VantorAuraElevatedButton::Params accept;
    accept.color = style::acceptColor;
    accept.contrastColor = style::acceptContrast;
    accept.child = QStringLiteral("Aceitar");
    accept.icon = ButtonIcon::of(VantorAuraIcons::confirm, 20);
    accept.onPressed = std::move(onAccept);
    auto* declineButton = new VantorAuraElevatedButton(std::move(decline), buttons);
    declineButton->setObjectName(QStringLiteral("declineInvite"));
    auto* acceptButton = new VantorAuraElevatedButton(std::move(accept), buttons);
    acceptButton->setObjectName(QStringLiteral("acceptInvite"));
    buttonRow->addWidget(declineButton, 1);
    buttonRow->addWidget(acceptButton, 1);
    return buttons;
}

}  // namespace

ToastItem* showChallengeToast(QWidget* view, RiveAssetCache& heroes, const Challenge& challenge,
                              std::function<void()> accept, std::function<void()> decline) {
    // Whichever way comes first answers; the toast goes either way.
    auto handled = std::make_shared<bool>(false);
    auto item = std::make_shared<QPointer<ToastItem>>();
    auto answer = [handled, item](const std::function<void()>& action) {
        if (std::exchange(*handled, true))
            return;
        action();
        if (*item)
            (*item)->dismiss();
    };

    auto* description = new QWidget;
    auto* column = new QVBoxLayout(description);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(textLabel(QStringLiteral("Um jogador quer batalhar em ") + challenge.gameName, style::plain(14),
                                {.wordWrap = true}));
    column->addWidget(challengerLine(heroes, challenge, description));
    column->addWidget(answerButtons([answer, decline] { answer(decline); }, [answer, accept] { answer(accept); },
                                    description));

    NotificationOptions options;
    options.description = description;
    options.onDismiss = [handled, decline](ToastItem* toast) {
        // The close control, the automatic close and a swipe all refuse the challenge, once.
        if (!std::exchange(*handled, true))
            decline();
        if (toast != nullptr)
            toast->dismiss();
    };
    ToastItem* shown = throwNotification(view, QStringLiteral("VOCÊ FOI DESAFIADO!"), std::move(options));
    *item = shown;
    return shown;
}

}  // namespace kestrova
