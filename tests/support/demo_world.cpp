/*
 * Builds one screen-test world and tears it down in order. The constructor points XDG_CONFIG_HOME
 * at a temporary folder. start() installs the demo routes on a fresh fake back end, redirects
 * AppConfig's addresses to it, and only then makes the services. Windows are built on demand,
 * holding content, a bare App, or an App under a WindowManager or a WindowEngine. Each window's
 * snack bars are recorded into a shared list. stop() and restart() destroy the views before
 * settling requests and dropping the services, and stop() drops the back end after them.
 */
#include "demo_world.h"

#include "app.h"
#include "app_services.h"
#include "core/app_config.h"
#include "core/services/local_storage_service.h"
#include "shell/plugin_registry.h"
#include "shell/window_engine.h"
#include "shell/window_manager.h"
#include "test_support.h"
#include "wait.h"
#include "widgets/feedback/snack_bar.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

namespace kestrova::testing {

DemoWorld::DemoWorld() {
    // Set before start() makes any service, so anything that finds its configuration folder
    // through XDG_CONFIG_HOME lands in this world's temporary folder.
    qputenv("XDG_CONFIG_HOME", _config.path().toUtf8());
}

DemoWorld::~DemoWorld() {
    stop();
}

void DemoWorld::start(Clock* linkClock) {
    // The folder lives as long as the world, across several start() and stop() calls, so the
    // preferences of an earlier start are deleted to make each start begin empty.
    QFile::remove(_config.path() + QStringLiteral("/kestrova/preferences.json"));
    _backend = std::make_unique<FakeBackend>();
    // The routes are in place before the server listens, so the first request already finds them.
    _demo = installDemoRoutes(*_backend);
    _backend->start();
    AppConfig config = AppConfig::current();
    config.apiBaseUrl = _backend->baseUrl();
    // The real-time link of the services reads its address as they are built.
    config.webSocketUrl = _backend->webSocketUrl();
    // The lobby starts the player's push stream as it opens.
    config.pushUrl = _backend->pushUrl();
    AppConfig::override(config);
    // Made after AppConfig::override so that the services read the back end's addresses rather
    // than the configured ones.
    _services = makeServices(_config.path(), linkClock);
}

void DemoWorld::stop() {
    // The views first: they use the services.
    _window.reset();
    // These point at children of the window just deleted, so they must not outlive it.
    _app = nullptr;
    _windowManager = nullptr;
    _engine = nullptr;
    // What the views left under way ends before the services go (the lobby's entry requests):
    // a request cut off with the program would never finish its task. The push stream never
    // ends by itself.
    if (_services)
        settleRequests(*_services);
    // Services before the back end: settled requests still had a server to reach until here.
    _services.reset();
    _backend.reset();
}

// Needs a running world: it reads the preferences path from the current services before they are
// destroyed.
void DemoWorld::restart(std::unique_ptr<CredentialStore> credentials) {
    _window.reset();
    _app = nullptr;
    _windowManager = nullptr;
    _engine = nullptr;
    AppServices::Options options;
    options.preferencesFile = _services->preferences.filePath();
    options.credentials = credentials ? std::move(credentials) : std::make_unique<InMemoryCredentialStore>();
    settleRequests(*_services);
    _services.reset();
    _services = std::make_unique<AppServices>(std::move(options));
}

AppRouter& DemoWorld::router() const {
    return _services->router;
}

void DemoWorld::signIn() const {
    LocalStorageService(_services->preferences)
        .setValue(QStringLiteral("current_user"), QString::fromStdString(_demo.account.dump()));
    // The demo player has seen the guided tour: the lobby opens without it.
    _services->preferences.setValue(QStringLiteral("hasShownTour"), true);
    // Blocks on the write so the token is stored before the test opens any page that reads it.
    kestrova::testing::waitFor(_services->credentials->write(QStringLiteral("token"), _demo.token));
}

void DemoWorld::startSignedIn(Clock* linkClock) {
    start(linkClock);
    signIn();
}

QWidget* DemoWorld::newWindow(QWidget* content) {
    makeWindow(content);
    _window->show();
    return _window.get();
}

// Assigning a new window deletes the previous one and its App, manager and engine, hence the reset
// pointers.
void DemoWorld::makeWindow(QWidget* content) {
    _app = nullptr;
    _windowManager = nullptr;
    _engine = nullptr;
    _window = std::make_unique<QWidget>();
    _window->resize(1280, 768);
    auto* layout = new QVBoxLayout(_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    if (content != nullptr)
        layout->addWidget(content);
    _snacks->clear();
    SnackBarMessenger* messenger = SnackBarMessenger::of(_window.get());
    // The lambda holds its own copy of the shared list, so recording never depends on this world's
    // member being reached through `this`.
    QObject::connect(messenger, &SnackBarMessenger::snackBarShown, messenger,
                     [messenger, snacks = _snacks] { snacks->append(*messenger->current()); });
}

App* DemoWorld::showApp(bool withWindowManager) {
    // The navigation stack is emptied before the App is built, so it starts from its first page
    // rather than from a previous test's stack.
    kestrova::testing::waitFor(_services->router.replaceAll({}));
    makeWindow(nullptr);
    if (withWindowManager)
        _windowManager = new WindowManager(_window.get());
    _app = new App(*_services, _windowManager);
    _window->layout()->addWidget(_app);
    _window->show();
    return _app;
}

App* DemoWorld::showAppInEngine() {
    kestrova::testing::waitFor(_services->router.replaceAll({}));
    makeWindow(nullptr);
    _engine = new WindowEngine(_window.get(), {}, 0);
    PluginRegistry::registerAll(*_engine);
    // Taken from the engine only after the plug-ins are registered, since those provide its
    // services.
    _windowManager = _engine->service<WindowManager>();
    _app = new App(*_services, _windowManager);
    _engine->setRootView(_app);
    _window->show();
    return _app;
}

QList<SnackBarRequest> DemoWorld::takeSnacks() const {
    // Hiding the current snack bar lets the next waiting one show and be recorded by the
    // snackBarShown connection. The events are processed each turn for that. At most 10 are
    // closed, and a missing messenger ends the loop at once.
    SnackBarMessenger* messenger = SnackBarMessenger::of(_window.get(), false);
    for (int i = 0; messenger != nullptr && i < 10 && messenger->current() != nullptr; ++i) {
        messenger->hideCurrent();
        QCoreApplication::processEvents();
    }
    return std::exchange(*_snacks, {});
}

QStringList DemoWorld::snackTexts() const {
    QStringList texts;
    for (const SnackBarRequest& snack : takeSnacks())
        texts.append(snack.text);
    return texts;
}

void click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

void clickTwice(QWidget* button, std::chrono::milliseconds gap) {
    QWidget* top = button->window();
    QWindow* window = top->windowHandle();
    QVERIFY(window != nullptr);
    // The point is in top-level window coordinates, so both presses go to the window and land on
    // whatever is under that point then.
    const QPoint at = button->mapTo(top, button->rect().center());
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    // The player's own pace, whatever happens meanwhile: this wait is the gap between two presses.
    QTest::qWait(int(gap.count()));
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

}  // namespace kestrova::testing
