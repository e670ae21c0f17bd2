#pragma once

#include "core/json.h"
#include "core/worker.h"
#include "models/record.h"

#include <cstddef>
#include <vector>

namespace kestrova {

// From this many elements a list is read into records on a worker thread.
inline constexpr std::size_t kRecordsOnWorker = 500;

// recordsFromJson, the same records and the same DecodeError, with a long list read on a worker so
// the window keeps painting; the tree goes there as soon as the records are made.
template <class R>
QCoro::Task<std::vector<R>> recordsFromJsonOffThread(Json array) {
    if (!array.is_array() || array.size() < kRecordsOnWorker)
        co_return recordsFromJson<R>(array);
    auto decode = [array = std::move(array)]() mutable {
        const Json tree = std::move(array);
        return recordsFromJson<R>(tree);
    };
    co_return co_await onWorker(std::move(decode));
}

}  // namespace kestrova
