#include "ui/battle/stake_panel.h"

#include "core/error_sink.h"
#include "core/formatters.h"
#include "core/shown_text.h"
#include "theme/curves.h"
#include "theme/vantor_aura_icons.h"
#include "ui/battle/battle_session.h"
#include "ui/battle/battle_style.h"
#include "widgets/animated_value.h"
#include "widgets/elided_label.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/icon_button.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace kestrova {

namespace {

using namespace battle_style;

QLabel* picture(const QString& path, int size) {
    auto* label = new QLabel;
    label->setPixmap(QPixmap(path).scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QWidget* card(QWidget* image, const QString& caption, const QList<QWidget*>& rows) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("stakeCard"));
    box->setFixedSize(kCard);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(
        QStringLiteral("#stakeCard { background: %1; border-radius: 12px; }").arg(styleSheetColor(cardFill)));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(4);
    column->addWidget(image, 0, Qt::AlignHCenter);
    column->addWidget(textLabel(caption, battle_style::caption(), {.alignment = Qt::AlignHCenter}));
    for (QWidget* row : rows)
        column->addWidget(row, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

VantorAuraElevatedButton* button(const QString& label, QColor color, QColor contrast, QSize size,
                                 std::function<void()> onPressed) {
    VantorAuraElevatedButton::Params params;
    params.onPressed = std::move(onPressed);
    params.color = color;
    params.contrastColor = contrast;
    params.child = label;
    params.size = size;
    params.fontSize = 20;
    return new VantorAuraElevatedButton(params);
}

QString money(qint64 cents) {
    return QStringLiteral("R$ ") + centsToBRL(cents);
}

}  // namespace

StakePanel::StakePanel(BattleSession& session, QWidget* parent) : QWidget(parent), _session(session) {
    setObjectName(QStringLiteral("stakePanel"));
    setFixedSize(kPanel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(8);

    // Two plates of equal width: a long name is cut, never pushing the "VS" aside.
    auto* names = new QHBoxLayout;
    _playerName = new ElidedLabel(QStringLiteral("-"));
    applyTextStyle(_playerName, teko(24, battle_style::playerName), {.alignment = Qt::AlignLeft | Qt::AlignVCenter});
    _playerName->setObjectName(QStringLiteral("stakePlayerName"));
    _opponentName = new ElidedLabel(QStringLiteral("-"));
    applyTextStyle(_opponentName, teko(24, battle_style::opponentName),
                   {.alignment = Qt::AlignRight | Qt::AlignVCenter});
    _opponentName->setObjectName(QStringLiteral("stakeOpponentName"));
    for (QLabel* name : {_playerName, _opponentName})
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    names->addWidget(_playerName, 1);
    QLabel* versus = textLabel(QStringLiteral("VS"), teko(28, vs), {.alignment = Qt::AlignHCenter});
    versus->setObjectName(QStringLiteral("stakeVs"));
    names->addWidget(versus);
    names->addWidget(_opponentName, 1);
    column->addLayout(names);

    // One line, whatever it says (the longest header fits), so the controls under it stay where
    // they are.
    _header = textLabel(QString(), battle_style::header(), {.alignment = Qt::AlignCenter});
    _header->setObjectName(QStringLiteral("stakeHeader"));
    _header->setFixedHeight(QFontMetrics(_header->font()).height());
    column->addWidget(_header);

    // The stake: the plain value, or the editor with its two steps.
    _value = textLabel(QString(), bigValue(), {.alignment = Qt::AlignHCenter});
    _value->setObjectName(QStringLiteral("stakeValue"));
    auto* editor = new QWidget;
    auto* editorRow = new QHBoxLayout(editor);
    editorRow->setContentsMargins(0, 0, 0, 0);
    _minus = new VantorAuraIconButton({.icon = ButtonIcon::of(VantorAuraIcons::stakeDown, kStepIcon),
                                       .disabledColor = disabledIcon,
                                       .onPressed = [this] { _session.lowerStake(); }});
    _minus->setObjectName(QStringLiteral("stakeMinus"));
    // The value as text, not as a hint that a click would clear; the box takes no focus.
    _field = new QLineEdit;
    _field->setObjectName(QStringLiteral("stakeField"));
    _field->setReadOnly(true);
    _field->setFocusPolicy(Qt::NoFocus);
    _field->setContextMenuPolicy(Qt::NoContextMenu);
    _field->setAlignment(Qt::AlignCenter);
    _field->setFixedWidth(kValueFieldWidth);
    _field->setFont(teko(32).font());
    _field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; "
                                         "border-radius: 8px; }")
                              .arg(styleSheetColor(fieldFill), styleSheetColor(text), styleSheetColor(fieldSide)));
    _plus = new VantorAuraIconButton({.icon = ButtonIcon::of(VantorAuraIcons::stakeUp, kStepIcon),
                                      .disabledColor = disabledIcon,
                                      .onPressed = [this] { _session.raiseStake(); }});
    _plus->setObjectName(QStringLiteral("stakePlus"));
    editorRow->addWidget(_minus);
    editorRow->addWidget(_field);
    editorRow->addWidget(_plus);
    _valueStack = new QStackedWidget;
    _valueStack->addWidget(_value);
    _valueStack->addWidget(editor);
    _valueStack->setFixedHeight(64);

    _stakeMoney = textLabel(QString(), money(), {.alignment = Qt::AlignHCenter});
    _stakeMoney->setObjectName(QStringLiteral("stakeMoney"));
    auto* balanceRow = new QWidget;
    auto* balanceLine = new QHBoxLayout(balanceRow);
    balanceLine->setContentsMargins(0, 0, 0, 0);
    balanceLine->setSpacing(4);
    balanceLine->addWidget(textLabel(QStringLiteral("Saldo:"), body(14, muted)));
    balanceLine->addWidget(picture(QStringLiteral(":/assets/images/coins.png"), kBalanceIcon));
    _balance = textLabel(QString(), body(14, coins));
    _balance->setObjectName(QStringLiteral("stakeBalance"));
    balanceLine->addWidget(_balance);

    _prizeGems = textLabel(QString(), bigValue().withColor(gems), {.alignment = Qt::AlignHCenter});
    _prizeGems->setObjectName(QStringLiteral("prizeGems"));
    _prizeMoney = textLabel(QString(), money(), {.alignment = Qt::AlignHCenter});
    _prizeMoney->setObjectName(QStringLiteral("prizeMoney"));

    auto* cards = new QHBoxLayout;
    cards->setSpacing(kCardGap);
    cards->addStretch(1);
    cards->addWidget(card(picture(QStringLiteral(":/assets/images/coins.png"), kCardImage),
                          QStringLiteral("Valor da competição"), {_valueStack, _stakeMoney, balanceRow}));
    cards->addWidget(card(picture(QStringLiteral(":/assets/images/gems.png"), kCardImage),
                          QStringLiteral("Premiação estimada"), {_prizeGems, _prizeMoney}));
    cards->addStretch(1);
    column->addLayout(cards);

    _actionRow = new QWidget;
    auto* actions = new QHBoxLayout(_actionRow);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(16);
    _refuse = button(QStringLiteral("RECUSAR"), battle_style::refuse, text, kSideButton,
                     [this] { _session.refuseVantorStake(); });
    _refuse->setObjectName(QStringLiteral("stakeRefuse"));
    _change = button(QStringLiteral("Alterar valor"), panelFill, text, kSideButton,
                     [this] { _session.setAnotherVantorStake(); });
    _change->setObjectName(QStringLiteral("stakeChange"));
    actions->addStretch(1);
    actions->addWidget(_refuse);
    actions->addWidget(_change);
    actions->addStretch(1);
    // The row keeps its height with or without its buttons, and the gap has the same: the accept
    // button never moves under the pointer.
    _actionRow->setFixedHeight(kSideButton.height());
    _gap = new QWidget;
    _gap->setFixedHeight(kSideButton.height());
    column->addWidget(_actionRow);
    column->addWidget(_gap);

    _accept = button(QStringLiteral("ACEITAR"), accent, onAccent, kAcceptButton, [this] { _session.setVantorStake(); });
    _accept->setObjectName(QStringLiteral("stakeAccept"));
    column->addWidget(_accept, 0, Qt::AlignHCenter);

    _countdown = textLabel(QString(), battle_style::countdown(), {.alignment = Qt::AlignHCenter});
    _countdown->setObjectName(QStringLiteral("stakeCountdown"));
    _countdown->setAttribute(Qt::WA_StyledBackground);
    _countdown->setStyleSheet(QStringLiteral("background: %1;").arg(styleSheetColor(countdownStrip)));
    // Its place stays taken while no countdown runs.
    QSizePolicy keep = _countdown->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    _countdown->setSizePolicy(keep);
    column->addWidget(_countdown);
    column->addStretch(1);

    _stakeCents = new AnimatedValue(0, kNumberMs, QEasingCurve::Linear, this);
    _gems = new AnimatedValue(0, kNumberMs, QEasingCurve::Linear, this);
    _prizeCents = new AnimatedValue(0, kNumberMs, QEasingCurve::Linear, this);
    for (AnimatedValue* value : {_stakeCents, _gems, _prizeCents})
        connect(value, &AnimatedValue::changed, this, [this] { showNumbers(); });

    connect(&_session, &BattleSession::changed, this,
            [this] { guarded(QStringLiteral("stake panel"), [this] { refresh(); }); });
    refresh();
    finishAnimations();
}

bool StakePanel::isEditorShown() const {
    return _valueStack->currentIndex() == 1;
}

namespace {

QString nameOf(const std::optional<Account>& account) {
    return account && account->username() ? shownOneLine(*account->username()) : QStringLiteral("-");
}

}  // namespace

StakePanel::Shown StakePanel::shownOf() const {
    const BattleSession& s = _session;
    const auto& countdown = s.stakeCountdown();
    return {nameOf(s.account()),
            nameOf(s.opponentAccount()),
            s.stakeHeader(),
            s.stakeValue(),
            s.isEditingStake(),
            s.canLower(),
            s.balance(),
            int(s.status()),
            s.canRefuse(),
            s.canChangeValue(),
            s.changeValueEnabled(),
            s.acceptEnabled(),
            countdown ? std::optional<qint64>(countdown->remaining) : std::nullopt};
}

void StakePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (std::exchange(_behind, false))
        refresh();
}

