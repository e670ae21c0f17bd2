#include "platform/code_signature.h"

namespace kestrova::platform {

CodeSignatureCheck checkCodeSignature(const std::string&, const std::string&) {
    return {.verified = false,
            .reason = "code signatures are checked only on Windows",
            .failure = CodeSignatureCheck::Failure::notChecked};
}

}  // namespace kestrova::platform
