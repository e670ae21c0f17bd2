#pragma once

#include "models/api/hero.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QGraphicsEffect;

namespace kestrova {

class AnimatedValue;
class RiveAssetCache;
class StoreSkinRive;
class VantorAuraElevatedButton;

// The card colour of a rarity; none for a rarity the store does not know.
std::optional<QColor> heroRarityColour(const std::optional<QString>& rarity);
// A price as the store writes it: the number, or a dash when the hero has none in that currency.
QString heroPriceText(const std::optional<std::int64_t>& price);

// One hero on sale: its rarity's colour, its still skin fading towards the bottom, its name, its two
// prices and the button that opens its buy dialog (disabled once owned). Under the pointer the
// card grows its skin and comes to full opacity.
class HeroStoreCard : public QWidget {
    Q_OBJECT
public:
    HeroStoreCard(RiveAssetCache& heroes, Hero hero, bool hovered, std::function<void()> onBuy,
                  std::function<void(bool)> onHover, QWidget* parent = nullptr);

    const Hero& hero() const { return _hero; }
    StoreSkinRive* skin() const { return _skin; }
    VantorAuraElevatedButton* button() const { return _button; }
    qreal cardOpacity() const;
    // Where the skin is drawn, in the card's coordinates.
    QRect skinBox() const;
    // Ends the hover animation at once (tests, pictures).
    void finishAnimation();
    // How many pictures of itself the card has taken to draw itself faded.
    int fadedPictures() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    // What its picture depends on while it rests faded; none while it cannot be kept.
    std::optional<size_t> look() const;

    Hero _hero;
    std::function<void(bool)> _onHover;
    AnimatedValue* _hover;
    QGraphicsEffect* _fade;
    StoreSkinRive* _skin;
    QWidget* _info;
    QWidget* _frame;
    VantorAuraElevatedButton* _button;
};

}  // namespace kestrova
