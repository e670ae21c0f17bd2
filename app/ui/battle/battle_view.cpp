#include "ui/battle/battle_view.h"

#include "app_services.h"
#include "core/async.h"
#include "core/discord.h"
#include "core/formatters.h"
#include "router/stack_router.h"
#include "settings/global_settings.h"
#include "theme/borders/custom_border.h"
#include "theme/vantor_aura_icons.h"
#include "ui/battle/battle_view_style.h"
#include "widgets/animated_value.h"
#include "widgets/custom_paints/gradient_border_painter.h"
#include "widgets/custom_paints/score_paint.h"
#include "widgets/in_sight_ticker.h"
#include "widgets/remote_picture.h"
#include "widgets/rive/avatar_profile.h"
#include "widgets/rive/store_skin_rive.h"
#include "widgets/text_label.h"
#include "widgets/text_link_button.h"
#include "widgets/thin_scroll_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/shelf_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "widgets/vantor_aura/divider.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace kestrova {

namespace style = battle_view_style;

// --- what is drawn, as pure functions --------------------------------------------------------------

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

namespace battle_view {

namespace {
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

QString linkNotice(const BattleViewState& state) {
    switch (state.link) {
        case BattleViewState::Link::up:
            return QString();
        case BattleViewState::Link::lost:
            return QStringLiteral("Sem conexão com o servidor. Reconectando...");
        case BattleViewState::Link::back:
            return QStringLiteral("Conexão com o servidor restabelecida.");
    }
    return QString();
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

QPixmap asset(const QString& name) {
    return QPixmap(QStringLiteral(":/") + name);
}

void drawShape(QPainter& painter, const QRectF& box, const QList<QPointF>& outline, const QBrush& fill,
               qreal radius = 0) {
    const VantorAuraCustomBorder shape(outline, BorderSide::none(), std::nullopt, std::nullopt, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape.outerPath(box), fill);
    painter.restore();
}

VantorAuraElevatedButton* darkButton(const QString& label, qreal fontSize, std::optional<char32_t> glyph,
                                     std::function<void()> onPressed, QColor colour = style::darkButton,
                                     std::optional<QSize> size = std::nullopt) {
    VantorAuraElevatedButton::Params params;
    params.size = size;
    params.onPressed = std::move(onPressed);
    params.color = colour;
    params.contrastColor = palette::white;
    params.fontSize = fontSize;
    params.child = label;
    if (glyph)
        params.icon = ButtonIcon::of(*glyph, fontSize);
    return new VantorAuraElevatedButton(params);
}

}  // namespace

// --- the header: both players with their position -------------------------------------------------

class BattleView::Header : public QWidget {
public:
    Header(AppServices& services, QWidget* parent) : QWidget(parent) {
        _mine = new AvatarProfile(services.heroes, {std::nullopt, style::kAvatarFrame, style::kAvatarHero, true}, this);
        _theirs =
            new AvatarProfile(services.heroes, {std::nullopt, style::kAvatarFrame, style::kAvatarHero, true}, this);
        _mine->setObjectName(QStringLiteral("myAvatar"));
        _theirs->setObjectName(QStringLiteral("opponentAvatar"));
    }

    void setState(const BattleViewState& state) {
        _account = state.account;
        _opponent = state.opponentAccount;
        // A spinner while an account is on its way; a known account without a hero shows the
        // placeholder hero rather than spinning for ever.
        const auto avatar = [](const std::optional<Account>& account) {
            return AvatarProfile::Params{
                .equippedHero = account ? account->equippedHero() : std::nullopt,
                .frameSize = style::kAvatarFrame,
                .heroSize = style::kAvatarHero,
                .flip = true,
                .fallbackArtboard = account ? QString::fromLatin1(AvatarProfile::kPlaceholderArtboard) : QString()};
        };
        _mine->setParams(avatar(_account));
        _theirs->setParams(avatar(_opponent));
        update();
    }

