#include "ui/ranking/ranking_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "models/decode_error.h"
#include "router/stack_router.h"
#include "theme/gradients.h"
#include "theme/vantor_aura_icons.h"
#include "ui/ranking/ranking_rules.h"
#include "ui/ranking/ranking_style.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/countdown_text.h"
#include "widgets/custom_paints/gradient_border_painter.h"
#include "widgets/elided_label.h"
#include "widgets/glyph_view.h"
#include "widgets/remote_picture.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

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

QHBoxLayout* rowLine(QWidget* owner) {
    auto* line = new QHBoxLayout(owner);
    line->setContentsMargins(12, 0, 12, 0);
    line->setSpacing(12);
    return line;
}

void addCell(QHBoxLayout* line, QWidget* cell, int column) {
    cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(cell, columns()[column].stretch);
}

QLabel* cellText(const QString& text, const QString& name, bool elide = false) {
    QLabel* label = elide ? new ElidedLabel(text) : new QLabel(text);
    applyTextStyle(label, style::cell(), {.alignment = Qt::AlignLeft | Qt::AlignVCenter, .format = Qt::PlainText});
    label->setObjectName(name);
    return label;
}

QLabel* picture(const QString& path, int size) {
    auto* view = new QLabel;
    const QPixmap image(path);
    if (!image.isNull())
        view->setPixmap(image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    view->setFixedSize(size, size);
    return view;
}

// The pill of the first three places: the tier's ring around its badge and the place.
class PositionBadge : public QWidget {
public:
    PositionBadge(std::int64_t position, const LinearGradient& ring, const QString& image)
        : _ring(ring, 1.5, BorderShape::roundedSquare, style::kBadgeHeight / 2.0) {
        setFixedHeight(style::kBadgeHeight);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(8, 0, 10, 0);
        line->setSpacing(4);
        line->addWidget(picture(image, style::kBadgePicture));
        QLabel* place = cellText(ranking_rules::positionText(position), QStringLiteral("position"));
        place->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        line->addWidget(place);
    }
    QSize sizeHint() const override { return QSize(QWidget::sizeHint().width(), style::kBadgeHeight); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        _ring.paint(painter, QSizeF(size()));
    }

private:
    GradientBorderPainter _ring;
};

QWidget* positionCell(std::optional<std::int64_t> position) {
    if (position && *position >= 1 && *position <= 3) {
        static const QString images[] = {QStringLiteral(":/assets/images/rebranding/Gold_Badge.png"),
                                         QStringLiteral(":/assets/images/rebranding/Silver_Badge.png"),
                                         QStringLiteral(":/assets/images/rebranding/Copper_Badge.png")};
        const LinearGradient* rings[] = {&goldGradient(), &silverGradient(), &copperGradient()};
        auto* box = new QWidget;
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        auto* badge = new PositionBadge(*position, *rings[*position - 1], images[*position - 1]);
        badge->setObjectName(QStringLiteral("positionBadge"));
        line->addWidget(badge);
        line->addStretch(1);
        return box;
    }
    return cellText(ranking_rules::positionText(position), QStringLiteral("position"));
}

QWidget* prizeCell(const std::optional<RankingReward>& prize) {
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    if (prize) {
        line->addWidget(picture(QStringLiteral(":/assets/images/rebranding/Gem_KS_Icon.png"), style::kGemPicture));
        line->addWidget(cellText(prize->reward(), QStringLiteral("prize"), true), 1);
    } else {
        line->addWidget(cellText(QString(), QStringLiteral("prize")), 1);
    }
    return box;
}

// One ranked player; the signed-in player's row stands out faintly.
class RankingRow : public QWidget {
public:
    explicit RankingRow(bool player) : _player(player) {
        setFixedHeight(style::kRowHeight);
        setProperty("playerRow", player);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!_player)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(style::playerRow, style::kPlayerRowAlpha));
        painter.drawRoundedRect(QRectF(rect()), style::kRowRadius, style::kRowRadius);
    }

private:
    bool _player;
};

class RowDivider : public QWidget {
public:
    explicit RowDivider(int afterRow) {
        setObjectName(QStringLiteral("rowDivider"));
        setProperty("afterRow", afterRow);
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), withAlpha(style::divider, style::kDividerAlpha));
    }
};

// A glyph button that stays disabled: the season arrows lead nowhere yet.
class ArrowButton : public QAbstractButton {
public:
    explicit ArrowButton(char32_t glyph) : _glyph(glyph) {
        setFixedSize(style::kArrow, style::kArrow);
        setEnabled(false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        VantorAuraIcons::paint(painter, QRectF(rect()), _glyph, withAlpha(style::arrow, isEnabled() ? 255 : 110));
    }

private:
    char32_t _glyph;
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

// What the log keeps of a failure.
QString failureDetail(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

// The player's words for a failure.
QString failureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const CustomApiError& error) {
        return error.detail.value_or(error.message);
    } catch (const DecodeError&) {
        return QStringLiteral("resposta inválida do servidor");
    } catch (...) {
        return QStringLiteral("Erro desconhecido");
    }
}

}  // namespace

