#include "ui/ranking/ranking_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "router/stack_router.h"
#include "theme/gradients.h"
#include "theme/vantor_aura_icons.h"
#include "ui/ranking/ranking_rules.h"
#include "ui/ranking/ranking_state.h"
#include "ui/ranking/ranking_style.h"
#include "widgets/arrow_button.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/countdown_text.h"
#include "widgets/custom_paints/gradient_border_painter.h"
#include "widgets/glyph_view.h"
#include "widgets/list_model.h"
#include "widgets/list_view.h"
#include "widgets/remote_picture.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"
#include "widgets/vantor_aura/page_panel.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>
#include <stdexcept>

namespace kestrova {

namespace {

namespace style = ranking_style;

// Column heads and their shares of the width, left to right.
struct Column {
    QString head;
    int stretch;
};

const std::vector<Column>& columns() {
    static const std::vector<Column> all{
        {QString(), 1},
        {QStringLiteral("Posição"), 2},
        {QStringLiteral("Jogador"), 4},
        {QStringLiteral("RP"), 2},
        {QStringLiteral("Vitórias"), 2},
        {QStringLiteral("Pontos"), 2},
        {QString(), 1},
        {QStringLiteral("Premiação"), 3},
    };
    return all;
}

const ListColumns& rankingColumns() {
    static const ListColumns laid = [] {
        std::vector<ListColumns::Column> shares;
        for (const Column& column : columns())
            shares.push_back({0, column.stretch});
        return ListColumns(shares, 12, QMargins(12, 0, 12, 0));
    }();
    return laid;
}

// The season's rows as the table shows them.
class RankingRows : public RecordListModel<RankingEntry> {
public:
    enum Role { position = Qt::UserRole, badge, username, score, wins, points, prize, hasPrize, playerRow, divider };

    explicit RankingRows(QObject* parent)
        : RecordListModel({"position", "badge", "username", "score", "wins", "points", "prize", "hasPrize", "playerRow",
                           "dividerAfter"},
                          parent) {}

    void setSeason(std::optional<Season> season, std::vector<RankingEntry> rows) {
        _season = std::move(season);
        setRecords(std::move(rows));
    }

protected:
    QVariant cell(const RankingEntry& entry, int row, int role) const override {
        switch (role) {
            case Qt::DisplayRole:
            case username:
                return entry.username();
            case position:
                return ranking_rules::positionText(entry.position());
            case badge: {
                const std::optional<std::int64_t> place = entry.position();
                return place && *place >= 1 && *place <= 3 ? int(*place) : 0;
            }
            case score:
                return QString::number(entry.score());
            case wins:
                return QString::number(entry.wins().value_or(0));
            case points:
                return ranking_rules::pointsText(entry.battleScore());
            case prize:
            case hasPrize: {
                const std::optional<RankingReward> reward =
                    _season ? ranking_rules::prizeFor(*_season, entry.position()) : std::nullopt;
                return role == hasPrize ? QVariant(reward.has_value())
                                        : QVariant(reward ? reward->reward() : QString());
            }
            case playerRow:
                return _season && ranking_rules::isPlayerRow(*_season, entry);
            case divider:
                return ranking_rules::dividerAfter(row, rowCount());
            default:
                return {};
        }
    }

private:
    std::optional<Season> _season;
};

// The pill of the first three places: the tier's ring around its badge and the place.
void paintPositionBadge(QPainter& painter, const QRect& cell, int place, const QString& text) {
    static const QString images[] = {QStringLiteral(":/assets/images/rebranding/Gold_Badge.png"),
                                     QStringLiteral(":/assets/images/rebranding/Silver_Badge.png"),
                                     QStringLiteral(":/assets/images/rebranding/Copper_Badge.png")};
    const LinearGradient* rings[] = {&goldGradient(), &silverGradient(), &copperGradient()};
    const int textWidth = list_paint::textWidth(text, style::cell());
    const int width =
        style::kBadgeInsetLeft + style::kBadgePicture + style::kBadgeSpacing + textWidth + style::kBadgeInsetRight;
    const QRect pill = list_paint::placed(cell, QSize(std::min(width, cell.width()), style::kBadgeHeight),
                                          Qt::AlignLeft | Qt::AlignVCenter);
    painter.save();
    painter.translate(pill.topLeft());
    GradientBorderPainter(*rings[place - 1], 1.5, BorderShape::roundedSquare, style::kBadgeHeight / 2.0)
        .paint(painter, QSizeF(pill.size()));
    painter.restore();
    QRect inside = pill.adjusted(style::kBadgeInsetLeft, 0, -style::kBadgeInsetRight, 0);
    list_paint::drawPicture(painter, QRect(inside.left(), inside.top(), style::kBadgePicture, inside.height()),
                            images[place - 1], QSize(style::kBadgePicture, style::kBadgePicture));
    inside.setLeft(inside.left() + style::kBadgePicture + style::kBadgeSpacing);
    list_paint::text(painter, inside, text, style::cell());
}

// One ranked player; the signed-in player's row stands out faintly, and dividers set the first
// three and the player's own row apart.
class RankingRowDelegate : public ListDelegate {
public:
    using ListDelegate::ListDelegate;

