#include "demo_world.h"

#include "app.h"
#include "app_router.h"
#include "core/app_config.h"
#include "core/services/credential_store.h"
#include "core/services/local_storage_service.h"
#include "core/services/preferences_store.h"
#include "core/services/session_manager_service.h"
#include "models/api/account.h"
#include "platform/window_manager.h"
#include "providers/notifier_scope.h"
#include "wait.h"
#include "widgets/feedback/snack_bar.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QVBoxLayout>

namespace kestrova::testing {

DemoWorld::DemoWorld() {
    qputenv("XDG_CONFIG_HOME", _config.path().toUtf8());
}

DemoWorld::~DemoWorld() {
    stop();
}

void DemoWorld::start() {
    PreferencesStore::resetInstance();
    QFile::remove(_config.path() + QStringLiteral("/kestrova/preferences.json"));
    CredentialStore::setInstance(std::make_unique<InMemoryCredentialStore>());
    _backend = std::make_unique<FakeBackend>();
    _demo = installDemoRoutes(*_backend);
    _backend->start();
    AppConfig config = AppConfig::current();
    config.apiBaseUrl = _backend->baseUrl();
    AppConfig::override(config);
}

void DemoWorld::stop() {
    _window.reset();
    _app = nullptr;
    _windowManager = nullptr;
    _backend.reset();
}

void DemoWorld::signIn() const {
    // Through the session, as a sign-in stores it, so that the token it holds is this one.
    Json signedIn = _demo.account;
    signedIn["token"] = _demo.token.toStdString();
    kestrova::testing::waitFor(SessionManagerService::instance().setUser(Account::fromJson(signedIn)));
}

QWidget* DemoWorld::newWindow(QWidget* content) {
    makeWindow(content);
    _window->show();
    return _window.get();
}

void DemoWorld::makeWindow(QWidget* content) {
    _app = nullptr;
    _windowManager = nullptr;
    _window = std::make_unique<QWidget>();
    _window->resize(1280, 768);
    auto* layout = new QVBoxLayout(_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    if (content != nullptr)
        layout->addWidget(content);
}

App* DemoWorld::showApp(bool withWindowManager) {
    kestrova::testing::waitFor(appRouter().replaceAll({}));
    auto* scope = new NotifierScope;
    makeWindow(scope);
    if (withWindowManager)
        _windowManager = new WindowManager(_window.get());
    _app = new App(_windowManager, scope);
    scope->setChild(_app);
    _window->show();
    return _app;
}

QStringList DemoWorld::snackTexts() const {
    QStringList texts;
    SnackBarMessenger* messenger = SnackBarMessenger::of(_window.get(), false);
    for (int i = 0; messenger != nullptr && i < 10 && messenger->current() != nullptr; ++i) {
        texts.append(messenger->current()->text);
        messenger->hideCurrent();
        QCoreApplication::processEvents();
    }
    return texts;
}

void click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

}  // namespace kestrova::testing
