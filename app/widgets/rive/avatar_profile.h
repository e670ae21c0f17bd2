#pragma once

#include "models/api/account_hero.h"

#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <optional>

namespace kestrova {

class CircularProgressIndicator;
class RiveAssetCache;
class StoreSkinRive;

// The small framed avatar of an account's equipped hero: the copper hexagon and, standing in it,
// the still hero, its feet 18 px below the frame's bottom edge (a spinner without a hero). The
// hero stands out of the frame; the view is as large as both together, so nothing is cut off.
class AvatarProfile : public QWidget {
    Q_OBJECT
public:
    struct Params {
        std::optional<AccountHero> equippedHero;
        QSizeF frameSize;
        qreal heroSize = 0;
        bool flip = false;
        // Drawn when the equipped hero has no artboard: an account that is known but has no hero
        // shows it. Empty: the spinner, for an account still on its way.
        QString fallbackArtboard;
    };
    // The hero that stands in for a missing one.
    static constexpr char kPlaceholderArtboard[] = "Villager";

    // `heroes` is the window's heroes' file.
    AvatarProfile(RiveAssetCache& heroes, Params params, QWidget* parent = nullptr);
    // The header hands it the accounts at every change of the battle; the hero is made again only
    // when what it shows changes.
    void setParams(Params params);

    static constexpr qreal kHeroDrop = 18;  // the hero's bottom below the frame's bottom
    static constexpr qreal kFrameSide = 4;

    // Where the frame and the hero's box lie in this view.
    QRectF frameRect() const;
    QRectF heroRect() const;

    StoreSkinRive* skin() const { return _skin; }
    CircularProgressIndicator* spinner() const { return _spinner; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF bounds() const;

    RiveAssetCache& _heroes;
    Params _params;
    std::optional<QString> _artboard;  // the one shown, none with the spinner
    StoreSkinRive* _skin = nullptr;
    CircularProgressIndicator* _spinner = nullptr;
};

}  // namespace kestrova
