#pragma once

#include "core/json.h"
#include "ui/lobby/lobby_state.h"
#include "widgets/vantor_aura/buttons/shelf_button.h"

#include <QHash>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPropertyAnimation;
class QScrollArea;
class QWidget;

// The lobby's parts, built over what its LobbyState holds, and where they stand.
namespace kestrova {

class VantorAuraElevatedButton;

namespace lobby_parts {

// The shelves along the bottom edge that fold out the game chooser and the friends panel.
VantorAuraShelfButton::Params gamesShelf(std::function<void()> onPressed, bool open);
VantorAuraShelfButton::Params socialShelf(std::function<void()> onPressed, bool open);

// The game: its logo, or the chooser's button while none is chosen; and the platform's numbers.
struct GameBlock {
    QWidget* block = nullptr;
    VantorAuraElevatedButton* selectGame = nullptr;
    QWidget* logo = nullptr;
    QLabel* online = nullptr;
    QLabel* queue = nullptr;
};
// `choose` opens the game chooser (the button, the logo).
GameBlock gameBlock(const std::function<void()>& choose, QWidget* parent);
// The logo of `game`, or the chooser's button when it is empty.
void showGame(GameBlock& block, const QString& game, const std::function<void()>& choose);

// The player's battles still under way, filled by fillOngoing.
QScrollArea* ongoingArea(QWidget* parent);
void fillOngoing(QScrollArea* area, const std::vector<Json>& matches);
// The entry fee's plate.
QWidget* entryFee(QWidget* parent);
// The box the game chooser folds out in.
QWidget* gameChooser(QWidget* parent);

// What the state could not read, in the words of the lobby.
void tellReadFailure(QWidget* view, LobbyState::Read read, const Failure& failure);
// A notice of the state's, in the lobby's toast.
void toast(QWidget* view, const QString& title, const QString& description,
           std::optional<std::chrono::milliseconds> autoClose);

// The sizes the parts ask for, and where they stand on a page of `page`'s size: while the page hides
// its parts (`hidden`) they step aside, while the player is queued the battle button rises, and the
// game chooser is open or folded.
struct Sizes {
    QSize page;
    QSize gameBlock;
    std::optional<int> ongoingList;  // the height of the battles' list, once it has one
    QSize banners;
    QSize entryFee;
    QSize battleButton;
    QSize support;
    QSize gamesShelf;
    QSize socialShelf;
};
struct Places {
    QRect gameBlock;
    QRect ongoing;
    QRect banners;
    QRect entryFee;
    QRect battleButton;
    QRect status;
    QRect support;
    QRect chooser;
    QRect gamesShelf;
    QRect socialShelf;
};
Places places(const Sizes& sizes, bool hidden, bool queued, bool gameListOpen);

}  // namespace lobby_parts

// Moves the parts of a page to their places and fades them in and out, at once or in a slide of
// `durationMs`; a move or fade under way is turned towards its new target.
class PartMotion : public QObject {
public:
    PartMotion(int durationMs, QObject* parent);

    void place(QWidget* widget, QRect target, bool animate);
    // Only for a widget with an opacity effect; a hidden one lets the pointer through.
    void fade(QWidget* widget, bool hidden, bool animate);
    // Ends the moves and fades under way.
    void finish();

private:
    int _durationMs;
    QHash<QWidget*, QPropertyAnimation*> _moves;
    QHash<QWidget*, QPropertyAnimation*> _fades;
};

}  // namespace kestrova
