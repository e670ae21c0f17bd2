#pragma once

#include "core/api/loadable.h"
#include "core/json.h"
#include "models/api/account.h"
#include "repo/account_repo.h"

#include <QString>
#include <QWidget>

#include <qcoro6/qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace kestrova {

class AppServices;
class Clock;
class ClockTimer;
class DefaultAlertDialog;
class StackRouter;

// The identity verification of the signed-in player: it asks the back end to start one, shows
// the verification address as a QR code for the player's phone and asks for its status every
// 5 s, one request at a time, until it is approved (the dialog closes with true) or ended
// otherwise (the dialog stays and says so). A profile without first and last name is sent to the
// profile instead. A tap outside closes nothing; the poll ends with the dialog.
class KycVerificationDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPollInterval{5000};
    static inline const QString kLackInfo = QStringLiteral("LACK_INFO");

    // `router` is the root router the dialog is a layer of.
    KycVerificationDialog(AppServices& services, StackRouter& router, Account account, QString title,
                          QString instruction, Clock* clock = nullptr, QWidget* parent = nullptr);
    ~KycVerificationDialog() override;

    bool isLoading() const { return _start.isLoading(); }
    const QString& status() const { return _status; }
    const std::optional<QString>& verificationUrl() const { return _verificationUrl; }
    bool isPolling() const;
    // The frame of the state shown now.
    DefaultAlertDialog* frame() const { return _frame; }
    // The QR code drawn now; null when none shows.
    QImage qrImage() const;

Q_SIGNALS:
    // After each change of what the body shows.
    void stateChanged();
    // After each status reply taken in or failed.
    void polled();

private:
    QCoro::Task<> startVerification();
    void startPolling();
    void poll();
    QCoro::Task<> readStatus();
    void close(bool approved);
    void goToProfile();
    void rebuild();
    QWidget* buildBody();
    QWidget* buildLackInfo();
    QWidget* buildDeclined();
    QWidget* buildStatusBlock();

    AppServices& _services;
    StackRouter& _router;
    Account _account;
    QString _title;
    QString _instruction;
    Clock& _clock;
    AccountRepository _accountRepository;
    Loadable<Json> _start;
    Loadable<Json> _poll;
    bool _closing = false;
    std::optional<QString> _verificationUrl;
    QString _status;
    std::unique_ptr<ClockTimer> _pollTimer;
    DefaultAlertDialog* _frame = nullptr;
};

// The instruction both callers give.
inline const QString kKycInstruction = QStringLiteral(
    "Aponte a câmera do seu celular para o QRCode para iniciar o processo de verificação de identidade.");

// Shows the verification for `account` as a dialog layer of the window's root router; true when
// the identity was approved, false when the player closed it (or it went otherwise).
QCoro::Task<bool> openKycVerification(AppServices& services, Account account, QString title,
                                      QString instruction = kKycInstruction, Clock* clock = nullptr);

}  // namespace kestrova