    void resizeEvent(QResizeEvent*) override {
        const QSize avatar = _mine->sizeHint();
        const int top = (height() - style::kHeaderBlock.height()) / 2;
        _mine->setGeometry(style::kHeaderSide, top, avatar.width(), avatar.height());
        _theirs->setGeometry(width() - style::kHeaderSide - avatar.width(), top, avatar.width(), avatar.height());
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int top = (height() - style::kHeaderBlock.height()) / 2;
        const int avatarWidth = _mine->sizeHint().width();
        // The player's avatar is mirrored: the hero looks toward the middle.
        const qreal leftColumn = style::kHeaderSide + avatarWidth + 8;
        const qreal rightColumn = width() - style::kHeaderSide - avatarWidth - 8;
        drawPlayer(painter, QRectF(leftColumn, top, style::kHeaderBlock.width() - avatarWidth - 8, 72), _account,
                   style::playerText, false);
        drawPlayer(painter,
                   QRectF(rightColumn - (style::kHeaderBlock.width() - avatarWidth - 8), top,
                          style::kHeaderBlock.width() - avatarWidth - 8, 72),
                   _opponent, style::opponentText, true);
    }

private:
    static void drawPlayer(QPainter& painter, const QRectF& column, const std::optional<Account>& account,
                           const QColor& colour, bool alignRight) {
        const std::optional<std::int64_t> position = account ? account->rankingPosition() : std::nullopt;
        const QRectF badge(alignRight ? column.right() - style::kPositionBadge.width() : column.left(),
                           column.top() + 6, style::kPositionBadge.width(), style::kPositionBadge.height());
        QPainterPath pill;
        pill.addRoundedRect(badge.adjusted(1, 1, -1, -1), 14, 14);
        QLinearGradient fill(badge.topLeft(), badge.bottomLeft());
        fill.setColorAt(0, palette::positionPill);
        fill.setColorAt(1, withAlpha(palette::black, 242));
        painter.fillPath(pill, fill);
        painter.save();
        painter.translate(badge.topLeft());
        GradientBorderPainter(battle_view::positionGradient(position), 1, BorderShape::roundedSquare, 100)
            .paint(painter, badge.size());
        painter.restore();
        const QString number = position ? QString::number(*position) : QStringLiteral("-");
        const QFont numberFont = appFont(font_families::teko, 20, 500);
        const qreal numberWidth = QFontMetricsF(numberFont).horizontalAdvance(number);
        const qreal contentWidth = 20 + 4 + numberWidth;
        const qreal startX = badge.center().x() - contentWidth / 2;
        painter.drawPixmap(QRectF(startX, badge.center().y() - 10, 20, 20), asset(battle_view::positionBadge(position)),
                           QRectF());
        painter.setFont(numberFont);
        painter.setPen(colour);
        painter.drawText(QRectF(startX + 24, badge.top(), numberWidth + 2, badge.height()), Qt::AlignVCenter, number);

        const QString name = account && account->username() ? *account->username() : QStringLiteral("-");
        const QFont nameFont = appFont(font_families::teko, 24, 500);
        painter.setFont(nameFont);
        const QRectF nameBox(column.left(), badge.bottom() + 2, column.width(), 30);
        const QString shown = QFontMetricsF(nameFont).elidedText(name, Qt::ElideRight, nameBox.width());
        painter.drawText(nameBox, Qt::AlignVCenter | (alignRight ? Qt::AlignRight : Qt::AlignLeft), shown);
    }

