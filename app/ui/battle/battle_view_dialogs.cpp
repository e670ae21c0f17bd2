#include "ui/battle/battle_view_dialogs.h"

#include "core/async.h"
#include "router/stack_router.h"
#include "theme/vantor_aura_icons.h"
#include "ui/battle/battle_view_pieces.h"
#include "ui/battle/battle_view_style.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "widgets/vantor_aura/divider.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace kestrova {

namespace style = battle_view_style;
using battle_view::darkButton;

QString gameStartText(const QString& game) {
    if (game == QLatin1String("LEAGUE_OF_LEGENDS"))
        return QStringLiteral(
            "Inicie uma partida rankeada Solo/Duo no League of Legends.\nNão feche o League of "
            "Legends até encerrar a animação de Vitória/Derrota.");
    if (game == QLatin1String("COUNTER_STRIKE"))
        return QStringLiteral(
            "Inicie uma partida no modo Premier do Counter Strike e não feche a Kestrova antes do "
            "término da sua partida.");
    return {};
}

namespace {

QWidget* dialogTitle(const QString& text) {
    auto* title = new QWidget;
    auto* column = new QVBoxLayout(title);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new VantorAuraDivider(withAlpha(palette::white, 50)));
    column->addWidget(textLabel(text, style::text(20, 600), {.alignment = Qt::AlignCenter}));
    column->addWidget(new VantorAuraDivider(withAlpha(palette::white, 50)));
    return title;
}

// Pops `dialog` from `root` once it is shown, wherever it is by then.
std::function<void()> popper(StackRouter& root, const std::shared_ptr<QPointer<QWidget>>& holder) {
    return [&root, holder] {
        if (*holder)
            root.popPage(*holder);
    };
}

QCoro::Task<> pushAndWait(StackRouter& root, DefaultAlertDialog* dialog) {
    co_await root.pushDialog(dialog);
}

DefaultAlertDialog* battleDialog(qreal width, const QString& title, const QString& body, QList<QWidget*> actions,
                                 const std::function<void()>& onClose, std::function<void()> onOutside = {}) {
    DefaultAlertDialog::Params params;
    params.onOutside = std::move(onOutside);
    params.size = QSizeF(width, 0);
    params.showCloseButton = true;
    // The close mark acts after its click (closing takes the dialog away), or does what a press
    // beside the dialog does (nothing, for most of them).
    if (onClose)
        params.onClose = [onClose] { QTimer::singleShot(0, onClose); };
    params.padding = QMargins(24, 8, 24, 32);
    params.title = dialogTitle(title);
    // Its dividers span the dialog, whatever the title's length.
    params.title->setFixedWidth(int(width) - params.padding.left() - params.padding.right());
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (!body.isEmpty())
        column->addWidget(textLabel(body, style::text(14),
                                    {.wordWrap = true, .alignment = Qt::AlignCenter, .format = Qt::PlainText}));
    column->addSpacing(24);
    for (QWidget* action : actions)
        column->addWidget(action, 0, Qt::AlignHCenter);
    params.content = content;
    return new DefaultAlertDialog(params);
}

}  // namespace

void openSurrenderModal(StackRouter& root, std::function<void()> surrender) {
    auto holder = std::make_shared<QPointer<QWidget>>();
    const std::function<void()> close = popper(root, holder);
    auto* row = new QWidget;
    auto* buttons = new QVBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(12);
    // One above the other across the dialog's width: side by side, half of it is too narrow for
    // the glyph and the label at their size.
    const QSize wide(322 - 48, 44);
    auto* confirm = darkButton(
        QStringLiteral("ABANDONAR"), 20, VantorAuraIcons::leave,
        // Once: the second click of a double click finds the dialog on its way out.
        [surrender = std::move(surrender), close, pressed = std::make_shared<bool>(false)] {
            if (std::exchange(*pressed, true))
                return;
            if (surrender)
                surrender();
            close();
        },
        feedback_colors::deepError, wide);
    confirm->setObjectName(QStringLiteral("confirmSurrender"));
    auto* cancel = darkButton(QStringLiteral("CANCELAR"), 20, std::nullopt, close, style::darkButton, wide);
    cancel->setObjectName(QStringLiteral("cancelSurrender"));
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    // Its close mark cancels, as "CANCELAR" does.
    auto* dialog = battleDialog(
        322, QStringLiteral("ABANDONAR BATALHA"),
        QStringLiteral("Caso você abandone a batalha, você perderá a partida e as moedas utilizadas.\nDeseja realmente "
                       "abandonar a batalha?"),
        {row}, close);
    dialog->setObjectName(QStringLiteral("surrenderDialog"));
    *holder = dialog;
    runDetached(dialog, pushAndWait(root, dialog), QStringLiteral("surrender dialog"));
}

void openRemakeModal(StackRouter& root, std::function<void()> surrender) {
    auto holder = std::make_shared<QPointer<QWidget>>();
    const std::function<void()> close = popper(root, holder);
    const QSize full(320 - 48, 44);
    auto* restart =
        darkButton(QStringLiteral("INICIE UMA NOVA PARTIDA"), 20, std::nullopt, close, style::darkButton, full);
    restart->setObjectName(QStringLiteral("restart"));
    auto* either = textLabel(QStringLiteral("ou"), style::text(14), {.alignment = Qt::AlignCenter});
    // The remake dialog is gone before the surrender dialog comes: never both at once.
    auto* abandon = darkButton(
        QStringLiteral("ABANDONAR"), 20, VantorAuraIcons::leave,
        [&root, holder, surrender = std::move(surrender)] {
            if (*holder)
                root.popPage(*holder);
            QTimer::singleShot(0, &root, [&root, surrender] { openSurrenderModal(root, surrender); });
        },
        feedback_colors::deepError, QSize(full.width(), 40));
    abandon->setObjectName(QStringLiteral("remakeAbandon"));
    auto* dialog = battleDialog(
        320, QStringLiteral("REMAKE"),
        QStringLiteral(
            "Sua partida teve menos que 15 minutos. Por favor, comece uma nova partida no League of "
            "Legends.\nVocê receberá 30 minutos para iniciar sua nova partida ou você será DESCLASSIFICADO."),
        QList<QWidget*>{restart, either, abandon}, {});
    dialog->setObjectName(QStringLiteral("remakeDialog"));
    *holder = dialog;
    runDetached(dialog, pushAndWait(root, dialog), QStringLiteral("remake dialog"));
}

void showGameStartDialog(StackRouter& root, const QString& game) {
    auto holder = std::make_shared<QPointer<QWidget>>();
    const std::function<void()> close = popper(root, holder);
    VantorAuraElevatedButton::Params ok;
    ok.onPressed = close;
    ok.color = palette::accentGreen;
    ok.contrastColor = palette::background;
    ok.child = QStringLiteral("ENTENDI");
    auto* understood = new VantorAuraElevatedButton(ok);
    understood->setObjectName(QStringLiteral("understood"));
    auto* dialog =
        battleDialog(250, QStringLiteral("INICIE SUA PARTIDA"), gameStartText(game), {understood}, {}, close);
    dialog->setObjectName(QStringLiteral("gameStartDialog"));
    *holder = dialog;
    runDetached(dialog, pushAndWait(root, dialog), QStringLiteral("game start dialog"));
}

}  // namespace kestrova
