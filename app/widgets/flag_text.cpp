/*
 * Draws text in which country flags are written as pairs of regional-indicator characters,
 * replacing each pair with a bundled SVG picture. split breaks the text into plain runs and
 * two-letter codes, flagAsset maps a code to a resource path, and width and paint walk the same
 * pieces, so measuring and drawing follow one rule; a code without a picture falls back to its
 * letters. FlagComboBox and its item delegate let the style draw the control or row with its text
 * removed, then draw that text themselves with flag_text::paint. Rendered pictures are cached by
 * asset, size and pixel ratio in a static hash.
 */
#include "widgets/flag_text.h"

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QSvgRenderer>

#include <cmath>
#include <utility>

namespace kestrova {

namespace flag_text {

namespace {

constexpr char32_t kFirstIndicator = 0x1F1E6;  // REGIONAL INDICATOR SYMBOL LETTER A
constexpr char32_t kLastIndicator = 0x1F1FF;
// Flags are one and a half times as wide as they are high.
constexpr qreal kFlagAspect = 1.5;
constexpr qreal kGap = 2;

bool isIndicator(char32_t code) {
    return code >= kFirstIndicator && code <= kLastIndicator;
}

// A flag is as high as the font's capitals and a little more, so it sits with the digits.
qreal flagHeight(const QFont& font) {
    // A cap height of 20 gives a 26 px flag, 39 px wide.
    return std::round(QFontMetricsF(font).capHeight() * 1.3);
}

// Each flag drawn once per size.
QPixmap flagPicture(const QString& asset, QSize size, qreal ratio) {
    // Lives for the whole program and is never pruned.
    static QHash<QString, QPixmap> made;
    // The ratio is part of the key, so a high-density screen gets its own sharper picture of the
    // same flag and size.
    const QString key = asset + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x') +
                        QString::number(size.height()) + QLatin1Char('@') + QString::number(ratio);
    if (auto found = made.constFind(key); found != made.cend())
        return *found;
    QSvgRenderer renderer(QStringLiteral(":/") + asset);
    // Sized in device pixels: 39x26 at ratio 2 is 78x52, set to paint back at 39x26.
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    // A picture that fails to load stays transparent and is cached all the same.
    if (renderer.isValid()) {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    made.insert(key, picture);
    return picture;
}

}  // namespace

std::vector<Piece> split(const QString& text) {
    std::vector<Piece> pieces;
    // Indicators lie outside the 16-bit range and take two UTF-16 units each; code points let a
    // pair be tested directly.
    const QList<uint> codes = text.toUcs4();
    QString plain;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        // Pairs are taken from the left: three indicators in a row make one flag and leave the
        // third as plain text.
        if (i + 1 < codes.size() && isIndicator(codes[i]) && isIndicator(codes[i + 1])) {
            if (!plain.isEmpty())
                pieces.push_back({std::exchange(plain, QString()), false});
            QString code;
            // The first indicator maps to 'A': offsets 1 and 17 give "BR".
            code.append(QChar(char16_t(u'A' + (codes[i] - kFirstIndicator))));
            code.append(QChar(char16_t(u'A' + (codes[i + 1] - kFirstIndicator))));
            pieces.push_back({code, true});
            ++i;
            continue;
        }
        const char32_t one = codes[i];
        plain.append(QString::fromUcs4(&one, 1));
    }
    if (!plain.isEmpty())
        pieces.push_back({plain, false});
    return pieces;
}

QString flagAsset(const QString& code) {
    // The code is lower-cased for the file name; only a file present in the resources counts.
    const QString asset = QStringLiteral("assets/images/flags/") + code.toLower() + QStringLiteral(".svg");
    return QFile::exists(QStringLiteral(":/") + asset) ? asset : QString();
}

qreal width(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    qreal total = 0;
    for (const Piece& piece : split(text)) {
        // Mirrors paint: a flag with a picture adds its width and the gap, anything else its text
        // advance.
        if (piece.flag && !flagAsset(piece.text).isEmpty())
            total += flagHeight(font) * kFlagAspect + kGap;
        else
            total += metrics.horizontalAdvance(piece.text);
    }
    return total;
}

void paint(QPainter& painter, qreal left, qreal middleY, const QString& text, const QFont& font, const QColor& color) {
    const QFontMetricsF metrics(font);
    // Places the baseline so the span between ascent and descent is centred on middleY.
    const qreal baseline = middleY + (metrics.ascent() - metrics.descent()) / 2;
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    qreal x = left;
    for (const Piece& piece : split(text)) {
        const QString asset = piece.flag ? flagAsset(piece.text) : QString();
        if (asset.isEmpty()) {
            painter.drawText(QPointF(x, baseline), piece.text);
            x += metrics.horizontalAdvance(piece.text);
            continue;
        }
        const qreal height = flagHeight(font);
        const QSize size(int(std::round(height * kFlagAspect)), int(height));
        // The top is rounded to a whole pixel; the picture is made at the device's pixel ratio.
        painter.drawPixmap(QPointF(x, std::round(middleY - height / 2)),
                           flagPicture(asset, size, painter.device()->devicePixelRatioF()));
        x += size.width() + kGap;
    }
    painter.restore();
}

}  // namespace flag_text

namespace {

// An entry of the open list: the style's row without its text, then the text with its flag.
class FlagItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem row = option;
        initStyleOption(&row, index);
        const QString text = row.text;
        // With the text cleared the style draws only background, selection and focus; the text is
        // drawn after with flags, 8 px in from each side.
        row.text.clear();
        const QWidget* view = option.widget;
        (view != nullptr ? view->style() : QApplication::style())
            ->drawControl(QStyle::CE_ItemViewItem, &row, painter, view);
        const QRect room = row.rect.adjusted(8, 0, -8, 0);
        const QPalette::ColorRole role =
            (row.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
        flag_text::paint(*painter, room.left(), QRectF(room).center().y(), text, row.font, row.palette.color(role));
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The 16 covers those two 8 px insets.
        size.setWidth(int(std::ceil(flag_text::width(index.data().toString(), option.font))) + 16);
        return size;
    }
};

}  // namespace

FlagComboBox::FlagComboBox(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new FlagItemDelegate(this));
}

void FlagComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox box;
    initStyleOption(&box);
    // Same approach for the closed box: the style draws frame and label without text, then the
    // text goes 2 px into the edit field.
    const QString text = box.currentText;
    box.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, box);
    painter.drawControl(QStyle::CE_ComboBoxLabel, box);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, this);
    flag_text::paint(painter, field.left() + 2, QRectF(field).center().y(), text, font(),
                     palette().color(QPalette::ButtonText));
}

}  // namespace kestrova
