#include "platform/url_scheme.h"

#include <QDir>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QString>

namespace kestrova::platform {

namespace {

const char kDesktopFileName[] = "kestrova.desktop";

}  // namespace

std::string urlSchemeOpenCommand(const std::string& programPath) {
    if (programPath.empty())
        throw UrlSchemeError("URL scheme: no program path");
    // Inside the quotes ", `, $ and \ take a backslash; the string escape then doubles every
    // backslash once more, and a literal % is written %%.
    std::string quoted = "\"";
    for (const char c : programPath) {
        // Control characters, DEL and '=' are refused outright rather than escaped.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '=')
            throw UrlSchemeError("URL scheme: the program path cannot go in a desktop entry: " + programPath);
        // Each character gets two backslashes, so /opt/a$b becomes "/opt/a\\$b" %u in the file.
        if (c == '"' || c == '`' || c == '$')
            quoted += "\\\\";
        else if (c == '\\')
            quoted += "\\\\\\";
        else if (c == '%')
            quoted += '%';
        quoted += c;
    }
    // %u is left unquoted for the desktop to fill in with the link as a single argument.
    return quoted + "\" %u";
}

void registerUrlScheme(const std::string& programPath) {
    // Throws before the folder or file is touched when the path cannot be written.
    const std::string exec = urlSchemeOpenCommand(programPath);
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/applications");
    if (!QDir().mkpath(folder))
        throw UrlSchemeError("URL scheme: cannot create " + folder.toStdString());
    const QString scheme = QString::fromLatin1(kUrlScheme);
    // QSaveFile writes beside the target and replaces it only on commit, so a failed write leaves
    // any earlier entry as it was.
    QSaveFile file(folder + QLatin1Char('/') + QLatin1String(kDesktopFileName));
    if (!file.open(QIODevice::WriteOnly))
        throw UrlSchemeError("URL scheme: cannot write " + file.fileName().toStdString());
    const QString entry = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Kestrova\n"
                              "Exec=%1\n"
                              "Terminal=false\n"
                              "NoDisplay=true\n"
                              "MimeType=x-scheme-handler/%2;\n")
                              .arg(QString::fromStdString(exec), scheme);
    file.write(entry.toUtf8());
    if (!file.commit())
        throw UrlSchemeError("URL scheme: cannot write " + file.fileName().toStdString());

    // Where the tool exists it makes the entry the default handler; its outcome does not matter
    // to the start-up, so it is not waited for.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (!xdgMime.isEmpty())
        QProcess::startDetached(xdgMime, {QStringLiteral("default"), QLatin1String(kDesktopFileName),
                                          QStringLiteral("x-scheme-handler/") + scheme});
}

}  // namespace kestrova::platform
