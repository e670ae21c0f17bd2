#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace kestrova {

// A field of a form: the form's check runs its validator and shows the error under it.
class FormField : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Runs the validator and shows its error text; true when there is none.
    virtual bool validate() = 0;
    // Forgets the error text on show.
    virtual void resetValidation() = 0;
    virtual std::optional<QString> errorText() const = 0;
};

// The form check: every field under `root` validates, in order; true when none has an error.
bool validateForm(QWidget* root);

}  // namespace kestrova
