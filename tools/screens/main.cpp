// Renders every built screen, dialog and the design-system gallery to PNG files, with fixture data
// from the fake back end. Usage: screens [--out DIR] [NAME-PREFIX ...]
#include "catalog.h"

#include "app_services.h"
#include "core/app_config.h"
#include "fake_backend.h"
#include "theme/vantor_aura/theme.h"
#include "wait.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    kestrova::installTheme(application);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Output folder."), QStringLiteral("dir"),
                                       QStringLiteral("screens"));
    const QCommandLineOption listOption(QStringLiteral("list"), QStringLiteral("List the screens."));
    parser.addOption(outOption);
    parser.addOption(listOption);
    parser.addPositionalArgument(QStringLiteral("names"), QStringLiteral("Name prefixes to render (all by default)."));
    parser.process(application);

    // Its own preferences and keyring, and the fake back end as the back end.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    kestrova::testing::FakeBackend backend;
    const kestrova::testing::DemoSession demo = kestrova::testing::installDemoRoutes(backend);
    backend.start();
    kestrova::AppConfig settings = kestrova::AppConfig::current();
    settings.apiBaseUrl = backend.baseUrl();
    settings.pushUrl = backend.pushUrl();
    settings.webSocketUrl = backend.webSocketUrl();
    kestrova::AppConfig::override(settings);
    kestrova::AppServices::Options options;
    options.preferencesFile = config.filePath(QStringLiteral("preferences.json"));
    options.credentials = std::make_unique<kestrova::InMemoryCredentialStore>();
    kestrova::AppServices services(std::move(options));
    // The guided tour has its own pictures; the lobby's are taken without it.
    services.preferences.setValue(QStringLiteral("hasShownTour"), true);

    kestrova::screens::Renderer renderer(parser.value(outOption), services, backend, demo);
    kestrova::testing::waitFor(services.heroes.prefetch());
    const QStringList prefixes = parser.positionalArguments();
    for (const kestrova::screens::Screen& screen : kestrova::screens::allScreens()) {
        bool wanted = prefixes.isEmpty();
        for (const QString& prefix : prefixes)
            wanted = wanted || screen.name.startsWith(prefix);
        if (!wanted)
            continue;
        if (parser.isSet(listOption)) {
            std::printf("%s\n", qPrintable(screen.name));
            continue;
        }
        screen.render(renderer);
    }
    for (const QString& path : renderer.saved())
        std::printf("%s\n", qPrintable(path));
    return 0;
}
