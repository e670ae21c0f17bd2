#include "platform/code_signature.h"

namespace kestrova::platform {

CodeSignatureCheck checkCodeSignature(const std::string&, const std::string&) {
    return {false, "code signatures are checked only on Windows"};
}

}  // namespace kestrova::platform
