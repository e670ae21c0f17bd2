#include "ui/battle/match_dialog.h"

#include "core/error_sink.h"
#include "core/shown_text.h"
#include "theme/borders/custom_border.h"
#include "theme/gradient.h"
#include "ui/battle/match_dialog_style.h"
#include "widgets/animated_flip_counter.h"
#include "widgets/animated_value.h"
#include "widgets/rive/store_skin_rive.h"
#include "widgets/text_label.h"
#include "widgets/text_link_button.h"
#include "widgets/vantor_aura/buttons/alt_elevated_button.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace kestrova {

namespace {

using namespace match_dialog_style;

QPainterPath outlineIn(const QList<QPointF>& points, const QRectF& rect) {
    QPainterPath path;
    for (int i = 0; i < points.size(); ++i) {
        const QPointF p(rect.left() + points[i].x() * rect.width(), rect.top() + points[i].y() * rect.height());
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

// The panel: the two halves split along the diagonal, the heroes and names clipped to its outline.
class MatchPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = rect();
        const QPainterPath outline = outlineIn(panelOutline(), box);
        painter.fillPath(outline, panelFill);
        painter.setClipPath(outline);
        QPainterPath player;
        player.moveTo(box.topLeft());
        player.lineTo(box.topRight());
        player.lineTo(box.bottomLeft());
        player.closeSubpath();
        painter.fillPath(player, playerHalf);
        QPainterPath opponent;
        opponent.moveTo(box.topRight());
        opponent.lineTo(box.bottomRight());
        opponent.lineTo(box.bottomLeft());
        opponent.closeSubpath();
        painter.fillPath(opponent, opponentHalf);
    }
    void resizeEvent(QResizeEvent*) override {
        setMask(QRegion(outlineIn(panelOutline(), rect()).toFillPolygon().toPolygon()));
    }
};

// The side is drawn over the heroes, by the dialog itself.
void paintPanelSide(QPainter& painter, const QRect& panel) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(panelSide, kPanelSide));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outlineIn(panelOutline(), QRectF(panel)));
}

class VsBadge : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(kVsStroke / 2, kVsStroke / 2, -kVsStroke / 2, -kVsStroke / 2);
        const QPainterPath outline = outlineIn(vsOutline(), box);
        painter.fillPath(outline, vsFill);
        const LinearGradient stroke({vsStrokeTop, vsStrokeBottom}, {}, Alignment::topCenter(),
                                    Alignment::bottomCenter());
        painter.setPen(QPen(QBrush(stroke.shaderFor(box)), kVsStroke));
        painter.drawPath(outline);
        const TextStyle style = big(vsText);
        painter.setFont(style.font());
        painter.setPen(vsText);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("VS"));
    }
};

StoreSkinRive* hero(RiveAssetCache& heroes, const Account& account, QWidget* parent) {
    StoreSkinRive::Params params;
    params.artboardName = MatchDialog::artboardOf(account);
    params.active = true;
    params.stateMachineName = QStringLiteral("State Machine 1");
    auto* view = new StoreSkinRive(heroes, params, parent);
    view->resize(kHero);
    return view;
}

}  // namespace

QString MatchDialog::artboardOf(const Account& account) {
    const auto& equipped = account.equippedHero();
    if (equipped && equipped->hero() && equipped->hero()->artboardName())
        return *equipped->hero()->artboardName();
    return QStringLiteral("Placeholder");
}

MatchDialog::MatchDialog(RiveAssetCache& heroes, Params params, QWidget* parent)
    : QWidget(parent), _params(std::move(params)), _clock(_params.clock ? *_params.clock : Clock::system()) {
    setObjectName(QStringLiteral("matchDialog"));
    setAttribute(Qt::WA_TranslucentBackground);

    _panel = new MatchPanel(this);
    _panel->setObjectName(QStringLiteral("matchPanel"));
    _panel->resize(kPanel);
    StoreSkinRive* playerHero = hero(heroes, _params.playerAccount, _panel);
    playerHero->setObjectName(QStringLiteral("playerHero"));
    playerHero->move(-kPlayerHeroPastLeft, kPanel.height() + kPlayerHeroBelow - kHero.height());
    StoreSkinRive* opponentHero = hero(heroes, _params.opponentAccount, _panel);
    opponentHero->setObjectName(QStringLiteral("opponentHero"));
    opponentHero->move(kPanel.width() + kOpponentHeroPastRight - kHero.width(),
                       kPanel.height() + kOpponentHeroBelow - kHero.height());

    const auto nameLabel = [this](const Account& account, const char* objectName) {
        // A long name is cut within its half of the panel.
        const QString whole = shownOneLine(account.username().value_or(QString()));
        const QString shown = QFontMetrics(big(name).font()).elidedText(whole, Qt::ElideRight, kNameWidth);
        QLabel* label = textLabel(shown, big(name), {.format = Qt::PlainText}, _panel);
        label->setObjectName(QString::fromLatin1(objectName));
        label->adjustSize();
        return label;
    };
    QLabel* player = nameLabel(_params.playerAccount, "playerName");
    player->move(kPanel.width() - kNameInset - player->width(), kNameEdge);
    QLabel* opponent = nameLabel(_params.opponentAccount, "opponentName");
    _playerName = player;
    _opponentName = opponent;

    _vs = new VsBadge(this);
    _vs->resize(kVsBadge);
    _counter = new AnimatedFlipCounter(big(countdownText), kRollMs, this);
    _counter->setObjectName(QStringLiteral("matchCountdown"));

    VantorAuraAltElevatedButton::Params accept;
    accept.size = QSize(kAcceptWidth, kAcceptHeight);
    accept.text = QStringLiteral("ACEITAR");
    accept.textStyle = acceptLabel();
    _accept = new VantorAuraAltElevatedButton(accept, this);
    _accept->setObjectName(QStringLiteral("matchAccept"));

    TextLinkButton::Params cancel;
    cancel.text = QStringLiteral("Cancelar");
    cancel.style = cancelLabel();
    cancel.color = match_dialog_style::cancel;
    // Once: a double click leaves the queue once.
    cancel.onPressed = [this] { this->cancel(); };
    _cancel = new TextLinkButton(cancel, this);
    _cancel->setObjectName(QStringLiteral("matchCancel"));

    _slotWidth = new AnimatedValue(kAcceptWidth, kWidenMs, QEasingCurve::Linear, this);
    connect(_slotWidth, &AnimatedValue::changed, this, [this] { place(); });

    _counter->setValue(shownSeconds());
    _counter->finishRoll();
    _timer = _clock.periodic(std::chrono::seconds(1), [this] { updateTimer(); });
    refresh();
}

