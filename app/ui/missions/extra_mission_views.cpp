/*
 * Builds and paints the extra-missions panel over an ExtraMissionState. The constructor lays out
 * the header, title, stake boxes, tier line, mission rows and footer once, and wires each tap to a
 * state method: focusTypedStake, choosePreset, chooseMission, typeStake, close or accept. Apart
 * from the time, the typed text and placeholder footer values, the widgets get their values only
 * when refresh() runs: it reads the offer and pushes stakes, rewards, the selection, the error and
 * the accept state into the stake boxes, rows and footer. Three private widget classes do the
 * painting: a stake box, a mission row and the tier line.
 */
#include "ui/missions/extra_mission_views.h"

#include "core/async.h"

#include "core/error_sink.h"
#include "theme/borders/dialog_border.h"
#include "theme/vantor_aura_icons.h"
#include "ui/missions/extra_mission_style.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/glyph_view.h"
#include "widgets/text_label.h"
#include "widgets/text_link_button.h"
#include "widgets/thin_scroll_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrova {

namespace style = extra_mission_style;

namespace {

// Loads a resource under ":/" and scales it to `height`, keeping the aspect ratio; `mirrored`
// flips it left to right.
QPixmap assetPicture(const QString& path, int height, bool mirrored = false) {
    QPixmap picture(QStringLiteral(":/") + path);
    // A missing resource gives a null pixmap, returned as is; the row and label then show no
    // picture.
    if (picture.isNull())
        return picture;
    picture = picture.scaledToHeight(height, Qt::SmoothTransformation);
    if (mirrored)
        picture = picture.transformed(QTransform::fromScale(-1, 1));
    return picture;
}

// The label has no parent here and is owned by whichever layout or widget it is added to.
QLabel* pictureLabel(const QString& path, int height, bool mirrored = false) {
    auto* label = new QLabel;
    label->setPixmap(assetPicture(path, height, mirrored));
    return label;
}

// A metric's icon in the mission rows.
char32_t metricGlyph(const std::optional<QString>& metric) {
    // A missing metric becomes an empty name, which matches none of the three names and falls
    // through to the generic glyph.
    const QString name = metric.value_or(QString());
    if (name == QLatin1String("victory"))
        return VantorAuraIcons::metricVictory;
    if (name == QLatin1String("score"))
        return VantorAuraIcons::metricScore;
    if (name == QLatin1String("kills"))
        return VantorAuraIcons::metricKills;
    return VantorAuraIcons::metricOther;
}

// A pencil, the mark of a field that can be typed in.
void paintEditMark(QPainter& painter, const QRectF& box, const QColor& colour) {
    painter.save();
    painter.translate(box.topLeft());
    // The pencil is laid out on a 24 by 24 grid, and this scale stretches that grid to fill `box`.
    // For a 16 by 16 box the factor is 16/24 on each axis.
    painter.scale(box.width() / 24, box.height() / 24);
    painter.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath pencil;
    pencil.moveTo(4, 20);
    pencil.lineTo(5, 15);
    pencil.lineTo(16, 4);
    pencil.lineTo(20, 8);
    pencil.lineTo(9, 19);
    pencil.closeSubpath();
    painter.drawPath(pencil);
    painter.drawLine(QPointF(13.5, 6.5), QPointF(17.5, 10.5));
    painter.restore();
}

}  // namespace

