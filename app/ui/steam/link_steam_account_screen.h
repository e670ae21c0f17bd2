#pragma once

#include "core/lifeline.h"
#include "models/api/steam_gamer_name.h"
#include "repo/account_repo.h"

#include <QUrl>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;

namespace kestrova {

class AppServices;
class SessionManagerService;
class SlidingPiece;
class StackRouter;
class VantorAuraElevatedButton;

// "Vincular Conta" for Steam: sign in to Steam in the browser (the back end stores the identity),
// type the two Counter-Strike 2 match-history codes, then the back end validates the last match.
// The page learns the Steam identity only by reading it again, as it opens and whenever the app
// comes back to the foreground; it pops with the Steam name (empty when none is known).
class LinkSteamAccountScreen : public QWidget {
    Q_OBJECT
public:
    LinkSteamAccountScreen(AppServices& services, StackRouter& router, int accountId, QWidget* parent = nullptr);
    ~LinkSteamAccountScreen() override;

    int step() const { return _step; }
    const QString& gamerName() const { return _gamerName; }
    bool isLoading() const { return _isLoading; }
    bool isSaving() const { return _isSaving; }
    bool isValidating() const { return _isValidating; }
    bool isLinked() const { return _isLinked; }
    bool hasLinkError() const { return _hasLinkError; }
    QLineEdit* authCodeField() const { return _authCode; }
    QLineEdit* matchCodeField() const { return _matchCode; }
    int validationsStarted() const { return _validationsStarted; }

    // Steam's OpenID 2.0 sign-in for `accountId`, answering to the back end.
    static QUrl openIdAddress(int accountId);
    static bool isSteamRegistered(const SteamGamerName& record);

    QCoro::Task<> fetchSteamGamerName(bool silent = false);
    void connectSteam();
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

    QCoro::Task<> start();
    QWidget* buildStepContainer(QWidget* content, QWidget* description, QWidget* extraDescription, const QString& title,
                                int width);
    QWidget* buildPanel1();
    QWidget* buildPanel2();
    QWidget* buildPanel3();
    void setStep(int step);
    // Shows the pieces of the current step: sliding, or in place without any end action.
    void showPieces(bool animate);
    void refresh();
    void place();

    AppServices& _services;
    StackRouter& _router;
    int _accountId;
    Lifeline _life{this};
    AccountRepository _accountRepository;

    int _step = -1;
    QString _gamerName;
    bool _isLoading = false;
    bool _isSaving = false;
    bool _isValidating = false;
    bool _isLinked = false;
    bool _hasLinkError = false;
    bool _refused = false;
    int _validationsStarted = 0;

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
