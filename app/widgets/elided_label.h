#pragma once

#include <QLabel>

namespace kestrova {

// A one-line text cut with an ellipsis to the label's width; text() stays whole.
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kestrova
