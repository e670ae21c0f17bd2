/*
 * Checks an update feed, downloads the newest signed installer and keeps it on offer until it is
 * run. AutoUpdater::start runs checkNow at once and then on a timer. checkNow keeps checks from
 * overlapping through Shared::checking and runs check, which reads the feed with fetch, parses it
 * with parseAppcast and itemFrom, chooses an item and downloads its installer into a
 * QTemporaryDir. The installer's SHA-1 digest then goes to UpdateSignatureVerifier, which loads
 * libcrypto through QLibrary only on first use. Shared outlives the updater, so a suspended check
 * can tell the updater is gone, and runInstaller hashes the file again before starting it.
 */
#include "services/auto_updater.h"

#include "core/api/http_client.h"
#include "core/app_config.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "core/package_info.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>

#include <qcoro6/qcoro/qcorosignal.h>

#include <algorithm>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace kestrova {

using namespace std::chrono_literals;

namespace {

// The whole feed is buffered in memory, so fetch aborts it once it passes 1 << 20 bytes
// (1,048,576).
constexpr qint64 kMaxFeedBytes = qint64(1) << 20;
// The first limit applies until headers or data arrive. After that, each metaDataChanged or
// readyRead restarts the single-shot timer with the idle limit, so any gap longer than 30 s aborts
// the transfer.
constexpr auto kConnectTimeout = 10s;
constexpr auto kIdleTimeout = 30s;

// Accepts only 1 to maxLength ASCII digits, with no sign or blanks. The cap keeps the later
// conversion in range: 9 digits is at most 999,999,999, which fits an int, and 18 digits fits a
// qint64.
bool isDigits(const QString& text, int maxLength) {
    if (text.isEmpty() || text.size() > maxLength)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Text exactly as read from the feed, untrimmed and unchecked; itemFrom validates it.
struct RawItem {
    QString build;
    QString version;
    QString url;
    QString length;
    QString signature;
};

// A missing build number or download address drops the item with a log line. A missing or
// undecodable signature does not drop it: the signature stays empty and check later passes the
// item over.
std::optional<AppcastItem> itemFrom(const RawItem& raw, const QUrl& feedUrl) {
    const auto skip = [](const QString& why) {
        logLine(QStringLiteral("Appcast item skipped: ") + why);
        return std::nullopt;
    };
    AppcastItem item;
    const QString build = raw.build.trimmed();
    if (!isDigits(build, 9))
        return skip(QStringLiteral("no build number"));
    item.build = build.toInt();
    item.version = raw.version.trimmed().isEmpty() ? build : raw.version.trimmed();
    item.url = feedUrl.resolved(QUrl(raw.url.trimmed()));
    // The empty test is needed because resolving an empty reference yields the feed's own address,
    // which would pass the scheme test.
    if (raw.url.trimmed().isEmpty() || !item.url.isValid() ||
        (item.url.scheme() != QLatin1String("https") && item.url.scheme() != QLatin1String("http")))
        return skip(QStringLiteral("no http or https download address"));
    // With no length given, item.length stays -1, and check then relies on the configured cap
    // alone.
    if (!raw.length.trimmed().isEmpty()) {
        if (!isDigits(raw.length.trimmed(), 18))
            return skip(QStringLiteral("the length is not a number"));
        item.length = raw.length.trimmed().toLongLong();
    }
    QByteArray base64 = raw.signature.toLatin1();
    // Signatures in attributes may be wrapped or padded with blanks, which strict base64 decoding
    // would refuse.
    base64.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
    if (auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors))
        item.signature = *decoded;
    return item;
}

// Reads `url` into `sink`, at most `maxBytes`. Gives the failure text; empty on success.
QCoro::Task<QString> fetch(const QUrl url, QIODevice* sink, const qint64 maxBytes, QPointer<QNetworkReply>* inFlight) {
    // The reply is published through inFlight so that the updater's destructor can abort it while
    // this coroutine is suspended.
    QNetworkReply* reply = networkAccess().get(QNetworkRequest(url));
    *inFlight = reply;
    // The reply is released with deleteLater on every way out, including early co_return and
    // exceptions.
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(reply,
                                                                         [](QNetworkReply* r) { r->deleteLater(); });
    QString failure;
    qint64 received = 0;
    // The timer and the lambdas' captured locals live in the coroutine frame, which stays alive
    // across the await.
    QTimer timer;
    timer.setSingleShot(true);
    // Bytes are counted before writing, so the sink never holds more than maxBytes. With a limit
    // of 100 and chunks of 60 and 50, the count reaches 110 and the transfer aborts without
    // writing the second chunk.
    const auto take = [&] {
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        if (received > maxBytes) {
            failure = QStringLiteral("more than %1 bytes").arg(maxBytes);
            reply->abort();
        } else if (sink->write(chunk) != chunk.size()) {
            failure = QStringLiteral("cannot write: ") + sink->errorString();
            reply->abort();
        }
    };
    QObject::connect(&timer, &QTimer::timeout, reply, [&] {
        failure = QStringLiteral("timed out");
        reply->abort();
    });
    // These connections use the timer as context, so they end when the frame's timer is destroyed.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &timer, [&] { timer.start(kIdleTimeout); });
    QObject::connect(reply, &QNetworkReply::readyRead, &timer, [&] {
        timer.start(kIdleTimeout);
        take();
    });
    timer.start(kConnectTimeout);
    // A reply that has already finished emits no further finished signal, so awaiting it would
    // never resume.
    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);
    timer.stop();
    *inFlight = nullptr;
    // Drains data that arrived after the last readyRead was handled.
    if (failure.isEmpty() && reply->error() == QNetworkReply::NoError)
        take();
    // Tested before the reply's error, because abort() turns a size, write or timeout failure into
    // a cancelled-reply error that would hide the real cause.
    if (!failure.isEmpty())
        co_return failure;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Only errors without any HTTP status use the network text. An error response such as 404
    // still has a status and falls through to "HTTP 404".
    if (reply->error() != QNetworkReply::NoError && !status.isValid())
        co_return reply->errorString();
    // A missing status reads as 0 and gives "HTTP 0". A 3xx response that was not followed also
    // fails here.
    if (!status.isValid() || status.toInt() < 200 || status.toInt() > 299)
        co_return QStringLiteral("HTTP %1").arg(status.toInt());
    co_return QString();
}

