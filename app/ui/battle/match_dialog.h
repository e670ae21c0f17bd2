#pragma once

#include "core/clock.h"
#include "models/api/account.h"

#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

namespace kestrova {

class AnimatedFlipCounter;
class AnimatedValue;
class RiveAssetCache;
class TextLinkButton;
class VantorAuraAltElevatedButton;

// The match found: both players face to face, 30 seconds to accept. It never talks to the link:
// accepting runs `onAccept`, and "Cancelar" or the end of the countdown runs `onCancel`; whoever
// opened it closes it.
class MatchDialog : public QWidget {
    Q_OBJECT
public:
    struct Params {
        Account playerAccount;
        Account opponentAccount;
        std::function<void()> onAccept;
        std::function<void()> onCancel;
        Clock* clock = nullptr;  // the system clock when none
    };

    static constexpr std::chrono::seconds kCountdown{30};

    MatchDialog(RiveAssetCache& heroes, Params params, QWidget* parent = nullptr);
    ~MatchDialog() override;

    // Sets the accepted mark and runs `onAccept`.
    void accept();
    // Runs `onCancel`, once whatever asks for it again ("Cancelar" or the countdown's end).
    void cancel();

    std::chrono::microseconds remainingTime() const { return _remaining; }
    // The whole seconds shown.
    qint64 shownSeconds() const;
    bool isAccepted() const { return _accepted; }
    bool isCounting() const;
    VantorAuraAltElevatedButton* acceptButton() const { return _accept; }
    TextLinkButton* cancelButton() const { return _cancel; }
    AnimatedFlipCounter* counter() const { return _counter; }
    int acceptSlotWidth() const;
    // The artboard each side shows.
    static QString artboardOf(const Account& account);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateTimer();
    void refresh();
    void place();
    QRect panelRect() const;

    Params _params;
    Clock& _clock;
    std::unique_ptr<ClockTimer> _timer;
    int _ticks = 0;
    std::chrono::microseconds _remaining{kCountdown};
    bool _accepted = false;
    bool _cancelled = false;
    QWidget* _panel;
    QWidget* _playerName;
    QWidget* _opponentName;
    QWidget* _vs;
    AnimatedFlipCounter* _counter;
    VantorAuraAltElevatedButton* _accept;
    TextLinkButton* _cancel;
    AnimatedValue* _slotWidth;
};

}  // namespace kestrova
