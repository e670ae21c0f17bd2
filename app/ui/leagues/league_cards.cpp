/*
 * Builds the two league cards of the league list. The regular card has a cover band, an owner row,
 * the shared info rows and edit and open buttons. The wider highlight card has its info on the
 * left and the badge and open button on the right. Both paint the same cut-corner outline through
 * paintCard, which fills it, draws a cover image clipped to the outline over a top band, then
 * strokes the border. The League's optional fields become empty text or "--" when absent,
 * league_rules supplies dates, labels and the edit check, and ElidedText fits names into a fixed
 * number of lines.
 */
#include "ui/leagues/league_cards.h"

#include "core/error_sink.h"
#include "core/shown_text.h"
#include "ui/leagues/league_list_style.h"
#include "ui/leagues/league_rules.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>
#include <QtMath>

namespace kestrova {

namespace {

namespace style = league_list_style;

const QString kCover = QStringLiteral(":/assets/images/rebranding/League-placeholder-bg.jpg");
const QString kGameIcon = QStringLiteral(":/assets/images/lol_60.png");

// The outline with the top-left and bottom-right corners cut.
QPainterPath slicedPath(const QRectF& box) {
    // For a box from (0,0) to (100,60) with a cut of 10, the path runs (10,0), (100,0), (100,50),
    // (90,60), (0,60), (0,10) and closes back to (10,0).
    const qreal cut = style::kCut;
    QPainterPath path;
    path.moveTo(box.left() + cut, box.top());
    path.lineTo(box.right(), box.top());
    path.lineTo(box.right(), box.bottom() - cut);
    path.lineTo(box.right() - cut, box.bottom());
    path.lineTo(box.left(), box.bottom());
    path.lineTo(box.left(), box.top() + cut);
    path.closeSubpath();
    return path;
}

void paintCard(QWidget* card, int coverHeight) {
    QPainter painter(card);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The half-pixel inset puts the 1-pixel stroke on pixel centres, so the antialiased border is
    // not clipped at the widget edge.
    const QRectF box = QRectF(card->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath outline = slicedPath(box);
    painter.fillPath(outline, style::cardFill);
    // Loaded once and shared by every card; if the resource fails to load, the cards show only the
    // fill and border.
    static const QPixmap cover(kCover);
    if (!cover.isNull()) {
        painter.save();
        // Clipping to the outline gives the cover the same cut corners as the card.
        painter.setClipPath(outline);
        const QRectF target(box.left(), box.top(), box.width(), coverHeight);
        // The image is scaled to cover the band, so one side overflows, and the source rectangle
        // then crops it centred. For a 300×120 band and a 300×200 scaled image, the source is
        // (0,40,300,120).
        const QPixmap scaled =
            cover.scaled(target.size().toSize(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QRect source((scaled.width() - int(target.width())) / 2, (scaled.height() - int(target.height())) / 2,
                           int(target.width()), int(target.height()));
        painter.drawPixmap(target, scaled, source);
        painter.restore();
    }
    // The border is stroked after the cover so it stays on top of the image.
    painter.setPen(QPen(style::cardStroke, 1));
    painter.drawPath(outline);
}

// If the image fails to load, the label stays empty but keeps its fixed square, so the layout does
// not shift.
QLabel* picture(const QString& path, int size) {
    auto* view = new QLabel;
    view->setFixedSize(size, size);
    const QPixmap image(path);
    if (!image.isNull())
        view->setPixmap(image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return view;
}

// A text cut with an ellipsis after `lines` lines.
class ElidedText : public QLabel {
public:
    // Draws its own text in paintEvent; QLabel only holds the text, font and colour.
    ElidedText(const QString& text, const TextStyle& textStyle, int lines) : _lines(lines) {
        applyTextStyle(this, textStyle, {.format = Qt::PlainText});
        setText(text);
        setFont(textStyle.font());
        // Display faces carry a tall line gap; the lines sit as close as the letters allow.
        _lineHeight = qCeil(textStyle.size * 1.05);
        setFixedHeight(_lineHeight * lines);
        // The ignored horizontal policy lets the layout hand out any width, and paintEvent fits
        // the words to whatever width it gets.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics metrics(font());
        const int width = contentsRect().width();
        // Words fill the lines; the last line takes the rest, cut with an ellipsis.
        QStringList words = text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        int y = 0;
        // Stops early when the words run out, so short text leaves the lower lines blank.
        for (int line = 0; line < _lines && !words.isEmpty(); ++line) {
            QString current;
            // The last line takes every remaining word at once and cuts the overflow with an
            // ellipsis.
            if (line == _lines - 1) {
                current = metrics.elidedText(words.join(QLatin1Char(' ')), Qt::ElideRight, width);
                words.clear();
            } else {
                while (!words.isEmpty()) {
                    const QString next = current.isEmpty() ? words.first() : current + QLatin1Char(' ') + words.first();
                    // The first word is always taken, even when it is too wide, so no line is
                    // drawn empty. A too-long word is then cut by the elide below. With words "AAA
                    // BBB" and "AAA BBB" wider than the line, the line ends after AAA.
                    if (!current.isEmpty() && metrics.horizontalAdvance(next) > width)
                        break;
                    current = next;
                    words.removeFirst();
                }
                current = metrics.elidedText(current, Qt::ElideRight, width);
            }
            painter.drawText(QRect(0, y, width, _lineHeight), Qt::AlignLeft | Qt::AlignVCenter, current);
            y += _lineHeight;
        }
    }

private:
    // _lines is the line count given at construction; _lineHeight is set in the constructor and
    // used for both the height and the drawing.
    int _lines;
    int _lineHeight = 0;
};

// The status is upper-cased, and the badge is hidden when the league has no status text.
QWidget* statusBadge(const League& league, qreal size) {
    auto* badge = textLabel(league.statusDisplay().value_or(QString()).toUpper(), style::badge(size),
                            {.alignment = Qt::AlignCenter, .format = Qt::PlainText});
    badge->setObjectName(QStringLiteral("statusBadge"));
    badge->setContentsMargins(10, 2, 10, 0);
    // Without auto-fill, the Window colour set below would not be painted behind the text.
    badge->setAutoFillBackground(true);
    QPalette colours = badge->palette();
    colours.setColor(QPalette::Window, style::badgeBox);
    badge->setPalette(colours);
    badge->setVisible(!badge->text().isEmpty());
    return badge;
}

// The row gets the given object name and its two texts the fixed names "value" and "label", so
// each part can be found by name.
QWidget* infoRow(const QString& icon, const QString& value, const QString& label, const QString& name) {
    auto* row = new QWidget;
    row->setObjectName(name);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(picture(icon, style::kInfoIcon));
    auto* shown = textLabel(value, style::value(), {.format = Qt::PlainText});
    shown->setObjectName(QStringLiteral("value"));
    line->addWidget(shown);
    auto* caption = textLabel(label, style::label(), {.format = Qt::PlainText});
    caption->setObjectName(QStringLiteral("label"));
    line->addWidget(caption);
    line->addStretch(1);
    return row;
}

// An absent value shows "--", and zero shows "0".
QString wholeText(const std::optional<std::int64_t>& value) {
    return value ? QString::number(*value) : QStringLiteral("--");
}

// The calendar, trophy, gem and coin rows that both cards show.
void addSharedRows(QVBoxLayout* column, const League& league) {
    // Both card kinds show these rows in this order: start date and time, prize places, total
    // reward, entry cost.
    column->addWidget(infoRow(QStringLiteral(":/assets/images/rebranding/League_Calendar.png"),
                              league_rules::cardDate(league.startsAt()), league_rules::cardTime(league.startsAt()),
                              QStringLiteral("startRow")));
    column->addWidget(infoRow(QStringLiteral(":/assets/images/rebranding/League_Trophy.png"),
                              league_rules::topText(league), QStringLiteral("premiados"), QStringLiteral("prizeRow")));
    column->addWidget(infoRow(QStringLiteral(":/assets/images/gem.png"), wholeText(league.totalReward()),
                              QStringLiteral("premiação total"), QStringLiteral("rewardRow")));
    column->addWidget(infoRow(QStringLiteral(":/assets/images/coin.png"), wholeText(league.entryCost()),
                              QStringLiteral("inscrição"), QStringLiteral("entryRow")));
}

// A button as wide as its column.
VantorAuraElevatedButton* wideButton(const QString& label, const QColor& color, const QColor& contrast,
                                     std::function<void()> onPressed, const QString& name) {
    // The callback is moved into the press lambda and runs through guarded with the context
    // "league card".
    auto* button = new VantorAuraElevatedButton(
        {.onPressed = [onPressed = std::move(onPressed)] { guarded(QStringLiteral("league card"), onPressed); },
         .color = color,
         .contrastColor = contrast,
         .maximumSize = QSize(QWIDGETSIZE_MAX, style::kButtonHeight),
         .child = label});
    button->setObjectName(name);
    // Expanding width with a fixed height makes the button fill its column at the style's button
    // height.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(style::kButtonHeight);
    return button;
}

VantorAuraElevatedButton* openButton(const League& league, std::function<void()> onOpen) {
    return wideButton(league_rules::openLabel(league), palette::accentGreen, palette::onAccent, std::move(onOpen),
                      QStringLiteral("openButton"));
}

}  // namespace

// The cover widget paints nothing itself; paintCard draws the image behind it from the card. The
// badge sits at the top right, and a stretch pushes the type, name and game icon to the bottom of
// the cover.
LeagueCard::LeagueCard(League league, std::optional<Account> player, std::function<void()> onEdit,
                       std::function<void()> onOpen, QWidget* parent)
    : QWidget(parent), _league(std::move(league)) {
    setObjectName(QStringLiteral("leagueCard"));
    setFixedHeight(style::kCardHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(6);

    auto* cover = new QWidget;
    cover->setFixedHeight(style::kCoverHeight);
    auto* coverColumn = new QVBoxLayout(cover);
    coverColumn->setContentsMargins(16, 12, 16, 12);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(statusBadge(_league, 16));
    coverColumn->addLayout(top);
    coverColumn->addStretch(1);
    auto* bottom = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto* type =
        textLabel(_league.leagueType().value_or(QString()).toUpper(), style::cardType(), {.format = Qt::PlainText});
    type->setObjectName(QStringLiteral("leagueType"));
    titles->addWidget(type);
    auto* name = new ElidedText(_league.name().value_or(QString()).toUpper(), style::cardName(), 2);
    name->setObjectName(QStringLiteral("leagueName"));
    titles->addWidget(name);
    bottom->addLayout(titles, 1);
    bottom->addWidget(picture(kGameIcon, style::kGameIcon), 0, Qt::AlignBottom);
    coverColumn->addLayout(bottom);
    column->addWidget(cover);

    auto* info = new QVBoxLayout;
    info->setContentsMargins(16, 8, 16, 0);
    info->setSpacing(6);
    // With no owner, the owner row shows an empty value.
    const QString owner = _league.owner() ? shownOneLine(_league.owner()->username().value_or(QString())) : QString();
    info->addWidget(infoRow(QStringLiteral(":/assets/images/rebranding/League_People.png"), owner,
                            QStringLiteral("criador"), QStringLiteral("ownerRow")));
    addSharedRows(info, _league);
    column->addLayout(info);
    // This stretch pushes the buttons to the bottom of the fixed-height card.
    column->addStretch(1);

    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(16, 0, 16, 0);
    buttons->setSpacing(8);
    // The edit button appears only when league_rules allows it for this player; otherwise onEdit
    // is never used.
    if (league_rules::canEdit(_league, player)) {
        auto* edit = wideButton(QStringLiteral("Editar"), palette::white, palette::background, std::move(onEdit),
                                QStringLiteral("editButton"));
        buttons->addWidget(edit);
    }
    buttons->addWidget(openButton(_league, std::move(onOpen)));
    column->addLayout(buttons);
}

// The cover image fills only the cover band at the top.
void LeagueCard::paintEvent(QPaintEvent*) {
    paintCard(this, style::kCoverHeight);
}

// Has no owner row or edit button; the owner appears as a one-line "por" line under the name
// instead.
HighlightLeagueCard::HighlightLeagueCard(League league, std::function<void()> onOpen, QWidget* parent)
    : QWidget(parent), _league(std::move(league)) {
    setObjectName(QStringLiteral("highlightLeagueCard"));
    setFixedHeight(style::kHighlightHeight);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(32, 16, 16, 16);
    line->setSpacing(16);

    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    left->addStretch(1);
    left->addWidget(picture(kGameIcon, style::kHighlightGameIcon));
    auto* name = new ElidedText(_league.name().value_or(QString()).toUpper(), style::highlightName(), 2);
    name->setObjectName(QStringLiteral("leagueName"));
    left->addWidget(name);
    auto* byLine = new QHBoxLayout;
    byLine->setSpacing(8);
    auto* type = textLabel(_league.leagueType().value_or(QString()).toUpper(), style::highlightType(),
                           {.format = Qt::PlainText});
    type->setObjectName(QStringLiteral("leagueType"));
    byLine->addWidget(type);
    const QString owner = _league.owner() ? shownOneLine(_league.owner()->username().value_or(QString())) : QString();
    auto* by = new ElidedText(QStringLiteral("por ") + owner, style::byOwner(), 1);
    by->setObjectName(QStringLiteral("owner"));
    byLine->addWidget(by, 1);
    left->addLayout(byLine);
    addSharedRows(left, _league);
    left->addStretch(1);
    line->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(statusBadge(_league, 18), 0, Qt::AlignRight | Qt::AlignTop);
    right->addStretch(1);
    auto* open = openButton(_league, std::move(onOpen));
    // A fixed width keeps the open button from filling the right column.
    open->setFixedWidth(200);
    right->addWidget(open, 0, Qt::AlignRight | Qt::AlignBottom);
    // Both columns get stretch 1, so the info and the badge and button each take half the card's
    // width.
    line->addLayout(right, 1);
}

// Passing the full height makes the cover image fill the whole highlight card.
void HighlightLeagueCard::paintEvent(QPaintEvent*) {
    paintCard(this, height());
}

}  // namespace kestrova