// Hashes the file as a stream; an open or read failure gives none rather than a digest of partial
// data.
std::optional<QByteArray> sha1Of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&file))
        return std::nullopt;
    return hash.result();
}

// The installer keeps its published name when that is a plain file name.
QString installerFileName(const QUrl& url) {
    // The name must start with a letter or digit and have 1 to 100 characters from letters,
    // digits, '.', '_' and '-', so it has no slash and no leading dot; "../x.exe" falls back to
    // the fixed name.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,99}$"));
    const QString name = url.fileName();
    return plain.match(name).hasMatch() ? name : QStringLiteral("kestrova-update.exe");
}

}  // namespace

// A later <item> start discards an unfinished one. Attributes are matched by local name, whatever
// their namespace prefix.
std::vector<AppcastItem> parseAppcast(const QByteArray& xml, const QUrl& feedUrl) {
    QXmlStreamReader reader(xml);
    std::vector<AppcastItem> items;
    std::optional<RawItem> raw;
    bool sawRoot = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QStringView name = reader.name();
            if (!sawRoot) {
                sawRoot = true;
                // The first start element must be rss. A document with another root throws before
                // anything else is read.
                if (name != u"rss")
                    throw AppcastError("Appcast: the document is not an RSS feed");
            } else if (name == u"item") {
                raw.emplace();
            } else if (raw && name == u"enclosure") {
                for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                    const QStringView key = attribute.name();
                    const QString value = attribute.value().toString();
                    if (key == u"url")
                        raw->url = value;
                    else if (key == u"length")
                        raw->length = value;
                    else if (key == u"version")
                        raw->build = value;
                    else if (key == u"shortVersionString")
                        raw->version = value;
                    else if (key == u"dsaSignature")
                        raw->signature = value;
                }
            } else if (raw && !reader.namespaceUri().isEmpty() &&
                       (name == u"version" || name == u"shortVersionString")) {
                const bool isBuild = name == u"version";
                const QString text = reader.readElementText();
                (isBuild ? raw->build : raw->version) = text;
            }
        } else if (reader.isEndElement() && reader.name() == u"item" && raw) {
            if (std::optional<AppcastItem> item = itemFrom(*raw, feedUrl))
                items.push_back(std::move(*item));
            raw.reset();
        }
    }
    // Malformed XML throws even when earlier items were parsed, so a truncated feed offers
    // nothing.
    if (reader.hasError())
        throw AppcastError(
            QStringLiteral("Appcast: %1 at line %2").arg(reader.errorString()).arg(reader.lineNumber()).toStdString());
    if (!sawRoot)
        throw AppcastError("Appcast: the document is empty");
    return items;
}

