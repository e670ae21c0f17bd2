#pragma once

#include "core/date_time.h"
#include "core/lifeline.h"
#include "models/api/account.h"
#include "models/api/steam_gamer_name.h"
#include "repo/account_repo.h"
#include "ui/profile/profile_seams.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace kestrova {

class AppServices;
class ClockTimer;
class Clock;
class FormField;
class MaskTextInputFormatter;
class ScreenAction;
class StackRouter;
class TextEditingController;
class VantorAuraElevatedButton;
class VantorAuraTextField;

struct ProfileOptions {
    bool redirectToSteam = false;  // the route's "redirectTo": the Steam link opens once loaded
    Clock* clock = nullptr;        // the username check's wait; the system clock when none
};

// The signed-in player's account page: linked games and social accounts on the left, the account
// form with the identity-verification row, the password and deletion entries on the right. The
// form is filled once from the account read at start; "SALVAR" writes the username first, then the
// rest of the account, and only once every field of the form passes its checks. Streamer mode
// keeps the personal data hidden and read-only until the player reveals it.
class ProfileScreen : public QWidget {
    Q_OBJECT
public:
    using Options = ProfileOptions;

    ProfileScreen(AppServices& services, StackRouter& router, ProfileSeams seams, Options options = {},
                  QWidget* parent = nullptr);
    ~ProfileScreen() override;

    static constexpr std::chrono::milliseconds kUsernameCheckDelay{500};

    const std::optional<Account>& account() const { return _account; }
    const std::optional<SteamGamerName>& steamGamerName() const { return _steamGamerName; }
    const QString& kycStatus() const { return _kycStatus; }
    bool isRefreshingKyc() const { return _isRefreshingKyc; }
    std::optional<bool> isUsernameAvailable() const { return _isUsernameAvailable; }
    bool usernameChanged() const { return _usernameChanged; }
    bool isLoaded() const { return _loaded; }
    bool isSaving() const;
    const QHash<QString, QString>& fieldErrors() const { return _fieldErrors; }

    // The form's fields by their wire name ("username", "email", "first_name", "last_name",
    // "birthdate", "document_number", "phone_number"); the country code is countryCodeBox().
    VantorAuraTextField* field(const QString& wireName) const;
    QComboBox* countryCodeBox() const { return _countryCodeBox; }
    std::optional<QString> countryCodeError() const;
    QString countryCode() const;
    VantorAuraElevatedButton* saveButton() const { return _saveButton; }
    QLabel* availabilityLine() const { return _availability; }

    // The date as the birth-date field writes it: "dd/mm/yyyy".
    static QString fromDateTime(const DateTime& date);

    QCoro::Task<> fetchAccount();
    QCoro::Task<> refreshKyc();
    QCoro::Task<> validateUsername();
    QCoro::Task<> submit();
    QCoro::Task<> verifyIdentity();
    QCoro::Task<> goToAccountConnection();
    QCoro::Task<> openSteamConnectionModal();
    void goToChangePassword();
    void goToDeleteAccount();
    void setStreamerMode(bool active);
    // The removal of a social link ("discord", "twitch", "x") runs: its tile shows a spinner in
    // place of "REMOVER".
    void setSocialRemoving(const QString& network, bool removing);
    bool isSocialRemoving(const QString& network) const { return _removingSocial.contains(network); }
    void showDialogToTurnOffStreamerMode();

Q_SIGNALS:
    void loaded();
    void accountChanged();
    void kycChanged();
    void usernameChecked();
    void saveFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> initialize();
    QCoro::Task<bool> saveUsername();
    void fill();
    void onUsernameTextChanged(const QString& text);
    void onUsernameEdited();
    bool validateAccountForm();
    void applyStreamerMode();
    void refreshView();
    void refreshAvailability();
    void rebuildLeftColumn();
    void rebuildKycRow();
    QWidget* buildLeftColumn();
    QWidget* buildRightColumn();
    QWidget* labelled(const QString& label, QWidget* field);
    VantorAuraTextField* makeField(const char* wireName, const QString& hint,
                                   std::function<std::optional<QString>(const QString&)> validator,
                                   std::shared_ptr<MaskTextInputFormatter> mask = nullptr);
    std::optional<QString> serverError(const QString& key) const;
    void openDialog(QWidget* dialog);

    AppServices& _services;
    StackRouter& _router;
    ProfileSeams _seams;
    Options _options;
    Clock& _clock;
    AccountRepository _accountRepository;

    std::optional<Account> _account;
    std::optional<SteamGamerName> _steamGamerName;
    QString _kycStatus;
    bool _isRefreshingKyc = false;
    bool _loaded = false;

    QHash<QString, QString> _fieldErrors;
    QSet<QString> _removingSocial;
    std::optional<bool> _isUsernameAvailable;
    bool _usernameChanged = false;
    QString _savedUsername;
    std::unique_ptr<ClockTimer> _usernameTimer;

    QHash<QString, VantorAuraTextField*> _fields;
    std::vector<FormField*> _accountForm;  // every field but the username, in the screen's order
    FormField* _countryCodeField = nullptr;
    QComboBox* _countryCodeBox = nullptr;
    TextEditingController* _countryCode = nullptr;
    std::shared_ptr<MaskTextInputFormatter> _cpfMask;
    std::shared_ptr<MaskTextInputFormatter> _phoneMask;
    QLabel* _availability = nullptr;
    QLabel* _idLine = nullptr;
    QWidget* _streamerSwitch = nullptr;
    QVBoxLayout* _leftLayout = nullptr;
    QWidget* _kycRow = nullptr;
    VantorAuraElevatedButton* _saveButton = nullptr;
    ScreenAction* _saveAction = nullptr;
    Lifeline _lifeline{this};
};

}  // namespace kestrova
