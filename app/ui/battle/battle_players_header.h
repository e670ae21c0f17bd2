#pragma once

#include "models/api/account.h"

#include <QWidget>

#include <optional>

namespace kestrova {

class AppServices;
class AvatarProfile;
struct BattleViewState;

// The battle page's top: both players' cards, avatar, ranking position and name, facing each other.
class BattlePlayersHeader : public QWidget {
public:
    BattlePlayersHeader(AppServices& services, QWidget* parent);

    void setState(const BattleViewState& state);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static void drawPlayer(QPainter& painter, const QRectF& column, const std::optional<Account>& account,
                           const QColor& colour, bool alignRight);

    AvatarProfile* _mine;
    AvatarProfile* _theirs;
    std::optional<Account> _account;
    std::optional<Account> _opponent;
};

}  // namespace kestrova
