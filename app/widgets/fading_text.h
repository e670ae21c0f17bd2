#pragma once

#include "theme/text_style.h"

#include <QFont>
#include <QWidget>

namespace kestrova {

// One line of text in a fixed width, aligned to the end. Text that does not fit is drawn a pixel
// smaller at a time, down to its smallest size; what still does not fit is cut by a fade.
class FadingText : public QWidget {
    Q_OBJECT
public:
    FadingText(TextStyle style, QColor colour, int width, QWidget* parent = nullptr);

    // The least size the text may take before it fades; by default the style's own, so that it
    // never shrinks.
    void setSmallestSize(qreal smallest);
    void setText(const QString& text);
    const QString& text() const { return _text; }
    // The font the text is drawn in now, and whether all of it shows (no fade).
    const QFont& shownFont() const { return _shown; }
    bool showsWhole() const { return _whole; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    TextStyle _style;
    QColor _colour;
    QString _text;
    qreal _smallest;
    QFont _shown;
    bool _whole = true;
};

}  // namespace kestrova
