#pragma once

#include "core/text_input_formatter.h"
#include "widgets/form/form_field.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;

namespace kestrova {

class InputDecorator;
class TextEditingController;

// What every text field of a form shares, whatever its look: a frameless line edit inside an
// InputDecorator that shows the validator's error, kept in step with a text controller.
class DecoratedTextField : public FormField {
    Q_OBJECT
public:
    using Validator = std::function<std::optional<QString>(const QString& text)>;

    QLineEdit* lineEdit() const { return _lineEdit; }
    InputDecorator* decorator() const { return _decorator; }
    TextEditingController* controller() const;

    bool validate() override;
    void resetValidation() override;
    std::optional<QString> errorText() const override;

protected:
    // `controller` is the screen's; the field keeps its own when none.
    DecoratedTextField(TextEditingController* controller, Validator validator, QWidget* parent);
    // Applies the formatters first, so that what the user sees is what the controller holds.
    void followController(const QList<std::shared_ptr<const TextInputFormatter>>& formatters);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<TextEditingController> _controller;
    QLineEdit* _lineEdit;
    InputDecorator* _decorator = nullptr;  // set by the look

private:
    Validator _validator;
};

}  // namespace kestrova