namespace {

// libcrypto is loaded with the first key read, not with the program: among the libraries a start
// waits for before its first frame it is one of the slowest to load, and only this check uses it.
struct Crypto {
    // Each field has the exact type of the OpenSSL function, through decltype. Calls are checked
    // against the headers while the symbol itself comes from the library at run time.
    decltype(&BIO_new_mem_buf) bioNewMemBuf = nullptr;
    decltype(&BIO_free) bioFree = nullptr;
    decltype(&PEM_read_bio_PUBKEY) readPublicKey = nullptr;
    decltype(&ERR_clear_error) clearError = nullptr;
    decltype(&EVP_PKEY_is_a) keyIsA = nullptr;
    decltype(&EVP_PKEY_free) keyFree = nullptr;
    decltype(&EVP_MD_CTX_new) contextNew = nullptr;
    decltype(&EVP_MD_CTX_free) contextFree = nullptr;
    decltype(&EVP_DigestVerifyInit) verifyInit = nullptr;
    decltype(&EVP_DigestVerify) verify = nullptr;
    decltype(&EVP_sha1) sha1 = nullptr;
};

template <typename Function>
bool resolve(QLibrary& library, Function& into, const char* name) {
    // Returns false when the symbol is absent; loadCrypto then moves on to the next library name.
    into = reinterpret_cast<Function>(library.resolve(name));
    return into != nullptr;
}

// Names are tried in order. A library that loads but lacks any one symbol is passed over, and if
// none succeeds the result is none.
std::optional<Crypto> loadCrypto() {
#ifdef Q_OS_WIN
    const QStringList names{QStringLiteral("libcrypto-3-x64"), QStringLiteral("libcrypto-3")};
#else
    const QStringList names{QStringLiteral("libcrypto.so.3")};
#endif
    for (const QString& name : names) {
        QLibrary library(name);  // stays loaded for the program's life: the resolved functions are kept
        if (!library.load())
            continue;
        Crypto c;
        if (resolve(library, c.bioNewMemBuf, "BIO_new_mem_buf") && resolve(library, c.bioFree, "BIO_free") &&
            resolve(library, c.readPublicKey, "PEM_read_bio_PUBKEY") &&
            resolve(library, c.clearError, "ERR_clear_error") && resolve(library, c.keyIsA, "EVP_PKEY_is_a") &&
            resolve(library, c.keyFree, "EVP_PKEY_free") && resolve(library, c.contextNew, "EVP_MD_CTX_new") &&
            resolve(library, c.contextFree, "EVP_MD_CTX_free") &&
            resolve(library, c.verifyInit, "EVP_DigestVerifyInit") &&
            resolve(library, c.verify, "EVP_DigestVerify") && resolve(library, c.sha1, "EVP_sha1"))
            return c;
    }
    return std::nullopt;
}

const Crypto& crypto() {
    // Loaded once, on first call. A failure is also cached, so each later call throws again
    // without retrying the load.
    static const std::optional<Crypto> loaded = loadCrypto();
    if (!loaded)
        throw UpdateKeyError("Update key: the crypto library could not be loaded");
    return *loaded;
}

}  // namespace

// Owns the parsed key. It is only non-null once crypto() has succeeded, so the destructor's call
// cannot throw.
struct UpdateSignatureVerifier::Key {
    EVP_PKEY* key = nullptr;
    ~Key() {
        if (key != nullptr)
            crypto().keyFree(key);
    }
};

