#pragma once

#include "core/text_input_formatter.h"
#include "theme/standard_icons.h"
#include "widgets/form/decorated_text_field.h"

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
class VantorAuraTextField : public DecoratedTextField {
    Q_OBJECT
public:
    using Icon = std::variant<std::monostate, char32_t, StandardIcon>;

    struct Params {
        QString hintText;
        Icon prefixIcon;  // a VantorAuraIcons code point or a plain line glyph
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

    QAbstractButton* obscureToggle() const { return _eye; }

    bool isObscured() const;
    void setObscureText(bool obscure);

private:
    Params _params;
    QAbstractButton* _eye = nullptr;
};

}  // namespace kestrova