// One stake choice: a preset box, or the box of the typed stake with its field.
class ExtraMissionStakeBox : public QWidget {
public:
    // `field` is null for a preset box. For the typed box the line edit becomes this box's child,
    // so the box owns it and places it in resizeEvent.
    ExtraMissionStakeBox(std::function<void()> onTap, QLineEdit* field) : _onTap(std::move(onTap)), _field(field) {
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(style::kStakeBoxHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        if (_field) {
            _field->setParent(this);
            // The filter lets a press inside the field choose the typed stake too, since the field
            // would otherwise take the press before the box sees it.
            _field->installEventFilter(this);
        }
    }

    // Stores the value and whether this box is the chosen stake, then repaints. refresh() calls it
    // every time the offer changes.
    void set(qint64 value, bool active) {
        _value = value;
        _active = active;
        if (_field) {
            // The field paints its own digits, so its font and colour must follow the active state
            // to match the look of the preset boxes.
            QFont font = style::body(16, active ? 700 : 400).font();
            _field->setFont(font);
            // A transparent background and no border let the box's own fill and glow show through
            // behind the typed digits.
            _field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; }")
                                      .arg(styleSheetColor(active ? style::text : style::dimmed())));
        }
        update();
    }
    bool isActive() const { return _active; }
    QString moneyText() const { return coinMoneyText(_value); }

    // The typed box asks for 150 pixels and a preset for 80; the 5 to 3 stretch factors the panel
    // sets decide the final widths.
    QSize sizeHint() const override { return QSize(_field ? 150 : 80, style::kStakeBoxHeight); }

protected:
    // Centres the fixed-width field near the top of the box. At a width of 150 it sits at x = (150
    // - 80) / 2 = 35.
    void resizeEvent(QResizeEvent*) override {
        if (_field)
            _field->setGeometry((width() - style::kStakeFieldWidth) / 2, 6, style::kStakeFieldWidth, 30);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == _field && event->type() == QEvent::MouseButtonPress)
            guarded(QStringLiteral("stake box"), _onTap);
        // Returning false passes the press on to the field, so it still places its cursor after
        // the stake is chosen.
        return false;
    }
    // A press elsewhere on the typed box chooses it and also puts the focus in its field, ready
    // for typing.
    void mousePressEvent(QMouseEvent*) override {
        guarded(QStringLiteral("stake box"), _onTap);
        if (_field)
            _field->setFocus();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 3-pixel inset leaves room for the glow rings, which are drawn wider than the
        // outline.
        const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
        if (_active) {
            // A soft glow around the chosen box.
            for (int ring = 3; ring >= 1; --ring) {
                // Rings are drawn from the widest and faintest inward. Ring 3 has alpha 0x22 and
                // width 8, ring 2 has 0x44 and width 6, and ring 1 has 0x66 and width 4.
                painter.setPen(QPen(withAlpha(style::chosen, 0x22 * (4 - ring)), 2 + ring * 2));
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(box, 8, 8);
            }
        }
        // Only the active box gets an outline; the others show just the faint fill.
        painter.setPen(_active ? QPen(style::chosen, 2) : QPen(Qt::NoPen));
        painter.setBrush(style::boxFill());
        painter.drawRoundedRect(box, 8, 8);

        const QColor valueColour = _active ? style::text : style::dimmed();
        const QFont valueFont = style::body(16, _active ? 700 : 400).font();
        // The typed box paints no number, because its field shows the digits. It paints only the
        // coin on the left and the pencil on the right.
        if (_field) {
            VantorAuraIcons::paint(painter, QRectF(box.left() + 8, 12, 18, 18), VantorAuraIcons::stakeCoin,
                                   style::coin);
            paintEditMark(painter, QRectF(box.right() - 24, 13, 16, 16), valueColour);
        } else {
            const QString value = QString::number(_value);
            const qreal textWidth = QFontMetricsF(valueFont).horizontalAdvance(value);
            // Centres the coin and the number as one group. The coin is 18 wide plus a 4-pixel
            // gap, so the text starts 22 pixels after the coin. For a 30-pixel number the group is
            // 52 wide and starts 26 pixels left of the centre.
            const qreal left = box.center().x() - (textWidth + 22) / 2;
            VantorAuraIcons::paint(painter, QRectF(left, 12, 18, 18), VantorAuraIcons::stakeCoin, style::coin);
            painter.setFont(valueFont);
            painter.setPen(valueColour);
            painter.drawText(QRectF(left + 22, 6, textWidth + 2, 30), Qt::AlignVCenter | Qt::AlignLeft, value);
        }
        painter.setFont(style::body(12).font());
        painter.setPen(style::muted);
        // The money value of the stake sits on a second line, 36 pixels down, under both kinds of
        // box.
        painter.drawText(QRectF(box.left(), 36, box.width(), 20), Qt::AlignCenter, moneyText());
    }

