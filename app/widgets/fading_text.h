#pragma once

#include "theme/text_style.h"

#include <QWidget>

namespace kestrova {

// One line of text in a fixed width, aligned to the end, cut by a fade where it does not fit.
class FadingText : public QWidget {
    Q_OBJECT
public:
    FadingText(TextStyle style, QColor colour, int width, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return _text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextStyle _style;
    QColor _colour;
    QString _text;
};

}  // namespace kestrova
