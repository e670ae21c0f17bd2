#pragma once

#include "widgets/sliding_piece.h"

#include "core/api/loadable.h"
#include "core/lifeline.h"
#include "models/lol_game_data.h"
#include "repo/account_repo.h"
#include "repo/league_client_api_repo.h"

#include <QWidget>

#include <chrono>
#include <optional>

class QTimer;
class QVariantAnimation;

namespace kestrova {

class AppServices;
class SessionManagerService;
class StackRouter;
class VantorAuraElevatedButton;

// Links the player's League of Legends name to the account: asks for a practice match, reads the
// game client once a second until a document arrives, and saves its active player's name as the
// account's gamer name. Three step panels show the way; the close button pops the page with the
// name read (none before one is read). A tick that comes while a read is still under way is
// skipped, so one link makes one save.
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
    const std::optional<QString>& gamerName() const { return _gamerName; }
    bool isReading() const;
    // The timer whose ticks read the game client; none before reading starts.
    QTimer* readTimer() const { return _readTimer; }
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
    void tick();
    QCoro::Task<> getAccount();
    QCoro::Task<> saveGamerTag(std::optional<QString> name);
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

    SessionManagerService& _session;
    StackRouter& _router;
    Timings _timings;
    LeagueClientApiRepository _repository;
    AccountRepository _accountRepository;
    QTimer* _readTimer = nullptr;
    Loadable<LOLGameData> _read;
    std::optional<QString> _gamerName;
    int _step = -1;
    QWidget* _stage;
    std::vector<SlidingPiece*> _pieces;  // panels 1 to 3, the warning row, the close button
    VantorAuraElevatedButton* _close;
    Lifeline _lifeline{this};
};

}  // namespace kestrova