private:
    std::function<void()> _onTap;
    QLineEdit* _field;
    qint64 _value = 0;
    bool _active = false;
};

// One offered mission.
class ExtraMissionRow : public QWidget {
public:
    // Copies the name, description and glyph out of the mission once, so the row keeps no
    // reference to the mission after it is built.
    ExtraMissionRow(const PlayerMission& mission, std::function<void()> onTap) : _onTap(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(64);
        // A mission with no name shows a fixed upper-case fallback name instead.
        _name = mission.name() ? mission.name()->toUpper() : QStringLiteral("MISSÃO DESCONHECIDA");
        _description = mission.description().value_or(QString());
        _glyph = metricGlyph(mission.metric());
        _gem = assetPicture(QStringLiteral("assets/images/gems.png"), style::kGemSize);
    }

    // The reward comes from the offer for this row, and refresh() sets it along with whether the
    // row is the chosen mission.
    void set(ExtraMissionOffer::Reward reward, bool chosen) {
        _reward = reward;
        _chosen = chosen;
        update();
    }
    const QString& name() const { return _name; }
    qint64 gems() const { return _reward.gems; }
    QString moneyText() const { return coinMoneyText(_reward.coins); }
    bool isChosen() const { return _chosen; }

protected:
    void mousePressEvent(QMouseEvent*) override { guarded(QStringLiteral("mission row"), _onTap); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        // The chosen row gets a 2-pixel purple outline and a purple tint. The other rows get a
        // 1-pixel faint line and the plain box fill.
        painter.setPen(QPen(_chosen ? style::chosen : style::faintLine(), _chosen ? 2 : 1));
        painter.setBrush(_chosen ? style::chosenTint() : style::boxFill());
        painter.drawRoundedRect(box, 8, 8);
        VantorAuraIcons::paint(
            painter, QRectF(12, (height() - style::kMissionIcon) / 2.0, style::kMissionIcon, style::kMissionIcon),
            _glyph, style::accent);
        const qreal textLeft = 56;
        const qreal rightWidth = 96;
        // The name and description column spans from x = 56 to 96 + 12 pixels before the right
        // edge. At a width of 437 that gives 437 - 56 - 96 - 12 = 273 pixels. Longer text is
        // elided with an ellipsis.
        const qreal textWidth = width() - textLeft - rightWidth - 12;
        const QFont nameFont = style::body(14, 700).font();
        painter.setFont(nameFont);
        painter.setPen(style::text);
        painter.drawText(QRectF(textLeft, 10, textWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(nameFont).elidedText(_name, Qt::ElideRight, textWidth));
        const QFont descriptionFont = style::body(12).font();
        painter.setFont(descriptionFont);
        painter.setPen(style::dimmed());
        painter.drawText(QRectF(textLeft, 32, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(descriptionFont).elidedText(_description, Qt::ElideRight, textWidth));
        // The reward: gems, and their worth in money below.
        const qreal right = width() - 12;
        const QString gems = QString::number(_reward.gems);
        const QFont gemFont = style::body(16, 700).font();
        const qreal gemsWidth = QFontMetricsF(gemFont).horizontalAdvance(gems);
        painter.setFont(gemFont);
        painter.setPen(style::text);
        // The gem count is right-aligned to the row's right margin, and its measured width places
        // the gem picture 6 pixels to its left.
        painter.drawText(QRectF(right - gemsWidth - 1, 10, gemsWidth + 2, 22), Qt::AlignRight | Qt::AlignVCenter, gems);
        if (!_gem.isNull())
            painter.drawPixmap(QPointF(right - gemsWidth - 6 - _gem.width(), 11), _gem);
        painter.setFont(descriptionFont);
        painter.setPen(style::muted);
        painter.drawText(QRectF(right - rightWidth, 32, rightWidth, 20), Qt::AlignRight | Qt::AlignVCenter,
                         moneyText());
    }

private:
    std::function<void()> _onTap;
    QString _name;
    QString _description;
    char32_t _glyph;
    QPixmap _gem;
    ExtraMissionOffer::Reward _reward;
    bool _chosen = false;
};

// The three level badges on a line; the offer's level in colour, the others grey.
class ExtraMissionTierLine : public QWidget {
public:
    // `tier` is compared with the levels 1 to 3 as they are painted. Any other value leaves all
    // three badges grey.
    explicit ExtraMissionTierLine(qint64 tier) : _tier(tier) {
        setFixedHeight(32);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    qint64 tier() const { return _tier; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal middle = height() / 2.0;
        const qreal half = style::kBadgeWidth / 2.0;
        painter.setPen(QPen(style::faintLine(), 2));
        painter.drawLine(QPointF(half, middle), QPointF(width() - half, middle));
        // The three badge centres are the two ends of the line, each inset by half a badge, and
        // the middle.
        const qreal centres[3] = {half, width() / 2.0, width() - half};
        for (int level = 1; level <= 3; ++level) {
            // The badge SVG is loaded again for each level on every paint.
            QSvgRenderer badge(QStringLiteral(":/assets/images/icons/tier_%1.svg").arg(level));
            // Each badge is rendered into an image twice the badge width and then drawn into the
            // badge-sized rectangle.
            QImage image(style::kBadgeWidth * 2, style::kBadgeWidth * 2, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            {
                QPainter inner(&image);
                inner.setRenderHint(QPainter::Antialiasing);
                badge.render(&inner);
            }
            // The offer's level keeps its colours; every other level is turned grey, keeping its
            // alpha.
            if (level != _tier)
                image = greyed(image);
            painter.drawImage(QRectF(centres[level - 1] - half, middle - half, style::kBadgeWidth, style::kBadgeWidth),
                              image);
        }
    }

private:
    static QImage greyed(const QImage& image) {
        // The conversion to straight, non-premultiplied ARGB lets qGray read the true colour
        // channels while qAlpha keeps transparency unchanged.
        QImage grey = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < grey.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
            for (int x = 0; x < grey.width(); ++x) {
                // qGray gives one weighted brightness from red, green and blue, which is written
                // into all three channels.
                const int level = qGray(line[x]);
                line[x] = qRgba(level, level, level, qAlpha(line[x]));
            }
        }
        return grey;
    }
    qint64 _tier;
};

// The panel keeps only a pointer to `state`, so the state must outlive the panel. `coins` is shown
// once and is never updated.
ExtraMissionPanel::ExtraMissionPanel(ExtraMissionState& state, qint64 coins, QWidget* parent)
    : QWidget(parent), _state(&state) {
    setObjectName(QStringLiteral("extraMissionPanel"));
    setFixedSize(style::kPanel);
    auto* column = new QVBoxLayout(this);
    // The bottom margin is 4 pixels less than the other three sides.
    column->setContentsMargins(style::kPadding, style::kPadding, style::kPadding, style::kPadding - 4);
    column->setSpacing(10);

    // Header: the time left, the tier's lives and the balance.
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    auto* pill = new QWidget;
    pill->setObjectName(QStringLiteral("timePill"));
    pill->setAttribute(Qt::WA_StyledBackground);
    pill->setStyleSheet(QStringLiteral("QWidget#timePill { background: %1; border-radius: 12px; }")
                            .arg(styleSheetColor(style::pillFill())));
    auto* pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(12, 4, 12, 4);
    pillRow->setSpacing(6);
    pillRow->addWidget(textLabel(QStringLiteral("Expira em"), style::body(12).withColor(style::dimmed())));
    // Only the time label is filled here and is updated again in refresh(); the rest of the header
    // is fixed at construction.
    _time = textLabel(offerTimeText(_state->remainingSeconds()), style::body(13, 700));
    _time->setObjectName(QStringLiteral("timeLeft"));
    pillRow->addWidget(_time);
    header->addWidget(pill);
    header->addStretch();
    header->addWidget(textLabel(QStringLiteral("VIDAS DO TIER"), style::body(11, 700)));
    for (int life = 0; life < 3; ++life) {
        // Always three life pictures: the first lives() of them are full and the rest empty. A
        // count of 0 or less shows all empty, and 3 or more shows all full.
        QLabel* picture = pictureLabel(life < _state->offer().lives() ? QStringLiteral("assets/images/ks_tier_life_full.png")
                                                             : QStringLiteral("assets/images/ks_tier_life_empty.png"),
                                       style::kLifeHeight);
        picture->setObjectName(life < _state->offer().lives() ? QStringLiteral("lifeFull") : QStringLiteral("lifeEmpty"));
        header->addWidget(picture);
    }
    header->addSpacing(8);
    header->addWidget(new GlyphView(VantorAuraIcons::stakeCoin, 18, style::coin));
    auto* balance = textLabel(QString::number(coins), style::body(14, 700));
    balance->setObjectName(QStringLiteral("coins"));
    header->addWidget(balance);
    column->addLayout(header);

    // Title.
    auto* title = new QWidget;
    title->setFixedHeight(40);
    title->setObjectName(QStringLiteral("title"));
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(10);
    titleRow->addStretch();
    for (const auto& [word, top] :
         {std::pair{QStringLiteral("MISSÕES"), style::accent}, std::pair{QStringLiteral("EXTRAS"), style::text}}) {
        auto* label = new QLabel;
        // Each word fades downward into black.
        QFont font = style::heading(32).font();
        font.setItalic(true);
        font.setCapitalization(QFont::AllUppercase);
        // Each word is measured in the italic, upper-case font, and 6 extra pixels of width are
        // added to the pixmap it is painted into.
        const QSize size = QFontMetrics(font).size(0, word) + QSize(6, 0);
        // The pixmap is allocated at the device pixel ratio, so the word stays sharp on
        // high-density screens while taking `size` logical pixels.
        QPixmap picture(size * devicePixelRatioF());
        picture.setDevicePixelRatio(devicePixelRatioF());
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::TextAntialiasing);
            // The gradient runs top to bottom over the word's height: the word's own colour down
            // to a quarter of the height, then blending to black at the bottom.
            QLinearGradient fade(0, 0, 0, size.height());
            fade.setColorAt(0.25, top);
            fade.setColorAt(1.0, palette::black);
            painter.setFont(font);
            painter.setPen(QPen(QBrush(fade), 1));
            painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, word);
        }
        label->setPixmap(picture);
        // The label shows only a pixmap, so the word is given to it as its accessible name.
        label->setAccessibleName(word);
        titleRow->addWidget(label);
    }
    titleRow->addStretch();
    column->addWidget(title);
    TextStyle italic = style::body(13).withColor(style::dimmed());
    auto* lines = textLabel(QStringLiteral("Escolha missões extras antes da partida\ne aumente suas recompensas"),
                            italic, {.alignment = Qt::AlignHCenter, .format = Qt::PlainText});
    // The italic is set on the label's font after textLabel has applied the style.
    QFont linesFont = lines->font();
    linesFont.setItalic(true);
    lines->setFont(linesFont);
    column->addWidget(lines);

