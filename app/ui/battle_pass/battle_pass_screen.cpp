#include "ui/battle_pass/battle_pass_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/async.h"
#include "core/battle_pass_progress.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "providers/balance_change.h"
#include "theme/borders/shape_border.h"
#include "theme/borders/sliced_border.h"
#include "theme/curves.h"
#include "theme/gradients.h"
#include "theme/vantor_aura_icons.h"
#include "ui/battle_pass/battle_pass_style.h"
#include "ui/dashboard/base_app_screen.h"
#include "widgets/battle_pass/currency_row.h"
#include "widgets/battle_pass/mission_item.h"
#include "widgets/battle_pass/rank_indicator.h"
#include "widgets/battle_pass/reward_item.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/custom_paints/arrow_container_painter.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/feedback/toast.h"
#include "widgets/glyph_view.h"
#include "widgets/remote_picture.h"
#include "widgets/screen_action.h"
#include "widgets/text_label.h"
#include "widgets/thin_scroll_bar.h"
#include "widgets/vantor_aura/buttons/alt_elevated_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "widgets/vantor_aura/divider.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace kestrova {

namespace {

namespace style = battle_pass_style;
namespace colors = battle_pass_colors;

const QString kLoadFailed = QStringLiteral("Erro ao carregar os dados do Passe de Batalha.");
const QString kNoPass = QStringLiteral("Não foi possível carregar o Passe de Batalha.");
const QString kClaimRefused = QStringLiteral("Erro ao resgatar recompensa.");
const QString kClaimFailed = QStringLiteral("Ocorreu um erro inesperado ao resgatar a recompensa.");
constexpr char kPassBought[] = "Passe de batalha adquirido com sucesso!";

// The first field error, in the reply's order; an empty list counts as none.
std::optional<QString> firstFieldError(const CustomApiError& error) {
    if (!error.fieldErrors || error.fieldErrors->empty())
        return std::nullopt;
    return error.fieldErrors->front().second;
}

// The level bar with a marker per level: green up to the player's level, gold to the next one,
// grey beyond.
class LevelBar : public QWidget {
public:
    LevelBar(std::vector<BattlePassLevel> levels, std::int64_t level, QWidget* parent = nullptr)
        : QWidget(parent), _levels(std::move(levels)), _level(level) {
        setFixedSize(int(_levels.size() + 1) * style::kCell, style::kBarRowHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal cells = qreal(_levels.size() + 1);
        const qreal a = std::clamp((_level + 0.5) / cells, 0.0, 1.0);
        const qreal b = std::max(a, std::clamp((_level + 1.5) / cells, 0.0, 1.0));
        const qreal markerY = style::kMarker / 2.0 + 4;
        QLinearGradient bar(0, 0, width(), 0);
        bar.setColorAt(0, colors::trackDoneFrom);
        bar.setColorAt(a, colors::trackDoneTo);
        bar.setColorAt(std::min(1.0, a + 1e-6), colors::trackNextFrom);
        bar.setColorAt(b, colors::trackNextTo);
        bar.setColorAt(std::min(1.0, b + 1e-6), colors::trackAhead);
        bar.setColorAt(1, colors::trackAhead);
        painter.fillRect(QRectF(0, markerY - style::kBarHeight / 2.0, width(), style::kBarHeight), bar);
        for (std::size_t i = 0; i < _levels.size(); ++i) {
            const BattlePassLevel& level = _levels[i];
            const qreal centre = (qreal(i) + 1.5) * style::kCell;
            const QColor outline = level.level() <= _level       ? colors::trackDoneTo
                                   : level.level() == _level + 1 ? colors::trackNextTo
                                                                 : colors::trackAhead;
            const QRectF marker(centre - style::kMarker / 2.0, markerY - style::kMarker / 2.0, style::kMarker,
                                style::kMarker);
            painter.setPen(QPen(outline, 3));
            painter.setBrush(colors::markerFill);
            painter.drawEllipse(marker);
            painter.setFont(style::markerNumber().font());
            painter.setPen(palette::white);
            painter.drawText(marker, Qt::AlignCenter, QString::number(level.level()));
            painter.setFont(style::markerXp().font());
            painter.setPen(*style::markerXp().color);
            painter.drawText(QRectF(centre - style::kCell / 2.0, marker.bottom() + 4, style::kCell, 18),
                             Qt::AlignHCenter | Qt::AlignTop,
                             QString::number(level.xpToUnlock()) + QStringLiteral(" BP"));
        }
    }

private:
    std::vector<BattlePassLevel> _levels;
    std::int64_t _level;
};

// A chevron button beside the track.
class ArrowButton : public QAbstractButton {
public:
    ArrowButton(bool right, QWidget* parent = nullptr) : QAbstractButton(parent), _right(right) {
        setFixedWidth(style::kArrowWidth);
        setCursor(Qt::PointingHandCursor);
        setObjectName(right ? QStringLiteral("scrollRight") : QStringLiteral("scrollLeft"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF c = QRectF(rect()).center();
        const qreal d = _right ? 1 : -1;
        QPainterPath chevron;
        chevron.moveTo(c.x() - 5 * d, c.y() - 12);
        chevron.lineTo(c.x() + 6 * d, c.y());
        chevron.lineTo(c.x() - 5 * d, c.y() + 12);
        QPen pen(underMouse() ? palette::mint : palette::white, 3);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawPath(chevron);
    }

private:
    bool _right;
};

// The missions panel's toggle: its glyph says whether the panel is open.
class GlyphButton : public QAbstractButton {
public:
    explicit GlyphButton(std::function<bool()> expanded, QWidget* parent = nullptr)
        : QAbstractButton(parent), _expanded(std::move(expanded)) {
        setFixedSize(32, 32);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        VantorAuraIcons::paint(painter, QRectF(rect()).adjusted(4, 4, -4, -4),
                               _expanded() ? style::kExpandedGlyph : style::kCollapsedGlyph, palette::white);
    }

private:
    std::function<bool()> _expanded;
};

// A panel drawn by a painter behind its children.
class PaintedPanel : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QRectF&)>;
    PaintedPanel(Paint paint, QWidget* parent = nullptr) : QWidget(parent), _paint(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        _paint(painter, QRectF(rect()));
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

private:
    Paint _paint;
};

// A layer that runs `onPress` when pressed.
class PressLayer : public QWidget {
public:
    PressLayer(QColor fill, std::function<void()> onPress, QWidget* parent = nullptr)
        : QWidget(parent), _fill(fill), _onPress(std::move(onPress)) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), _fill); }
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        guarded(QStringLiteral("battle pass layer"), [this] { _onPress(); });
    }