namespace {

// The algorithm a PEM public key names (its SubjectPublicKeyInfo's first object identifier), read
// without the crypto library; none when the text is not such a key.
std::optional<QByteArray> keyAlgorithm(const QByteArray& pem) {
    const QByteArray begin = "-----BEGIN PUBLIC KEY-----";
    const QByteArray end = "-----END PUBLIC KEY-----";
    const qsizetype from = pem.indexOf(begin);
    const qsizetype to = from < 0 ? -1 : pem.indexOf(end, from + begin.size());
    if (to < 0)
        return std::nullopt;
    // simplified() turns line breaks into blanks, and those are then removed, so wrapped PEM lines
    // decode as one base64 run.
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        pem.mid(from + begin.size(), to - from - begin.size()).simplified().replace(' ', QByteArray()),
        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QByteArray& der = *decoded;
    qsizetype at = 0;
    // One element's tag and length; its content starts at `at`.
    const auto enter = [&](unsigned char tag) -> std::optional<qsizetype> {
        // Reads one DER header and leaves `at` on its content, so the next call reads the first
        // child. Long-form lengths take 1 to 3 bytes: 30 82 01 B6 is a SEQUENCE of length 0x01B6 =
        // 438.
        if (at + 2 > der.size() || static_cast<unsigned char>(der[at]) != tag)
            return std::nullopt;
        qsizetype length = static_cast<unsigned char>(der[at + 1]);
        at += 2;
        if (length & 0x80) {
            const int bytes = int(length & 0x7f);
            if (bytes == 0 || bytes > 3 || at + bytes > der.size())
                return std::nullopt;
            length = 0;
            for (int i = 0; i < bytes; ++i)
                length = (length << 8) | static_cast<unsigned char>(der[at++]);
        }
        if (at + length > der.size())
            return std::nullopt;
        return length;
    };
    // Descends SubjectPublicKeyInfo, then AlgorithmIdentifier, then the OBJECT IDENTIFIER, which
    // are tags 0x30, 0x30 and 0x06.
    const std::optional<qsizetype> whole = enter(0x30);
    const std::optional<qsizetype> algorithm = whole ? enter(0x30) : std::nullopt;
    const std::optional<qsizetype> identifier = algorithm ? enter(0x06) : std::nullopt;
    if (!identifier)
        return std::nullopt;
    // Only the identifier's content bytes, without tag or length, which is the form the
    // constructor compares against.
    return der.mid(at, *identifier);
}

}  // namespace

// Checks only the key's form; libcrypto is not loaded here.
UpdateSignatureVerifier::UpdateSignatureVerifier(const QByteArray& publicKeyPem) : _pem(publicKeyPem) {
    // id-dsa, 1.2.840.10040.4.1
    static const QByteArray dsa = QByteArray::fromHex("2a8648ce380401");
    const std::optional<QByteArray> algorithm = keyAlgorithm(publicKeyPem);
    if (!algorithm)
        throw UpdateKeyError("Update key: not a public key in PEM form");
    if (*algorithm != dsa)
        throw UpdateKeyError("Update key: not a DSA key");
}

UpdateSignatureVerifier::~UpdateSignatureVerifier() = default;

bool UpdateSignatureVerifier::verify(const QByteArray& sha1Digest, const QByteArray& signature) const {
    // An empty signature fails without loading the library.
    if (signature.isEmpty())
        return false;
    const Crypto* loaded = nullptr;
    try {
        loaded = &crypto();
    } catch (const UpdateKeyError& error) {
        logLine(QString::fromUtf8(error.what()));
        return false;
    }
    const Crypto& c = *loaded;
    // The parsed key is cached in the mutable _key. A failed parse is not cached, so each call
    // tries again.
    if (!_key) {
        auto key = std::make_unique<Key>();
        BIO* bio = c.bioNewMemBuf(_pem.constData(), int(_pem.size()));
        key->key = bio ? c.readPublicKey(bio, nullptr, nullptr, nullptr) : nullptr;
        c.bioFree(bio);
        // Empties OpenSSL's error queue so a failed read leaves no stale error behind.
        c.clearError();
        // A key whose form looked right but that the library cannot read, or that is no DSA key
        // after all, passes no signature.
        if (key->key == nullptr || !c.keyIsA(key->key, "DSA"))
            return false;
        _key = std::move(key);
    }
    EVP_MD_CTX* context = c.contextNew();
    // EVP_DigestVerify hashes its input again with SHA-1. The signature is therefore checked over
    // SHA-1 of the 20-byte digest, which matches the two-step openssl pipeline described in the
    // header.
    const bool valid =
        context != nullptr && c.verifyInit(context, nullptr, c.sha1(), nullptr, _key->key) == 1 &&
        c.verify(context, reinterpret_cast<const unsigned char*>(signature.constData()), size_t(signature.size()),
                 reinterpret_cast<const unsigned char*>(sha1Digest.constData()), size_t(sha1Digest.size())) == 1;
    c.contextFree(context);
    c.clearError();
    return valid;
}

