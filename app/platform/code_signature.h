#pragma once

#include <string>

namespace kestrova::platform {

struct CodeSignatureCheck {
    // Why a file is not verified, in kinds a caller can put into words.
    enum class Failure {
        none,
        notChecked,   // this system cannot check signatures, or the file could not be checked
        notSigned,    // the file carries no signature
        notTrusted,   // the signature is broken, expired, revoked or from an untrusted root
        otherSigner,  // a valid signature of someone else
    };

    bool verified = false;
    std::string reason;  // why it is not verified (for the log); empty when it is
    Failure failure = Failure::none;
};

// Whether the file at `path` (UTF-8) carries an Authenticode signature that is valid, chains to a
// root the system trusts, is not revoked, and whose signer is named `publisher` (any signer when
// `publisher` is empty). Windows only: elsewhere nothing is ever verified.
CodeSignatureCheck checkCodeSignature(const std::string& path, const std::string& publisher);

}  // namespace kestrova::platform
