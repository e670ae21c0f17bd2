#pragma once

#include "models/api/gem_pack.h"
#include "repo/cart_contents.h"

#include <QImage>
#include <QWidget>

#include <vector>

class QGridLayout;
class QVBoxLayout;

namespace kestrova {

class AnimatedValue;
class AppServices;
class CoinOrderState;
class RemoteImage;
class RiveAssetCache;
class StackRouter;
class VantorAuraElevatedButton;

// One pack for sale: the store's shading in the cut-corner frame, the pack's picture from its
// "image_url" fading out downwards (the placeholder hero while it loads, when it fails or when there
// is none), the coins and a bar of controls. Under the pointer it brightens and its picture grows
// toward the top-left corner, repainting only the card while it moves.
class CoinPackCard : public QWidget {
    Q_OBJECT
public:
    CoinPackCard(RiveAssetCache& heroes, const GemPack& pack, QWidget* parent = nullptr);

    // Swaps the controls at the bottom; the old ones go after the current event.
    void setBar(QWidget* bar);
    QWidget* bar() const { return _bar; }

    bool showsPlaceholder() const;
    // The size of the copy it keeps to draw (the shown part, faded).
    QSize keptPictureSize() const { return _faded.size(); }
    const RemoteImage* image() const { return _image; }
    // Where the picture stands and how opaque the card is, now.
    QRectF pictureRect() const;
    qreal opacity() const;
    AnimatedValue* hover() const { return _hover; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void takePicture();

    RiveAssetCache& _heroes;
    RemoteImage* _image;
    QImage _faded;  // the pack's picture or the placeholder, faded out downwards
    bool _placeholder = true;
    AnimatedValue* _hover;
    QVBoxLayout* _column;
    QWidget* _bar = nullptr;
};

// The coin packs for sale as a grid of cards, each with the controls that put it into the cart
// (kept by the back end) or take it out; "CONTINUAR" opens the cart once it holds a pack. A view
// of its CoinOrderState: each change shows the cart its reply returns, and a pack's controls are
// disabled while its request runs.
class CoinPurchaseScreen : public QWidget {
    Q_OBJECT
public:
    CoinPurchaseScreen(AppServices& services, StackRouter& router, QWidget* parent = nullptr);

    const std::vector<GemPack>& packs() const;
    const CartContents& contents() const;
    CoinOrderState* state() const { return _state; }
    // The card of the pack at that place of the grid.
    CoinPackCard* packCard(int index) const;
    VantorAuraElevatedButton* continueButton() const { return _continue; }

Q_SIGNALS:
    // After each change of packs or cart on screen.
    void updated();

private:
    void changeCart(const GemPack& pack, bool add);
    void goToShoppingCart();
    void rebuild();
    CoinPackCard* buildStoreItem(const GemPack& pack);
    QWidget* buildAddToCart(const GemPack& pack);

    AppServices& _services;
    StackRouter& _router;
    CoinOrderState* _state;
    QWidget* _gridHost = nullptr;
    QGridLayout* _grid = nullptr;
    std::vector<CoinPackCard*> _cards;  // one per pack, in order; kept while the packs stay
    VantorAuraElevatedButton* _continue = nullptr;
};

}  // namespace kestrova
