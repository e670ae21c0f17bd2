#pragma once

#include "core/text_input_formatter.h"
#include "theme/standard_icons.h"
#include "widgets/form/form_field.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QAbstractButton;
class QLineEdit;

namespace kestrova {

class InputDecorator;
class TextEditingController;

// A form text field in the design system's own look (the theme's outlines, inputTextStyle): the
// hint inside the empty field, an icon before the text and, for a hidden text, an eye at its end
// that asks to show or hide it.
class VantorAuraTextField : public FormField {
    Q_OBJECT
public:
    using Validator = std::function<std::optional<QString>(const QString& text)>;
    using Icon = std::variant<std::monostate, char32_t, StandardIcon>;

    struct Params {
        QString hintText;
        Icon prefixIcon;  // a VantorAuraIcons code point or a toolkit glyph
        bool obscureText = false;
        // When set, an eye button at the end calls it (an open eye while hidden, crossed out
        // while shown); the owner answers with setObscureText.
        std::function<void()> onToggleObscure;
        QList<std::shared_ptr<const TextInputFormatter>> inputFormatters;
        TextEditingController* controller = nullptr;  // the screen's; the field keeps its own when none
        Validator validator;
        std::function<void()> onSubmitted;  // Enter
    };

    explicit VantorAuraTextField(Params params, QWidget* parent = nullptr);

    static constexpr qreal kPrefixIconSize = 20;

    QLineEdit* lineEdit() const { return _lineEdit; }
    InputDecorator* decorator() const { return _decorator; }
    TextEditingController* controller() const { return _controller; }
    QAbstractButton* obscureToggle() const { return _eye; }

    bool isObscured() const;
    void setObscureText(bool obscure);

    bool validate() override;
    void resetValidation() override;
    std::optional<QString> errorText() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Params _params;
    QPointer<TextEditingController> _controller;
    QLineEdit* _lineEdit;
    InputDecorator* _decorator;
    QAbstractButton* _eye = nullptr;
};

}  // namespace kestrova