private:
    QColor _fill;
    std::function<void()> _onPress;
};

// The rewards preview of the dialog: the pass's picture, or the bundled one while it has none.
class PreviewPicture : public QWidget {
public:
    PreviewPicture(const std::optional<QString>& address, QWidget* parent = nullptr) : QWidget(parent) {
        setFixedSize(style::kPreview, style::kPreview);
        _placeholder = QPixmap(QStringLiteral(":/assets/images/rebranding/BP_Placeholder_Buying.png"));
        if (address && !address->isEmpty()) {
            _remote = new RemotePicture(*address, style::kPreview, false, this);
            _remote->hide();
            connect(_remote, &RemotePicture::loaded, this, qOverload<>(&QWidget::update));
        }
    }
    bool showsPlaceholder() const { return _remote == nullptr || _remote->picture().isNull(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPixmap& shown = showsPlaceholder() ? _placeholder : _remote->picture();
        if (shown.isNull())
            return;
        const QSizeF size = shown.deviceIndependentSize().scaled(QSizeF(this->size()), Qt::KeepAspectRatio);
        painter.drawPixmap(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), shown,
                           QRectF(shown.rect()));
    }

private:
    QPixmap _placeholder;
    RemotePicture* _remote = nullptr;
};

// The dialog's backdrop picture, clipped to the dialog outline.
class DialogBackdrop : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        static const QPixmap picture(QStringLiteral(":/assets/images/rebranding/BP_BG_Buying.png"));
        const qreal cut = 24;
        const QRectF box(rect());
        QPainterPath outline;
        outline.moveTo(box.left() + cut, box.top());
        outline.lineTo(box.right(), box.top());
        outline.lineTo(box.right(), box.bottom() - cut);
        outline.lineTo(box.right() - cut, box.bottom());
        outline.lineTo(box.left(), box.bottom());
        outline.lineTo(box.left(), box.top() + cut);
        outline.closeSubpath();
        painter.setClipPath(outline);
        const QSizeF size = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawPixmap(QRectF(QPointF((box.width() - size.width()) / 2, (box.height() - size.height()) / 2), size),
                           picture, QRectF(picture.rect()));
    }
};

QLabel* passLabel(const QString& text, const TextStyle& textStyle, Qt::Alignment alignment, const QString& name) {
    QLabel* label = textLabel(text, textStyle, {.alignment = alignment});
    label->setObjectName(name);
    return label;
}

}  // namespace

