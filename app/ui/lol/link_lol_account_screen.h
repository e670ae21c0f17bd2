#pragma once

#include "widgets/sliding_piece.h"

#include <QWidget>

#include <chrono>
#include <optional>

class QTimer;

namespace kestrova {

class AppServices;
class LolLinkState;
class StackRouter;
class VantorAuraElevatedButton;

// Links the player's League of Legends name to the account: asks for a practice match, reads the
// game client once a second until a document arrives, and saves its active player's name as the
// account's gamer name. Three step panels show the way; the close button pops the page with the
// name read (none before one is read). A tick that comes while a read is still under way is
// skipped, so one link makes one save. A view over its LolLinkState.
class LinkLolAccountScreen : public QWidget {
    Q_OBJECT
public:
    struct Timings {
        std::chrono::milliseconds firstStep{100};
        std::chrono::milliseconds secondStep{600};
        std::chrono::milliseconds animation{300};
        std::chrono::milliseconds readInterval{1000};
    };

    LinkLolAccountScreen(AppServices& services, StackRouter& router, QWidget* parent = nullptr);
    LinkLolAccountScreen(AppServices& services, StackRouter& router, Timings timings, QWidget* parent = nullptr);
    ~LinkLolAccountScreen() override;

    int step() const { return _step; }
    LolLinkState& state() const { return *_state; }
    const std::optional<QString>& gamerName() const;
    bool isReading() const;
    // The timer whose ticks read the game client; stopped until reading starts.
    QTimer* readTimer() const;
    VantorAuraElevatedButton* closeButton() const { return _close; }
    // The three step panels and the warning row.
    QWidget* panel(int index) const { return _pieces.at(index)->widget(); }
    QWidget* warningRow() const { return _pieces.at(3)->widget(); }
    // Every piece at its place for the current step at once (pictures).
    void finishAnimations();

Q_SIGNALS:
    void stepChanged(int step);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startToReadLolAccount();
    void showErrorDialog(const QString& text);
    QWidget* buildStepContainer(const QString& text, const QString& picture, const QString& title);

    // Whether the page is still on its router's stack: a popped page may linger through its exit
    // transition, and must start nothing then.
    bool isShown() const;
    void setStep(int step);
    void addStep() { setStep(_step + 1); }
    void showPieces();
    void place();
    void updateCloseLabel();

    StackRouter& _router;
    Timings _timings;
    LolLinkState* _state;
    int _step = -1;
    QWidget* _stage;
    std::vector<SlidingPiece*> _pieces;  // panels 1 to 3, the warning row, the close button
    VantorAuraElevatedButton* _close;
};

}  // namespace kestrova
