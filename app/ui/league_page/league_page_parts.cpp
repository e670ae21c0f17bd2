/*
 * Builds the small widgets and painting helpers that the league page's tabs share: plain-text and
 * clickable labels, fixed-size pictures, a centred spinner, a one-pixel divider, a thin sideways
 * scroll bar and the painted position badge. The widgets made here with `new` have no parent, so
 * the caller must put each one in a layout or under a parent that will own it. Text is always set
 * as plain text, and object names are set so that tests can find the widgets. The badge helper
 * draws into a painter and box that it is given, and it leaves the painter's state as it found it.
 */
#include "ui/league_page/league_page_parts.h"

#include "core/error_sink.h"
#include "theme/gradients.h"
#include "ui/league_page/league_style.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/custom_paints/gradient_border_painter.h"
#include "widgets/list_view.h"
#include "widgets/text_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

namespace kestrova::league_page_parts {

namespace {

namespace style = league_style;
namespace rules = league_page_rules;

}  // namespace

QLabel* label(const QString& text, const TextStyle& textStyle, const QString& name, Qt::Alignment alignment) {
    // Texts from the back end are never read as markup.
    QLabel* view = textLabel(text, textStyle, {.alignment = alignment, .format = Qt::PlainText});
    // With an empty name, setObjectName is skipped, so the label keeps whatever name textLabel
    // gave it.
    if (!name.isEmpty())
        view->setObjectName(name);
    return view;
}

QLabel* picture(const QString& path, QSize size) {
    auto* view = new QLabel;
    // The size is fixed before the image loads, so a path that cannot be read still yields an
    // empty box of the requested size.
    view->setFixedSize(size);
    const QPixmap image(path);
    if (!image.isNull())
        view->setPixmap(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return view;
}

StyledElidedLabel::StyledElidedLabel(const QString& text, const TextStyle& textStyle, Qt::Alignment alignment)
    : ElidedLabel(text) {
    applyTextStyle(this, textStyle, {.alignment = alignment, .format = Qt::PlainText});
    // The ignored horizontal size hint lets the layout alone decide the width, and the elision
    // then shortens the text to fit.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QLabel* clickableLabel(const QString& text, const TextStyle& textStyle, const QString& name,
                       std::function<void()> onClick, bool elide) {
    // When elide is false, the Preferred policy gives the link its text's full width instead of
    // the ignored hint it inherits.
    class Link : public StyledElidedLabel {
    public:
        Link(const QString& text, const TextStyle& textStyle, std::function<void()> onClick, bool elide)
            : StyledElidedLabel(text, textStyle, Qt::AlignLeft | Qt::AlignVCenter),
              _onClick(std::move(onClick)),
              _elide(elide) {
            setCursor(Qt::PointingHandCursor);
            if (!elide)
                setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        }

    protected:
        void mouseReleaseEvent(QMouseEvent* event) override {
            // The callback fires only when the left button is released inside the label, so a
            // press that is dragged out does nothing.
            if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
                guarded(QStringLiteral("league page link"), _onClick);
        }
        void paintEvent(QPaintEvent* event) override {
            // A link that does not elide skips ElidedLabel's painting and uses QLabel's, so the
            // whole text is drawn.
            if (_elide)
                StyledElidedLabel::paintEvent(event);
            else
                QLabel::paintEvent(event);
        }

    private:
        std::function<void()> _onClick;
        bool _elide;
    };
    auto* view = new Link(text, textStyle, std::move(onClick), elide);
    // The name is set even when it is empty, unlike in label().
    view->setObjectName(name);
    return view;
}

// A thin bar for the views that scroll sideways.
void useThinSidewaysBar(QAbstractScrollArea* area) {
    // Only the horizontal bar is styled: 6 pixels tall, a rounded handle at least 32 pixels wide,
    // no arrow buttons and a transparent track.
    area->horizontalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:horizontal { background: transparent; height: 6px; margin: 0; }"
                       "QScrollBar::handle:horizontal { background: %1; border-radius: 3px; min-width: 32px; }"
                       "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
                       "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: transparent; }")
            .arg(styleSheetColor(withAlpha(palette::inputText, 70))));
}

QWidget* spinner() {
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    // Equal stretches on both sides keep the indicator centred horizontally at any width.
    line->addStretch(1);
    line->addWidget(new CircularProgressIndicator(36, 4, style::accent));
    line->addStretch(1);
    box->setObjectName(QStringLiteral("loading"));
    return box;
}

QWidget* hLine(QColor color) {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    // Auto-fill paints the frame with the palette's Window colour, so the 1-pixel line shows the
    // given color.
    line->setAutoFillBackground(true);
    QPalette colors = line->palette();
    colors.setColor(QPalette::Window, color);
    line->setPalette(colors);
    return line;
}

// The badge a place earns, with the place: the podium's gradient rings around a pill, or the
// place alone.
void paintPositionBadge(QPainter& painter, const QRect& box, rules::Badge badge, const QString& text,
                        const TextStyle& textStyle) {
    // Every return path restores this save, so the caller's pen, brush and hints come back
    // unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(textStyle.font());
    painter.setPen(textStyle.resolvedColor(palette::white));
    // A rank without a badge gets only its text, centred in the box.
    if (badge == rules::Badge::none) {
        painter.drawText(box, Qt::AlignCenter, text);
        painter.restore();
        return;
    }
    // The pill is centred in the box: for example, with a 100-pixel box and an 80-pixel pill, it
    // starts 10 pixels in.
    const QRectF pill(QPointF(box.left() + (box.width() - style::kBadgePill.width()) / 2.0,
                              box.top() + (box.height() - style::kBadgePill.height()) / 2.0),
                      QSizeF(style::kBadgePill));
    QLinearGradient fill(pill.topLeft(), pill.bottomLeft());
    fill.setColorAt(0, palette::positionPill);
    fill.setColorAt(1, league_page_colors::pillEnd);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // A radius of half the height gives the pill fully round ends.
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    // Gold and silver get their own outlines, and every other badge, both copper and standard,
    // gets the copper gradient.
    const LinearGradient& outline = badge == rules::Badge::gold     ? goldGradient()
                                    : badge == rules::Badge::silver ? silverGradient()
                                                                    : copperGradient();
    painter.save();
    // The border painter draws from the origin, so the translation moves it onto the box, and the
    // inner restore undoes the translation.
    painter.translate(box.topLeft());
    GradientBorderPainter(outline, 2, BorderShape::roundedSquare, 100).paint(painter, QSizeF(box.size()));
    painter.restore();
    const QFontMetrics metrics(textStyle.font());
    const int textWidth = metrics.horizontalAdvance(text);
    // The image, a 4-pixel gap and the text are centred as one group: a 100-pixel box, a 20-pixel
    // image and 30 pixels of text give a total of 54 and a left edge 23 pixels in.
    const int total = style::kBadgeImage + 4 + textWidth;
    const int left = box.left() + (box.width() - total) / 2;
    list_paint::drawPicture(painter, QRect(left, box.top(), style::kBadgeImage, box.height()), rules::badgeImage(badge),
                            QSize(style::kBadgeImage, style::kBadgeImage));
    painter.setPen(textStyle.resolvedColor(palette::white));
    // The text rectangle is two pixels wider than the measured advance.
    painter.drawText(QRect(left + style::kBadgeImage + 4, box.top(), textWidth + 2, box.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text);
    painter.restore();
}

}  // namespace kestrova::league_page_parts