    int rowHeight(const QModelIndex&) const override { return style::kRowHeight; }
    int gapBefore(const QModelIndex& index) const override { return index.row() == 0 ? 2 * style::kRowGap : 0; }
    int gapAfter(const QModelIndex& index) const override {
        const bool divider = index.data(RankingRows::divider).toBool();
        if (isLast(index))
            return divider ? style::kRowGap + 1 : 0;
        return style::kRowGap + (divider ? 1 + style::kRowGap : 0);
    }

protected:
    void paintRow(QPainter& painter, const ListRow& row, const QModelIndex& index) const override {
        if (index.data(RankingRows::playerRow).toBool())
            list_paint::roundedFill(painter, row.rect, style::kRowRadius,
                                    withAlpha(style::playerRow, style::kPlayerRowAlpha));
        if (index.data(RankingRows::divider).toBool())
            painter.fillRect(QRect(row.slot.left(), row.rect.bottom() + 1 + style::kRowGap, row.slot.width(), 1),
                             withAlpha(style::divider, style::kDividerAlpha));
        const std::vector<QRect> cells = rankingColumns().cells(row.rect);
        const TextStyle text = style::cell();
        const int place = index.data(RankingRows::badge).toInt();
        if (place > 0)
            paintPositionBadge(painter, cells[1], place, index.data(RankingRows::position).toString());
        else
            list_paint::text(painter, cells[1], index.data(RankingRows::position).toString(), text);
        list_paint::text(painter, cells[2], index.data(RankingRows::username).toString(), text);
        list_paint::text(painter, cells[3], index.data(RankingRows::score).toString(), text);
        list_paint::text(painter, cells[4], index.data(RankingRows::wins).toString(), text);
        list_paint::text(painter, cells[5], index.data(RankingRows::points).toString(), text);
        if (index.data(RankingRows::hasPrize).toBool()) {
            QRect prizeCell = cells[7];
            list_paint::drawPicture(painter,
                                    QRect(prizeCell.left(), prizeCell.top(), style::kGemPicture, prizeCell.height()),
                                    QStringLiteral(":/assets/images/rebranding/Gem_KS_Icon.png"),
                                    QSize(style::kGemPicture, style::kGemPicture));
            prizeCell.setLeft(prizeCell.left() + style::kGemPicture + style::kPrizeSpacing);
            list_paint::text(painter, prizeCell, index.data(RankingRows::prize).toString(), text);
        }
    }
};

class RowDivider : public QWidget {
public:
    RowDivider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), withAlpha(style::divider, style::kDividerAlpha));
    }
};

