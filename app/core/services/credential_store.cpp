#include "core/services/credential_store.h"

#include <qcoro6/qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace kestrova {

namespace {
std::unique_ptr<CredentialStore>& instanceSlot() {
    static std::unique_ptr<CredentialStore> store;
    return store;
}

quint64 installedGeneration = 0;

// Runs a keychain job to its end. Jobs delete themselves after finishing.
QCoro::Task<> finish(QKeychain::Job* job) {
    job->setAutoDelete(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
}
}  // namespace

CredentialStore& CredentialStore::instance() {
    auto& slot = instanceSlot();
    if (!slot)
        slot = std::make_unique<KeychainCredentialStore>();
    return *slot;
}

void CredentialStore::setInstance(std::unique_ptr<CredentialStore> store) {
    instanceSlot() = std::move(store);
    ++installedGeneration;
}

quint64 CredentialStore::generation() {
    return installedGeneration;
}

KeychainCredentialStore::KeychainCredentialStore(QString service) : _service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key) {
    std::unique_ptr<QKeychain::ReadPasswordJob> job = std::make_unique<QKeychain::ReadPasswordJob>(_service);
    job->setInsecureFallback(false);
    job->setKey(key);
    co_await finish(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw CredentialStoreError("Credential store read failed: " + job->errorString().toStdString());
    co_return job->textData();
}

QCoro::Task<> KeychainCredentialStore::write(QString key, QString value) {
    std::unique_ptr<QKeychain::WritePasswordJob> job = std::make_unique<QKeychain::WritePasswordJob>(_service);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(value);
    co_await finish(job.get());
    if (job->error() != QKeychain::NoError)
        throw CredentialStoreError("Credential store write failed: " + job->errorString().toStdString());
}

QCoro::Task<> KeychainCredentialStore::remove(QString key) {
    std::unique_ptr<QKeychain::DeletePasswordJob> job = std::make_unique<QKeychain::DeletePasswordJob>(_service);
    job->setInsecureFallback(false);
    job->setKey(key);
    co_await finish(job.get());
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw CredentialStoreError("Credential store delete failed: " + job->errorString().toStdString());
}

QCoro::Task<std::optional<QString>> InMemoryCredentialStore::read(QString key) {
    ++_reads;
    const auto found = _entries.find(key);
    if (found == _entries.end())
        co_return std::nullopt;
    // GCC 12 moves from any lvalue named in co_return; hand it a copy.
    std::optional<QString> value = found->second;
    co_return value;
}

QCoro::Task<> InMemoryCredentialStore::write(QString key, QString value) {
    _entries[key] = value;
    co_return;
}

QCoro::Task<> InMemoryCredentialStore::remove(QString key) {
    _entries.erase(key);
    co_return;
}

}  // namespace kestrova
