#include "providers/header_provider.h"

namespace kestrova {

void HeaderProvider::setAccount(std::optional<Account> account) {
    _account = std::move(account);
    Q_EMIT changed();
}

}  // namespace kestrova
