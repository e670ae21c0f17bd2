/*
 * Turns back-end and decoding errors into the Failure a page shows; an exception of any other type
 * gives none, so the caller can let it pass on.
 */
#include "core/api/loadable.h"

namespace kestrova {

namespace {

const QString kUnreadableText = QStringLiteral("Não foi possível concluir a operação. Tente novamente.");

}  // namespace

Failure Failure::of(const CustomApiError& error) {
    // A status from 400 through 499 counts as refused; e.g. 404 gives refused, while 503 or no
    // status at all gives requestFailed.
    const bool refused = error.status && *error.status >= 400 && *error.status < 500;
    return {refused ? Kind::refused : Kind::requestFailed, error.detail.value_or(error.message), error};
}

Failure Failure::of(const DecodeError&) {
    return {Kind::unreadable, kUnreadableText, std::nullopt};
}

std::optional<Failure> Failure::of(const std::exception_ptr& fault) {
    try {
        // Rethrown only so the catch clauses can sort it by type.
        std::rethrow_exception(fault);
    } catch (const CustomApiError& error) {
        return of(error);
    } catch (const DecodeError& error) {
        return of(error);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace kestrova
