#pragma once

#include <QLabel>

namespace kestrova {

// A one-line text cut with an ellipsis to the label's width; text() stays whole. It asks for its
// whole text's width but takes less when the line has no more to give.
class ElidedLabel : public QLabel {
public:
    // Its text is painted as it is; the label measures it as plain text too.
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {
        setTextFormat(Qt::PlainText);
    }

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kestrova
