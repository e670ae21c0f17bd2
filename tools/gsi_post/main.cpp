// Plays recorded Counter-Strike 2 game-state documents into a running client: each JSON file (or
// every *.json of a folder, by name) is posted to the client's game-state port as the game would,
// carrying the installation's token from the client's preferences.
#include "core/json.h"
#include "game/cs2_gsi_manager.h"
#include "core/services/preferences_store.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>

#include <cstdio>

using namespace kestrova;

namespace {

QStringList documentsAt(const QString& path) {
    const QFileInfo info(path);
    if (!info.isDir())
        return {path};
    QStringList files;
    for (const QFileInfo& entry :
         QDir(path).entryInfoList({QStringLiteral("*.json")}, QDir::Files | QDir::Readable, QDir::Name))
        files.append(entry.filePath());
    return files;
}

// The reply's status, or 0 when there was none within the time-out.
int postOnce(QNetworkAccessManager& network, const QUrl& url, const QByteArray& body, QString& error) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(10000);
    QNetworkReply* reply = network.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        error = reply->errorString();
    reply->deleteLater();
    return status;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Posts Counter-Strike 2 game-state documents to a running client's game-state server."));
    parser.addHelpOption();
    const QCommandLineOption preferencesOption(QStringLiteral("preferences"),
                                               QStringLiteral("The client's preferences file (the port and token)."),
                                               QStringLiteral("file"), PreferencesStore::defaultFilePath());
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Post to this port instead."),
                                        QStringLiteral("port"));
    const QCommandLineOption intervalOption(QStringLiteral("interval"),
                                            QStringLiteral("Milliseconds between posts (default 100)."),
                                            QStringLiteral("ms"), QStringLiteral("100"));
    parser.addOption(preferencesOption);
    parser.addOption(portOption);
    parser.addOption(intervalOption);
    parser.addPositionalArgument(QStringLiteral("path"), QStringLiteral("A JSON file or a folder of them."));
    parser.process(application);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    PreferencesStore preferences(parser.value(preferencesOption));
    GsiCredentials credentials;
    try {
        credentials = QCoro::waitFor(CS2GsiManager::getSavedCredentials(preferences));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gsi_post: %s\n", error.what());
        return 1;
    }
    if (parser.isSet(portOption))
        credentials.port = parser.value(portOption).toInt();
    if (credentials.token.isEmpty())
        std::fprintf(stderr, "gsi_post: no token stored in %s; the client will score nothing\n",
                     qPrintable(preferences.filePath()));
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/gsi").arg(credentials.port));
    const int interval = qMax(0, parser.value(intervalOption).toInt());

    QNetworkAccessManager network;
    const QStringList files = documentsAt(parser.positionalArguments().first());
    if (files.isEmpty()) {
        std::fprintf(stderr, "gsi_post: no JSON files at %s\n", qPrintable(parser.positionalArguments().first()));
        return 1;
    }
    int failures = 0;
    for (const QString& path : files) {
        QFile file(path);
        std::optional<Json> document = file.open(QIODevice::ReadOnly) ? parseJson(file.readAll()) : std::nullopt;
        if (!document || !document->is_object()) {
            std::fprintf(stderr, "%s: not a JSON object\n", qPrintable(path));
            ++failures;
            continue;
        }
        Json& auth = (*document)["auth"];
        if (!auth.is_object())
            auth = Json::object();
        auth["token"] = credentials.token.toStdString();
        QString error;
        const int status = postOnce(network, url, QByteArray::fromStdString(document->dump()), error);
        if (status == 0) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
            ++failures;
        } else {
            std::printf("%s: %d\n", qPrintable(path), status);
            std::fflush(stdout);
        }
        if (interval > 0 && &path != &files.last())
            QThread::msleep(ulong(interval));
    }
    return failures == 0 ? 0 : 1;
}