// A text button with its glyph after the text.
class TrailingGlyphLink : public QAbstractButton {
public:
    TrailingGlyphLink(const QString& text, char32_t glyph) : _glyph(glyph) {
        setText(text);
        setFont(style::help().font());
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return QSize(metrics.horizontalAdvance(text()) + 6 + style::kHelpGlyph,
                     std::max(metrics.height(), style::kHelpGlyph) + 8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = underMouse() ? palette::mint : style::help().color.value_or(palette::white);
        painter.setPen(color);
        painter.setFont(font());
        const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
        painter.drawText(QRect(0, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        const QRectF glyph(textWidth + 6, (height() - style::kHelpGlyph) / 2.0, style::kHelpGlyph, style::kHelpGlyph);
        VantorAuraIcons::paint(painter, glyph, _glyph, color);
    }

private:
    char32_t _glyph;
};

// The player's words for a failure.
QString failureWords(const Failure& failure) {
    if (failure.kind == Failure::Kind::unreadable)
        return QStringLiteral("resposta inválida do servidor");
    return failure.text;
}

}  // namespace

RankingScreen::RankingScreen(AppServices& services, Clock* clock, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _clock(clock),
      _state(new RankingState(services.api, this)) {
    setObjectName(RankingRoute::kName);

    auto* content = new QWidget;
    _body = new QVBoxLayout(content);
    _body->setContentsMargins(0, 0, 0, 0);
    _body->setSpacing(16);

    auto* frame =
        new SlicedCornerContainer(pagePanelParams(QStringLiteral("Ranking de Temporadas"), content, style::kPanel));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(frame);

    connect(_state, &RankingState::rankingChanged, this, &RankingScreen::followState);
    if (isLeagueOfLegends())
        runDetached(this, loadRankingData(), QStringLiteral("season ranking"));
    else
        rebuild();
}

RankingScreen::~RankingScreen() = default;

bool RankingScreen::isLeagueOfLegends() const {
    return _services.settings.currentGame == QLatin1String(kLeagueOfLegends);
}

bool RankingScreen::isLoading() const {
    return _state->ranking().isLoading();
}

std::optional<Season> RankingScreen::season() const {
    return _state->season();
}

std::optional<BattlePass> RankingScreen::battlePass() const {
    return _state->battlePass();
}

const std::vector<RankingEntry>& RankingScreen::rankingRows() const {
    return _state->rankingRows();
}

QCoro::Task<> RankingScreen::loadRankingData() {
    return _state->load();
}

void RankingScreen::followState() {
    _errorText.reset();
    const QString lead = QStringLiteral("Erro ao carregar ranking: ");
    if (_state->isFaulted()) {
        _errorText = lead + QStringLiteral("Erro desconhecido");
    } else if (const std::optional<Failure>& failure = _state->ranking().failure();
               failure && !_state->ranking().isLoading()) {
        _errorText = lead + failureWords(*failure);
        const QString detail = failure->error ? QString::fromUtf8(failure->error->what()) : failure->text;
        logLine(*_errorText + QStringLiteral(" (") + detail + QLatin1Char(')'));
    }
    rebuild();
}

void RankingScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The game may have changed while the page lay beneath another.
    if (_shownForLeague && *_shownForLeague != isLeagueOfLegends())
        rebuild();
}

void RankingScreen::rebuild() {
    clearLayout(_body);
    const bool league = isLeagueOfLegends();
    _shownForLeague = league;
    if (!league) {
        auto* soon = new QWidget;
        soon->setObjectName(QStringLiteral("comingSoon"));
        auto* column = new QVBoxLayout(soon);
        column->addStretch(1);
        column->addWidget(textLabel(QStringLiteral("Em breve"), style::comingSoon(), {.alignment = Qt::AlignCenter}));
        column->addWidget(textLabel(QStringLiteral("O ranking para Counter-Strike estará disponível em breve"),
                                    style::status(), {.alignment = Qt::AlignCenter}));
        column->addStretch(1);
        _body->addWidget(soon, 1);
        return;
    }
    _body->addWidget(header());
    _body->addWidget(content(), 1);
    _body->addWidget(helpButton(), 0, Qt::AlignRight);
}

QWidget* RankingScreen::header() {
    const std::optional<Season> season = _state->season();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("seasonHeader"));
    auto* line = new QHBoxLayout(box);
    // Below the panel's title.
    line->setContentsMargins(0, 48, 0, 0);
    line->setSpacing(24);

    auto* passBox = new QWidget;
    passBox->setObjectName(QStringLiteral("passPicture"));
    passBox->setFixedSize(style::kPassPicture, style::kPassPicture);
    const std::optional<BattlePass> battlePass = _state->battlePass();
    const std::optional<QString> image = battlePass ? battlePass->levelDecoratorImage() : std::nullopt;
    if (image && !image->isEmpty()) {
        auto* stack = new QVBoxLayout(passBox);
        stack->setContentsMargins(0, 0, 0, 0);
        auto* picture = new RemotePicture(*image, style::kPassPicture);
        stack->addWidget(picture);
        // The ring turns over the picture while it is on its way.
        auto* ring = new CircularProgressIndicator(style::kPassRing, 3, style::spinner, passBox);
        ring->setGeometry(passBox->rect());
        ring->setVisible(picture->state() == RemotePicture::State::loading);
        connect(picture, &RemotePicture::loaded, ring, &QWidget::hide);
        connect(picture, &RemotePicture::failed, ring, &QWidget::hide);
    }
    line->addWidget(passBox);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addStretch(1);
    QLabel* name = textLabel(season ? season->name().value_or(QString()) : QStringLiteral("Carregando..."),
                             style::seasonName(), {.format = Qt::PlainText});
    name->setObjectName(QStringLiteral("seasonName"));
    column->addWidget(name);
    if (season) {
        QLabel* number = textLabel(QStringLiteral("Temporada 3"), style::seasonNumber());
        number->setObjectName(QStringLiteral("seasonNumber"));
        column->addWidget(number);
    }
    if (season && season->endDate()) {
        auto* countdown = new CountdownText({.end = season->endDate()->toLocal(),
                                             .style = style::countdown(),
                                             .finishedText = QStringLiteral("Encerrado"),
                                             .clock = _clock});
        countdown->setObjectName(QStringLiteral("seasonCountdown"));
        column->addWidget(countdown);
    } else {
        QLabel* blank = textLabel(QString(), style::countdown());
        blank->setObjectName(QStringLiteral("seasonCountdown"));
        column->addWidget(blank);
    }
    column->addStretch(1);
    line->addLayout(column, 1);

    // The season arrows stand disabled, dimmed: they lead nowhere yet.
    const auto arrow = [](ArrowButton::Direction direction, const QString& name) {
        auto* button = new ArrowButton({.direction = direction,
                                        .size = QSize(style::kArrow, style::kArrow),
                                        .color = style::arrow,
                                        .disabledAlpha = 110,
                                        .pointingHand = false});
        button->setObjectName(name);
        button->setEnabled(false);
        return button;
    };
    auto* back = arrow(ArrowButton::Direction::back, QStringLiteral("previousSeason"));
    auto* forward = arrow(ArrowButton::Direction::forward, QStringLiteral("nextSeason"));
    line->addWidget(back, 0, Qt::AlignTop);
    line->addWidget(forward, 0, Qt::AlignTop);
    return box;
}

QWidget* RankingScreen::content() {
    if (isLoading()) {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("rankingLoading"));
        auto* column = new QVBoxLayout(box);
        column->addStretch(1);
        column->addWidget(new CircularProgressIndicator(style::kSpinner, 4, style::spinner), 0, Qt::AlignHCenter);
        column->addWidget(
            textLabel(QStringLiteral("Carregando ranking..."), style::status(), {.alignment = Qt::AlignCenter}));
        column->addStretch(1);
        return box;
    }
    if (_errorText) {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("rankingFailed"));
        auto* column = new QVBoxLayout(box);
        column->setSpacing(12);
        column->addStretch(1);
        column->addWidget(new GlyphView(VantorAuraIcons::info, style::kErrorGlyph, style::errorMark), 0,
                          Qt::AlignHCenter);
        QLabel* text = textLabel(*_errorText, style::status(),
                                 {.wordWrap = true, .alignment = Qt::AlignCenter, .format = Qt::PlainText});
        text->setObjectName(QStringLiteral("rankingError"));
        column->addWidget(text);
        QPointer<RankingScreen> self(this);
        auto* retry = mainButton(QStringLiteral("Tentar novamente"), QSize(220, 44), [self] {
            if (self)
                runDetached(self, self->loadRankingData(), QStringLiteral("season ranking"));
        });
        retry->setObjectName(QStringLiteral("retry"));
        column->addWidget(retry, 0, Qt::AlignHCenter);
        column->addStretch(1);
        return box;
    }
    return table();
}

