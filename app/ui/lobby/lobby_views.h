#pragma once

#include "models/api/banner.h"
#include "ui/lobby/banner_carousel.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace kestrova {

class AnimatedValue;

// One battle of the player's still under way: both scores on their plates, the opponent's name,
// "VS" and the share bar.
class OngoingBattleBox : public QWidget {
    Q_OBJECT
public:
    OngoingBattleBox(QString username, double opponentScore, double playerScore, QWidget* parent = nullptr);
    const QString& username() const { return _username; }
    double opponentScore() const { return _opponentScore; }
    double playerScore() const { return _playerScore; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _username;
    double _opponentScore;
    double _playerScore;
};

// One game's card in the chooser: full opacity when selected or under the pointer.
class GameItemCard : public QWidget {
    Q_OBJECT
public:
    GameItemCard(const QString& imagePath, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);
    bool isSelected() const { return _selected; }
    bool isHovered() const { return _hovered; }
    qreal opacity() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap _image;
    bool _selected;
    bool _hovered = false;
    std::function<void()> _onTap;
    AnimatedValue* _fade;
};

// The game chooser: a card per game; a press stores the game as the current one and saves the
// settings, then calls `onSelect`.
class GameListDrawer : public QWidget {
    Q_OBJECT
public:
    // `currentGame` is the setting the cards read and write; `save` writes the settings.
    GameListDrawer(QString& currentGame, std::function<void()> save, std::function<void()> onSelect,
                   QWidget* parent = nullptr);
    GameItemCard* card(const QString& game) const;
    void selectGame(const QString& game);

private:
    void rebuild();

    QString& _currentGame;
    std::function<void()> _save;
    std::function<void()> _onSelect;
    QWidget* _row = nullptr;
    std::vector<std::pair<QString, GameItemCard*>> _cards;
};

}  // namespace kestrova
