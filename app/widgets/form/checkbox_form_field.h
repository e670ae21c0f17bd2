#pragma once

#include "theme/colors.h"
#include "widgets/form/form_field.h"

#include <QColor>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;

namespace kestrova {

// A tick box as a form field: the box before its title on one row, its value false until the user
// ticks it; the validator runs only when the form is validated, and its text shows in red under
// the title while the row sits closer together.
class CheckboxFormField : public FormField {
    Q_OBJECT
public:
    struct States {
        bool selected = false;
        bool hovered = false;
        bool pressed = false;
        bool focused = false;
    };
    using Validator = std::function<std::optional<QString>(bool value)>;

    struct Params {
        QWidget* title = nullptr;  // taken over by the field
        Validator validator;
        QColor checkColor = palette::white;
        std::optional<qreal> checkboxRadius;             // none: square corners
        std::function<QColor(const States&)> fillColor;  // none: the default fill
    };

    explicit CheckboxFormField(Params params, QWidget* parent = nullptr);

    static constexpr int kBoxSize = 18;
    static constexpr int kControlSize = 40;
    static constexpr int kHorizontalPadding = 16;
    static QColor defaultFill(const States& states);

    bool value() const { return _value; }
    void setValue(bool value);
    States states() const;
    QColor currentFill() const;
    QWidget* title() const { return _title; }
    QLabel* errorLabel() const { return _error; }
    QWidget* box() const { return _box; }
    bool isDense() const;

    bool validate() override;
    void resetValidation() override;
    std::optional<QString> errorText() const override { return _errorText; }

Q_SIGNALS:
    void changed(bool value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class CheckboxBox;
    void applyDensity();

    Params _params;
    bool _value = false;
    bool _hovered = false;
    bool _pressed = false;
    std::optional<QString> _errorText;
    QWidget* _box;
    QPointer<QWidget> _title;
    QLabel* _error;
};

}  // namespace kestrova
