#pragma once

#include "core/json.h"
#include "widgets/custom_paints/score_paint.h"
#include "widgets/kept_picture.h"

#include <QWidget>

#include <utility>

namespace kestrova {

class AnimatedValue;
class WindowEngine;

// Root view of the overlay window: both players' names and scores over the game, told by the
// main window over "overlay_channel".
class OverlayApp : public QWidget {
    Q_OBJECT
public:
    explicit OverlayApp(WindowEngine& engine, QWidget* parent = nullptr);
    ~OverlayApp() override;

    // "playerUsername", "playerScore", "opponentUsername", "opponentScore": nothing else.
    const Json& scoreData() const { return _scoreData; }
    double myScore() const;
    double opponentScore() const;
    bool isHovered() const { return _hovered; }

    // The green and purple shares of the score bar, and where the mark stands (0 at the left cap,
    // 1 at the right one).
    static std::pair<int, int> getScoreSizes(double mine, double theirs);
    static double getDividerRatio(double mine, double theirs);

    // Where the controls lie, for the pointer.
    static QRectF dragHandleRect();
    static QRectF closeButtonRect();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void registerChannel();
    Json handle(const QString& method, const Json& arguments);
    void setHovered(bool hovered);
    static QRectF scoreRow();
    static QRectF numberBox(bool mine);
    static QRect scoreBox(bool mine);
    QRect barBand() const;
    bool keepsAlpha() const;
    static constexpr int kEdgeRoom = 8;
    static QRectF barBetweenCaps();
    void drawFrame(QPainter& painter);

    WindowEngine& _engine;
    Json _scoreData;
    bool _hovered = false;
    bool _closePressed = false;
    AnimatedValue* _controls;
    KeptPicture _frame;
    FittedScores _scores;
};

}  // namespace kestrova
