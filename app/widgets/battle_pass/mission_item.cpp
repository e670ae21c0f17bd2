/*
 * Builds a mission row: a progress ring whose share and text come from missionFraction and
 * missionLabel, the name above the description, and the XP reward in a fixed column. Each text
 * label keeps its full text in a "fullText" property. Every paint of the row cuts that text again
 * to the label's current width: the name to one line, the description to two.
 */
#include "widgets/battle_pass/mission_item.h"

#include "theme/battle_pass_colors.h"
#include "theme/fonts.h"
#include "theme/vantor_aura/theme.h"
#include "widgets/text_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrova {

namespace {

namespace colors = battle_pass_colors;
constexpr qreal kStroke = 2;
constexpr int kLabelRoom = 4;
constexpr int kRewardColumn = 42;

// Cuts `text` to `lines` lines of `width`, the last ending in an ellipsis when it does not fit.
QString elided(const QString& text, const QFont& font, int width, int lines) {
    // Each line but the last is cut back at spaces until it fits the width. The last allowed line,
    // or a remainder that already fits, is cut with an ellipsis.
    const QFontMetrics metrics(font);
    QStringList out;
    QString rest = text.simplified();
    for (int line = 0; line < lines && !rest.isEmpty(); ++line) {
        if (line == lines - 1 || metrics.horizontalAdvance(rest) <= width) {
            out << metrics.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        int cut = rest.size();
        // Steps back to the last space before the cut, or one character at a time when there is
        // none. For "Win three matches", if only "Win three" fits, the cut goes from 17 to 9,
        // giving the line "Win three" and the rest "matches".
        while (cut > 0 && metrics.horizontalAdvance(rest.left(cut)) > width)
            cut =
                rest.lastIndexOf(QLatin1Char(' '), cut - 1) > 0 ? rest.lastIndexOf(QLatin1Char(' '), cut - 1) : cut - 1;
        // At least one character is taken, so a single character wider than the width still lets
        // the loop move on.
        cut = std::max(cut, 1);
        out << rest.left(cut);
        rest = rest.mid(cut).trimmed();
    }
    return out.join(QLatin1Char('\n'));
}

}  // namespace

double missionFraction(const BattlePassMission& mission) {
    const std::int64_t target = mission.targetValue();
    // A target of zero or less gives 0 rather than dividing by it.
    if (target <= 0)
        return 0.0;
    // Progress beyond the target is clamped, so the ring shows full rather than more than full.
    return std::clamp(double(mission.playerProgress().currentProgress()) / double(target), 0.0, 1.0);
}

QString missionLabel(const BattlePassMission& mission) {
    QString label = QString::number(mission.playerProgress().currentProgress()) + QLatin1Char('/') +
                    QString::number(mission.targetValue());
    // "12/50" has five characters and stays on one line; "120/500" becomes "120/" and "500" on two
    // lines.
    if (label.size() > 5)
        label.insert(label.indexOf(QLatin1Char('/')) + 1, QLatin1Char('\n'));
    return label;
}

MissionProgressIndicator::MissionProgressIndicator(double fraction, QString label, QWidget* parent)
    : QWidget(parent), _fraction(std::clamp(fraction, 0.0, 1.0)), _label(std::move(label)) {
    setFixedSize(kSide, kSide);
}

void MissionProgressIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ring is inset by half the stroke, so the 2 px line stays inside the 42 px widget.
    const QRectF ring = QRectF(rect()).adjusted(kStroke / 2, kStroke / 2, -kStroke / 2, -kStroke / 2);
    QPen pen(colors::missionTrack, kStroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawEllipse(ring);
    if (_fraction > 0) {
        pen.setColor(colors::missionProgress);
        painter.setPen(pen);
        // Qt measures angles in sixteenths of a degree. The arc starts at the top (90°) and a
        // negative span runs clockwise; a fraction of 0.25 gives -1440, a quarter turn.
        painter.drawArc(ring, 90 * 16, -int(std::lround(_fraction * 360 * 16)));
    }
    // The label shrinks until it fits inside the ring.
    const QRectF room = QRectF(rect()).adjusted(kLabelRoom + kStroke, kLabelRoom + kStroke, -kLabelRoom - kStroke,
                                                -kLabelRoom - kStroke);
    TextStyle style = vantorAura().bodyMedium;
    style.weight = 600;
    QFont font;
    // Tries sizes from 12 down to 5 in half-point steps. If none fits, the loop ends with the 5 pt
    // font, the last one built.
    for (qreal size = 12; size >= 5; size -= 0.5) {
        style.size = size;
        font = style.font();
        const QRectF needed = QFontMetricsF(font).boundingRect(room, Qt::AlignCenter, _label);
        if (needed.width() <= room.width() && needed.height() <= room.height())
            break;
    }
    painter.setFont(font);
    painter.setPen(palette::white);
    painter.drawText(room, Qt::AlignCenter, _label);
}

MissionItem::MissionItem(const BattlePassMission& mission, QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    _ring = new MissionProgressIndicator(missionFraction(mission), missionLabel(mission));
    row->addWidget(_ring);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    TextStyle nameStyle = vantorAura().bodyMedium;
    nameStyle.size = 12;
    nameStyle.weight = 600;
    nameStyle.color = colors::missionName;
    TextStyle descriptionStyle = vantorAura().bodyMedium;
    descriptionStyle.size = 12;
    descriptionStyle.color = palette::white;
    QLabel* name = textLabel(mission.name(), nameStyle);
    name->setObjectName(QStringLiteral("missionName"));
    QLabel* description = textLabel(mission.description(), descriptionStyle);
    description->setObjectName(QStringLiteral("missionDescription"));
    for (QLabel* label : {name, description}) {
        // An ignored horizontal size policy keeps long texts from widening the row; the layout
        // sets the width and paint cuts the text to it.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The full text is stored before any cutting, so every later cut starts from the whole
        // string, not from an earlier ellipsis.
        label->setProperty("fullText", label->text());
    }
    texts->addStretch(1);
    texts->addWidget(name);
    texts->addWidget(description);
    texts->addStretch(1);
    row->addLayout(texts, 1);

    auto* reward = new QHBoxLayout;
    reward->setSpacing(2);
    auto* logo = new QLabel;
    logo->setPixmap(
        QPixmap(QStringLiteral(":/assets/images/rebranding/BPLogo.png")).scaledToHeight(18, Qt::SmoothTransformation));
    TextStyle xpStyle{.family = font_families::teko, .size = 14, .weight = 700, .color = palette::white};
    reward->addStretch(1);
    reward->addWidget(logo);
    reward->addWidget(textLabel(QString::number(mission.xpReward()), xpStyle));
    auto* rewardBox = new QWidget;
    // A fixed width keeps the reward column the same in every row, whatever the number of digits.
    rewardBox->setFixedWidth(kRewardColumn);
    rewardBox->setLayout(reward);
    reward->setContentsMargins(0, 0, 0, 0);
    row->addWidget(rewardBox);
}

void MissionItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()), 4, 4);
    painter.fillPath(panel, colors::missionPanel);
    // Name on one line, description on at most two, both cut with an ellipsis.
    for (auto* label : findChildren<QLabel*>()) {
        const QString full = label->property("fullText").toString();
        // Labels without a stored full text, such as the logo and the XP number, are left as they
        // are.
        if (full.isEmpty())
            continue;
        const int lines = label->objectName() == QLatin1String("missionDescription") ? 2 : 1;
        // The width is kept at 1 or more, so elided always gets a positive width to fit.
        const QString shown = elided(full, label->font(), std::max(label->width(), 1), lines);
        // The text is set only when the cut result differs, so a repaint that changes nothing does
        // not touch the label.
        if (label->text() != shown)
            label->setText(shown);
    }
}

}  // namespace kestrova
