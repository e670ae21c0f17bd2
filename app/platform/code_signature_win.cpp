#include "platform/code_signature.h"

#include "platform/wide_text_win.h"

#include <windows.h>

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <cstdio>

namespace kestrova::platform {

namespace {

std::string hexStatus(LONG status) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08lX", static_cast<unsigned long>(status));
    return text;
}

// The display name of the certificate that signed the file, from verified trust state.
std::string signerName(HANDLE state) {
    CRYPT_PROVIDER_DATA* provider = ::WTHelperProvDataFromStateData(state);
    CRYPT_PROVIDER_SGNR* signer =
        provider != nullptr ? ::WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
    CRYPT_PROVIDER_CERT* certificate = signer != nullptr ? ::WTHelperGetProvCertFromChain(signer, 0) : nullptr;
    if (certificate == nullptr || certificate->pCert == nullptr)
        return {};
    const DWORD length =
        ::CertGetNameStringW(certificate->pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, nullptr, 0);
    if (length <= 1)
        return {};
    std::wstring name(length, L'\0');
    ::CertGetNameStringW(certificate->pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name.data(), length);
    name.resize(length - 1);
    return fromWide(name);
}

}  // namespace

CodeSignatureCheck checkCodeSignature(const std::string& path, const std::string& publisher) {
    const std::wstring widePath = toWide(path);
    if (widePath.empty())
        return {.verified = false, .reason = "no file path", .failure = CodeSignatureCheck::Failure::notChecked};

    WINTRUST_FILE_INFO file{};
    file.cbStruct = sizeof(file);
    file.pcwszFilePath = widePath.c_str();

    WINTRUST_DATA trust{};
    trust.cbStruct = sizeof(trust);
    trust.dwUIChoice = WTD_UI_NONE;
    // A revoked signer fails, and so does a check that cannot reach the revocation lists.
    trust.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    trust.dwUnionChoice = WTD_CHOICE_FILE;
    trust.pFile = &file;
    trust.dwStateAction = WTD_STATEACTION_VERIFY;

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    HWND noWindow = static_cast<HWND>(INVALID_HANDLE_VALUE);
    const LONG status = ::WinVerifyTrust(noWindow, &action, &trust);

    CodeSignatureCheck check;
    if (status == static_cast<LONG>(TRUST_E_NOSIGNATURE)) {
        check.reason = "the file is not signed";
        check.failure = CodeSignatureCheck::Failure::notSigned;
    } else if (status != ERROR_SUCCESS) {
        check.reason = "the signature is not trusted (" + hexStatus(status) + ")";
        check.failure = CodeSignatureCheck::Failure::notTrusted;
    } else {
        const std::string signer = signerName(trust.hWVTStateData);
        if (publisher.empty() || signer == publisher) {
            check.verified = true;
        } else {
            check.reason = "signed by \"" + signer + "\", not by \"" + publisher + "\"";
            check.failure = CodeSignatureCheck::Failure::otherSigner;
        }
    }

    trust.dwStateAction = WTD_STATEACTION_CLOSE;
    ::WinVerifyTrust(noWindow, &action, &trust);
    return check;
}

}  // namespace kestrova::platform
