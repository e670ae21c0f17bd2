#include "ui/battle/battle_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/string_to_double_converter.h"
#include "router/stack_router.h"
#include "shell/window_manager.h"
#include "theme/vantor_aura_icons.h"
#include "ui/battle/battle_style.h"
#include "ui/battle/stake_panel.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/confirm_dialog.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrova {

namespace {

using namespace battle_style;

bool flag(const std::optional<BattlePlayer>& player, const std::optional<bool>& (BattlePlayer::*field)() const) {
    return player && ((*player).*field)().value_or(false);
}

// The line under the state while the game runs: who is playing and who has finished.
QString gameText(const BattleSession& s) {
    const bool myFinished = flag(s.myPlayer(), &BattlePlayer::isLolMatchFinished);
    const bool theirFinished = flag(s.opponent(), &BattlePlayer::isLolMatchFinished);
    const bool myStarted = flag(s.myPlayer(), &BattlePlayer::isLolMatchStarted);
    const bool theirStarted = flag(s.opponent(), &BattlePlayer::isLolMatchStarted);
    if (myFinished && !theirFinished)
        return QStringLiteral("Partida finalizada - Aguarde enquanto seu oponente finaliza a partida.");
    if (myFinished && theirFinished)
        return s.game() == QLatin1String("COUNTER_STRIKE")
                   ? QStringLiteral(
                         "Finalizando a batalha - A contabilização de pontos pode levar até 10 minutos, "
                         "por favor aguarde")
                   : QStringLiteral("Contabilizando pontos");
    if (myStarted && !theirStarted)
        return QStringLiteral("Você está em partida.");
    if (myStarted && theirStarted)
        return QStringLiteral("Você e seu oponente estão em partida.");
    if (s.game() == QLatin1String("LEAGUE_OF_LEGENDS"))
        return QStringLiteral("Inicie uma partida no League of Legends.");
    if (s.game() == QLatin1String("COUNTER_STRIKE"))
        return QStringLiteral("Jogue uma partida no modo Premier do Counter Strike 2");
    return QStringLiteral("Inicie uma partida no jogo.");
}

QString nameOf(const std::optional<BattlePlayer>& player, const std::optional<Account>& account) {
    if (account && account->username())
        return *account->username();
    if (player && player->username())
        return *player->username();
    return QStringLiteral("-");
}

// A dialog's answer that nobody reads.
QCoro::Task<> discardResult(QCoro::Task<std::optional<QVariant>> shown) {
    co_await std::move(shown);
}

QString scoreOf(const std::optional<BattlePlayer>& player) {
    return decimalText(player ? player->score().value_or(0) : 0);
}

}  // namespace

QString BattleScreen::statusText(Status status) {
    switch (status) {
        case Status::none:
            return QStringLiteral("Carregando a batalha...");
        case Status::connecting:
            return QStringLiteral("Conectando...");
        case Status::connected:
            return QStringLiteral("Conectado");
        case Status::matchmaking:
            return QStringLiteral("Procurando um oponente...");
        case Status::fetchingMatch:
            return QStringLiteral("Buscando a partida...");
        case Status::waitingForOpponent:
            return QStringLiteral("Aguardando um oponente...");
        case Status::waitingForYourConfirmation:
            return QStringLiteral("Partida encontrada! Aguardando sua confirmação");
        case Status::waitingForOpponentConfirmation:
            return QStringLiteral("Aguardando a confirmação do oponente");
        case Status::raising:
            return QStringLiteral("Defina o valor da competição");
        case Status::waitingForOpponentsRaise:
            return QStringLiteral("Aguardando a decisão do oponente");
        case Status::endingRaise:
            return QStringLiteral("INICIANDO A COMPETIÇÃO...");
        case Status::gameStarted:
            return QStringLiteral("BATALHA EM ANDAMENTO!");
        case Status::exitingMatch:
            return QStringLiteral("Saindo da partida...");
        case Status::surrender:
            return QStringLiteral("Você abandonou a batalha. Aguardando o fim da partida...");
    }
    return {};
}