    AvatarProfile* _mine;
    AvatarProfile* _theirs;
    std::optional<Account> _account;
    std::optional<Account> _opponent;
};

// --- the score panel -------------------------------------------------------------------------------

class BattleView::ScorePanel : public QWidget {
public:
    explicit ScorePanel(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

    void setState(const BattleViewState& state) {
        _mine = state.myPlayer ? state.myPlayer->score().value_or(0.0) : 0.0;
        _theirs = state.opponent ? state.opponent->score().value_or(0.0) : 0.0;
        _shares = battle_view::getVantorSizes(state);
        _picture.markStale();
        update();
    }
    void setOpacity(qreal opacity) {
        _opacity = opacity;
        update();
    }

    void paintEvent(QPaintEvent*) override {
        if (_opacity <= 0)
            return;
        // Drawn once per score; the result's running line repaints across it many times a second.
        QPainter painter(this);
        painter.setOpacity(_opacity);
        _picture.paint(*this, painter, [this](QPainter& into) { draw(into); }, drawn());
    }

private:
    // Where the cards, the badge and the bar lie, with room for their edges: the rest of the
    // panel's width stays clear, and neither kept nor copied.
    QRect drawn() const {
        const int half = std::max({style::kScoreCard.width() + style::kScoreCardGap / 2, style::kVs.width() / 2,
                                   style::kBar.width() / 2}) +
                         kEdgeRoom;
        return QRect(width() / 2 - half, 0, 2 * half, height());
    }
    static constexpr int kEdgeRoom = 8;

    void draw(QPainter& painter) const {
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal centre = width() / 2.0;
        const qreal cardsWidth = 2 * style::kScoreCard.width() + style::kScoreCardGap;
        const QRectF mine(centre - cardsWidth / 2, 0, style::kScoreCard.width(), style::kScoreCard.height());
        const QRectF theirs(centre + style::kScoreCardGap / 2.0, 0, style::kScoreCard.width(),
                            style::kScoreCard.height());
        drawScoreCard(painter, mine, style::kPlayerCard, playerScoreBackgroundGradient(), playerScoreGradient(),
                      style::kScoreCardSide, 4);
        drawScoreCard(painter, theirs, style::kOpponentCard, opponentScoreBackgroundGradient(), opponentScoreGradient(),
                      style::kScoreCardSide, 4);
        drawFittedScore(painter, mine.adjusted(style::kScoreOuterPad, 0, -style::kScoreInnerPad, 0), scoreText(_mine),
                        style::kScoreSize, palette::white);
        drawFittedScore(painter, theirs.adjusted(style::kScoreInnerPad, 0, -style::kScoreOuterPad, 0),
                        scoreText(_theirs), style::kScoreSize, palette::white);

        const QRectF vs(centre - style::kVs.width() / 2.0, height() - style::kVsBottom - style::kVs.height(),
                        style::kVs.width(), style::kVs.height());
        VantorAuraCustomBorder(style::kVsOutline, BorderSide::solid(palette::white, 4), style::vsFill, vsGradient(), 4)
            .paint(painter, vs);
        drawFittedScore(painter, vs, QStringLiteral("VS"), style::kVsSize, palette::white);

        // The bar: the two shares beside the divider.
        const QRectF bar(centre - style::kBar.width() / 2.0, height() - style::kBar.height(), style::kBar.width(),
                         style::kBar.height());
        const int shares = _shares.first + _shares.second;
        const qreal room = bar.width() - style::kDivider.width();
        const qreal green = shares > 0 ? room * _shares.first / shares : 0;
        const qreal segmentTop = bar.center().y() - style::kBarSegmentHeight / 2.0;
        if (green > 0)
            drawShape(painter, QRectF(bar.left(), segmentTop, green, style::kBarSegmentHeight), style::kPlayerSegment,
                      style::playerSide);
        const qreal purple = room - green;
        if (purple > 0 && _shares.second > 0)
            drawShape(
                painter,
                QRectF(bar.left() + green + style::kDivider.width(), segmentTop, purple, style::kBarSegmentHeight),
                style::kOpponentSegment, palette::opponentPurple);
        QPainterPath divider;
        divider.addRoundedRect(QRectF(bar.left() + green, bar.top(), style::kDivider.width(), style::kDivider.height()),
                               2, 2);
        painter.fillPath(divider, palette::white);
    }

    KeptPicture _picture;
    double _mine = 0;
    double _theirs = 0;
    std::pair<int, int> _shares{1, 1};
    qreal _opacity = 1;
};

// --- the centre panel ------------------------------------------------------------------------------

class BattleView::CentrePanel : public QWidget {
public:
    CentrePanel(std::function<void()> compete, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("centrePanel"));
        _topRule = new VantorAuraDivider(palette::white, style::kMessageArea.width(), this);
        _bottomRule = new VantorAuraDivider(palette::white, style::kMessageArea.width(), this);
        _title = textLabel(QString(), style::text(20), {.wordWrap = true, .alignment = Qt::AlignCenter}, this);
        _title->setObjectName(QStringLiteral("messageTitle"));
        _text = textLabel(QString(), style::text(14), {.wordWrap = true, .alignment = Qt::AlignCenter}, this);
        _text->setObjectName(QStringLiteral("messageText"));
        VantorAuraElevatedButton::Params competeParams;
        competeParams.onPressed = std::move(compete);
        competeParams.color = palette::accentGreen;
        competeParams.contrastColor = palette::background;
        competeParams.fontSize = 20;
        competeParams.child = QStringLiteral("Competir");
        _compete = new VantorAuraElevatedButton(competeParams, this);
        _compete->setObjectName(QStringLiteral("compete"));
        _rewardLabel = textLabel(QStringLiteral("RECOMPENSA:"), style::text(16, 400, palette::mint),
                                 {.alignment = Qt::AlignCenter}, this);
        _gem = new QLabel(this);
        _gem->setPixmap(asset(QStringLiteral("assets/images/rebranding/Gem_KS_Icon.png"))
                            .scaled(style::kGemIcon, style::kGemIcon, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        _prize = textLabel(QString(), style::teko(24), {}, this);
        _prize->setObjectName(QStringLiteral("prize"));
    }

    void setState(const BattleViewState& state) {
        _title->setText(battle_view::messageTitle(state));
        _text->setText(battle_view::messageAreaContent(state));
        _compete->setVisible(battle_view::canCompete(state));
        _prize->setText(QString::number(battle_view::prizeInGems(state.stakeValue)));
        _prize->adjustSize();
        place();
    }

    // The message grows with its text rather than cut it; the reward stays at the bottom.
    int preferredHeight() const {
        return std::max(style::kCentrePanel.height(), messageHeight() + style::kRewardHeight);
    }

    void resizeEvent(QResizeEvent*) override { place(); }

private:
    static constexpr int kGap = 6;
    static constexpr int kRule = 12;

    int messageHeight() const {
        // The texts use the panel's whole width: the title's longest word is wider than the rules.
        const int w = style::kCentrePanel.width();
        int h = kRule + kGap + _title->heightForWidth(w) + kGap + _text->heightForWidth(w) + kGap + kRule;
        if (!_compete->isHidden())
            h += _compete->sizeHint().height() + kGap;
        return std::max(h, style::kMessageArea.height());
    }

    void place() {
        const int w = width();
        const int ruleLeft = (w - style::kMessageArea.width()) / 2;
        const int content = messageHeight();
        int natural = kRule + kGap + _title->heightForWidth(w) + kGap + _text->heightForWidth(w) + kGap + kRule;
        if (!_compete->isHidden())
            natural += _compete->sizeHint().height() + kGap;
        // Spread over the message area's height, as the rules frame it.
        const int spare = std::max(0, content - natural) / 4;
        int y = 0;
        _topRule->setGeometry(ruleLeft, y, style::kMessageArea.width(), kRule);
        y += kRule + kGap + spare;
        const int titleHeight = _title->heightForWidth(w);
        _title->setGeometry(0, y, w, titleHeight);
        y += titleHeight + kGap + spare;
        const int textHeight = _text->heightForWidth(w);
        _text->setGeometry(0, y, w, textHeight);
        y += textHeight + kGap + spare;
        if (!_compete->isHidden()) {
            const QSize button = _compete->sizeHint();
            _compete->setGeometry((w - button.width()) / 2, y, button.width(), button.height());
            y += button.height() + kGap;
        }
        _bottomRule->setGeometry(ruleLeft, content - kRule, style::kMessageArea.width(), kRule);

        const int rewardTop = height() - style::kRewardHeight;
        const int labelHeight = _rewardLabel->sizeHint().height();
        _rewardLabel->setGeometry(0, rewardTop, w, labelHeight);
        const QSize prize = _prize->sizeHint();
        const int rowWidth = style::kGemIcon + 4 + prize.width();
        const int rowTop = rewardTop + labelHeight + 2;
        _gem->setGeometry((w - rowWidth) / 2, rowTop + (prize.height() - style::kGemIcon) / 2, style::kGemIcon,
                          style::kGemIcon);
        _prize->setGeometry((w - rowWidth) / 2 + style::kGemIcon + 4, rowTop, prize.width(), prize.height());
    }

    VantorAuraDivider* _topRule;
    VantorAuraDivider* _bottomRule;
    QLabel* _title;
    QLabel* _text;
    QWidget* _compete;
    QLabel* _rewardLabel;
    QLabel* _gem;
    QLabel* _prize;
};

// --- the points drawer -----------------------------------------------------------------------------

class BattleView::MetricsDrawer : public QWidget {
public:
    MetricsDrawer(std::function<void()> toggle, QWidget* parent) : QWidget(parent), _toggle(std::move(toggle)) {
        _shelf = new VantorAuraShelfButton(shelfParams(false), this);
        _shelf->setObjectName(QStringLiteral("showMetrics"));
        _scroll = new QScrollArea(this);
        _scroll->setFrameShape(QFrame::NoFrame);
        _scroll->setWidgetResizable(true);
        _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _scroll->setObjectName(QStringLiteral("metricsScroll"));
        _scroll->setStyleSheet(QStringLiteral("QScrollArea#metricsScroll { background: transparent; }"));
        _scroll->viewport()->setAutoFillBackground(false);
        useThinScrollBar(_scroll);
    }

