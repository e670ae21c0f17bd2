#pragma once

#include "ui/heroes/select_avatar_and_username_state.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QPropertyAnimation;
class QScrollArea;

namespace kestrova {

class AnimatedValue;
class AppServices;
class RiveAssetCache;
class ScreenAction;
class StackRouter;
class StoreSkinRive;
class VantorAuraAltElevatedButton;

// One owned hero of the choice: its thumbnail clipped to the card, two glow lines and the diamond
// under a chosen card. Choosing and hovering move them, each on its own time and curve, repainting
// only the card while they move.
class HeroChoiceCard : public QWidget {
    Q_OBJECT
public:
    HeroChoiceCard(RiveAssetCache& heroes, const QString& artboard, bool selected, std::function<void()> onTap,
                   QWidget* parent = nullptr);

    bool isSelected() const { return _selected; }
    bool isHovered() const { return _hovered; }
    void setSelected(bool selected);
    void setHovered(bool hovered);

    // Where each moving part stands now.
    qreal pictureSide() const;
    qreal cardHeight() const;
    qreal glowInset() const;  // the lines' distance inside the card's edges; negative outside
    qreal markerOpacity() const;
    qreal markerDrop() const;
    // The parts' animations, for callers that wait for them or end them.
    QList<AnimatedValue*> animations() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF cardRect() const;
    void place();

    QImage _picture;
    bool _selected;
    bool _hovered = false;
    std::function<void()> _onTap;
    StoreSkinRive* _skin = nullptr;
    AnimatedValue* _zoom;
    AnimatedValue* _glow;
    AnimatedValue* _markerFade;
    AnimatedValue* _markerMove;
    AnimatedValue* _grow;
};

// The first page of an account without an avatar or a username: the owned heroes in a carousel of
// three cards; the chosen one's avatar goes into the account, the hero is equipped and the
// dashboard starts again on the lobby (with the profile above it while the account still has no
// username, since usernames are set there).
class SelectAvatarAndUsernameScreen : public QWidget {
    Q_OBJECT
public:
    SelectAvatarAndUsernameScreen(AppServices& services, StackRouter& router, QWidget* parent = nullptr);
    ~SelectAvatarAndUsernameScreen() override;

    const SelectAvatarAndUsernameState& state() const { return *_state; }
    bool isLoading() const { return _state->isLoading(); }
    bool isSubmitting() const { return _state->isSubmitting(); }
    int selectedPosition() const { return _state->selectedPosition(); }
    const std::optional<Account>& workingAccount() const { return _state->workingAccount(); }
    // Owned position and hero of each card, in carousel order.
    const std::vector<std::pair<int, AccountHero>>& entries() const { return _state->entries(); }
    HeroChoiceCard* card(int carouselIndex) const;
    QWidget* leftArrow() const { return _left; }
    QWidget* rightArrow() const { return _right; }
    VantorAuraAltElevatedButton* chooseButton() const { return _choose; }
    QScrollArea* strip() const { return _strip; }

    void selectItem(int ownedPosition);
    // Moves the strip one card forward (true) or back.
    void onArrowClick(bool forward);
    QCoro::Task<> submit();

Q_SIGNALS:
    void loaded();
    void changed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showChoice();
    void rebuildCards();
    void updateArrows();
    void updateButton();

    AppServices& _services;
    StackRouter& _router;
    SelectAvatarAndUsernameState* _state;
    ScreenAction* _action;
    QWidget* _body = nullptr;
    QWidget* _spinner = nullptr;
    QScrollArea* _strip = nullptr;
    QWidget* _cards = nullptr;
    QWidget* _left = nullptr;
    QWidget* _right = nullptr;
    VantorAuraAltElevatedButton* _choose = nullptr;
    QPropertyAnimation* _scroll = nullptr;
    QWidget* _hint = nullptr;
};

}  // namespace kestrova
