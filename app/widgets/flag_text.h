#pragma once

#include <QComboBox>
#include <QFont>
#include <QString>

#include <vector>

class QPainter;

namespace kestrova {

// Country flags written as pairs of regional-indicator letters ("🇧🇷 +55") drawn from our own
// pictures, so that they show without an emoji font on the system.
namespace flag_text {

// A run of the text: plain text, or a flag by its two-letter country code (upper case).
struct Piece {
    QString text;
    bool flag = false;
};
std::vector<Piece> split(const QString& text);

// The bundled picture of a country code ("BR"); empty when there is none, and the code's letters
// are drawn instead.
QString flagAsset(const QString& code);

// The text on one line from `left`, centred on `middleY`, in `font` and `color`.
void paint(QPainter& painter, qreal left, qreal middleY, const QString& text, const QFont& font, const QColor& color);
qreal width(const QString& text, const QFont& font);

}  // namespace flag_text

// A drop-down whose entries and current value may start with a flag.
class FlagComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit FlagComboBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kestrova
