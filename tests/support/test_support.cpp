#include "test_support.h"

#include "app_services.h"

#include <QtGlobal>

namespace kestrova::testing {

namespace {
LogCapture* active = nullptr;
}

LogCapture::LogCapture() : _previous(qInstallMessageHandler(&LogCapture::handler)) {
    active = this;
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(_previous);
    active = nullptr;
}

bool LogCapture::containsText(const QString& part) const {
    for (const QString& line : _lines)
        if (line.contains(part))
            return true;
    return false;
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (active == nullptr)
        return;
    active->_lines.append(message);
    if (active->_previous)
        active->_previous(type, context, message);
}

std::unique_ptr<AppServices> makeServices(const QString& folder, Clock* linkClock) {
    AppServices::Options options;
    options.linkClock = linkClock;
    options.preferencesFile = folder + QStringLiteral("/kestrova/preferences.json");
    options.credentials = std::make_unique<InMemoryCredentialStore>();
    return std::make_unique<AppServices>(std::move(options));
}

InMemoryCredentialStore& credentialsOf(const AppServices& services) {
    return dynamic_cast<InMemoryCredentialStore&>(*services.credentials);
}

bool servicesRequired() {
    return qEnvironmentVariable("KESTROVA_REQUIRE_SERVICES") == QLatin1String("1");
}

QString buildDir() {
    return QStringLiteral(KESTROVA_BUILD_DIR);
}

QString sourceDir() {
    return QStringLiteral(KESTROVA_SOURCE_DIR);
}

}  // namespace kestrova::testing
