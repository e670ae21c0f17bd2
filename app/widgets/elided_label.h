#pragma once

#include <QLabel>

namespace kestrova {

// A one-line text cut with an ellipsis to the label's width; text() stays whole.
class ElidedLabel : public QLabel {
public:
    // Its text is painted as it is; the label measures it as plain text too.
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {
        setTextFormat(Qt::PlainText);
    }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kestrova