RankingScreen::RankingScreen(AppServices& services, Clock* clock, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _clock(clock),
      _rankingRepository(services.api, QPointer<QObject>(this), true),
      _battlePassRepository(services.api, QPointer<QObject>(this), true) {
    setObjectName(RankingRoute::kName);

    auto* content = new QWidget;
    _body = new QVBoxLayout(content);
    _body->setContentsMargins(0, 0, 0, 0);
    _body->setSpacing(16);

    SlicedCornerContainer::Params panel;
    panel.title = QStringLiteral("Ranking de Temporadas");
    panel.child = content;
    panel.width = std::numeric_limits<qreal>::infinity();
    panel.margin = style::kPanelMargin;
    panel.padding = style::kPanelPadding;
    panel.backgroundColor = style::panel;
    auto* frame = new SlicedCornerContainer(panel);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(frame);

    if (isLeagueOfLegends())
        runDetached(this, loadRankingData(), QStringLiteral("season ranking"));
    else
        _isLoading = false;
    rebuild();
}

RankingScreen::~RankingScreen() = default;

bool RankingScreen::isLeagueOfLegends() const {
    return _services.settings.currentGame == QLatin1String(kLeagueOfLegends);
}

QCoro::Task<> RankingScreen::loadRankingData() {
    const Liveness alive = _life.liveness();
    _isLoading = true;
    _errorText.reset();
    rebuild();
    std::exception_ptr failure;
    try {
        Season season = co_await _rankingRepository.getCurrentSeason();
        if (!alive)
            co_return;
        BattlePass pass = co_await _battlePassRepository.getCurrentBattlePass();
        if (!alive)
            co_return;
        std::vector<RankingEntry> rows = ranking_rules::rowsWithPlayer(season);
        _season = std::move(season);
        _battlePass = std::move(pass);
        _rankingRows = std::move(rows);
    } catch (const CustomApiError&) {
        failure = std::current_exception();
    } catch (const DecodeError&) {
        failure = std::current_exception();
    } catch (...) {
        // Neither a refusal nor a bad reply: ours to hear about, and still the player's error view.
        failure = std::current_exception();
        reportException(failure, QStringLiteral("season ranking"));
    }
    if (!alive)
        co_return;
    if (failure) {
        _errorText = QStringLiteral("Erro ao carregar ranking: ") + failureText(failure);
        logLine(*_errorText + QStringLiteral(" (") + failureDetail(failure) + QLatin1Char(')'));
    }
    _isLoading = false;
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
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("seasonHeader"));
    auto* line = new QHBoxLayout(box);
    // Below the panel's title.
    line->setContentsMargins(0, 48, 0, 0);
    line->setSpacing(24);

    auto* passBox = new QWidget;
    passBox->setObjectName(QStringLiteral("passPicture"));
    passBox->setFixedSize(style::kPassPicture, style::kPassPicture);
    const std::optional<QString> image = _battlePass ? _battlePass->levelDecoratorImage() : std::nullopt;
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
    QLabel* name = textLabel(_season ? _season->name().value_or(QString()) : QStringLiteral("Carregando..."),
                             style::seasonName(), {.format = Qt::PlainText});
    name->setObjectName(QStringLiteral("seasonName"));
    column->addWidget(name);
    if (_season) {
        QLabel* number = textLabel(QStringLiteral("Temporada 3"), style::seasonNumber());
        number->setObjectName(QStringLiteral("seasonNumber"));
        column->addWidget(number);
    }
    if (_season && _season->endDate()) {
        auto* countdown = new CountdownText({.end = _season->endDate()->toLocal(),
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

    auto* back = new ArrowButton(VantorAuraIcons::back);
    back->setObjectName(QStringLiteral("previousSeason"));
    auto* forward = new ArrowButton(VantorAuraIcons::proceed);
    forward->setObjectName(QStringLiteral("nextSeason"));
    line->addWidget(back, 0, Qt::AlignTop);
    line->addWidget(forward, 0, Qt::AlignTop);
    return box;
}

QWidget* RankingScreen::content() {
    if (_isLoading) {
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
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("rankingTable"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* head = new QWidget;
    head->setFixedHeight(32);
    QHBoxLayout* headLine = rowLine(head);
    for (int c = 0; c < int(columns().size()); ++c)
        addCell(headLine, textLabel(columns()[c].head, style::head()), c);
    column->addWidget(head);
    column->addWidget(new RowDivider(-1));

    auto* scroll = transparentScrollArea();
    scroll->setObjectName(QStringLiteral("rankingRows"));
    auto* rowsView = new QWidget;
    auto* rows = new QVBoxLayout(rowsView);
    rows->setContentsMargins(0, 4, 0, 0);
    rows->setSpacing(2);
    const int count = int(_rankingRows.size());
    for (int i = 0; i < count; ++i) {
        const RankingEntry& entry = _rankingRows[i];
        auto* row = new RankingRow(_season && ranking_rules::isPlayerRow(*_season, entry));
        row->setObjectName(QStringLiteral("rankingRow%1").arg(i));
        QHBoxLayout* line = rowLine(row);
        addCell(line, new QWidget, 0);
        addCell(line, positionCell(entry.position()), 1);
        addCell(line, cellText(entry.username(), QStringLiteral("username"), true), 2);
        addCell(line, cellText(QString::number(entry.score()), QStringLiteral("score")), 3);
        addCell(line, cellText(QString::number(entry.wins().value_or(0)), QStringLiteral("wins")), 4);
        addCell(line, cellText(ranking_rules::pointsText(entry.battleScore()), QStringLiteral("points")), 5);
        addCell(line, new QWidget, 6);
        addCell(line, prizeCell(_season ? ranking_rules::prizeFor(*_season, entry.position()) : std::nullopt), 7);
        rows->addWidget(row);
        if (ranking_rules::dividerAfter(i, count))
            rows->addWidget(new RowDivider(i));
    }
    rows->addStretch(1);
    setTransparentWidget(scroll, rowsView);
    column->addWidget(scroll, 1);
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
