#pragma once

#include "models/api/steam_gamer_name.h"

#include <QUrl>
#include <QWidget>

#include <qcoro6/qcoro/qcorotask.h>

#include <array>

class QLabel;
class QLineEdit;

namespace kestrova {

class AppServices;
class SlidingPiece;
class StackRouter;
class SteamLinkState;
class VantorAuraElevatedButton;

// "Vincular Conta" for Steam: sign in to Steam in the browser (the back end stores the identity),
// type the two Counter-Strike 2 match-history codes, then the back end validates the last match.
// The page learns the Steam identity only by reading it again, as it opens and whenever the app
// comes back to the foreground; it pops with the Steam name (empty when none is known). A view
// over its SteamLinkState.
class LinkSteamAccountScreen : public QWidget {
    Q_OBJECT
public:
    LinkSteamAccountScreen(AppServices& services, StackRouter& router, int accountId, QWidget* parent = nullptr);
    ~LinkSteamAccountScreen() override;

    SteamLinkState& state() const { return *_state; }
    int step() const;
    QString gamerName() const;
    bool isLoading() const;
    bool isSaving() const;
    bool isValidating() const;
    bool isLinked() const;
    bool hasLinkError() const;
    int validationsStarted() const;
    QLineEdit* authCodeField() const { return _authCode; }
    QLineEdit* matchCodeField() const { return _matchCode; }

    static QUrl openIdAddress(int accountId);
    static bool isSteamRegistered(const SteamGamerName& record);

    QCoro::Task<> fetchSteamGamerName(bool silent = false);
    void connectSteam();
    // Saves the codes in the fields.
    QCoro::Task<> submitCounterStrikeAdditionalData();
    QCoro::Task<> validateLastMatch();
    void showSteamHelpDialog();
    // Ends animations at once (pictures and tests).
    void finishAnimations();

Q_SIGNALS:
    void changed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum PieceIndex { kPanel1, kPanel2, kPanel3, kWarning, kClose, kPieces };

    void start();
    QWidget* buildPanel1();
    QWidget* buildPanel2();
    QWidget* buildPanel3();
    void fillCodes();
    // Shows the pieces of the current step: sliding, or in place without any end action.
    void showPieces(bool animate);
    void refresh();
    void place();

    StackRouter& _router;
    SteamLinkState* _state;

    QWidget* _stage;
    QLabel* _loading;
    std::array<SlidingPiece*, kPieces> _pieces{};
    QWidget* _steamPicture = nullptr;
    QWidget* _connectedLine = nullptr;
    QLabel* _connectedName = nullptr;
    QLineEdit* _matchCode = nullptr;
    QLineEdit* _authCode = nullptr;
    VantorAuraElevatedButton* _save = nullptr;
    QLabel* _linkedTitle = nullptr;
    QLabel* _linkedText = nullptr;
    QLabel* _errorText = nullptr;
    QLabel* _validating = nullptr;
    QWidget* _retry = nullptr;
    VantorAuraElevatedButton* _close = nullptr;
};

}  // namespace kestrova