BattleScreen::BattleScreen(AppServices& services, StackRouter& router, BattleSession::Params params, Options options,
                           QWidget* parent)
    : QWidget(parent), _services(services), _router(router), _dialogs(std::move(options.dialogs)) {
    setObjectName(BattleRoute::kName);
    // Its own floor: the lobby beneath stays out of sight.
    setAutoFillBackground(true);
    QPalette floor = palette();
    floor.setColor(QPalette::Window, battle_style::floor);
    setPalette(floor);
    Clock& clock = options.clock != nullptr ? *options.clock : Clock::system();
    _session = new BattleSession(services, std::move(params), *this, std::move(options.feeds),
                                 std::move(options.overlay), clock, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(48, 48, 48, 32);
    column->setSpacing(16);
    _status = textLabel(QString(), battle_style::status(), {.wordWrap = true, .alignment = Qt::AlignHCenter});
    _status->setObjectName(QStringLiteral("battleStatus"));
    _detail = textLabel(QString(), battle_style::detail(), {.wordWrap = true, .alignment = Qt::AlignHCenter});
    _detail->setObjectName(QStringLiteral("battleDetail"));
    _players = textLabel(QString(), teko(28), {.alignment = Qt::AlignHCenter});
    _players->setObjectName(QStringLiteral("battlePlayers"));
    _scores = textLabel(QString(), teko(48), {.alignment = Qt::AlignHCenter});
    _scores->setObjectName(QStringLiteral("battleScores"));
    _stakePanel = new StakePanel(*_session);
    VantorAuraElevatedButton::Params surrender;
    surrender.onPressed = [this] { openSurrenderModal(); };
    surrender.color = palette::background;
    surrender.contrastColor = palette::white;
    surrender.child = QStringLiteral("ABANDONAR");
    surrender.size = QSize(180, 44);
    surrender.icon = ButtonIcon::of(VantorAuraIcons::leave, 20);
    _surrender = new VantorAuraElevatedButton(surrender);
    _surrender->setObjectName(QStringLiteral("battleSurrender"));

    column->addWidget(_status);
    column->addWidget(_detail);
    column->addWidget(_players);
    column->addWidget(_scores);
    column->addWidget(_stakePanel, 0, Qt::AlignHCenter);
    column->addStretch(1);
    column->addWidget(_surrender, 0, Qt::AlignHCenter);

    connect(_session, &BattleSession::changed, this,
            [this] { guarded(QStringLiteral("battle view"), [this] { refresh(); }); });
    refresh();
    _session->start();
}

BattleScreen::BattleScreen(AppServices& services, StackRouter& router, BattleSession::Params params)
    : BattleScreen(services, router, std::move(params), Options()) {}

BattleScreen::~BattleScreen() {
    // The session goes first: its disposal may still call back into this page.
    delete _session;
    _session = nullptr;
}

void BattleScreen::refresh() {
    const BattleSession& s = *_session;
    _status->setText(statusText(s.status()));
    QString detail;
    if (s.status() == Status::gameStarted) {
        const bool bothFinished = flag(s.myPlayer(), &BattlePlayer::isLolMatchFinished) &&
                                  flag(s.opponent(), &BattlePlayer::isLolMatchFinished);
        if (bothFinished)
            _status->setText(QStringLiteral("BATALHA FINALIZADA!"));
        detail = gameText(s);
    }
    if (s.isWinner())
        detail = QStringLiteral("Vitória!");
    else if (s.isLoser())
        detail = QStringLiteral("Derrota!");
    _detail->setText(detail);
    _detail->setVisible(!detail.isEmpty());
    const bool paired = s.opponent().has_value() || s.opponentAccount().has_value();
    _players->setText(nameOf(s.myPlayer(), s.account()) + QStringLiteral("  VS  ") +
                      (paired ? nameOf(s.opponent(), s.opponentAccount()) : QStringLiteral("?")));
    _scores->setText(scoreOf(s.myPlayer()) + QStringLiteral("  x  ") + scoreOf(s.opponent()));
    _scores->setVisible(s.status() == Status::gameStarted || s.status() == Status::surrender);
    _stakePanel->setVisible(s.raising());
    _surrender->setVisible(!s.raising());
}

void BattleScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_windowManager)
        return;
    // The window's manager, when the page stands in the main window: closing the window during a
    // battle ends the program.
    if (QWidget* top = window(); top != this)
        _windowManager = top->findChild<WindowManager*>(QString(), Qt::FindDirectChildrenOnly);
    if (_windowManager)
        connect(_windowManager, &WindowManager::closeRequested, this,
                [this] { guarded(QStringLiteral("battle window close"), [this] { _session->onWindowClose(); }); });
}

void BattleScreen::later(const QString& where, std::function<void()> action) {
    QTimer::singleShot(0, this, [where, action = std::move(action)] { guarded(where, action); });
}

