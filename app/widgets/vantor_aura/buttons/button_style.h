#pragma once

#include "theme/borders/shape_border.h"
#include "theme/standard_icons.h"
#include "theme/text_style.h"

#include <QMargins>
#include <QPixmap>
#include <QSize>

#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace kestrova {

// The interaction state of a button at one moment.
struct ButtonStates {
    bool disabled = false;
    bool pressed = false;
    bool hovered = false;
};

enum class StateCondition { disabled, pressed, hovered, any };

inline bool conditionHolds(StateCondition condition, const ButtonStates& states) {
    switch (condition) {
        case StateCondition::disabled:
            return states.disabled;
        case StateCondition::pressed:
            return states.pressed;
        case StateCondition::hovered:
            return states.hovered;
        case StateCondition::any:
            return true;
    }
    return false;
}

// A look that depends on the state: an ordered list of (condition, value) in which the first
// condition that holds wins.
template <typename T>
class StateProperty {
public:
    StateProperty() = default;
    StateProperty(std::initializer_list<std::pair<StateCondition, T>> entries) : _entries(entries) {}
    static StateProperty always(T value) { return StateProperty({{StateCondition::any, std::move(value)}}); }

    bool isSet() const { return !_entries.empty(); }
    std::optional<T> resolve(const ButtonStates& states) const {
        for (const auto& [condition, value] : _entries)
            if (conditionHolds(condition, states))
                return value;
        return std::nullopt;
    }

private:
    std::vector<std::pair<StateCondition, T>> _entries;
};

// A complete button look; what it leaves unset comes from the theme's elevated buttons.
struct ButtonStyle {
    StateProperty<QColor> backgroundColor;
    StateProperty<QColor> foregroundColor;
    StateProperty<ShapeBorderPtr> shape;
    StateProperty<QColor> iconColor;
    StateProperty<qreal> iconSize;
    std::optional<TextStyle> textStyle;
    std::optional<QMargins> padding;
    std::optional<QSize> fixedSize;
    std::optional<QSize> minimumSize;
    std::optional<QSize> maximumSize;
};

// The look of a button for one state, every value filled in.
struct ResolvedButtonLook {
    QColor backgroundColor;
    QColor foregroundColor;
    ShapeBorderPtr shape;
    QColor iconColor;
    qreal iconSize = 24;
    TextStyle textStyle;
    QMargins padding;
    std::optional<QSize> fixedSize;
    QSize minimumSize;
    QSize maximumSize;
};

// `style` for `states`, with the theme's elevated-button values where the style is silent.
ResolvedButtonLook resolveButtonLook(const ButtonStyle& style, const ButtonStates& states);

// An icon as the buttons take it: a glyph of VantorAuraIcons painted in the button's icon
// colour (or its own), or a picture.
struct ButtonIcon {
    std::optional<char32_t> glyph;
    QPixmap image;
    qreal size = 24;
    std::optional<QColor> color;
    std::optional<StandardIcon> standard{};  // a plain line glyph, in the button's icon colour

    static ButtonIcon of(char32_t code, qreal size = 24) { return ButtonIcon{code, {}, size, std::nullopt}; }
    static ButtonIcon of(StandardIcon icon, qreal size = 24) {
        return ButtonIcon{std::nullopt, {}, size, std::nullopt, icon};
    }
    static ButtonIcon picture(const QPixmap& image, qreal size) {
        return ButtonIcon{std::nullopt, image, size, std::nullopt};
    }
    bool isNull() const { return !glyph && !standard && image.isNull(); }
    void paint(QPainter& painter, const QRectF& rect, const QColor& inheritedColor, qreal opacity = 1.0) const;
};

}  // namespace kestrova
