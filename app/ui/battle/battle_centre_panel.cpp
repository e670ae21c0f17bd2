/*
 * Lays out a battle's centre panel by hand. The constructor builds every child once, setState
 * fills the texts and the button's visibility from the battle state, and place positions
 * everything from the measured message height. The message block's height is cached in
 * _messageHeight so that place, preferredHeight and repeated states reuse one measurement, and
 * setState is the only place that clears it. The reward label and the gem with its prize always
 * sit in the last kRewardHeight pixels of the panel, whatever height the message takes.
 */
#include "ui/battle/battle_centre_panel.h"

#include "ui/battle/battle_view_pieces.h"
#include "ui/battle/battle_view_rules.h"
#include "ui/battle/battle_view_style.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/divider.h"

#include <QLabel>

#include <algorithm>

namespace kestrova {

namespace style = battle_view_style;

BattleCentrePanel::BattleCentrePanel(std::function<void()> compete, QWidget* parent) : QWidget(parent) {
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
    _gem->setPixmap(battle_view::asset(QStringLiteral("assets/images/rebranding/Gem_KS_Icon.png"))
                        .scaled(style::kGemIcon, style::kGemIcon, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    _prize = textLabel(QString(), style::teko(24), {}, this);
    _prize->setObjectName(QStringLiteral("prize"));
}

void BattleCentrePanel::setState(const BattleViewState& state) {
    const QString title = battle_view::messageTitle(state);
    const QString text = battle_view::messageAreaContent(state);
    const bool compete = battle_view::canCompete(state);
    const QString prize = QString::number(battle_view::prizeInGems(state.stakeValue));
    // Handed over at every score, which none of it shows: laying out its texts again is the cost.
    if (_messageHeight >= 0 && title == _title->text() && text == _text->text() && compete == !_compete->isHidden() &&
        prize == _prize->text())
        return;
    // Reached on the first state, since _messageHeight starts at -1, or when any of the four
    // values changed. The button's visibility is compared through isHidden, which follows
    // setVisible even while the panel itself is not shown yet.
    _title->setText(title);
    _text->setText(text);
    _compete->setVisible(compete);
    _prize->setText(prize);
    // Fits the prize label to its new number of digits before place centres the gem row on its
    // size.
    _prize->adjustSize();
    // The cache must be cleared first: messageHeight returns any non-negative cached value as it
    // is, so without this the old texts' height would be kept.
    _messageHeight = -1;
    _messageHeight = messageHeight();
    place();
}

int BattleCentrePanel::preferredHeight() const {
    return std::max(style::kCentrePanel.height(), messageHeight() + style::kRewardHeight);
}

void BattleCentrePanel::resizeEvent(QResizeEvent*) {
    place();
}

// Measured at the fixed kCentrePanel width, not the current one. Example with kRule 12 and kGap 6:
// a 24-pixel title and a 40-pixel text give 12+6+24+6+40+6+12 = 106. The button's height plus 6 is
// added when the button shows, and the result is never less than kMessageArea's height.
int BattleCentrePanel::messageHeight() const {
    if (_messageHeight >= 0)
        return _messageHeight;
    // The texts use the panel's whole width: the title's longest word is wider than the rules.
    const int w = style::kCentrePanel.width();
    int h = kRule + kGap + _title->heightForWidth(w) + kGap + _text->heightForWidth(w) + kGap + kRule;
    if (!_compete->isHidden())
        h += _compete->sizeHint().height() + kGap;
    return std::max(h, style::kMessageArea.height());
}

void BattleCentrePanel::place() {
    const int w = width();
    // Centres the rules, which are kMessageArea wide, while the texts span the panel's whole
    // width.
    const int ruleLeft = (w - style::kMessageArea.width()) / 2;
    const int content = messageHeight();
    // Measured again at the actual width, unlike messageHeight, so the slack follows how the texts
    // wrap now.
    int natural = kRule + kGap + _title->heightForWidth(w) + kGap + _text->heightForWidth(w) + kGap + kRule;
    if (!_compete->isHidden())
        natural += _compete->sizeHint().height() + kGap;
    // Spread over the message area's height, as the rules frame it.
    const int spare = std::max(0, content - natural) / 4;
    // A quarter of the slack goes after each of the top rule, the title and the text. The last
    // quarter, plus any rounding, is left above the bottom rule. Example: content 150 and natural
    // 110 give spare 10.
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
    // Pinned to the message height rather than to y, so the rules always frame at least
    // kMessageArea's height.
    _bottomRule->setGeometry(ruleLeft, content - kRule, style::kMessageArea.width(), kRule);

    // Anchored to the panel's bottom edge, so a panel taller than preferredHeight leaves its extra
    // space between the message and the reward.
    const int rewardTop = height() - style::kRewardHeight;
    const int labelHeight = _rewardLabel->sizeHint().height();
    _rewardLabel->setGeometry(0, rewardTop, w, labelHeight);
    const QSize prize = _prize->sizeHint();
    const int rowWidth = style::kGemIcon + 4 + prize.width();
    const int rowTop = rewardTop + labelHeight + 2;
    // The gem is centred on the prize text's height, and the row of gem, 4-pixel gap and prize is
    // centred across the panel.
    _gem->setGeometry((w - rowWidth) / 2, rowTop + (prize.height() - style::kGemIcon) / 2, style::kGemIcon,
                      style::kGemIcon);
    _prize->setGeometry((w - rowWidth) / 2 + style::kGemIcon + 4, rowTop, prize.width(), prize.height());
}

}  // namespace kestrova
