/*
 * Lays out and paints the box around a field's input. The field rect is the content padding around
 * the tallest of input, suffix and prefix, and the error text wraps beneath it. Fill, border,
 * padding and error style come from the InputDecoration, falling back to the theme's
 * inputDecorationTheme. Size queries go through heightForWidth, which wraps the error at the given
 * width, and arrange places prefix, input and suffix inside the field rect on each resize or
 * suffix change. Focus and error setters repaint; hover and enabled changes repaint through the
 * event handlers.
 */
#include "widgets/form/input_decorator.h"

#include "theme/borders/input_border.h"
#include "theme/colors.h"
#include "theme/vantor_aura/theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace kestrova {

// Takes the input and prefix as children; the height depends on the width because the error text
// wraps.
InputDecorator::InputDecorator(InputDecoration decoration, QWidget* input, QWidget* parent)
    : QWidget(parent), _decoration(std::move(decoration)), _input(input) {
    setAttribute(Qt::WA_Hover);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (_input)
        _input->setParent(this);
    if (_decoration.prefixIcon)
        _decoration.prefixIcon->setParent(this);
}

void InputDecorator::setSuffix(QWidget* suffix) {
    // The previous suffix is deleted; passing null just removes it.
    delete _suffix;
    _suffix = suffix;
    if (_suffix) {
        _suffix->setParent(this);
        _suffix->show();
    }
    arrange();
}

void InputDecorator::setFocused(bool focused) {
    if (_focused == focused)
        return;
    _focused = focused;
    update();
}

void InputDecorator::setErrorText(std::optional<QString> text) {
    // An empty message counts as no error, and setting the same text again does nothing.
    if (text && text->isEmpty())
        text.reset();
    if (_errorText == text)
        return;
    _errorText = std::move(text);
    // The error changes the height, so the layout is asked to query it again.
    updateGeometry();
    update();
}

QMargins InputDecorator::contentPadding() const {
    return _decoration.contentPadding.value_or(vantorAura().inputDecorationTheme.contentPadding);
}

TextStyle InputDecorator::errorStyle() const {
    return _decoration.errorStyle.value_or(vantorAura().inputDecorationTheme.errorStyle);
}

ShapeBorderPtr InputDecorator::currentBorder() const {
    return _decoration.borderFor(vantorAura().inputDecorationTheme, isEnabled(), _focused, _errorText.has_value());
}

QColor InputDecorator::currentFill() const {
    const InputDecorationTheme& theme = vantorAura().inputDecorationTheme;
    // Not filled: transparent, whatever the fill colour.
    if (!_decoration.filled.value_or(theme.filled))
        return palette::transparent;
    const QColor fill = _decoration.fillColor.value_or(palette::transparent);
    // Hovering a filled, enabled field that is not focused lays the hover colour over the fill.
    if (!_hovered || _focused || !isEnabled())
        return fill;
    const QColor hover = theme.hoverColor;
    // Source-over blend of the hover colour onto the fill: a hover alpha of 0.1 over an opaque
    // fill gives outA = 0.1 + 1 * 0.9 = 1, and each channel is 0.1 * hover + 0.9 * fill.
    const qreal a = hover.alphaF();
    const qreal outA = a + fill.alphaF() * (1 - a);
    // Both colours fully transparent: returned early so the channels are never divided by zero.
    if (outA <= 0)
        return palette::transparent;
    const auto channel = [&](qreal h, qreal f) { return (h * a + f * fill.alphaF() * (1 - a)) / outA; };
    return QColor::fromRgbF(float(channel(hover.redF(), fill.redF())), float(channel(hover.greenF(), fill.greenF())),
                            float(channel(hover.blueF(), fill.blueF())), float(outA));
}

int InputDecorator::fieldHeight() const {
    const QMargins padding = contentPadding();
    // Sizes are only right once the style has seen the input.
    if (_input)
        _input->ensurePolished();
    int inner = _input ? _input->sizeHint().height() : 0;
    if (_suffix)
        inner = qMax(inner, _suffix->sizeHint().height());
    if (_decoration.prefixIcon)
        inner = qMax(inner, _decoration.prefixIcon->sizeHint().height());
    return padding.top() + inner + padding.bottom();
}

QRect InputDecorator::fieldRect() const {
    return QRect(0, 0, width(), fieldHeight());
}

qreal InputDecorator::errorLineHeight() const {
    const TextStyle style = errorStyle();
    if (style.height)
        return *style.height * style.size;
    return QFontMetricsF(style.font()).height();
}

