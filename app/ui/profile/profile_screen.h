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
class ProfileAccountForm;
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
    QComboBox* countryCodeBox() const;
    QString countryCode() const;
    VantorAuraElevatedButton* saveButton() const;
    QLabel* availabilityLine() const;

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

private:
    QCoro::Task<> initialize();
    void connectState();
    void refreshView();
    void rebuildLeftColumn();
    void rebuildKycRow();
    void openDialog(QWidget* dialog);

    AppServices& _services;
    StackRouter& _router;
    ProfileSeams _seams;
    Options _options;
    ProfileState* _state = nullptr;

    ProfileAccountForm* _form = nullptr;
    QVBoxLayout* _leftLayout = nullptr;
    ScreenAction* _saveAction = nullptr;
    Lifeline _lifeline{this};
};

}  // namespace kestrova