void StakePanel::refresh() {
    // Out of sight through the game, the session changes with every score: what the panel
    // shows stays the same.
    Shown shown = shownOf();
    if (!isVisible() && shown == _shown) {
        _behind = true;
        return;
    }
    _shown = std::move(shown);
    const BattleSession& s = _session;
    _playerName->setText(nameOf(s.account()));
    _opponentName->setText(nameOf(s.opponentAccount()));
    _header->setText(s.stakeHeader());
    const qint64 stake = s.stakeValue();
    _value->setText(QString::number(stake));
    _field->setText(QString::number(stake));
    _valueStack->setCurrentIndex(s.isEditingStake() ? 1 : 0);
    _minus->setEnabled(s.canLower());
    _balance->setText(QString::number(s.balance()));
    _stakeCents->animateTo(qreal(BattleSession::stakeCents(stake)));
    _gems->animateTo(qreal(BattleSession::prizeGems(stake)));
    _prizeCents->animateTo(qreal(BattleSession::prizeCents(stake)));
    showNumbers();

    const bool ending = s.status() == BattleSession::Status::endingRaise;
    _actionRow->setVisible(!ending);
    _gap->setVisible(ending);
    _refuse->setVisible(s.canRefuse());
    _change->setVisible(s.canChangeValue());
    _change->setEnabled(s.changeValueEnabled());

    VantorAuraElevatedButton::Params accept = _accept->params();
    if (s.acceptEnabled()) {
        accept.child = s.isEditingStake() ? QStringLiteral("ENVIAR") : QStringLiteral("ACEITAR");
        accept.icon.reset();
        accept.onPressed = [this] { _session.setVantorStake(); };
    } else {
        // Waiting for the other side: the button turns into a mark and does nothing.
        accept.child.clear();
        ButtonIcon mark = ButtonIcon::of(VantorAuraIcons::battleChallenge, 24);
        accept.icon = mark;
        accept.onPressed = nullptr;
    }
    _accept->setParams(accept);

    if (const auto& countdown = s.stakeCountdown()) {
        _countdown->setText(QString::number(countdown->remaining));
        _countdown->show();
    } else {
        _countdown->clear();
        _countdown->hide();
    }
}

void StakePanel::showNumbers() {
    _stakeMoney->setText(money(std::llround(_stakeCents->value())));
    _prizeGems->setText(QString::number(std::llround(_gems->value())));
    _prizeMoney->setText(money(std::llround(_prizeCents->value())));
}

void StakePanel::finishAnimations() {
    for (AnimatedValue* value : {_stakeCents, _gems, _prizeCents})
        value->finish();
    showNumbers();
}

void StakePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 16, 16);
    painter.fillPath(outline, panelFill);
    painter.setPen(QPen(panelSide, 2));
    painter.drawPath(outline);
}

}  // namespace kestrova