BattlePassScreen::BattlePassScreen(AppServices& services, StackRouter& router, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _rankingRepository(services.api, this, true),
      _battlePassRepository(services.api, this, false),
      _accountRepository(services.api, this, true),
      _purchase(new ScreenAction(this)) {
    setObjectName(QStringLiteral("BattlePassRoute"));
    _scroll = new QVariantAnimation(this);
    _scroll->setDuration(style::kScrollMs);
    _scroll->setEasingCurve(easingCurve(Curve::easeInOut));
    connect(_scroll, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _trackOffset = value.toInt();
        if (_track != nullptr)
            _track->horizontalScrollBar()->setValue(_trackOffset);
    });
    _missionsSize = new QVariantAnimation(this);
    _missionsSize->setDuration(style::kMissionsMs);
    _missionsSize->setStartValue(0.0);
    _missionsSize->setEndValue(1.0);
    connect(_missionsSize, &QVariantAnimation::valueChanged, this, [this] { placeOverlays(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();

    runDetached(this, fetchAccountQuietly(), QStringLiteral("battle pass account"));
    runDetached(this, fetchSeason(), QStringLiteral("battle pass season"));
    runDetached(this, loadBattlePassData(), QStringLiteral("battle pass"));
}

BattlePassScreen::~BattlePassScreen() {
    // Not now: the page may be going with the frame that the router's change would redraw.
    if (_dialog) {
        StackRouter* root = &_services.router;
        QTimer::singleShot(0, root, [root, dialog = _dialog] {
            if (dialog)
                root->popPage(dialog);
        });
    }
}

RewardItem* BattlePassScreen::rewardItem(qint64 rewardId) const {
    return _body != nullptr ? _body->findChild<RewardItem*>(QStringLiteral("reward%1").arg(rewardId)) : nullptr;
}

std::vector<std::optional<BattlePassReward>> BattlePassScreen::freeRow(const BattlePass& pass,
                                                                       const std::vector<BattlePassReward>& rewards) {
    std::vector<std::optional<BattlePassReward>> row;
    for (const BattlePassLevel& level : pass.levels()) {
        const auto found = std::find_if(rewards.begin(), rewards.end(), [&level](const BattlePassReward& reward) {
            return reward.category() == QLatin1String("FREE") && reward.level() == level.level();
        });
        row.push_back(found != rewards.end() ? std::optional(*found) : std::nullopt);
    }
    return row;
}

std::vector<BattlePassReward> BattlePassScreen::paidRow(const std::vector<BattlePassReward>& rewards) {
    std::vector<BattlePassReward> row;
    std::copy_if(rewards.begin(), rewards.end(), std::back_inserter(row),
                 [](const BattlePassReward& reward) { return reward.category() == QLatin1String("PAID"); });
    return row;
}

QString BattlePassScreen::endDateText(const std::optional<Season>& season) {
    if (!season || !season->endDate())
        return QStringLiteral("--/--/--");
    const DateParts parts = season->endDate()->toLocal().parts();
    return QStringLiteral("%1/%2/%3")
        .arg(parts.day, 2, 10, QLatin1Char('0'))
        .arg(parts.month, 2, 10, QLatin1Char('0'))
        .arg(((parts.year % 100) + 100) % 100, 2, 10, QLatin1Char('0'));
}

QString BattlePassScreen::purchaseFailureText(const CustomApiError& error, const QString& currency) {
    if (const std::optional<QString> field = firstFieldError(error))
        return *field;
    // Only the back end's own refusal means the balance is short; a time-out or a failure of the
    // server says what it is.
    if (error.status && *error.status >= 400 && *error.status < 500)
        return currency == QLatin1String("gem") ? QStringLiteral("Você não tem gemas suficientes.")
                                                : QStringLiteral("Você não tem moedas suficientes.");
    return error.message;
}

QCoro::Task<> BattlePassScreen::loadBattlePassData() {
    const Liveness alive = _life.liveness();
    _loading = true;
    rebuild();
    // The three reads run at once; each is awaited after all have started.
    QCoro::Task<BattlePass> passTask = _battlePassRepository.getCurrentBattlePass();
    QCoro::Task<std::vector<BattlePassReward>> rewardsTask = _battlePassRepository.getBattlePassRewards();
    QCoro::Task<std::vector<BattlePassMission>> missionsTask = _battlePassRepository.getBattlePassMissions();
    std::optional<BattlePass> pass;
    std::optional<std::vector<BattlePassReward>> rewards;
    std::optional<std::vector<BattlePassMission>> missions;
    std::exception_ptr failure;
    try {
        pass = co_await std::move(passTask);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        rewards = co_await std::move(rewardsTask);
    } catch (...) {
        failure = failure ? failure : std::current_exception();
    }
    try {
        missions = co_await std::move(missionsTask);
    } catch (...) {
        failure = failure ? failure : std::current_exception();
    }
    if (!alive)
        co_return;
    _loading = false;
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const CustomApiError& error) {
            logLine(QStringLiteral("Passe de batalha não carregado: ") + error.message);
        } catch (...) {
            reportException(std::current_exception(), QStringLiteral("battle pass"));
        }
        throwSnackBar(this, kLoadFailed, feedback_colors::error);
    } else {
        _pass = std::move(pass);
        _rewards = std::move(*rewards);
        _missions = std::move(*missions);
    }
    rebuild();
}

QCoro::Task<> BattlePassScreen::fetchAccount() {
    const Liveness alive = _life.liveness();
    SessionManagerService& session = _services.session;
    const std::optional<Account> stored = co_await session.getCurrentUser();
    if (!alive || !stored || !stored->id())
        co_return;
    const Account fresh = co_await _accountRepository.getAccount(*stored->id());
    if (alive)
        _services.header.setAccount(fresh);
}

QCoro::Task<> BattlePassScreen::fetchAccountQuietly() {
    try {
        co_await fetchAccount();
    } catch (const CustomApiError& error) {
        // The client has shown it; the header keeps what it had.
        logLine(QStringLiteral("A conta não pôde ser relida: ") + error.message);
    }
}

QCoro::Task<> BattlePassScreen::fetchSeason() {
    const Liveness alive = _life.liveness();
    try {
        Season season = co_await _rankingRepository.getCurrentSeason();
        if (!alive)
            co_return;
        _season = std::move(season);
        rebuild();
    } catch (const CustomApiError& error) {
        logLine(QStringLiteral("Temporada não carregada: ") + error.message);
    }
}

QCoro::Task<> BattlePassScreen::claimReward(qint64 rewardId) {
    const Liveness alive = _life.liveness();
    AppServices& services = _services;
    if (_claimingRewardIds.contains(rewardId))
        co_return;
    _claimingRewardIds.insert(rewardId);
    rebuild();
    std::optional<QString> failure;
    try {
        const Liveness servicesAlive = services.liveness();
        co_await _battlePassRepository.claimReward(rewardId);
        // A reward may be coins or gems: the header follows even if this page has gone, while the
        // window stands.
        if (servicesAlive)
            co_await rereadAccount(services, alive ? this : nullptr);
    } catch (const CustomApiError& error) {
        failure = firstFieldError(error).value_or(kClaimRefused);
    } catch (...) {
        if (alive)
            reportException(std::current_exception(), QStringLiteral("reward claim"));
        failure = kClaimFailed;
    }
    if (!alive)
        co_return;
    if (failure) {
        throwSnackBar(this, *failure, feedback_colors::error);
    } else {
        const auto found = std::find_if(_rewards.begin(), _rewards.end(),
                                        [rewardId](const BattlePassReward& reward) { return reward.id() == rewardId; });
        if (found != _rewards.end())
            *found = found->copyWith({.status = QStringLiteral("Reivindicado")});
    }
    _claimingRewardIds.remove(rewardId);
    rebuild();
    Q_EMIT claimEnded(rewardId);
}

void BattlePassScreen::openPurchaseDialog() {
    if (_dialog || !_pass)
        return;
    const BattlePass& pass = *_pass;
    auto* title = new QWidget;
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(new VantorAuraDivider(palette::mint), 1);
    titleRow->addWidget(textLabel(QStringLiteral("COMPRAR PASSE DE BATALHA"), style::dialogTitle()));
    titleRow->addWidget(new VantorAuraDivider(palette::mint), 1);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(20);
    auto* body = new QHBoxLayout;
    body->setSpacing(24);
    auto* preview = new PreviewPicture(pass.rewardsPreviewImage());
    preview->setObjectName(QStringLiteral("rewardsPreview"));
    body->addWidget(preview);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(10);
    texts->addStretch(1);
    texts->addWidget(textLabel(pass.name(), style::passName()));
    texts->addWidget(textLabel(pass.description(), style::dialogText(), {.wordWrap = true}));
    auto* prices = new QHBoxLayout;
    prices->setSpacing(12);
    prices->addWidget(new CurrencyRow(QStringLiteral("assets/images/coin.png"), pass.priceCoins()));
    prices->addWidget(textLabel(QStringLiteral("ou"), style::dialogText()));
    prices->addWidget(new CurrencyRow(QStringLiteral("assets/images/gems.png"), pass.priceGems()));
    prices->addStretch(1);
    texts->addLayout(prices);
    texts->addStretch(1);
    body->addLayout(texts, 1);
    column->addLayout(body);

    const auto buyButton = [this](const QString& currency, const QString& label, const QString& icon,
                                  const QColor& color) {
        VantorAuraElevatedButton::Params params;
        params.child = label;
        params.color = color;
        params.contrastColor = palette::onAccent;
        params.icon = ButtonIcon{std::nullopt, QPixmap(icon), 24, std::nullopt};
        params.size = QSize(360, 52);
        params.maximumSize = QSize(360, 52);
        params.fontSize = 17;
        params.onPressed = [self = QPointer<BattlePassScreen>(this), currency] {
            if (self)
                runDetached(self, self->buyPass(currency), QStringLiteral("battle pass purchase"));
        };
        auto* button = new VantorAuraElevatedButton(params);
        button->setObjectName(currency == QLatin1String("coin") ? QStringLiteral("buyWithCoins")
                                                                : QStringLiteral("buyWithGems"));
        _purchase->bindButton(button, label);
        return button;
    };
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    VantorAuraElevatedButton* coins =
        buyButton(QStringLiteral("coin"), QStringLiteral("COMPRAR COM MOEDAS (%1)").arg(pass.priceCoins()),
                  QStringLiteral(":/assets/images/coins_48.png"), colors::coinButton);
    VantorAuraElevatedButton* gems =
        buyButton(QStringLiteral("gem"), QStringLiteral("COMPRAR COM GEMAS (%1)").arg(pass.priceGems()),
                  QStringLiteral(":/assets/images/gems_48.png"), colors::gemButton);
    buttons->addWidget(coins, 1);
    buttons->addWidget(gems, 1);
    column->addLayout(buttons);
    VantorAuraElevatedButton::Params closeParams;
    closeParams.child = QStringLiteral("FECHAR");
    closeParams.color = colors::closeButton;
    closeParams.contrastColor = palette::white;
    closeParams.fontSize = 18;
    closeParams.size = QSize(200, 44);
    closeParams.onPressed = [self = QPointer<BattlePassScreen>(this)] {
        if (self)
            QTimer::singleShot(0, self, [self] { self->closePurchaseDialog(); });
    };
    auto* close = new VantorAuraElevatedButton(closeParams);
    close->setObjectName(QStringLiteral("closePurchase"));
    column->addWidget(close, 0, Qt::AlignHCenter);

    DefaultAlertDialog::Params params;
    params.size = QSizeF(style::kDialogWidth, 0);
    params.showCloseButton = true;
    params.title = title;
    params.content = content;
    params.background = new DialogBackdrop;
    params.padding = QMargins(32, 24, 32, 24);
    // A press beside the frame, or Escape, closes it; not while the purchase runs.
    params.onOutside = [self = QPointer<BattlePassScreen>(this)] {
        if (self && !self->_purchase->isBusy())
            self->closePurchaseDialog();
    };
    auto* dialog = new DefaultAlertDialog(std::move(params));
    dialog->setObjectName(QStringLiteral("battlePassPurchase"));
    _dialog = dialog;
    _dialogButtons = {coins, gems};
    runDetached(
        this, _services.router.pushDialog(dialog), [](const std::optional<QVariant>&) {},
        QStringLiteral("battle pass purchase dialog"));
}

void BattlePassScreen::closePurchaseDialog() {
    if (_dialog)
        _services.router.popPage(_dialog);
    _dialog = nullptr;
    _dialogButtons.clear();
}

QCoro::Task<> BattlePassScreen::buyPass(QString currency) {
    const Liveness alive = _life.liveness();
    // The word of the purchase and the header's new balances do not wait for this page.
    QCoro::Task<> call = paidThenTold(_battlePassRepository.buyBattlePass(currency), _services, window(),
                                      QString::fromUtf8(kPassBought));
    const std::optional<ApiOutcome<std::monostate>> outcome =
        co_await _purchase->run(std::move(call), Faults::screenSays);
    if (!outcome || !alive)
        co_return;
    if (!outcome->value) {
        _purchase->setBusy(false);
        purchaseFailed(outcome->refused, currency);
        Q_EMIT purchaseEnded(false);
        co_return;
    }
    co_await loadBattlePassData();
    if (!alive)
        co_return;
    _purchase->setBusy(false);
    closePurchaseDialog();
    Q_EMIT purchaseEnded(true);
}

void BattlePassScreen::purchaseFailed(const std::optional<CustomApiError>& refusal, const QString& currency) {
    NotificationOptions options;
    options.backgroundColor = feedback_colors::error;
    options.autoCloseDuration = std::chrono::seconds(10);
    const QString title =
        refusal ? QStringLiteral("Erro ao comprar o passe") : QStringLiteral("Ocorreu um erro inesperado");
    const QString description =
        refusal ? purchaseFailureText(*refusal, currency) : QStringLiteral("Tente novamente mais tarde.");
    options.description = textLabel(description, style::dialogText().withColor(palette::white), {.wordWrap = true});
    options.description->setObjectName(QStringLiteral("purchaseFailure"));
    QWidget* anchor = _dialog ? static_cast<QWidget*>(_dialog) : this;
    throwNotification(anchor, title, std::move(options));
}

void BattlePassScreen::scrollRewards(int delta) {
    if (_track == nullptr)
        return;
    QScrollBar* bar = _track->horizontalScrollBar();
    const int from = bar->value();
    const int to = std::clamp(from + delta, bar->minimum(), bar->maximum());
    _scroll->stop();
    _scroll->setStartValue(from);
    _scroll->setEndValue(to);
    _scroll->start();
}

void BattlePassScreen::setMissionsExpanded(bool expanded) {
    if (_missionsExpanded == expanded)
        return;
    _missionsExpanded = expanded;
    _missionsSize->stop();
    _missionsSize->setDirection(expanded ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    _missionsSize->start();
    rebuild();
}

void BattlePassScreen::rebuild() {
    if (_track != nullptr)
        _trackOffset = _track->horizontalScrollBar()->value();
    _track = nullptr;
    _passHeader = nullptr;
    _trackPanel = nullptr;
    _trackInset = nullptr;
    QWidget* next = nullptr;
    if (_loading) {
        next = new CircularProgressIndicator(40, 4, palette::white);
        next->setObjectName(QStringLiteral("loading"));
    } else if (!_pass) {
        next = textLabel(kNoPass, style::failure(), {.alignment = Qt::AlignCenter});
        next->setObjectName(QStringLiteral("loadFailed"));
    } else {
        next = buildPassView();
    }
    if (_body != nullptr) {
        delete layout()->replaceWidget(_body, next);
        // Later: a tile of the old view may be the one whose click got us here. Out of the page
        // at once, so that nothing finds it meanwhile.
        _body->hide();
        _body->setParent(nullptr);
        _body->deleteLater();
    } else {
        layout()->addWidget(next);
    }
    _body = next;
    if (_track != nullptr) {
        _trackInset->setFixedWidth(trackInset());
        // Laid out now so that the track keeps its place across a rebuild.
        _body->resize(size());
        _body->layout()->activate();
        _track->widget()->adjustSize();
        QScrollBar* bar = _track->horizontalScrollBar();
        bar->setRange(0, std::max(0, _track->widget()->width() - _track->viewport()->width()));
        bar->setValue(_trackOffset);
    }
    buildMissionsPanel();
    placeOverlays();
    Q_EMIT updated();
}

QWidget* BattlePassScreen::buildPassView() {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("passView"));
    auto* outer = new QHBoxLayout(view);
    outer->setContentsMargins(style::kPassMargins);
    auto* column = new QVBoxLayout;
    column->setSpacing(style::kPassSpacing);
    _passHeader = buildHeader();
    column->addWidget(_passHeader);
    // Where the page is too short for the missions panel's room below the track, the track keeps
    // clear of the collapsed panel beside it instead (placeOverlays).
    auto* trackRow = new QHBoxLayout;
    trackRow->setContentsMargins(0, 0, 0, 0);
    trackRow->setSpacing(0);
    _trackInset = new QWidget;
    _trackInset->setFixedWidth(0);
    trackRow->addWidget(_trackInset);
    _trackPanel = buildTrackPanel();
    trackRow->addWidget(_trackPanel, 1);
    column->addLayout(trackRow);
    column->addStretch(1);
    auto* holder = new QWidget;
    holder->setMaximumWidth(style::kColumnWidth);
    holder->setLayout(column);
    column->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(0);
    outer->addWidget(holder, 1);
    outer->addStretch(0);
    return view;
}

QWidget* BattlePassScreen::buildHeader() {
    const BattlePass& pass = *_pass;
    const PlayerProgress& progress = pass.playerProgress();
    const bool paid = progress.hasPaidPass();
    const RankProgress rank = rankProgress(pass.levels(), progress.level(), progress.currentXp());

    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("passHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    auto* ring = new RankIndicator(progress.level(), rank.fraction, rank.label(), paid,
                                   pass.levelDecoratorImage().value_or(QString()));
    ring->setObjectName(QStringLiteral("rankIndicator"));
    row->addWidget(ring, 0, Qt::AlignVCenter);

    const Qt::Alignment align = paid ? Qt::AlignLeft : Qt::AlignHCenter;
    auto* info = new QWidget;
    info->setObjectName(QStringLiteral("passInfo"));
    auto* lines = new QVBoxLayout(info);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    lines->addWidget(passLabel(pass.name(), style::passName(), align, QStringLiteral("passName")));
    lines->addWidget(passLabel(QStringLiteral("Temporada ") + QString::number(pass.id()), style::passLine(), align,
                               QStringLiteral("passSeason")));
    lines->addWidget(passLabel(QStringLiteral("Termina em ") + endDateText(_season), style::passLine(), align,
                               QStringLiteral("passEnd")));
    if (paid) {
        row->addWidget(info, 1, Qt::AlignVCenter);
        auto* badge = new PaintedPanel([](QPainter& painter, const QRectF& box) {
            QPainterPath path;
            path.addRoundedRect(box.adjusted(1, 1, -1, -1), 6, 6);
            painter.setPen(QPen(QBrush(premiumAcquiredGradient().shaderFor(box)), 2));
            painter.drawPath(path);
        });
        badge->setObjectName(QStringLiteral("premiumBadge"));
        auto* badgeRow = new QHBoxLayout(badge);
        badgeRow->setContentsMargins(16, 6, 16, 6);
        badgeRow->setSpacing(8);
        badgeRow->addWidget(new GlyphView(style::kPremiumGlyph, 22, palette::goldYellow));
        badgeRow->addWidget(textLabel(QStringLiteral("Premium Adquirido"), style::premium()));
        row->addWidget(badge, 0, Qt::AlignVCenter);
    } else {
        row->addStretch(1);
        row->addWidget(buildOffer(info), 0, Qt::AlignTop);
        row->addStretch(1);
        // The ring's width on the right keeps the offer in the middle.
        row->addSpacing(RankIndicator::kDecorator);
    }
    return header;
}

QWidget* BattlePassScreen::buildOffer(QWidget* info) {
    const BattlePass& pass = *_pass;
    auto painter =
        std::make_shared<ArrowContainerPainter>(colors::offerPanel,
                                                LinearGradient({palette::mint, withAlpha(palette::mint, 0)}, {},
                                                               Alignment::topCenter(), Alignment::bottomCenter()),
                                                2, 28);
    auto* offer = new PaintedPanel([painter](QPainter& p, const QRectF& box) { painter->paint(p, box.size()); });
    offer->setObjectName(QStringLiteral("passOffer"));
    offer->setFixedSize(style::kOffer);
    auto* column = new QVBoxLayout(offer);
    column->setContentsMargins(16, 14, 16, 30);
    column->setSpacing(8);
    column->addWidget(info);
    column->addStretch(1);
    VantorAuraAltElevatedButton::Params buy;
    buy.text = QStringLiteral("OBTER PASSE");
    buy.size = style::kOfferButton;
    buy.onPressed = [this] { openPurchaseDialog(); };
    auto* button = new VantorAuraAltElevatedButton(buy);
    button->setObjectName(QStringLiteral("getPass"));
    column->addWidget(button, 0, Qt::AlignHCenter);
    auto* prices = new QHBoxLayout;
    prices->setSpacing(6);
    prices->addStretch(1);
    const auto icon = [](const QString& asset) {
        auto* label = new QLabel;
        label->setPixmap(QPixmap(asset).scaledToHeight(22, Qt::SmoothTransformation));
        return label;
    };
    prices->addWidget(icon(QStringLiteral(":/assets/images/rebranding/Coin_KS_Icon.png")));
    prices->addWidget(
        passLabel(QString::number(pass.priceCoins()), style::price(), Qt::AlignLeft, QStringLiteral("priceCoins")));
    prices->addSpacing(6);
    prices->addWidget(textLabel(QStringLiteral("ou"), style::passLine()));
    prices->addSpacing(6);
    prices->addWidget(icon(QStringLiteral(":/assets/images/rebranding/Gem_KS_Icon.png")));
    prices->addWidget(
        passLabel(QString::number(pass.priceGems()), style::price(), Qt::AlignLeft, QStringLiteral("priceGems")));
    prices->addStretch(1);
    column->addLayout(prices);
    return offer;
}

QWidget* BattlePassScreen::buildTrackPanel() {
    auto* panel = new PaintedPanel([](QPainter& painter, const QRectF& box) {
        painter.fillRect(box, colors::trackPanel);
        VantorAuraSlicedBorder(BorderSide::solid(palette::badgeStroke, 1), 16, 16,
                               LinearGradient({palette::mint, palette::badgeStroke}))
            .paint(painter, box.adjusted(0.5, 0.5, -0.5, -0.5));
    });
    panel->setObjectName(QStringLiteral("trackPanel"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(8, 12, 8, 4);
    row->setSpacing(4);
    auto* left = new ArrowButton(false);
    connect(left, &QAbstractButton::clicked, this, [this] { scrollRewards(-style::kScrollStep); });
    auto* right = new ArrowButton(true);
    connect(right, &QAbstractButton::clicked, this, [this] { scrollRewards(style::kScrollStep); });
    _track = new QScrollArea;
    _track->setObjectName(QStringLiteral("rewardsTrack"));
    _track->setFrameShape(QFrame::NoFrame);
    _track->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _track->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _track->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    _track->horizontalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:horizontal { background: %1; height: 6px; margin: 0; border-radius: 3px; }"
                       "QScrollBar::handle:horizontal { background: %2; border-radius: 3px; min-width: 48px; }"
                       "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
                       "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: transparent; }")
            .arg(styleSheetColor(colors::trackAhead), styleSheetColor(palette::mint)));
    QWidget* content = buildTrackContent();
    _track->setWidget(content);
    _track->setFixedHeight(content->height() + _track->horizontalScrollBar()->sizeHint().height() + 4);
    row->addWidget(left);
    row->addWidget(_track, 1);
    row->addWidget(right);
    return panel;
}

QWidget* BattlePassScreen::buildTrackContent() {
    const BattlePass& pass = *_pass;
    const bool paid = pass.playerProgress().hasPaidPass();
    auto* content = new QWidget;
    const int cells = int(pass.levels().size()) + 1;
    content->setFixedSize(cells * style::kCell, 2 * style::kRowHeight + style::kBarRowHeight);
    const auto cellAt = [content](int index, int top, QWidget* child) {
        child->setParent(content);
        child->move(index * style::kCell + (style::kCell - child->width()) / 2,
                    top + (style::kRowHeight - child->height()) / 2);
    };
    const auto badge = [](const QString& asset, bool locked) {
        auto* box = new QWidget;
        box->setFixedSize(RewardIcon::kSide, RewardIcon::kSide);
        auto* picture = new QLabel(box);
        picture->setPixmap(QPixmap(asset).scaledToHeight(84, Qt::SmoothTransformation));
        picture->setGeometry(box->rect());
        picture->setAlignment(Qt::AlignCenter);
        if (locked) {
            auto* lock = new QLabel(box);
            lock->setObjectName(QStringLiteral("paidLock"));
            lock->setPixmap(QPixmap(QStringLiteral(":/assets/images/rebranding/Lock_Reward.png"))
                                .scaledToHeight(30, Qt::SmoothTransformation));
            lock->setGeometry(box->width() - 34, 2, 32, 32);
        }
        return box;
    };
    const auto tile = [this](const BattlePassReward& reward) {
        const qint64 id = reward.id();
        auto* item = new RewardItem(
            _services.heroes, reward,
            [this, id] { runDetached(this, claimReward(id), QStringLiteral("reward claim")); },
            _claimingRewardIds.contains(id));
        item->setObjectName(QStringLiteral("reward%1").arg(id));
        return item;
    };

    cellAt(0, 0, badge(QStringLiteral(":/assets/images/rebranding/PremiumBadge.png"), !paid));
    int index = 1;
    for (const BattlePassReward& reward : paidRow(_rewards))
        cellAt(index++, 0, tile(reward));
    auto* bar = new LevelBar(pass.levels(), pass.playerProgress().level(), content);
    bar->move(0, style::kRowHeight);
    const int freeTop = style::kRowHeight + style::kBarRowHeight;
    cellAt(0, freeTop, badge(QStringLiteral(":/assets/images/rebranding/FreeBadge.png"), false));
    index = 1;
    for (const std::optional<BattlePassReward>& reward : freeRow(pass, _rewards)) {
        if (reward)
            cellAt(index, freeTop, tile(*reward));
        ++index;
    }
    return content;
}

void BattlePassScreen::buildMissionsPanel() {
    const bool show = !_loading && _pass.has_value();
    if (_missionsPanel == nullptr) {
        _dim = new PressLayer(
            colors::dim, [this] { setMissionsExpanded(false); }, this);
        _dim->setObjectName(QStringLiteral("missionsDim"));
        auto* panel = new PaintedPanel(
            [](QPainter& painter, const QRectF& box) {
                const VantorAuraSlicedBorder border(BorderSide::solid(palette::mint, 1.5), 24, 24,
                                                    LinearGradient({palette::mint, palette::badgeStroke}));
                painter.fillPath(border.outerPath(box), palette::dialogFill);
                border.paint(painter, box.adjusted(0.75, 0.75, -0.75, -0.75));
            },
            this);
        panel->setObjectName(QStringLiteral("missionsPanel"));
        auto* column = new QVBoxLayout(panel);
        column->setContentsMargins(16, 12, 16, 16);
        column->setSpacing(8);
        auto* titleRow = new QHBoxLayout;
        titleRow->addWidget(textLabel(QStringLiteral("Missões"), style::panelTitle()));
        titleRow->addStretch(1);
        auto* toggle = new GlyphButton([this] { return _missionsExpanded; });
        toggle->setObjectName(QStringLiteral("missionsToggle"));
        connect(toggle, &QAbstractButton::clicked, this, [this] { setMissionsExpanded(!_missionsExpanded); });
        titleRow->addWidget(toggle);
        column->addLayout(titleRow);
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setStyleSheet(
            QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        useThinScrollBar(scroll);
        _missionsList = new QWidget;
        new QVBoxLayout(_missionsList);
        _missionsList->layout()->setContentsMargins(0, 0, 0, 0);
        _missionsList->layout()->setSpacing(8);
        scroll->setWidget(_missionsList);
        column->addWidget(scroll, 1);
        _missionsPanel = panel;
    }
    fillMissions();
    _missionsPanel->setVisible(show);
    _dim->setVisible(show && _missionsExpanded);
    _dim->raise();
    _missionsPanel->raise();
}

void BattlePassScreen::fillMissions() {
    QLayout* list = _missionsList->layout();
    while (QLayoutItem* item = list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const BattlePassMission& mission : _missions)
        list->addWidget(new MissionItem(mission));
    static_cast<QVBoxLayout*>(list)->addStretch(1);
}

void BattlePassScreen::placeOverlays() {
    if (_missionsPanel == nullptr)
        return;
    const qreal t = _missionsSize->currentValue().isValid() ? _missionsSize->currentValue().toReal()
                                                            : (_missionsExpanded ? 1.0 : 0.0);
    const QSize small = style::kMissionsCollapsed;
    const QSize large = style::kMissionsExpanded;
    const QSize now(
        int(small.width() + (large.width() - small.width()) * t),
        std::min(height() - 2 * style::kMissionsMargin, int(small.height() + (large.height() - small.height()) * t)));
    _missionsPanel->setGeometry(style::kMissionsMargin, height() - style::kMissionsMargin - now.height(), now.width(),
                                std::max(now.height(), 0));
    _dim->setGeometry(rect());
    if (_trackInset != nullptr)
        _trackInset->setFixedWidth(trackInset());
}

int BattlePassScreen::trackInset() const {
    if (_passHeader == nullptr || _trackPanel == nullptr)
        return 0;
    const QMargins margins = style::kPassMargins;
    const int trackBottom =
        margins.top() + _passHeader->sizeHint().height() + style::kPassSpacing + _trackPanel->sizeHint().height();
    const int collapsedTop = height() - style::kMissionsMargin - style::kMissionsCollapsed.height();
    if (trackBottom + style::kMissionsGap <= collapsedTop)
        return 0;
    const int columnWidth = std::min(width() - margins.left() - margins.right(), style::kColumnWidth);
    const int columnLeft = (width() - columnWidth) / 2;
    const int clear = style::kMissionsMargin + style::kMissionsCollapsed.width() + style::kMissionsGap;
    return std::max(0, clear - columnLeft);
}

void BattlePassScreen::resizeEvent(QResizeEvent*) {
    _backdrop = QImage();
    placeOverlays();
}

void BattlePassScreen::paintEvent(QPaintEvent*) {
    // What lies behind the page, blurred: the dashboard's frame with its hero as it stands still,
    // made again only when the frame changes; the plain background without a frame.
    QWidget* window = this->window();
    if (_frame == nullptr) {
        for (QWidget* above = parentWidget(); above != nullptr && _frame == nullptr; above = above->parentWidget())
            _frame = qobject_cast<BaseAppScreen*>(above);
        if (_frame != nullptr)
            connect(_frame, &BaseAppScreen::backdropChanged, this, [this] {
                _backdrop = QImage();
                update();
            });
    }
    if (_backdrop.isNull() && window != nullptr) {
        QImage behind;
        if (_frame != nullptr) {
            behind = _frame->stillBackdrop();
        } else {
            const QImage background(QStringLiteral(":/assets/images/bg-lobby.png"));
            if (!background.isNull()) {
                behind = QImage(window->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
                behind.fill(Qt::transparent);
                QPainter p(&behind);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                const QSizeF cover =
                    QSizeF(background.size()).scaled(QSizeF(behind.size()), Qt::KeepAspectRatioByExpanding);
                p.drawImage(
                    QRectF(QPointF((behind.width() - cover.width()) / 2, (behind.height() - cover.height()) / 2),
                           cover),
                    background);
            }
        }
        if (!behind.isNull()) {
            constexpr int kShrink = 4;
            QImage small = behind
                               .scaled((behind.size() / kShrink).expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            blurImage(small, style::kPageBlur / kShrink);
            _backdrop = small;
        }
    }
    if (_backdrop.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The frame fills the window; the page may sit anywhere in it.
    const QWidget* under = _frame != nullptr ? static_cast<const QWidget*>(_frame.data()) : window;
    const QPoint offset = mapTo(under, QPoint(0, 0));
    painter.drawImage(QRectF(-offset, QSizeF(under->size())), _backdrop);
}

}  // namespace kestrova
