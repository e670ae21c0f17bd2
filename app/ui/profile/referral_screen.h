#pragma once

#include "core/lifeline.h"
#include "models/api/account.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

namespace kestrova {

class AppServices;
class StackRouter;
class VantorAuraElevatedButton;

// The refer-a-friend page: the offer in three steps, the player's sign-up link and a button that
// copies it. It asks the back end nothing: the link is the site's domain, "/criar-conta/" and the
// stored account's username as one percent-encoded path segment (no scheme), "seu-usuario" without one.
class ReferralScreen : public QWidget {
    Q_OBJECT
public:
    ReferralScreen(AppServices& services, StackRouter& router, QWidget* parent = nullptr);

    QString referralLink() const;
    const std::optional<Account>& account() const { return _account; }
    QLineEdit* linkField() const { return _linkField; }
    VantorAuraElevatedButton* copyButton() const { return _copy; }
    void copyLink();

    // Whether the stored account has been read (there may be none).
    bool isAccountRead() const { return _accountRead; }

Q_SIGNALS:
    void accountRead();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> fetchAccount();

    AppServices& _services;
    StackRouter& _router;
    std::optional<Account> _account;
    bool _accountRead = false;
    QLineEdit* _linkField = nullptr;
    VantorAuraElevatedButton* _copy = nullptr;
    QLabel* _coinBottomLeft = nullptr;
    QLabel* _coinTopRight = nullptr;
    Lifeline _lifeline{this};
};

}  // namespace kestrova