    // Stake: the typed box and the three presets.
    column->addSpacing(4);
    column->addWidget(textLabel(QStringLiteral("VALOR DA MISSÃO"), style::body(12, 700)));
    // The error label starts empty; refresh() fills it and hides it when the offer has no stake
    // error.
    _stakeError = textLabel(QString(), style::body(12).withColor(style::errorText), {.format = Qt::PlainText});
    _stakeError->setObjectName(QStringLiteral("stakeError"));
    column->addWidget(_stakeError);
    auto* stakes = new QHBoxLayout;
    stakes->setSpacing(8);
    _stakeField = new QLineEdit;
    _stakeField->setObjectName(QStringLiteral("stakeField"));
    _stakeField->setAlignment(Qt::AlignCenter);
    _stakeField->setFrame(false);
    // The validator accepts only digits, including the empty text, so typeStake never receives a
    // sign or separator.
    _stakeField->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), _stakeField));
    _stakeField->setInputMethodHints(Qt::ImhDigitsOnly);
    _stakeField->setText(_state->offer().typedStake());
    // textEdited fires only for the player's own edits, so the setText in refresh() does not feed
    // back into typeStake.
    connect(_stakeField, &QLineEdit::textEdited, this, [this](const QString& text) {
        guarded(QStringLiteral("stake field"), [&] {
            _state->typeStake(text);
        });
    });
    // The typed box's tap only focuses the typed stake in the state; the digits reach the state
    // through textEdited.
    _typedBox = new ExtraMissionStakeBox([this] { _state->focusTypedStake(); }, _stakeField);
    _typedBox->setObjectName(QStringLiteral("typedStake"));
    stakes->addWidget(_typedBox, 5);
    for (int i = 0; i < 3; ++i) {
        // Each preset box captures its index 0, 1 or 2, which choosePreset gets and which
        // refresh() compares with selectedStakeIndex.
        auto* box = new ExtraMissionStakeBox([this, i] { _state->choosePreset(i); }, nullptr);
        box->setObjectName(QStringLiteral("preset%1").arg(i));
        _presetBoxes.append(box);
        stakes->addWidget(box, 3);
    }
    column->addLayout(stakes);

    // Level.
    auto* level = new QHBoxLayout;
    level->setSpacing(6);
    level->addWidget(textLabel(QStringLiteral("NÍVEL"), style::body(12, 700)));
    auto* info = new GlyphView(VantorAuraIcons::help, 14, style::dimmed());
    info->setToolTip(
        QStringLiteral("Vença o nível atual para desbloquear o próximo nível.\n"
                       "Se você perder volta para o início."));
    level->addWidget(info);
    level->addSpacing(8);
    auto* tiers = new ExtraMissionTierLine(_state->offer().tier());
    tiers->setObjectName(QStringLiteral("tiers"));
    level->addWidget(tiers, 1);
    column->addLayout(level);

    // Missions.
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 4, 0);
    rows->setSpacing(8);
    for (int i = 0; i < int(_state->offer().missions().size()); ++i) {
        // One row per offered mission, in the offer's order. The captured index is what
        // chooseMission gets and what refresh() compares with selectedMission.
        auto* row = new ExtraMissionRow(_state->offer().missions()[std::size_t(i)], [this, i] { _state->chooseMission(i); });
        row->setObjectName(QStringLiteral("mission%1").arg(i));
        _rows.append(row);
        rows->addWidget(row);
    }
    rows->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("missions"));
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both the scroll area and its viewport's child are made transparent, so the panel's
    // background shows behind the rows.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    useThinScrollBar(scroll);
    column->addWidget(scroll, 1);

    // Footer: the reward of the choice, and the two ways out.
    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    footer->addWidget(pictureLabel(QStringLiteral("assets/images/transactions_chest.png"), style::kChestHeight, true));
    auto* reward = new QVBoxLayout;
    reward->setSpacing(2);
    reward->addStretch();
    reward->addWidget(textLabel(QStringLiteral("RECOMPENSA"), style::body(12, 700)));
    auto* gemsRow = new QHBoxLayout;
    gemsRow->setSpacing(6);
    gemsRow->addWidget(pictureLabel(QStringLiteral("assets/images/gem_100.png"), 22));
    // The footer starts with placeholder values until refresh() sets the chosen reward.
    _footerGems = textLabel(QStringLiteral("-"), style::body(18, 700));
    _footerGems->setObjectName(QStringLiteral("footerGems"));
    gemsRow->addWidget(_footerGems);
    gemsRow->addStretch();
    reward->addLayout(gemsRow);
    _footerMoney = textLabel(QString(), style::body(12).withColor(style::muted));
    _footerMoney->setObjectName(QStringLiteral("footerMoney"));
    reward->addWidget(_footerMoney);
    reward->addStretch();
    footer->addLayout(reward);
    footer->addStretch();
    auto* notNow = new TextLinkButton({.text = QStringLiteral("agora não"),
                                       .style = style::body(14),
                                       .color = style::dimmed(),
                                       .hoverColor = style::text,
                                       .onPressed = [this] { _state->close(); }});
    notNow->setObjectName(QStringLiteral("notNow"));
    footer->addWidget(notNow);
    // The stacked widget holds the accept button at index 0 and a spinner at index 1, both in the
    // button's fixed size, so the footer does not shift when they swap.
    _acceptSlot = new QStackedWidget;
    _acceptSlot->setFixedSize(style::kAcceptButton);
    // The accept task runs detached, tied to this panel. The panel shows the spinner only once
    // refresh() sees the state is accepting.
    _accept = mainButton(QStringLiteral("ACEITAR"), style::kAcceptButton, [this] {
        runDetached(this, _state->accept(), QStringLiteral("extra mission acceptance"));
    });
    _accept->setObjectName(QStringLiteral("accept"));
    _acceptSlot->addWidget(_accept);
    auto* spinner = new CircularProgressIndicator(24, 3, style::accent);
    spinner->setObjectName(QStringLiteral("acceptSpinner"));
    _acceptSlot->addWidget(spinner);
    footer->addWidget(_acceptSlot);
    column->addLayout(footer);
}

