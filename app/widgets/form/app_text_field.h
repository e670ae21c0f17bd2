#pragma once

#include "core/text_input_formatter.h"
#include "theme/colors.h"
#include "widgets/form/decorated_text_field.h"

#include <QColor>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;

namespace kestrova {

class InputDecorator;
class TextEditingController;

// A labelled text field on the filled, rounded legacy look: the label (when not empty) 4 px above
// the field, the text in white, the validator's error under it on at most two lines.
class AppTextField : public DecoratedTextField {
    Q_OBJECT
public:
    struct Params {
        QString label;
        bool obscureText = false;
        QList<std::shared_ptr<const TextInputFormatter>> inputFormatters;
        std::function<void(const QString&)> onChanged;
        Validator validator;
        TextEditingController* controller = nullptr;  // the screen's; the field keeps its own when none
        bool enabled = true;
        QColor fillColor = palette::fieldFill;
    };

    explicit AppTextField(Params params, QWidget* parent = nullptr);

    static constexpr int kLabelGap = 4;
    static constexpr int kErrorMaxLines = 2;

    QLabel* label() const { return _label; }

protected:
    void changeEvent(QEvent* event) override;

private:
    Params _params;
    QLabel* _label = nullptr;
    QString _lastNotified;
};

}  // namespace kestrova
