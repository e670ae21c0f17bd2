#pragma once

#include "models/api/account.h"
#include "ui/identity/identity_state.h"

#include <QString>
#include <QWidget>

#include <qcoro6/qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace kestrova {

class AppServices;
class Clock;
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
    static constexpr std::chrono::milliseconds kPollInterval = KycState::kPollInterval;
    static inline const QString kLackInfo = KycState::kLackInfo;

    // `router` is the root router the dialog is a layer of.
    KycVerificationDialog(AppServices& services, StackRouter& router, Account account, QString title,
                          QString instruction, Clock* clock = nullptr, QWidget* parent = nullptr);
    ~KycVerificationDialog() override;

    const KycState& state() const { return *_state; }
    bool isLoading() const { return _state->isLoading(); }
    const QString& status() const { return _state->status(); }
    const std::optional<QString>& verificationUrl() const { return _state->verificationUrl(); }
    bool isPolling() const { return _state->isPolling(); }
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
    void close(bool approved);
    void goToProfile();
    void rebuild();
    QWidget* buildBody();
    QWidget* buildLackInfo();
    QWidget* buildDeclined();
    QWidget* buildStatusBlock();

    AppServices& _services;
    StackRouter& _router;
    QString _title;
    QString _instruction;
    KycState* _state;
    bool _closing = false;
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