    void setOpen(bool open) { _shelf->setParams(shelfParams(open)); }

    void setGame(const QString& game) {
        if (game == _game && _scroll->widget())
            return;
        _game = game;
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("metrics"));
        content->setAutoFillBackground(false);
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(style::kDrawerGap);
        column->addWidget(textLabel(battle_view::metricsIntro(game), style::text(16),
                                    {.wordWrap = true, .alignment = Qt::AlignLeft}));
        for (const GameMetric& metric : battle_view::metricsOf(game)) {
            auto* block = new QWidget(content);
            block->setAutoFillBackground(true);
            QPalette colours = block->palette();
            colours.setColor(QPalette::Window, style::metricFill);
            block->setPalette(colours);
            auto* rows = new QVBoxLayout(block);
            rows->setContentsMargins(12, 8, 12, 8);
            rows->addLayout(row(metric, style::text(14, 700), block));
            for (const GameMetric& note : metric.subMetrics)
                rows->addLayout(row(note, style::text(14), block));
            column->addWidget(block);
        }
        column->addStretch(1);
        _scroll->setWidget(content);
    }

    int shelfHeight() const { return _shelf->sizeHint().height(); }

    void resizeEvent(QResizeEvent*) override {
        const QSize shelf = _shelf->sizeHint();
        _shelf->setGeometry(0, 0, shelf.width(), shelf.height());
        const QRectF panel(0, shelf.height(), style::kDrawerPanel.width(), style::kDrawerPanel.height());
        _scroll->setGeometry(QRectF(panel.left() + style::kDrawerPadSide, panel.top() + style::kDrawerPadTop,
                                    panel.width() - 2 * style::kDrawerPadSide,
                                    panel.height() - style::kDrawerPadTop - 8)
                                 .toRect());
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF panel(0.5, _shelf->sizeHint().height() + 0.5, style::kDrawerPanel.width() - 1,
                           style::kDrawerPanel.height() - 1);
        VantorAuraCustomBorder(style::kDrawerOutline, BorderSide::solid(palette::white, 1), style::drawerFill)
            .paint(painter, panel);
    }

private:
    VantorAuraShelfButton::Params shelfParams(bool open) {
        return {[this] {
                    if (_toggle)
                        _toggle();
                },
                ButtonIcon::of(VantorAuraIcons::info, 18), QStringLiteral("Ver Métricas"), open};
    }

