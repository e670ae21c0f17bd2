#include "providers/header_provider.h"

#include "providers/notifier_scope.h"

namespace kestrova {

void HeaderProvider::setAccount(std::optional<Account> account) {
    _account = std::move(account);
    Q_EMIT changed();
}

HeaderProvider& HeaderProvider::of(const QWidget* view) {
    return NotifierScope::of(view).headerProvider();
}

}  // namespace kestrova
