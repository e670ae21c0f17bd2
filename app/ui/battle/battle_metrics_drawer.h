#pragma once

#include "widgets/vantor_aura/buttons/shelf_button.h"

#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QScrollArea;

namespace kestrova {

struct GameMetric;
struct TextStyle;

// The points drawer: the "Ver Métricas" shelf and, under it, how the game's points are counted.
class BattleMetricsDrawer : public QWidget {
public:
    BattleMetricsDrawer(std::function<void()> toggle, QWidget* parent);

    void setOpen(bool open);
    void setGame(const QString& game);
    int shelfHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    VantorAuraShelfButton::Params shelfParams(bool open);
    static QHBoxLayout* row(const GameMetric& metric, const TextStyle& titleStyle, QWidget* parent);

    std::function<void()> _toggle;
    VantorAuraShelfButton* _shelf;
    QScrollArea* _scroll;
    QString _game;
};

}  // namespace kestrova
