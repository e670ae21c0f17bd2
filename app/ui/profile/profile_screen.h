#pragma once

#include "core/lifeline.h"
#include "ui/profile/profile_seams.h"
#include "ui/profile/profile_state.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace kestrova {

class AppServices;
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
// keeps the personal data hidden and read-only until the player reveals it. What the page knows
// lives in its ProfileState; the page shows it and tells its failures.
class ProfileScreen : public QWidget {
    Q_OBJECT
public:
    using Options = ProfileOptions;

    ProfileScreen(AppServices& services, StackRouter& router, ProfileSeams seams, Options options = {},
                  QWidget* parent = nullptr);
    ~ProfileScreen() override;

    ProfileState& state() { return *_state; }
    const ProfileState& state() const { return *_state; }

    // The form's fields by their wire name ("username", "email", "first_name", "last_name",
    // "birthdate", "document_number", "phone_number"); the country code is countryCodeBox().
    VantorAuraTextField* field(const QString& wireName) const;
    QComboBox* countryCodeBox() const { return _countryCodeBox; }
    QString countryCode() const;
    VantorAuraElevatedButton* saveButton() const { return _saveButton; }
    QLabel* availabilityLine() const { return _availability; }

    QCoro::Task<> fetchAccount();
    QCoro::Task<> submit();
    QCoro::Task<> verifyIdentity();
    QCoro::Task<> goToAccountConnection();
    QCoro::Task<> openSteamConnectionModal();
    void goToChangePassword();
    void goToDeleteAccount();
    // The removal of a social link ("discord", "twitch", "x") runs: its tile shows a spinner in
    // place of "REMOVER".
    void setSocialRemoving(const QString& network, bool removing);
    void showDialogToTurnOffStreamerMode();

Q_SIGNALS:
    // A save has its answer: saved, or refused with the field errors shown.
    void saveFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> initialize();
    void connectState();
    void fill();
    void checkUsername();
    bool validateAccountForm();
    std::optional<ProfileForm> readForm(DateTime& birthdate);
    void applyStreamerMode();
    void refreshView();
    void refreshAvailability();
    void rebuildLeftColumn();
    void rebuildKycRow();
    void openDialog(QWidget* dialog);

    // The account form (profile_account_form.cpp).
    QWidget* buildRightColumn();
    QWidget* buildHeadingRow();
    QWidget* buildUsernameRow();
    QWidget* buildNameRows(QVBoxLayout* layout);
    QWidget* buildPhoneRow();
    QWidget* buildDeleteRow();
    VantorAuraTextField* makeField(const char* wireName, const QString& hint,
                                   std::function<std::optional<QString>(const QString&)> validator,
                                   std::shared_ptr<MaskTextInputFormatter> mask = nullptr);
    // The field's check: required, then the server's word for `key`.
    std::function<std::optional<QString>(const QString&)> requiredThenServer(const char* key);

    AppServices& _services;
    StackRouter& _router;
    ProfileSeams _seams;
    Options _options;
    ProfileState* _state = nullptr;

    QHash<QString, VantorAuraTextField*> _fields;
    std::vector<FormField*> _accountForm;  // every field but the username, in the screen's order
    FormField* _countryCodeField = nullptr;
    QComboBox* _countryCodeBox = nullptr;
    TextEditingController* _countryCode = nullptr;
    std::shared_ptr<MaskTextInputFormatter> _cpfMask;
    std::shared_ptr<MaskTextInputFormatter> _phoneMask;
    QLabel* _availability = nullptr;
    QLabel* _usernameNeeded = nullptr;
    QLabel* _idLine = nullptr;
    QWidget* _streamerSwitch = nullptr;
    QVBoxLayout* _leftLayout = nullptr;
    QWidget* _kycRow = nullptr;
    VantorAuraElevatedButton* _saveButton = nullptr;
    ScreenAction* _saveAction = nullptr;
    Lifeline _lifeline{this};
};

}  // namespace kestrova
