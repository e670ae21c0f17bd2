#pragma once

#include "widgets/custom_paints/score_paint.h"
#include "widgets/kept_picture.h"

#include <QWidget>

#include <utility>

namespace kestrova {

struct BattleViewState;

// Both scores on their cards, the "VS" badge and the bar of shares between them.
class BattleScorePanel : public QWidget {
public:
    explicit BattleScorePanel(QWidget* parent);

    void setState(const BattleViewState& state);
    void setOpacity(qreal opacity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the cards, the badge and the bar lie, with room for their edges: the rest of the
    // panel's width stays clear, and neither kept nor copied.
    QRect drawn() const;
    static constexpr int kEdgeRoom = 8;
    // The bar's antialiased edges.
    static constexpr int kBarFringe = 2;

    QRectF myCard() const;
    QRectF theirCard() const;
    QRectF myNumber() const;
    QRectF theirNumber() const;
    // Where a number's glyphs change when it goes from `from` to `to`.
    QRect numberChange(const QRectF& number, double from, double to);
    QRectF barBox() const;
    void drawFrame(QPainter& painter);
    void draw(QPainter& painter);

    KeptPicture _frame;
    KeptPicture _picture;
    FittedScores _scores;
    double _mine = 0;
    double _theirs = 0;
    std::pair<int, int> _shares{1, 1};
    qreal _opacity = 1;
};

}  // namespace kestrova
