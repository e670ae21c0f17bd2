// The summary card at the page's left: the banner, the dates, the figures, the fee and the join
// button.
#include "ui/league_page/league_page_parts.h"

#include "core/shown_text.h"
#include "ui/league_page/league_style.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace kestrova::league_page_parts {

namespace {

namespace style = league_style;
namespace rules = league_page_rules;

// The banner of the summary card: the picture darkened towards its bottom.
class Banner : public QWidget {
public:
    // Loads the placeholder picture from the Qt resources once; the height is fixed and the width
    // follows the layout.
    Banner() : _image(QStringLiteral(":/assets/images/rebranding/League-placeholder-bg.jpg")) {
        setFixedHeight(style::kBannerHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // If the picture failed to load, only the shade below is painted.
        if (!_image.isNull()) {
            // Scaling by expanding makes the picture cover both sides, and centring crops the
            // excess evenly. For a 300x136 banner and a 600x400 picture the factor is max(0.5,
            // 0.34) = 0.5, giving 300x200 drawn at y = (136 - 200) / 2 = -32.
            const QPixmap scaled = _image.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            painter.drawPixmap(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
        }
        // The shade runs top to bottom: clear at the top, alpha 26 at the middle and opaque black
        // at the bottom, where the name and byline sit.
        QLinearGradient shade(0, 0, 0, height());
        shade.setColorAt(0, withAlpha(palette::black, 0));
        shade.setColorAt(0.5, withAlpha(palette::black, 26));
        shade.setColorAt(1, palette::black);
        painter.fillRect(rect(), shade);
    }

private:
    QPixmap _image;
};

// Lays a picture beside a value set over a caption. Only the value label gets the object name, and
// the value style defaults to Teko 20 semibold.
QWidget* infoValue(const QString& image, int imageSize, const QString& value, const QString& caption,
                   const QString& name, const TextStyle& valueStyle = style::teko(20, 600)) {
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(picture(image, QSize(imageSize, imageSize)));
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(label(value, valueStyle, name));
    column->addWidget(label(caption, style::proxima(12, 400, style::grey)));
    // Stretch 1 lets the text column take the width left after the picture.
    line->addLayout(column, 1);
    return box;
}

// A league without a type shows empty text, both in the banner and among the figures.
QString leagueTypeText(const League& league) {
    return league.leagueType().value_or(QString());
}

// The banner with the league's name, type and owner.
QWidget* bannerOf(const League& league) {
    auto* banner = new Banner;
    auto* bannerColumn = new QVBoxLayout(banner);
    bannerColumn->setContentsMargins(16, 12, 16, 12);
    bannerColumn->addStretch(1);
    // A missing name shows as empty; the shown name is in upper case.
    auto* name = label(league.name().value_or(QString()).toUpper(), style::teko(24, 700), QStringLiteral("leagueName"));
    name->setWordWrap(true);
    // Capping the height at two line spacings keeps a long wrapped name to two lines; any further
    // lines are cut off.
    name->setMaximumHeight(QFontMetrics(name->font()).lineSpacing() * 2);
    bannerColumn->addWidget(name);
    auto* byline = new QHBoxLayout;
    byline->setSpacing(8);
    byline->addWidget(
        label(leagueTypeText(league).toUpper(), style::proxima(16, 900, palette::mint), QStringLiteral("leagueType")));
    // Without an owner the byline reads only "por ".
    const QString owner = league.owner() ? shownOneLine(league.owner()->username().value_or(QString())) : QString();
    // Stretch 1 gives the owner the room left after the type, and the elided label shortens within
    // it.
    auto* ownerView = new StyledElidedLabel(QStringLiteral("por ") + owner, style::proxima(14, 500),
                                            Qt::AlignLeft | Qt::AlignVCenter);
    ownerView->setObjectName(QStringLiteral("owner"));
    byline->addWidget(ownerView, 1);
    bannerColumn->addLayout(byline);
    return banner;
}

// The game, the type, the players, the prizes and the criterion.
QGridLayout* figuresOf(const League& league) {
    // Four rows: the game across both columns, then type and participants, then total reward and
    // rewarded places, then the criterion across both columns. The game and the criterion are
    // fixed texts and are not read from the league.
    auto* info = new QGridLayout;
    info->setContentsMargins(0, 8, 0, 8);
    info->setHorizontalSpacing(12);
    info->setVerticalSpacing(12);
    info->addWidget(infoValue(QStringLiteral(":/assets/images/lol_60.png"), style::kFirstInfoImage,
                              QStringLiteral("League of Legends"), QStringLiteral("Jogo"), QStringLiteral("game")),
                    0, 0, 1, 2);
    info->addWidget(infoValue(QStringLiteral(":/assets/images/rebranding/League_Rank.png"), style::kInfoImage,
                              leagueTypeText(league), QStringLiteral("Tipo"), QStringLiteral("type")),
                    1, 0);
    // A missing count shows as 0, here and for the total reward.
    info->addWidget(infoValue(QStringLiteral(":/assets/images/rebranding/League_GroupOfPeople.png"), style::kInfoImage,
                              QString::number(league.totalParticipants().value_or(0)), QStringLiteral("Inscritos"),
                              QStringLiteral("participants")),
                    1, 1);
    info->addWidget(infoValue(QStringLiteral(":/assets/images/gem.png"), style::kInfoImage,
                              QString::number(league.totalReward().value_or(0)), QStringLiteral("Premiação total"),
                              QStringLiteral("totalReward")),
                    2, 0);
    // The number of reward entries gives the Top figure: three entries show "Top 3", and no
    // entries or absent rewards show "Top 0".
    const std::size_t rewarded = league.rewards() ? league.rewards()->size() : 0;
    info->addWidget(
        infoValue(QStringLiteral(":/assets/images/rebranding/League_Trophy.png"), style::kInfoImage,
                  QStringLiteral("Top %1").arg(rewarded), QStringLiteral("Premiados"), QStringLiteral("rewarded")),
        2, 1);
    auto* criterion = new QWidget;
    auto* criterionLine = new QHBoxLayout(criterion);
    criterionLine->setContentsMargins(0, 0, 0, 0);
    criterionLine->setSpacing(8);
    criterionLine->addWidget(picture(QStringLiteral(":/assets/images/rebranding/League_CrossedSwords.png"),
                                     QSize(style::kInfoImage, style::kInfoImage)));
    auto* criterionColumn = new QVBoxLayout;
    criterionColumn->setSpacing(0);
    criterionColumn->addWidget(label(QStringLiteral("Critério"), style::teko(20, 600)));
    // Rich text, so the <b> part renders bold.
    auto* rule = textLabel(QStringLiteral("Soma das<b> 2 melhores partidas</b>"), style::proxima(12, 400, style::grey),
                           {.format = Qt::RichText});
    rule->setObjectName(QStringLiteral("criterion"));
    criterionColumn->addWidget(rule);
    criterionLine->addLayout(criterionColumn, 1);
    info->addWidget(criterion, 3, 0, 1, 2);
    return info;
}

// A 260 px wide button. Its maximum width is Qt's widget size limit, so the layout may widen it
// while the height stays kJoinHeight.
VantorAuraElevatedButton* joinButton() {
    VantorAuraElevatedButton::Params join;
    join.icon = ButtonIcon::of(char32_t(style::kJoinGlyph), 26);
    join.iconLeft = 2;
    join.iconHoverLeft = 156;
    join.color = style::accent;
    join.contrastColor = style::onAccent;
    join.fontSize = 27;
    join.size = QSize(260, style::kJoinHeight);
    join.maximumSize = QSize(16777215, style::kJoinHeight);
    join.child = QStringLiteral("PARTICIPAR");
    auto* button = new VantorAuraElevatedButton(join);
    button->setObjectName(QStringLiteral("joinButton"));
    return button;
}

}  // namespace

// Appends the card top to bottom into the given column. It returns the two widgets that change
// later: the countdown, added empty and hidden, and the join button. The caller is left to set
// their text, visibility and clicks.
SummaryCard fillSummary(QVBoxLayout* into, const League& league) {
    SummaryCard card;
    into->addWidget(bannerOf(league));
    auto* start = new QHBoxLayout;
    start->setContentsMargins(0, 12, 0, 4);
    start->addWidget(label(QStringLiteral("Início"), style::proxima(14, 600, style::grey)));
    start->addStretch(1);
    // The start shows the day and the hour of startsAt, as the page rules format them, joined by a
    // dash.
    start->addWidget(
        label(rules::dayText(league.startsAt()) + QStringLiteral("  -  ") + rules::hourText(league.startsAt()),
              style::teko(20, 500), QStringLiteral("startsAt")));
    into->addLayout(start);
    card.countdown = label(QString(), style::teko(18, 600, style::accent), QStringLiteral("countdown"));
    card.countdown->hide();
    into->addWidget(card.countdown);
    into->addLayout(figuresOf(league));
    // The stretch pushes the divider, the fee and the join button to the bottom of the card.
    into->addStretch(1);

    into->addWidget(hLine(style::divider));
    auto* fee = new QHBoxLayout;
    fee->setContentsMargins(0, 8, 0, 8);
    fee->setSpacing(8);
    fee->addWidget(
        picture(QStringLiteral(":/assets/images/coin_100.png"), QSize(style::kCoinImage, style::kCoinImage)));
    // A missing entry cost shows as 0.
    fee->addWidget(
        label(QString::number(league.entryCost().value_or(0)), style::teko(22, 700), QStringLiteral("entryCost")));
    fee->addWidget(label(QStringLiteral("Inscrição"), style::proxima(14, 500, style::grey)));
    fee->addStretch(1);
    into->addLayout(fee);
    card.joinButton = joinButton();
    into->addWidget(card.joinButton);
    return card;
}

}  // namespace kestrova::league_page_parts
