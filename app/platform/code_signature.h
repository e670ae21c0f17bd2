#pragma once

#include <string>

namespace kestrova::platform {

struct CodeSignatureCheck {
    bool verified = false;
    std::string reason;  // why it is not verified; empty when it is
};

// Whether the file at `path` (UTF-8) carries an Authenticode signature that is valid, chains to a
// root the system trusts, is not revoked, and whose signer is named `publisher` (any signer when
// `publisher` is empty). Windows only: elsewhere nothing is ever verified.
CodeSignatureCheck checkCodeSignature(const std::string& path, const std::string& publisher);

}  // namespace kestrova::platform