QStringList InputDecorator::errorLinesFor(int width) const {
    if (!_errorText)
        return {};
    const QMargins padding = contentPadding();
    // At least 1 px wide, so even a zero width still produces lines.
    const qreal available = qMax(1, width - padding.left() - padding.right());
    const QFont font = errorStyle().font();
    QTextLayout layout(*_errorText, font);
    QTextOption option;
    // Wraps at words, but a word longer than the line breaks anywhere.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QPair<int, int>> ranges;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(available);
        ranges.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    // Without errorMaxLines every wrapped line shows.
    const int maxLines = _decoration.errorMaxLines.value_or(int(ranges.size()));
    QStringList lines;
    for (int i = 0; i < ranges.size() && i < maxLines; ++i) {
        const bool cut = i == maxLines - 1 && ranges.size() > maxLines;
        if (cut) {
            // The last line that shows ends in an ellipsis.
            const QString rest = _errorText->mid(ranges[i].first).simplified();
            lines.append(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, available));
        } else {
            lines.append(_errorText->mid(ranges[i].first, ranges[i].second).trimmed());
        }
    }
    return lines;
}

QStringList InputDecorator::errorLines() const {
    return errorLinesFor(width());
}

int InputDecorator::heightForWidth(int width) const {
    const QStringList lines = errorLinesFor(width);
    if (lines.isEmpty())
        return fieldHeight();
    // The field, the gap, then the lines rounded up: two lines of 16.5 px add 8 + 33.
    return fieldHeight() + kErrorGap + int(std::ceil(errorLineHeight() * lines.size()));
}

QSize InputDecorator::sizeHint() const {
    const QMargins padding = contentPadding();
    int inner = _input ? _input->sizeHint().width() : 0;
    if (_suffix)
        inner += _suffix->sizeHint().width();
    const int width = inputLeft() + inner + padding.right();
    // The error is wrapped at no less than 200 px when measuring the hint.
    return QSize(width, heightForWidth(qMax(width, 200)));
}

QSize InputDecorator::minimumSizeHint() const {
    // The minimum allows for no error and no input width.
    return QSize(contentPadding().left() + contentPadding().right(), fieldHeight());
}

int InputDecorator::inputLeft() const {
    if (!_decoration.prefixIcon)
        return contentPadding().left();
    // The prefix takes the place of the leading padding, with its own space either side.
    return _decoration.prefixPadding.left() + prefixSize().width() + _decoration.prefixPadding.right();
}

// What the prefix will really take: a fixed width wider than its hint (the PIX key's type list)
// would otherwise cover the first characters of the text.
QSize InputDecorator::prefixSize() const {
    const QWidget* prefix = _decoration.prefixIcon;
    // The hint is clamped between the prefix's minimum and maximum sizes.
    return prefix->sizeHint().expandedTo(prefix->minimumSize()).boundedTo(prefix->maximumSize());
}

void InputDecorator::arrange() {
    QRect content = fieldRect().marginsRemoved(contentPadding());
    if (QWidget* prefix = _decoration.prefixIcon) {
        const QSize size = prefixSize();
        prefix->setGeometry(_decoration.prefixPadding.left(), content.top() + (content.height() - size.height()) / 2,
                            size.width(), size.height());
        // The input starts after the prefix and its padding, which replace the left content
        // padding.
        content.setLeft(inputLeft());
    }
    int inputWidth = content.width();
    if (_suffix) {
        const QSize suffix = _suffix->sizeHint();
        // The suffix sits at the right edge of the content, and the input narrows by its width.
        inputWidth -= suffix.width();
        _suffix->setGeometry(content.right() + 1 - suffix.width(),
                             content.top() + (content.height() - suffix.height()) / 2, suffix.width(), suffix.height());
    }
    if (_input)
        _input->setGeometry(content.left(), content.top(), qMax(0, inputWidth), content.height());
}

void InputDecorator::resizeEvent(QResizeEvent*) {
    arrange();
}

void InputDecorator::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    _hovered = true;
    update();
}

void InputDecorator::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    _hovered = false;
    update();
}

void InputDecorator::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

void InputDecorator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(fieldRect());
    const ShapeBorderPtr border = currentBorder();
    const QColor fill = currentFill();
    // A fully transparent fill is skipped; with a border, the fill follows its outer path so the
    // shapes match.
    if (fill.alpha() > 0) {
        if (border)
            painter.fillPath(border->outerPath(box), fill);
        else
            painter.fillRect(box, fill);
    }
    if (border)
        border->paint(painter, box);

    const QStringList lines = errorLines();
    if (lines.isEmpty())
        return;
    const TextStyle style = errorStyle();
    painter.setFont(style.font());
    painter.setPen(style.resolvedColor(palette::errorText));
    const QFontMetricsF metrics(painter.font());
    const qreal lineHeight = errorLineHeight();
    // Each line sits in its own line box, its glyphs centred in it as the line height asks.
    const qreal baselineShift = (lineHeight - (metrics.ascent() + metrics.descent())) / 2 + metrics.ascent();
    // The error lines start kErrorGap below the field box and step down by the line height.
    qreal top = box.bottom() + kErrorGap;
    for (const QString& line : lines) {
        painter.drawText(QPointF(contentPadding().left(), top + baselineShift), line);
        top += lineHeight;
    }
}

}  // namespace kestrova