// If the key resource cannot be read, publicKeyPem stays empty and the AutoUpdater constructor
// throws UpdateKeyError. A build number that is not a number becomes 0.
AutoUpdaterOptions AutoUpdaterOptions::defaults() {
    AutoUpdaterOptions options;
    options.feedUrl = QUrl(AppConfig::current().apiUrl() + QStringLiteral("/appcast.xml"));
    QFile key(QStringLiteral(":/host/update_key.pem"));
    if (key.open(QIODevice::ReadOnly))
        options.publicKeyPem = key.readAll();
    options.currentBuild = PackageInfo::current().buildNumber.toInt();
    return options;
}

// What a check in flight shares with the updater; it outlives the updater, which tells it so.
struct AutoUpdater::Shared {
    // Set false by the updater's destructor. Every check tests it after each await before touching
    // the updater.
    bool alive = true;
    bool checking = false;
    QPointer<QNetworkReply> reply;
};

// Destroying an Offer removes its folder and the installer in it, unless runInstaller has turned
// auto-removal off. The digest is kept so runInstaller can hash the file again.
struct AutoUpdater::Offer {
    int build = 0;
    QString version;
    QString path;
    QByteArray digest;
    std::unique_ptr<QTemporaryDir> folder;
};

// _verifier reads _options.publicKeyPem, which works only because _options is declared before
// _verifier.
AutoUpdater::AutoUpdater(AutoUpdaterOptions options, QObject* parent)
    : QObject(parent),
      _options(std::move(options)),
      _verifier(_options.publicKeyPem),
      _shared(std::make_shared<Shared>()),
      _launcher([](const QString& path) { return QProcess::startDetached(path, {}); }) {}

// The abort makes the pending fetch finish. The coroutine resumes, sees alive is false and returns
// without using this.
AutoUpdater::~AutoUpdater() {
    _shared->alive = false;
    if (_shared->reply)
        _shared->reply->abort();
}

// A second call does nothing. The timer is owned by the updater, and a tick that lands while a
// check runs returns at once in checkNow.
void AutoUpdater::start() {
    if (_started)
        return;
    _started = true;
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { runDetached(this, checkNow(), QStringLiteral("update check")); });
    timer->start(_options.checkInterval);
    runDetached(this, checkNow(), QStringLiteral("update check"));
}

QCoro::Task<> AutoUpdater::checkNow() {
    // The copied shared_ptr keeps Shared alive after the updater is destroyed.
    const std::shared_ptr<Shared> shared = _shared;
    if (shared->checking)
        co_return;
    shared->checking = true;
    // Every exception is caught and logged, so runDetached never receives one. The checking flag
    // is cleared on every path.
    try {
        co_await check(shared);
    } catch (...) {
        logLine(QStringLiteral("Update check failed: ") + describeException(std::current_exception()));
    }
    shared->checking = false;
}

