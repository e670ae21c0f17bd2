#pragma once

#include "theme/colors.h"
#include "theme/text_style.h"

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <optional>

namespace kestrova {

// A text that acts as a button: the clicking hand over it, an optional glyph before it, its
// colour brighter under the mouse. Whatever the callback throws is reported, never passed on.
class TextLinkButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Params {
        QString text;
        TextStyle style;
        QColor color = palette::white;
        std::optional<QColor> hoverColor;
        bool underline = false;
        std::optional<char32_t> icon;  // a VantorAuraIcons glyph before the text
        qreal iconSize = 16;
        std::function<void()> onPressed;
    };

    explicit TextLinkButton(Params params, QWidget* parent = nullptr);

    static constexpr int kIconGap = 6;

    const Params& params() const { return _params; }
    QColor currentColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont font() const;

    Params _params;
    bool _hovered = false;
};

}  // namespace kestrova
