#pragma once

#include <QString>

#include <qcoro6/qcoro/qcorotask.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace kestrova {

class CredentialStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's protected store for secrets (the session token). Nothing here is kept in the
// clear: the program uses the system keyring; tests use the in-memory one.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // None when there is no entry; throws CredentialStoreError when the store fails.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Removing an absent entry is not a failure.
    virtual QCoro::Task<> remove(QString key) = 0;

    // The process's store: the system keyring unless one was installed.
    static CredentialStore& instance();
    static void setInstance(std::unique_ptr<CredentialStore> store);
    // Changes whenever another store is installed, so that what was read from the last one is
    // not taken for this one's.
    static quint64 generation();
};

// The system keyring (Windows Credential Manager, Secret Service on Linux) through QtKeychain.
class KeychainCredentialStore : public CredentialStore {
public:
    explicit KeychainCredentialStore(QString service = QStringLiteral("kestrova"));
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString _service;
};

class InMemoryCredentialStore : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    const std::map<QString, QString>& entries() const { return _entries; }
    // How often read was called: a keyring read may prompt or block, so callers keep them few.
    int reads() const { return _reads; }

private:
    std::map<QString, QString> _entries;
    int _reads = 0;
};

}  // namespace kestrova