// Copies everything the offer holds now into the widgets. It must run after each state change,
// since no widget here updates itself.
void ExtraMissionPanel::refresh() {
    const ExtraMissionOffer& offer = _state->offer();
    _time->setText(offerTimeText(_state->remainingSeconds()));
    _stakeError->setText(offer.stakeError().value_or(QString()));
    _stakeError->setVisible(offer.stakeError().has_value());
    // The text is replaced only when it differs, so the field keeps its cursor while the player
    // types.
    if (_stakeField->text() != offer.typedStake())
        _stakeField->setText(offer.typedStake());
    bool ok = false;
    // An empty or unparsable typed stake shows as 0. The typed box counts as chosen whenever no
    // preset index is selected.
    const qint64 typed = offer.typedStake().toLongLong(&ok);
    _typedBox->set(ok ? typed : 0, !offer.selectedStakeIndex().has_value());
    const auto presets = offer.presets();
    // presets() must hold at least three values, one for each preset box.
    for (int i = 0; i < 3; ++i)
        _presetBoxes[i]->set(presets[std::size_t(i)], offer.selectedStakeIndex() == i);
    // Each row's reward is asked of the offer for that row's mission, so rows can show different
    // rewards for the same stake.
    for (int i = 0; i < _rows.size(); ++i)
        _rows[i]->set(offer.rowReward(offer.missions()[std::size_t(i)]), offer.selectedMission() == i);
    if (const auto reward = offer.footerReward()) {
        // A reward below one gem shows the same dash as no reward at all.
        _footerGems->setText(reward->gems < 1 ? QStringLiteral("-") : QString::number(reward->gems));
        _footerMoney->setText(coinMoneyText(reward->coins));
    } else {
        _footerGems->setText(QStringLiteral("-"));
        _footerMoney->setText(coinMoneyText(0));
    }
    // Nothing outside the offer's limits can be sent.
    _accept->setEnabled(offer.canAccept() && !_state->isAccepting());
    // While accepting, the spinner replaces the button, and the button is disabled as well.
    _acceptSlot->setCurrentIndex(_state->isAccepting() ? 1 : 0);
}

}  // namespace kestrova
