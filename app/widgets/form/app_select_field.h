#pragma once

#include "core/clock.h"
#include "widgets/form/form_field.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;

namespace kestrova {

class InputDecorator;
class SelectSearchDialog;
class TextEditingController;

// One choice of a selection field: `value` is what the list shows and what is compared, `text`
// what goes into the controller.
struct SelectItem {
    QString value;
    QString text;
};

// A field whose value is picked from a searchable list in a dialog; the chosen item's text goes
// into the controller. The validator runs as soon as the user has chosen.
class AppSelectField : public FormField {
    Q_OBJECT
public:
    using Validator = std::function<std::optional<QString>(const std::optional<QString>& value)>;

    struct Params {
        QString label;  // not shown
        QList<SelectItem> items;
        TextEditingController* controller = nullptr;
        Validator validator;
        std::optional<QString> selectedItem;
        Clock* clock = nullptr;  // the search's delay; the system clock when none
    };

    explicit AppSelectField(Params params, QWidget* parent = nullptr);
    ~AppSelectField() override;

    static constexpr int kTopGap = 4;

    const std::optional<QString>& selectedValue() const { return _selected; }
    InputDecorator* decorator() const { return _decorator; }
    QLabel* valueLabel() const { return _valueLabel; }
    SelectSearchDialog* dialog() const { return _dialog; }

    // Opens the list, as a tap on the field does.
    void open();

    bool validate() override;
    void resetValidation() override;
    std::optional<QString> errorText() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void onChosen(std::optional<QString> value);
    void showSelected();

    Params _params;
    QPointer<TextEditingController> _controller;
    std::optional<QString> _selected;
    InputDecorator* _decorator;
    QLabel* _valueLabel;
    QPointer<SelectSearchDialog> _dialog;
};

}  // namespace kestrova
