#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <qcoro6/qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QTemporaryDir;

namespace kestrova {

// The appcast is an RSS 2.0 feed in the common update-feed form: each <item> holds one
//   <enclosure url="..." length="<bytes>" type="application/octet-stream"
//              x:version="<build number>" x:shortVersionString="<version>" x:dsaSignature="<base64>"/>
// where x is the feed's update namespace (any prefix; the attributes are matched by their local
// names). version and shortVersionString may also be child elements of the item. The signature is
// the DER DSA signature, made with SHA-1, over the 20-byte SHA-1 digest of the installer, in
// base64: what `openssl dgst -sha1 -binary < installer | openssl dgst -sha1 -sign key.pem |
// openssl base64 -A` prints.
struct AppcastItem {
    int build = 0;         // the build number that "version" carries
    QString version;       // the text shown to the user; the build number when the feed has none
    QUrl url;              // http or https, resolved against the feed's address
    qint64 length = -1;    // the declared size in bytes; -1 when not given
    QByteArray signature;  // decoded; empty when missing or not base64
};

class AppcastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The usable items of an appcast, in feed order; an item without a build number or a download
// address is skipped with a log line. Throws AppcastError when the text is not an RSS document.
std::vector<AppcastItem> parseAppcast(const QByteArray& xml, const QUrl& feedUrl);

class UpdateKeyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Checks installer signatures against the update key (a DSA public key in PEM form). The key's
// form is checked when it is given; the crypto library is loaded, and the key read with it, only
// for the first signature: most runs never download an update.
class UpdateSignatureVerifier {
public:
    explicit UpdateSignatureVerifier(const QByteArray& publicKeyPem);  // throws UpdateKeyError
    ~UpdateSignatureVerifier();
    UpdateSignatureVerifier(const UpdateSignatureVerifier&) = delete;
    UpdateSignatureVerifier& operator=(const UpdateSignatureVerifier&) = delete;

    // `sha1Digest` is the installer's SHA-1 digest; `signature` the decoded DER signature.
    bool verify(const QByteArray& sha1Digest, const QByteArray& signature) const;

private:
    struct Key;
    QByteArray _pem;
    mutable std::unique_ptr<Key> _key;  // read at the first signature
};

struct AutoUpdaterOptions {
    QUrl feedUrl;
    QByteArray publicKeyPem;
    int currentBuild = 0;
    std::chrono::milliseconds checkInterval = std::chrono::hours(1);
    // The largest installer taken, whatever the feed announces.
    qint64 maxInstallerBytes = qint64(1) << 30;

    // The back end's appcast, the program's update key and its own build number.
    static AutoUpdaterOptions defaults();
};

// Our own updater. start() checks at once and then every check interval. A check reads the
// appcast, takes the newest signed item whose build is higher than ours, downloads its installer
// (no bigger than announced, nor than the cap) into a fresh private folder and verifies the
// signature; only a verified installer is offered (updateReady), and only that file, unchanged,
// is ever run. Every failure is logged; none escapes.
class AutoUpdater : public QObject {
    Q_OBJECT
public:
    // Throws UpdateKeyError when the key is not a DSA public key.
    explicit AutoUpdater(AutoUpdaterOptions options = AutoUpdaterOptions::defaults(), QObject* parent = nullptr);
    ~AutoUpdater() override;

    void start();
    // One check; a check already running makes this one return at once.
    QCoro::Task<> checkNow();

    // The verified installer on offer; empty when none.
    QString readyInstaller() const;
    // Starts the offered installer after checking again that it is the very file that verified.
    // False (and logged) when there is none, it changed, or it cannot be started.
    bool runInstaller();
    // How an installer is started (tests replace it); the default starts it detached.
    void setInstallerLauncher(std::function<bool(const QString& path)> launcher);

Q_SIGNALS:
    void updateReady(const QString& version, const QString& filePath);

private:
    struct Offer;
    struct Shared;

    QCoro::Task<> check(std::shared_ptr<Shared> shared);

    AutoUpdaterOptions _options;
    UpdateSignatureVerifier _verifier;
    std::shared_ptr<Shared> _shared;
    std::unique_ptr<Offer> _offer;
    std::function<bool(const QString&)> _launcher;
    bool _started = false;
};

}  // namespace kestrova