void BattleScreen::closePage() {
    later(QStringLiteral("battle page close"), [this] {
        if (!_router.popPage(this))
            runDetached(this, _router.root().navigate(AppRouter::dashboardPath(LobbyRoute::kName)),
                        QStringLiteral("battle to lobby"));
    });
}

void BattleScreen::showBattleList() {
    later(QStringLiteral("battle history"),
          [this] { runDetached(this, _router.replace(BattleListRoute()), QStringLiteral("battle history")); });
}

QCoro::Task<> BattleScreen::showExtraMissions(QString battleId, qint64 coins, Json offer) {
    StackRouter& router = _router.root();
    auto holder = std::make_shared<QPointer<QWidget>>();
    std::function<void()> done = [&router, holder] {
        if (*holder)
            router.popPage(*holder);
    };
    QWidget* dialog = _dialogs.extraMissions(std::move(battleId), coins, std::move(offer), std::move(done));
    *holder = dialog;
    co_await router.pushDialog(dialog);
}

void BattleScreen::showResult(QString publicId, std::function<void()> onClose) {
    StackRouter& root = _router.root();
    auto holder = std::make_shared<QPointer<QWidget>>();
    std::function<void()> done = [&root, holder, onClose = std::move(onClose)] {
        if (onClose)
            onClose();
        if (*holder)
            root.popPage(*holder);
        runDetached(&root, root.navigate(AppRouter::dashboardPath(LobbyRoute::kName)), QStringLiteral("battle result"));
    };
    QWidget* dialog = _dialogs.result(std::move(publicId), std::move(done));
    *holder = dialog;
    runDetached(this, discardResult(root.pushDialog(dialog)), QStringLiteral("battle result"));
}

void BattleScreen::pushNotice(const QString& title, const QString& text, const QString& button) {
    StackRouter& router = _router.root();
    auto holder = std::make_shared<QPointer<QWidget>>();
    QWidget* dialog = noticeDialog(title, text, button, [&router, holder] {
        if (*holder)
            router.popPage(*holder);
    });
    *holder = dialog;
    runDetached(this, discardResult(router.pushDialog(dialog)), QStringLiteral("battle notice"));
}

void BattleScreen::showStartDialog() {
    const QString& game = _session->game();
    QString text;
    if (game == QLatin1String("LEAGUE_OF_LEGENDS"))
        text = QStringLiteral(
            "Inicie uma partida rankeada Solo/Duo no League of Legends.\nNão feche o League of "
            "Legends até encerrar a animação de Vitória/Derrota.");
    else if (game == QLatin1String("COUNTER_STRIKE"))
        text = QStringLiteral(
            "Inicie uma partida no modo Premier do Counter Strike e não feche a Kestrova antes do "
            "término da sua partida.");
    pushNotice(QStringLiteral("INICIE SUA PARTIDA"), text, QStringLiteral("ENTENDI"));
}

void BattleScreen::showRemake() {
    pushNotice(QStringLiteral("REMAKE"),
               QStringLiteral("Sua partida teve menos que 15 minutos. Por favor, comece uma nova partida no League of "
                              "Legends.\nVocê receberá 30 minutos para iniciar sua nova partida ou você será "
                              "DESCLASSIFICADO."),
               QStringLiteral("INICIE UMA NOVA PARTIDA"));
}

void BattleScreen::openSurrenderModal() {
    runDetached(
        this,
        confirmDialog(_router.root(), QStringLiteral("ABANDONAR BATALHA"),
                      QStringLiteral("Caso você abandone a batalha, você perderá a partida e as moedas "
                                     "utilizadas.\nDeseja realmente abandonar a batalha?"),
                      QStringLiteral("ABANDONAR"), QStringLiteral("CANCELAR")),
        [this](bool yes) {
            if (yes)
                _session->surrender();
        },
        QStringLiteral("surrender"));
}

void BattleScreen::bringWindowToFront() {
    if (_windowManager) {
        _windowManager->show();
        _windowManager->focus();
    } else if (QWidget* top = window()) {
        top->show();
        top->activateWindow();
    }
}

void BattleScreen::destroyWindow() {
    // Asked while the window handles its close: it goes once that is over.
    QPointer<WindowManager> manager = _windowManager;
    QPointer<QWidget> top = window() != this ? window() : nullptr;
    QTimer::singleShot(0, [manager, top] {
        guarded(QStringLiteral("battle window"), [&] {
            if (manager)
                manager->destroy();
            else if (top)
                top->close();
        });
    });
}

}  // namespace kestrova