QWidget* RankingScreen::table() {
    const std::optional<Season> season = _state->season();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("rankingTable"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    std::vector<ListHeader::Head> heads;
    for (const Column& each : columns())
        heads.push_back({each.head});
    column->addWidget(new ListHeader(rankingColumns(), std::move(heads), style::head(), style::kHeadHeight));
    column->addWidget(new RowDivider);

    auto* rows = new RankingRows(box);
    rows->setSeason(season, _state->rankingRows());
    auto* view = new ListView;
    view->setObjectName(QStringLiteral("rankingRows"));
    view->setModel(rows);
    view->setListDelegate(new RankingRowDelegate(view));
    column->addWidget(view, 1);
    return box;
}

QWidget* RankingScreen::helpButton() {
    auto* button = new TrailingGlyphLink(QStringLiteral("Entenda a pontuação"), VantorAuraIcons::help);
    button->setObjectName(QStringLiteral("scoringHelp"));
    QPointer<RankingScreen> self(this);
    // After the click: the navigation may take this page away.
    connect(button, &QAbstractButton::clicked, this, [self] {
        QTimer::singleShot(0, self, [self] {
            guarded(QStringLiteral("ranking help"), [self] {
                if (self)
                    runDetached(self, self->_services.router.navigate(AppRouter::dashboardPath(FaqRoute::kName)),
                                QStringLiteral("ranking help"));
            });
        });
    });
    return button;
}

}  // namespace kestrova
