#include "ui/battle/battle_view_rules.h"

#include "theme/gradients.h"

namespace kestrova {

namespace battle_view {

namespace {

const QList<GameMetric>& lolMetrics() {
    static const QList<GameMetric> metrics{
        {QStringLiteral("Vitória"),
         QStringLiteral("+75"),
         {{QStringLiteral("Se vencer antes de 25 minutos"), QStringLiteral("+45"), {}}}},
        {QStringLiteral("KDA"), QStringLiteral("x30"), {{QStringLiteral("Seu KDA é limitado a 8"), QString(), {}}}},
        {QStringLiteral("Zero Death"), QStringLiteral("+50"), {}},
        {QStringLiteral("Torre"), QStringLiteral("+5"), {}},
        {QStringLiteral("Ouro/min"), QStringLiteral("25%"), {}},
        {QStringLiteral("Visão"), QStringLiteral("+1"), {}},
        {QStringLiteral("Barão"), QStringLiteral("+50"), {}},
        {QStringLiteral("Dragão Ancião"), QStringLiteral("+50"), {}},
        {QStringLiteral("Dragão Elemental"), QStringLiteral("+10"), {}},
        {QStringLiteral("Arauto"), QStringLiteral("+25"), {}},
        {QStringLiteral("Vastilarvas"), QStringLiteral("+12"), {}},
    };
    return metrics;
}

const QList<GameMetric>& cs2Metrics() {
    static const QList<GameMetric> metrics{
        {QStringLiteral("Kill"), QStringLiteral("+5"), {}},
        {QStringLiteral("Assistência"), QStringLiteral("+2"), {}},
        {QStringLiteral("Vitória por round"), QStringLiteral("+2"), {}},
        {QStringLiteral("Empate da partida"), QStringLiteral("+25"), {}},
        {QStringLiteral("Vitória da partida"), QStringLiteral("+50"), {}},
    };
    return metrics;
}

bool isSet(const std::optional<bool>& flag) {
    return flag.value_or(false);
}
bool finished(const std::optional<BattlePlayer>& player) {
    return player && isSet(player->isLolMatchFinished());
}
bool started(const std::optional<BattlePlayer>& player) {
    return player && isSet(player->isLolMatchStarted());
}
double scoreOf(const std::optional<BattlePlayer>& player) {
    return player ? player->score().value_or(0.0) : 0.0;
}
}  // namespace

std::pair<int, int> getVantorSizes(const BattleViewState& state) {
    if (!state.myPlayer || !state.opponent)
        return {1, 1};
    const double mine = scoreOf(state.myPlayer);
    const double theirs = scoreOf(state.opponent);
    const double total = mine + theirs;
    if (total == 0)
        return {1, 1};
    return {int(100 * mine / total), int(100 * theirs / total)};
}

QString messageTitle(const BattleViewState& state) {
    return finished(state.myPlayer) && finished(state.opponent) ? QStringLiteral("BATALHA FINALIZADA!")
                                                                : QStringLiteral("BATALHA EM ANDAMENTO!");
}

QString messageAreaContent(const BattleViewState& state) {
    const bool mineDone = finished(state.myPlayer);
    const bool theirsDone = finished(state.opponent);
    if (mineDone && !theirsDone)
        return QStringLiteral("Partida finalizada - Aguarde enquanto seu oponente finaliza a partida.");
    if (mineDone && theirsDone)
        return state.game == QLatin1String("COUNTER_STRIKE")
                   ? QStringLiteral(
                         "Finalizando a batalha - A contabilização de pontos pode levar até 10 minutos, "
                         "por favor aguarde")
                   : QStringLiteral("Contabilizando pontos");
    if (started(state.myPlayer) && !started(state.opponent))
        return QStringLiteral("Você está em partida.");
    if (started(state.myPlayer) && started(state.opponent))
        return QStringLiteral("Você e seu oponente estão em partida.");
    if (state.game == QLatin1String("LEAGUE_OF_LEGENDS"))
        return QStringLiteral("Inicie uma partida no League of Legends.");
    if (state.game == QLatin1String("COUNTER_STRIKE"))
        return QStringLiteral("Jogue uma partida no modo Premier do Counter Strike 2");
    return QStringLiteral("Inicie uma partida no jogo.");
}

bool canCompete(const BattleViewState& state) {
    return finished(state.myPlayer);
}

qint64 prizeInGems(qint64 stake) {
    // stake x 2 x 0.8 x 0.25, in whole numbers: the same as stake x 2 / 5.
    return stake * 2 / 5;
}

const QList<GameMetric>& metricsOf(const QString& game) {
    return game == QLatin1String("LEAGUE_OF_LEGENDS") ? lolMetrics() : cs2Metrics();
}

QString metricsIntro(const QString& game) {
    QString name = game;
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    return QStringLiteral("Os pontos são calculados em relação à sua partida de ") + name +
           QStringLiteral(" a partir das seguintes métricas:");
}

const LinearGradient& positionGradient(std::optional<std::int64_t> position) {
    if (position == 1)
        return goldGradient();
    if (position == 2)
        return silverGradient();
    if (position == 3)
        return copperGradient();
    return battleRankGradient();
}

QString positionBadge(std::optional<std::int64_t> position) {
    if (position == 1)
        return QStringLiteral("assets/images/rebranding/Gold_Badge.png");
    if (position == 2)
        return QStringLiteral("assets/images/rebranding/Silver_Badge.png");
    return QStringLiteral("assets/images/rebranding/Copper_Badge.png");
}

QString stillImage(const QString& image) {
    QString still = image;
    const qsizetype at = still.indexOf(QStringLiteral(".gif"));
    if (at >= 0)
        still.replace(at, 4, QStringLiteral(".png"));
    return still;
}

}  // namespace battle_view

}  // namespace kestrova
