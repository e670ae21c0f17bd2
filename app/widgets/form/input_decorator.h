#pragma once

#include "theme/input_decoration.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace kestrova {

// The box around a field's input: fill and border for the field's state (enabled, focused,
// hovered, in error) as the decoration and the theme give them, the decoration's prefix view,
// the input inside the content padding, an optional view after it, and the error text under the
// box.
class InputDecorator : public QWidget {
    Q_OBJECT
public:
    InputDecorator(InputDecoration decoration, QWidget* input, QWidget* parent = nullptr);

    // A view after the input (a drop-down arrow), inside the padding.
    void setSuffix(QWidget* suffix);

    void setFocused(bool focused);
    bool isFocused() const { return _focused; }
    bool isHovered() const { return _hovered; }
    void setErrorText(std::optional<QString> text);
    const std::optional<QString>& errorText() const { return _errorText; }

    const InputDecoration& decoration() const { return _decoration; }
    ShapeBorderPtr currentBorder() const;
    QColor currentFill() const;
    QMargins contentPadding() const;
    TextStyle errorStyle() const;
    // The box of the field, and the error lines as they show under it.
    QRect fieldRect() const;
    QStringList errorLines() const;

    static constexpr int kErrorGap = 8;  // between the box and the error text

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int fieldHeight() const;
    // Where the input starts: after the prefix view when there is one.
    int inputLeft() const;
    QSize prefixSize() const;
    qreal errorLineHeight() const;
    QStringList errorLinesFor(int width) const;
    void arrange();

    InputDecoration _decoration;
    QPointer<QWidget> _input;
    QPointer<QWidget> _suffix;
    bool _focused = false;
    bool _hovered = false;
    std::optional<QString> _errorText;
};

}  // namespace kestrova
