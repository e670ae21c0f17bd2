#pragma once

#include "models/api/account.h"
#include "models/api/league.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace kestrova {

// The portrait card of a league in the list's grid: its cover with status, type and name, five
// info rows, "Editar" on the player's own draft, and the button that opens the league.
class LeagueCard : public QWidget {
    Q_OBJECT
public:
    // `player` is the signed-in account as the list read it.
    LeagueCard(League league, std::optional<Account> player, std::function<void()> onEdit, std::function<void()> onOpen,
               QWidget* parent = nullptr);
    const League& league() const { return _league; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    League _league;
};

// The wide card of one of the two latest leagues: the details on the left half over the cover.
class HighlightLeagueCard : public QWidget {
    Q_OBJECT
public:
    HighlightLeagueCard(League league, std::function<void()> onOpen, QWidget* parent = nullptr);
    const League& league() const { return _league; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    League _league;
};

}  // namespace kestrova