MatchDialog::~MatchDialog() = default;

qint64 MatchDialog::shownSeconds() const {
    return _remaining.count() / 1'000'000;
}

bool MatchDialog::isCounting() const {
    return _timer && _timer->isActive();
}

int MatchDialog::acceptSlotWidth() const {
    return int(qRound(_slotWidth->value()));
}

void MatchDialog::accept() {
    _accepted = true;
    _slotWidth->animateTo(kAcceptWidthAccepted);
    refresh();
    if (_params.onAccept)
        _params.onAccept();
}

void MatchDialog::cancel() {
    if (_cancelled)
        return;
    _cancelled = true;
    refresh();
    if (_params.onCancel)
        _params.onCancel();
}

void MatchDialog::updateTimer() {
    ++_ticks;
    // From the count of ticks, so that redraws never make it drift.
    _remaining = std::chrono::duration_cast<std::chrono::microseconds>(kCountdown) - std::chrono::seconds(_ticks);
    refresh();
    if (_remaining.count() <= 0) {
        _timer->cancel();
        cancel();
    }
}

void MatchDialog::refresh() {
    const bool moreThanASecond = _remaining > std::chrono::seconds(1);
    _counter->setValue(std::max<qint64>(0, shownSeconds()));
    VantorAuraAltElevatedButton::Params accept = _accept->params();
    accept.text = _accepted ? QStringLiteral("AGUARDANDO OPONENTE") : QStringLiteral("ACEITAR");
    const bool open = !_cancelled && moreThanASecond;
    if (!_accepted && open)
        accept.onPressed = [this] { guarded(QStringLiteral("match accept"), [this] { this->accept(); }); };
    else
        accept.onPressed = nullptr;
    _accept->setParams(accept);
    _accept->setEnabled(!_accepted && open);
    _cancel->setEnabled(open);
    place();
}

QRect MatchDialog::panelRect() const {
    return QRect(QPoint((width() - kPanel.width()) / 2, kPanelTop), kPanel);
}

void MatchDialog::place() {
    const QRect panel = panelRect();
    _panel->move(panel.topLeft());
    const int bottom = height();
    _vs->move((width() - kVsBadge.width()) / 2, bottom - kVsAboveBottom - kVsBadge.height());
    const QSize counter = _counter->sizeHint().expandedTo(QSize(160, kCountdownHeight));
    _counter->setGeometry((width() - counter.width()) / 2, bottom - kCountdownAboveBottom - counter.height(),
                          counter.width(), counter.height());
    const int slot = acceptSlotWidth();
    VantorAuraAltElevatedButton::Params params = _accept->params();
    if (params.size.width() != slot) {
        params.size = QSize(slot, kAcceptHeight);
        _accept->setParams(params);
    }
    _accept->setGeometry((width() - slot) / 2, bottom - kAcceptAboveBottom - kAcceptHeight, slot, kAcceptHeight);
    // The opponent's name stands above the panel's bottom, lifted clear of the accept button
    // where a short window brings the button up over the panel; measured against the button at
    // its widest, so that the name stays put when the player accepts.
    const QRect widest((width() - kAcceptWidthAccepted) / 2, bottom - kAcceptAboveBottom - kAcceptHeight,
                       kAcceptWidthAccepted, kAcceptHeight);
    QRect name(panel.topLeft() + QPoint(kNameInset, kPanel.height() - kNameEdge - _opponentName->height()),
               _opponentName->size());
    if (name.intersects(widest))
        name.moveBottom(widest.top() - 1 - kNameClearOfButton);
    _opponentName->move(name.topLeft() - panel.topLeft());
    const QSize cancel = _cancel->sizeHint();
    _cancel->setGeometry((width() - cancel.width()) / 2, bottom - kCancelAboveBottom - cancel.height(), cancel.width(),
                         cancel.height());
    update();
}

void MatchDialog::resizeEvent(QResizeEvent*) {
    place();
}

void MatchDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintPanelSide(painter, panelRect());
}

}  // namespace kestrova
