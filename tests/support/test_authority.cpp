/*
 * Makes a throwaway certificate authority in memory for tests: a self-signed root on a fresh P-256
 * key, and leaf server certificates that it signs, each leaf on its own key. OpenSSL objects are
 * held by unique_ptrs with their free functions. The root and its key stay in Keys so that issue
 * can sign later leaves. Results reach Qt as PEM text, read back into QSslCertificate and QSslKey.
 */
#include "test_authority.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <stdexcept>

namespace kestrova::testing {

namespace {

struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct X509Free {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using Certificate = std::unique_ptr<X509, X509Free>;

// Turns an OpenSSL failure into an exception that names the step.
void check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(std::string("test authority: ") + what);
}

Pkey newKey() {
    Pkey key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key");
    return key;
}

void addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    // Giving the context both issuer and subject lets values such as "hash" and "keyid" be
    // computed from their keys.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension != nullptr, "extension");
    // X509_add_ext adds a copy, so the extension built here is freed afterwards.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// A certificate for `key` named `commonName`, signed by `issuerKey` (itself when no issuer).
Certificate newCertificate(EVP_PKEY* key, const QString& commonName, X509* issuer, EVP_PKEY* issuerKey) {
    // Shared by every authority in the process, so each certificate gets its own serial.
    static std::atomic<long> serial{1};
    Certificate certificate(X509_new());
    X509* self = certificate.get();
    // The version value 2 means X.509 v3, which extensions need.
    X509_set_version(self, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(self), serial++);
    // An hour back, so that a clock a little behind still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(self), -3600);
    X509_gmtime_adj(X509_getm_notAfter(self), 7 * 24 * 3600);
    X509_set_pubkey(self, key);
    const QByteArray name = commonName.toUtf8();
    X509_NAME_add_entry_by_txt(X509_get_subject_name(self), "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(name.constData()), -1, -1, 0);
    X509_set_issuer_name(self, X509_get_subject_name(issuer != nullptr ? issuer : self));
    X509* signer = issuer != nullptr ? issuer : self;
    // Every certificate gets a subject key identifier, the root's included, and that is what a
    // leaf's authority key identifier takes from its issuer.
    addExtension(self, signer, NID_subject_key_identifier, "hash");
    if (issuer == nullptr) {
        addExtension(self, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(self, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(self, signer, NID_authority_key_identifier, "keyid");
        addExtension(self, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(self, signer, NID_key_usage, "critical,digitalSignature");
        addExtension(self, signer, NID_ext_key_usage, "serverAuth");
        // The leaf answers both to its common name and to 127.0.0.1.
        addExtension(self, signer, NID_subject_alt_name, ("DNS:" + name + ",IP:127.0.0.1").constData());
    }
    // A root signs itself with its own key; a leaf is signed with the issuer's key.
    check(X509_sign(self, issuerKey != nullptr ? issuerKey : key, EVP_sha256()) > 0, "sign");
    return certificate;
}

template <typename Write>
QByteArray pem(Write write) {
    // Writes into a memory BIO, then copies out its whole buffer before freeing it.
    BIO* bio = BIO_new(BIO_s_mem());
    check(write(bio) == 1, "PEM");
    BUF_MEM* memory = nullptr;
    BIO_get_mem_ptr(bio, &memory);
    QByteArray text(memory->data, qsizetype(memory->length));
    BIO_free(bio);
    return text;
}

QSslCertificate toQt(X509* certificate) {
    return QSslCertificate(pem([certificate](BIO* bio) { return PEM_write_bio_X509(bio, certificate); }), QSsl::Pem);
}

}  // namespace

struct TestAuthority::Keys {
    Pkey rootKey;
    Certificate root;
};

TestAuthority::TestAuthority(const QString& rootName) : _keys(std::make_unique<Keys>()) {
    _keys->rootKey = newKey();
    _keys->root = newCertificate(_keys->rootKey.get(), rootName, nullptr, nullptr);
    _root = toQt(_keys->root.get());
}

// Defined here, where Keys is complete, so that the unique_ptr can delete it.
TestAuthority::~TestAuthority() = default;

TestAuthority::Leaf TestAuthority::issue(const QString& commonName) const {
    Pkey key = newKey();
    Certificate certificate = newCertificate(key.get(), commonName, _keys->root.get(), _keys->rootKey.get());
    const QByteArray keyPem = pem(
        [&key](BIO* bio) { return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    return {toQt(certificate.get()), QSslKey(keyPem, QSsl::Ec, QSsl::Pem)};
}

}  // namespace kestrova::testing
