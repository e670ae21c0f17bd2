#pragma once

#include "enums/battle_status.h"
#include "theme/text_style.h"

#include <QPixmap>

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace kestrova {

class AnimatedValue;
class Clock;
class ClockTimer;
class VantorAuraElevatedButton;

// The lobby's large call to action. Outside the queue it shows the lobby's label and, under the
// pointer, swaps its colours, grows, slides a large copy of the label in and brings a sword and a
// shield out from behind; a press calls `onPressed`. While the lobby is in the queue it shows
// "PROCURANDO OPONENTE" with the time spent queueing, and "CANCELAR" under it calls `onCancel`.
// It decides nothing about matchmaking.
class VantorAuraBattleButton : public QWidget {
    Q_OBJECT
public:
    struct Params {
        std::function<void()> onPressed;
        std::function<void()> onCancel;
        BattleStatus status = BattleStatus::none;
        QString label;
        std::optional<TextStyle> labelStyle;  // none: the buttons' label style
    };

    // The queue clock ticks on `clock` (tests step it).
    explicit VantorAuraBattleButton(Params params, Clock& clock, QWidget* parent = nullptr);
    ~VantorAuraBattleButton() override;

    // New inputs from the lobby: the queue clock starts on a change into `matchmaking` and stops
    // on a change out of it.
    void setParams(Params params);
    const Params& params() const { return _params; }

    static constexpr QSize kFaceSize{340, 80};
    static constexpr int kSideRoom = 64;   // beside the face, for the sword, shield and hover growth
    static constexpr int kTopRoom = 48;    // above it
    static constexpr int kCancelGap = 16;  // between the face and "CANCELAR"
    static constexpr QSize kCancelSize{180, 40};
    // The face's box in this view; the view is as large as the face, its cancel area and the room
    // the sword and the shield take when they are out.
    static QRect faceRect() { return QRect(QPoint(kSideRoom, kTopRoom), kFaceSize); }

    bool isInQueue() const { return _params.status == BattleStatus::matchmaking; }
    bool isHovered() const { return _hovered; }
    // Whole seconds in the queue, and as the face writes them.
    qint64 elapsedSeconds() const { return _elapsed; }
    QString elapsedText() const;
    // Minutes and seconds, each on at least two digits: 00:00, 01:00, 100:00.
    static QString formatDuration(qint64 seconds);
    VantorAuraElevatedButton* cancelButton() const { return _cancel; }
    // Whether the sword and shield are (heading to being) out.
    bool weaponsShown() const;
    // Ends the running animations at their targets (pictures, tests).
    void finishAnimations();

    QSize sizeHint() const override;

Q_SIGNALS:
    void elapsedChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);
    void startTimer();
    void stopTimer();
    void updateWeapons();
    void paintLabelFace(QPainter& painter, qreal opacity);
    void paintQueueFace(QPainter& painter, qreal opacity);
    void paintWeapon(QPainter& painter, bool sword);
    TextStyle labelStyle() const;
    bool hitsFace(const QPoint& point) const;

    Params _params;
    Clock& _clock;
    bool _hovered = false;
    bool _pressed = false;
    qint64 _elapsed = 0;
    std::unique_ptr<ClockTimer> _timer;
    // Shown only under the pointer: read at the first hover, not with the page.
    QPixmap _sword;
    QPixmap _shield;
    bool _weaponsRead = false;
    VantorAuraElevatedButton* _cancel = nullptr;
    AnimatedValue* _hover;       // 0 rest, 1 hovered: scale, colours and shadow (200 ms)
    AnimatedValue* _labelSlide;  // 0 rest, 1 hovered: the two label copies (350 ms)
    AnimatedValue* _queueFace;   // 0 label face, 1 queue face (200 ms)
    AnimatedValue* _weapons;     // 0 behind the face, 1 out (300 ms)
    AnimatedValue* _weaponsIn;   // opacity while showing (300 ms)
    AnimatedValue* _weaponsOut;  // opacity while hiding (150 ms)
    bool _weaponsOutNow = false;
};

}  // namespace kestrova