    static QHBoxLayout* row(const GameMetric& metric, const TextStyle& titleStyle, QWidget* parent) {
        auto* line = new QHBoxLayout;
        line->addWidget(textLabel(metric.title, titleStyle, {.wordWrap = true}, parent), 1, Qt::AlignBottom);
        line->addWidget(textLabel(metric.points, style::text(20, 500, palette::mint), {}, parent), 0, Qt::AlignBottom);
        return line;
    }

    std::function<void()> _toggle;
    VantorAuraShelfButton* _shelf;
    QScrollArea* _scroll;
    QString _game;
};

// --- the page --------------------------------------------------------------------------------------

BattleView::BattleView(AppServices& services, Actions actions, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _actions(std::move(actions)),
      _raising(new AnimatedValue(0, style::kFadeMs, QEasingCurve::InOutCubic, this)),
      _heroSmall(new AnimatedValue(0, style::kHeroMs, QEasingCurve::InOutCubic, this)),
      _winner(new AnimatedValue(0, style::kFadeMs, QEasingCurve::Linear, this)),
      _loser(new AnimatedValue(0, style::kFadeMs, QEasingCurve::Linear, this)),
      _drawer(new AnimatedValue(0, style::kFadeMs, QEasingCurve::InOutCubic, this)) {
    setObjectName(QStringLiteral("BattleView"));
    // Its floor covers it whole: what lies beneath (the dashboard, the lobby) is not painted again
    // each time a part of the page changes.
    setAttribute(Qt::WA_OpaquePaintEvent);
    _floor.setOpaque(true);
    _header = new Header(services, this);

    _bottomBar = new QWidget(this);
    auto* bottom = new QHBoxLayout(_bottomBar);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    auto* support = new QWidget(_bottomBar);
    auto* supportRow = new QHBoxLayout(support);
    supportRow->setContentsMargins(0, 0, 0, 0);
    supportRow->setSpacing(4);
    supportRow->addWidget(textLabel(QStringLiteral("Problemas com a partida?"), style::text(14)));
    TextLinkButton::Params link;
    link.text = QStringLiteral("Entre em contato");
    link.style = style::text(14, 700);
    link.underline = true;
    link.onPressed = [] { openDiscord(); };
    auto* contact = new TextLinkButton(link, support);
    contact->setObjectName(QStringLiteral("contact"));
    supportRow->addWidget(contact);
    auto* glyph = new QLabel(support);
    glyph->setPixmap(
        VantorAuraIcons::pixmap(VantorAuraIcons::supportServer, 20, style::supportGlyph, devicePixelRatioF()));
    supportRow->addWidget(glyph);
    supportRow->addStretch(1);
    bottom->addWidget(support, 1);
    auto* abandon = darkButton(QStringLiteral("ABANDONAR"), 20, VantorAuraIcons::leave, [this] {
        if (_actions.abandon)
            _actions.abandon();
    });
    abandon->setObjectName(QStringLiteral("abandon"));
    abandon->setFixedWidth(style::kAbandonWidth);
    _abandon = abandon;
    bottom->addWidget(_abandon);
    bottom->addStretch(1);

    auto* overlay = darkButton(QStringLiteral("ABRIR OVERLAY"), 16, std::nullopt, [this] {
        if (_actions.openOverlay)
            _actions.openOverlay();
    });
    overlay->setObjectName(QStringLiteral("openOverlay"));
    overlay->setParent(this);
    _overlayButton = overlay;

    _scorePanel = new ScorePanel(this);
    _centre = new CentrePanel(
        [this] {
            if (_actions.compete)
                _actions.compete();
        },
        this);

    _veil = new QWidget(this);
    _veil->setObjectName(QStringLiteral("veil"));
    _veil->setAutoFillBackground(true);
    QPalette veilColours = _veil->palette();
    veilColours.setColor(QPalette::Window, style::veil());
    _veil->setPalette(veilColours);
    _veil->installEventFilter(this);
    _veil->hide();

    _metricsDrawer = new MetricsDrawer([this] { setShowMetrics(!_showMetrics); }, this);

    _linkNotice =
        textLabel(QString(), style::text(14, 600), {.alignment = Qt::AlignCenter, .format = Qt::PlainText}, this);
    _linkNotice->setObjectName(QStringLiteral("linkNotice"));
    _linkNotice->setAutoFillBackground(true);
    _linkNotice->setContentsMargins(style::kLinkNoticePadding);
    _linkNotice->hide();

    for (AnimatedValue* value : {_raising, _heroSmall, _winner, _loser, _drawer})
        connect(value, &AnimatedValue::changed, this, &BattleView::arrange);
    // The result's running line moves on its own strip only, and only while it can be seen; the
    // part of the strip under an opaque dialog (the result's) is not drawn again.
    // 25 frames a second, as the banners' slide: the line keeps its speed (it follows the clock),
    // and each frame costs a round trip to the display server besides the drawing.
    _marquee = new InSightTicker(this, std::chrono::milliseconds(40), [this] {
        const QRegion strip = InSightTicker::uncovered(*this, marqueeStrip());
        if (!strip.isEmpty())
            update(strip);
    });
    _marquee->setWanted(false);
    _marqueeStart = QDateTime::currentMSecsSinceEpoch();
    rebuild();
}

BattleView::~BattleView() = default;

void BattleView::setState(BattleViewState state) {
    _state = std::move(state);
    rebuild();
}

void BattleView::setStakePanel(QWidget* panel) {
    _stakePanel = panel;
    if (panel) {
        panel->setParent(this);
        panel->stackUnder(_veil);
        panel->show();
    }
    arrange();
}

void BattleView::setShowMetrics(bool show) {
    _showMetrics = show;
    _metricsDrawer->setOpen(show);
    _drawer->animateTo(show ? 1 : 0);
    arrange();
}

void BattleView::finishAnimations() {
    for (AnimatedValue* value : {_raising, _heroSmall, _winner, _loser, _drawer})
        value->finish();
    arrange();
}

void BattleView::rebuild() {
    const bool raising = _state.stage == BattleViewState::Stage::raising;
    _raising->animateTo(raising ? 1 : 0);
    _heroSmall->animateTo(raising ? 1 : 0);
    _winner->animateTo(_state.isWinner ? 1 : 0);
    _loser->animateTo(_state.isLoser ? 1 : 0);
    _marquee->setWanted(_state.isWinner || _state.isLoser);
    _header->setState(_state);
    _scorePanel->setState(_state);
    _centre->setState(_state);
    _centre->setVisible(_state.stage == BattleViewState::Stage::playing);
    _abandon->setVisible(!raising);
    _overlayButton->setVisible(!raising && _services.settings.isGameOverlayActive);
    _metricsDrawer->setGame(_state.game);
    const QString notice = battle_view::linkNotice(_state);
    if (!notice.isEmpty()) {
        const bool lost = _state.link == BattleViewState::Link::lost;
        _linkNotice->setText(notice);
        applyTextStyle(_linkNotice, style::text(14, 600, lost ? style::linkLostText : style::linkBackText),
                       {.alignment = Qt::AlignCenter, .format = Qt::PlainText});
        QPalette fill = _linkNotice->palette();
        fill.setColor(QPalette::Window, lost ? style::linkLostFill : style::linkBackFill);
        _linkNotice->setPalette(fill);
    }
    _linkNotice->setVisible(!notice.isEmpty());
    rebuildHeroes();
    arrange();
}

void BattleView::rebuildHeroes() {
    const bool animated = _services.settings.isAnimationEnabled;
    QString mine;
    if (animated) {
        const auto hero =
            _state.account && _state.account->equippedHero() ? _state.account->equippedHero()->hero() : std::nullopt;
        mine = hero && hero->artboardName() ? *hero->artboardName() : QStringLiteral("Villager");
    } else if (_state.account && _state.account->avatarImage()) {
        mine = battle_view::stillImage(*_state.account->avatarImage());
    }
    QString theirs;
    if (animated)
        theirs = _state.opponentArtboard.value_or(QString());
    else if (_state.opponentImage)
        theirs = battle_view::stillImage(*_state.opponentImage);
    const QString mineKey = (animated ? QStringLiteral("rive:") : QStringLiteral("image:")) + mine;
    const QString theirsKey = (animated ? QStringLiteral("rive:") : QStringLiteral("image:")) + theirs;
    const auto make = [this, animated](const QString& name, bool mirrored) -> QWidget* {
        if (name.isEmpty())
            return nullptr;
        QWidget* view = nullptr;
        if (animated) {
            view = new StoreSkinRive(_services.heroes, {name, true, QStringLiteral("State Machine 1"), {}}, this);
        } else {
            // A bundled asset or an address from the back end; anything else stays empty.
            view = new RemotePicture(name, style::kStillHeroHeight, mirrored, this);
        }
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        view->stackUnder(_bottomBar);
        view->show();
        return view;
    };
    if (mineKey != _myHeroKey) {
        delete _myHero;
        _myHero = make(mine, false);
        if (_myHero)
            _myHero->setObjectName(QStringLiteral("myHero"));
        _myHeroKey = mineKey;
    }
    if (theirsKey != _opponentHeroKey) {
        delete _opponentHero;
        _opponentHero = make(theirs, true);
        if (_opponentHero)
            _opponentHero->setObjectName(QStringLiteral("opponentHero"));
        _opponentHeroKey = theirsKey;
    }
}

void BattleView::resizeEvent(QResizeEvent*) {
    arrange();
}

void BattleView::arrange() {
    const int w = width();
    const int h = height();
    const qreal raising = _raising->value();
    _header->setGeometry(0, 0, w, style::kTopBarHeight);
    _header->setVisible(raising < 1);

    placeHeroes();

    const QSize abandon = _abandon->sizeHint();
    const int barHeight = std::max(abandon.height(), 40);
    _bottomBar->setGeometry(style::kBottomSide, h - style::kBottomGap - barHeight, w - 2 * style::kBottomSide,
                            barHeight);
    const QSize overlay = _overlayButton->sizeHint();
    _overlayButton->setGeometry((w - overlay.width()) / 2, 25, overlay.width(), overlay.height());

    _scorePanel->setGeometry(0, h - style::kScorePanelBottom - style::kScorePanelHeight, w, style::kScorePanelHeight);
    _scorePanel->setOpacity(1 - raising);

    const int centreHeight = _centre->preferredHeight();
    // Centred, but never down over the "VS" badge, where a short window would put the reward.
    const int vsTop = h - style::kScorePanelBottom - style::kVsBottom - style::kVs.height();
    const int centreTop = std::max(0, std::min((h - centreHeight) / 2, vsTop - centreHeight));
    _centre->setGeometry((w - style::kCentrePanel.width()) / 2, centreTop, style::kCentrePanel.width(), centreHeight);

    if (_stakePanel) {
        // Within its own limits: a content change must not move a fixed panel under the pointer.
        const QSize panel =
            _stakePanel->sizeHint().expandedTo(_stakePanel->minimumSize()).boundedTo(_stakePanel->maximumSize());
        // Out of sight below the window while the negotiation is not on.
        const qreal shownTop = h - style::kScorePanelBottom - panel.height();
        const qreal hiddenTop = h + h;
        _stakePanel->setGeometry(QRectF((w - panel.width()) / 2.0, hiddenTop + (shownTop - hiddenTop) * raising,
                                        panel.width(), panel.height())
                                     .toRect());
        // Usable from the moment the negotiation starts, while it still rises into place, and gone
        // with it: a panel on its way out takes no more clicks.
        _stakePanel->setVisible(_raising->target() > 0);
    }

    _veil->setGeometry(rect());
    _veil->setVisible(_showMetrics);
    _veil->raise();
    const int shelf = _metricsDrawer->shelfHeight();
    const int drawerHeight = shelf + style::kDrawerPanel.height();
    // Closed, only the shelf button shows at the bottom edge.
    const qreal bottomOffset = -601 * (1 - _drawer->value());
    _metricsDrawer->setGeometry(w - style::kDrawerRight - style::kDrawerPanel.width(),
                                int(h - drawerHeight - bottomOffset), style::kDrawerPanel.width(), drawerHeight);
    _metricsDrawer->raise();
    const QSize notice = _linkNotice->sizeHint();
    _linkNotice->setGeometry((w - notice.width()) / 2, style::kLinkNoticeTop, notice.width(), notice.height());
    _linkNotice->raise();
    update();
}

void BattleView::placeHeroes() {
    const qreal t = _heroSmall->value();
    const qreal size = style::kHeroLarge + (style::kHeroSmall - style::kHeroLarge) * t;
    const qreal bottom = style::kHeroLargeBottom + (style::kHeroSmallBottom - style::kHeroLargeBottom) * t;
    const int top = int(height() - bottom - size);
    if (_myHero)
        _myHero->setGeometry(0, top, int(size), int(size));
    if (_opponentHero)
        _opponentHero->setGeometry(int(width() - size), top, int(size), int(size));
}

QRect BattleView::marqueeStrip() const {
    return QRect(0, height() - style::kMarqueeBottom - style::kMarqueeHeight, width(), style::kMarqueeHeight);
}

void BattleView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The floor and the result's background, kept while the result's fade stands still.
    const QPair<qreal, qreal> result(_winner->value(), _loser->value());
    if (result != _floorFor) {
        _floor.markStale();
        _floorFor = result;
    }
    _floor.paint(*this, painter, [this](QPainter& into) {
        into.setRenderHint(QPainter::SmoothPixmapTransform);
        const auto cover = [&](const QString& name, qreal opacity) {
            if (opacity <= 0)
                return;
            const QPixmap image = asset(name);
            if (image.isNull())
                return;
            const QSizeF scaled = QSizeF(image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
            into.setOpacity(opacity);
            into.drawPixmap(QRectF(QPointF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled),
                            image, QRectF(image.rect()));
            into.setOpacity(1);
        };
        into.fillRect(rect(), palette::background);
        cover(QStringLiteral("assets/images/rebranding/platform.png"), 1);
        cover(QStringLiteral("assets/images/bg-winner.png"), _winner->value());
        cover(QStringLiteral("assets/images/bg-loser.png"), _loser->value());
    });

    const qreal raising = _raising->value();
    if (raising > 0) {
        // The logo in the top bar while the stake is negotiated.
        QSvgRenderer logo(QStringLiteral(":/assets/images/icons/ks-logo.svg"));
        if (logo.isValid()) {
            const QSizeF natural = logo.defaultSize();
            const qreal logoWidth = natural.height() > 0 ? natural.width() * style::kLogoHeight / natural.height() : 0;
            painter.setOpacity(raising);
            logo.render(&painter, QRectF((width() - logoWidth) / 2, (style::kTopBarHeight - style::kLogoHeight) / 2.0,
                                         logoWidth, style::kLogoHeight));
            painter.setOpacity(1);
        }
        // The side panels rise with the negotiation.
        const qreal top = style::kSidePanelTop + (1 - raising) * 80;
        const QList<QPointF> cut{{0.08, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.05}};
        const QList<QPointF> cutMirrored{{0, 0}, {0.92, 0}, {1, 0.05}, {1, 1}, {0, 1}};
        const auto panel = [&](qreal left, const QColor& colour, const QList<QPointF>& outline) {
            const QRectF box(left, top, style::kSidePanel.width(), style::kSidePanel.height());
            QLinearGradient fill(box.topLeft(), box.bottomLeft());
            fill.setColorAt(0, withAlpha(colour, 40));
            fill.setColorAt(1, withAlpha(colour, 0));
            painter.setOpacity(raising);
            drawShape(painter, box, outline, QBrush(fill));
            const LinearGradient side({withAlpha(colour, 77), withAlpha(colour, 0)}, {}, Alignment{0, -1},
                                      Alignment{0, 1});
            VantorAuraCustomBorder(outline, BorderSide::solid(palette::white, style::kSidePanelSide), std::nullopt,
                                   side)
                .paint(painter, box);
            painter.setOpacity(1);
        };
        panel(style::kSidePanelInset, style::playerSide, cut);
        panel(width() - style::kSidePanelInset - style::kSidePanel.width(), style::opponentSide, cutMirrored);
    }

    // The result's running line.
    const bool won = _winner->value() > 0;
    const qreal resultOpacity = won ? _winner->value() : _loser->value();
    if (resultOpacity > 0) {
        const QString text = won ? style::kWinnerText : style::kLoserText;
        const QFont font = appFont(font_families::teko, style::kMarqueeSize, 700);
        // Measured once per text: laying the line out again at every frame costs more than its copy.
        if (_marqueeAdvanceWon != won) {
            _marqueeAdvance = QFontMetricsF(font).horizontalAdvance(text);
            _marqueeAdvanceWon = won;
        }
        const qreal advance = _marqueeAdvance;
        const QRectF strip(marqueeStrip());
        // One copy of the line, drawn once: the tint runs top to bottom, so every copy looks alike.
        const qreal ratio = devicePixelRatioF();
        const QSize line = (QSizeF(advance + 1, strip.height()) * ratio).toSize();
        if (advance > 0 && (_marqueeLine.size() != line || _marqueeWon != won)) {
            QLinearGradient tint(0, 0, 0, strip.height());
            if (won) {
                tint.setColorAt(0, palette::white);
                tint.setColorAt(1, withAlpha(palette::accentGreen, 128));
            } else {
                tint.setColorAt(0, withAlpha(palette::white, 128));
                tint.setColorAt(0.6, palette::defeatPurple);
            }
            QPixmap picture(line);
            picture.setDevicePixelRatio(ratio);
            picture.fill(Qt::transparent);
            QPainter into(&picture);
            into.setFont(font);
            into.setPen(QPen(QBrush(tint), 1));
            into.drawText(QRectF(0, 0, advance + 1, strip.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
            into.end();
            _marqueeLine = picture;
            _marqueeWon = won;
        }
        const qreal elapsed = (QDateTime::currentMSecsSinceEpoch() - _marqueeStart) / 1000.0;
        const qreal shift = advance > 0 ? std::fmod(elapsed * style::kMarqueeSpeed, advance) : 0;
        painter.save();
        painter.setOpacity(resultOpacity);
        painter.setClipRect(strip);
        // At whole pixels: a copy, where a line placed between pixels would be resampled each frame.
        const QRegion seen = KeptPicture::paintable(painter, strip.toRect());
        for (qreal x = -shift; advance > 0 && x < width(); x += advance)
            KeptPicture::copy(painter, seen, _marqueeLine, QPoint(qRound(x), int(strip.top())));
        painter.restore();
    }
}

bool BattleView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _veil && event->type() == QEvent::MouseButtonPress) {
        setShowMetrics(false);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- dialogs ---------------------------------------------------------------------------------------

namespace {

QWidget* dialogTitle(const QString& text) {
    auto* title = new QWidget;
    auto* column = new QVBoxLayout(title);
    // Room above for the frame's close mark, which would otherwise sit on the title.
    column->setContentsMargins(0, 40, 0, 0);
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
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (!body.isEmpty())
        column->addWidget(textLabel(body, style::text(14),
                                    {.wordWrap = true, .alignment = Qt::AlignCenter, .format = Qt::PlainText}));
    column->addSpacing(24);
    for (QWidget* action : actions)
        column->addWidget(action);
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
    const QSize half(322 - 48, 44);
    auto* confirm = darkButton(
        QStringLiteral("ABANDONAR"), 20, VantorAuraIcons::leave,
        [surrender = std::move(surrender), close] {
            if (surrender)
                surrender();
            close();
        },
        feedback_colors::deepError, half);
    confirm->setObjectName(QStringLiteral("confirmSurrender"));
    auto* cancel = darkButton(QStringLiteral("CANCELAR"), 20, std::nullopt, close, style::darkButton, half);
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
