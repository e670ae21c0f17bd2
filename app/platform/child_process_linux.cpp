#include "platform/child_process.h"

namespace kestrova::platform {

ChildProcess::ChildProcess(const std::string&, const std::vector<std::string>&)
    : _error("não disponível neste sistema") {}

ChildProcess::~ChildProcess() = default;

std::optional<int> ChildProcess::exitCode() const {
    return std::nullopt;
}

}  // namespace kestrova::platform
