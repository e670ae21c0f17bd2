#pragma once

#include "core/lifeline.h"
#include "models/api/account.h"
#include "repo/account_repo.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <qcoro6/qcoro/qcorotask.h>

#include <optional>

namespace kestrova {

class AppServices;
class DefaultAlertDialog;
class ScreenAction;
class StackRouter;
class VantorAuraElevatedButton;
class VantorAuraTextField;

// The dialog layer of the account page: the standard frame over the whole window, closed by a tap
// outside it. The signed-in account is read from the stored session when it opens.
class AccountDialog : public QWidget {
    Q_OBJECT
public:
    DefaultAlertDialog* frame() const { return _frame; }
    VantorAuraTextField* field(const QString& key) const { return _fields.value(key); }
    VantorAuraElevatedButton* button() const { return _button; }
    bool isLoading() const;
    bool hasAccount() const { return _account.has_value(); }

    virtual QCoro::Task<> submit() = 0;

    // Whether the stored account has been read (there may be none).
    bool isAccountRead() const { return _accountRead; }

Q_SIGNALS:
    void accountRead();
    void submitFinished();

protected:
    explicit AccountDialog(AppServices& services);
    // The frame with its title, text line, the fields already made with addField, and its button.
    void build(const QString& title, const QString& line, VantorAuraElevatedButton* button, bool showClose);
    VantorAuraTextField* addField(const QString& key, const QString& hint,
                                  std::function<std::optional<QString>(const QString&)> validator);
    std::optional<QString> serverError(const QString& key) const;
    bool validateForm();
    void close();
    QString text(const QString& key) const;

    AppServices& _services;
    AccountRepository _repository;
    std::optional<Account> _account;
    QHash<QString, QString> _fieldErrors;
    ScreenAction* _action;
    Lifeline _lifeline{this};

private:
    QCoro::Task<> readAccount();

    bool _accountRead = false;
    QHash<QString, VantorAuraTextField*> _fields;
    QList<VantorAuraTextField*> _order;
    DefaultAlertDialog* _frame = nullptr;
    VantorAuraElevatedButton* _button = nullptr;
};

// Changes the signed-in player's password; the player stays signed in.
class NewPasswordDialog : public AccountDialog {
    Q_OBJECT
public:
    explicit NewPasswordDialog(AppServices& services);
    QCoro::Task<> submit() override;
};

// Deactivates the account once the player confirms with the password, then signs out.
class DeleteAccountDialog : public AccountDialog {
    Q_OBJECT
public:
    explicit DeleteAccountDialog(AppServices& services);
    QCoro::Task<> submit() override;
};

}  // namespace kestrova
