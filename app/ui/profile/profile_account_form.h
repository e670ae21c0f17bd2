#pragma once

#include "core/date_time.h"
#include "ui/profile/profile_state.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace kestrova {

class FormField;
class MaskTextInputFormatter;
class ScreenAction;
class TextEditingController;
class VantorAuraElevatedButton;
class VantorAuraTextField;

// The account page's right column, a view over its ProfileState: the heading with the streamer-mode
// switch, the player's id, the account form with its checks, the password entry, the identity row
// (kycLine(), filled by the page), the deletion entry and "SALVAR". The form is filled from the
// state's account by fill() and read back by read().
class ProfileAccountForm : public QWidget {
    Q_OBJECT
public:
    // What the column's buttons ask of the page; `revealStreamerMode` runs on a press on a field
    // while streamer mode hides them.
    struct Actions {
        std::function<void()> changePassword;
        std::function<void()> deleteAccount;
        std::function<void()> save;
        std::function<void()> revealStreamerMode;
    };
    // `saveAction` gives "SALVAR" its busy look.
    ProfileAccountForm(ProfileState& state, ScreenAction& saveAction, Actions actions, QWidget* parent = nullptr);

    // The fields by their wire name; see ProfileScreen::field.
    VantorAuraTextField* field(const QString& wireName) const;
    QComboBox* countryCodeBox() const { return _countryCodeBox; }
    QString countryCode() const;
    VantorAuraElevatedButton* saveButton() const { return _saveButton; }
    QLabel* availabilityLine() const { return _availability; }
    QHBoxLayout* kycLine() const { return _kycLine; }

    void showId(std::optional<qint64> id);
    // The form from the state's account, as it was read.
    void fill();
    // Runs every field's check but the username's; whether all pass.
    bool validate();
    // The form's values; none when the birth date is not a date.
    std::optional<ProfileForm> read(DateTime& birthdate);
    void checkUsername();
    void refreshAvailability();
    void applyStreamerMode();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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

    ProfileState* _state;
    Actions _actions;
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
    QHBoxLayout* _kycLine = nullptr;
    VantorAuraElevatedButton* _saveButton = nullptr;
};

}  // namespace kestrova
