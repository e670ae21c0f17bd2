// The pages of the wallet: the statement, the withdrawal, the gem converter and the gem transfer.
#include "app_router.h"
#include "ui/identity/kyc_verification_dialog.h"
#include "ui/wallet/gem_conversion_screen.h"
#include "ui/wallet/gem_transaction_screen.h"
#include "ui/wallet/transactions_screen.h"
#include "ui/wallet/wallet_seams.h"
#include "ui/wallet/withdraw_screen.h"

namespace kestrova {

// Only identityVerification is filled, forwarding to openKycVerification and dropping the page
// argument. The lambda captures services by reference, so that AppServices must outlive every copy
// of these seams that can still be called.
WalletSeams appWalletSeams(AppServices& services) {
    WalletSeams seams;
    seams.identityVerification = [&services](QWidget*, Account account, QString title, QString instruction) {
        return openKycVerification(services, std::move(account), std::move(title), std::move(instruction));
    };
    return seams;
}

// Each builder makes a new page per call by dereferencing the route data's services and router
// pointers. Only the statement page takes seams, built afresh for each page it makes.
void addWalletPages(PageBuilders& pages) {
    pages.add(TransactionsRoute::kName, [](const RouteData& data) {
        return new TransactionsScreen(*data.services, *data.router, appWalletSeams(*data.services));
    });
    pages.add(WithdrawRoute::kName,
              [](const RouteData& data) { return new WithdrawScreen(*data.services, *data.router); });
    pages.add(GemConversionRoute::kName,
              [](const RouteData& data) { return new GemConversionScreen(*data.services, *data.router); });
    pages.add(GemTransactionRoute::kName, [](const RouteData& data) { return new GemTransactionScreen(*data.router); });
}

}  // namespace kestrova