QCoro::Task<> AutoUpdater::check(std::shared_ptr<Shared> shared) {
    const QUrl feedUrl = _options.feedUrl;
    QBuffer feed;
    feed.open(QIODevice::WriteOnly);
    const QString feedError = co_await fetch(feedUrl, &feed, kMaxFeedBytes, &shared->reply);
    // After an await the updater may be gone, so alive is tested before any member is used.
    if (!shared->alive)
        co_return;
    if (!feedError.isEmpty()) {
        logLine(QStringLiteral("Update check failed: ") + feedError);
        co_return;
    }
    std::vector<AppcastItem> items;
    try {
        items = parseAppcast(feed.data(), feedUrl);
    } catch (const AppcastError& error) {
        logLine(QStringLiteral("Update check failed: ") + QString::fromUtf8(error.what()));
        co_return;
    }
    // With current build 100 and signed 101, unsigned 103 and signed 102, the choice is 102, and
    // 103 is logged as ignored.
    const AppcastItem* newest = nullptr;
    bool anyNewer = false;
    for (const AppcastItem& candidate : items) {
        if (candidate.build <= _options.currentBuild)
            continue;
        anyNewer = true;
        // An item that can never verify must not hide an older one that can.
        if (candidate.signature.isEmpty()) {
            logLine(QStringLiteral("Update %1 ignored: it has no signature").arg(candidate.version));
            continue;
        }
        if (newest == nullptr || candidate.build > newest->build)
            newest = &candidate;
    }
    // anyNewer separates "nothing newer" from "only unsigned newer items"; the second case was
    // already logged item by item.
    if (newest == nullptr) {
        if (!anyNewer)
            logLine(QStringLiteral("Update check: nothing newer than build %1").arg(_options.currentBuild));
        co_return;
    }
    const AppcastItem item = *newest;
    // An offer of the same or a higher build ends the check. A higher feed build replaces the
    // offer only after it verifies.
    if (_offer && _offer->build >= item.build)
        co_return;
    // The feed may only lower the cap: a bigger announcement is refused before any byte comes.
    if (item.length > _options.maxInstallerBytes) {
        logLine(QStringLiteral("Update %1 not downloaded: %2 bytes announced, more than %3")
                    .arg(item.version)
                    .arg(item.length)
                    .arg(_options.maxInstallerBytes));
        co_return;
    }

    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kestrova-update-XXXXXX"));
    if (!folder->isValid()) {
        logLine(
            QStringLiteral("Update %1 not downloaded: no private folder: %2").arg(item.version, folder->errorString()));
        co_return;
    }
    const QString path = folder->filePath(installerFileName(item.url));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        logLine(QStringLiteral("Update %1 not downloaded: %2").arg(item.version, file.errorString()));
        co_return;
    }
    // With 5,000,000 bytes announced, fetch stops past 5,000,000. With no length given, it stops
    // past maxInstallerBytes.
    const qint64 cap =
        item.length >= 0 ? std::min(item.length, _options.maxInstallerBytes) : _options.maxInstallerBytes;
    const QString downloadError = co_await fetch(item.url, &file, cap, &shared->reply);
    // Closed before the alive test so the file is released on every path. On an early return the
    // folder's unique_ptr deletes the folder and the partial download.
    file.close();
    if (!shared->alive)
        co_return;
    if (!downloadError.isEmpty()) {
        logLine(QStringLiteral("Update %1 not downloaded: %2").arg(item.version, downloadError));
        co_return;
    }
    // fetch bounds the size only from above, so a short download, such as 4,999,000 of 5,000,000
    // bytes, is caught here.
    if (item.length >= 0 && file.size() != item.length) {
        logLine(QStringLiteral("Update %1 rejected: %2 bytes received, %3 announced")
                    .arg(item.version)
                    .arg(file.size())
                    .arg(item.length));
        co_return;
    }
    const std::optional<QByteArray> digest = sha1Of(path);
    if (!digest || !_verifier.verify(*digest, item.signature)) {
        logLine(QStringLiteral("Update %1 rejected: the signature does not match").arg(item.version));
        co_return;
    }
    // Replacing an earlier offer destroys its folder and its installer.
    _offer = std::make_unique<Offer>(Offer{item.build, item.version, path, *digest, std::move(folder)});
    logLine(QStringLiteral("Update %1 verified and ready").arg(item.version));
    Q_EMIT updateReady(item.version, path);
}

QString AutoUpdater::readyInstaller() const {
    return _offer ? _offer->path : QString();
}

bool AutoUpdater::runInstaller() {
    if (!_offer) {
        logLine(QStringLiteral("Update: no verified installer to run"));
        return false;
    }
    // An unreadable file gives none, which also fails the comparison. A changed file loses the
    // offer, and with it its folder.
    if (sha1Of(_offer->path) != std::optional<QByteArray>(_offer->digest)) {
        logLine(QStringLiteral("Update: the installer changed after it was verified; it is not run"));
        _offer.reset();
        return false;
    }
    // A failed start keeps the offer, so a later call can try again.
    if (!_launcher(_offer->path)) {
        logLine(QStringLiteral("Update: the installer could not be started"));
        return false;
    }
    // The installer outlives this process; its folder must stay.
    _offer->folder->setAutoRemove(false);
    return true;
}

// Used by every later runInstaller call.
void AutoUpdater::setInstallerLauncher(std::function<bool(const QString&)> launcher) {
    _launcher = std::move(launcher);
}

}  // namespace kestrova
