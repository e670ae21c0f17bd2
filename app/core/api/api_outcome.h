#pragma once

#include "core/api/custom_api_error.h"

#include <qcoro6/qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace kestrova {

// How a screen's call to the back end ended: its value, or the refusal that the HTTP client has
// already shown the player.
template <typename T>
struct ApiOutcome {
    std::optional<T> value;
    std::optional<CustomApiError> refused;
};

// Awaits `call` and keeps a CustomApiError as the outcome. Any other failure is a fault: it passes
// on, after `onOtherFailure` has put the screen back (its busy state off) so it is not left stuck.
template <typename T, typename Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>>
QCoro::Task<ApiOutcome<Value>> outcomeOf(QCoro::Task<T> call, const std::function<void()>& onOtherFailure) {
    ApiOutcome<Value> outcome;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(call);
            outcome.value.emplace();
        } else {
            outcome.value.emplace(co_await std::move(call));
        }
    } catch (const CustomApiError& error) {
        outcome.refused = error;
    } catch (...) {
        onOtherFailure();
        throw;
    }
    co_return outcome;
}

}  // namespace kestrova
