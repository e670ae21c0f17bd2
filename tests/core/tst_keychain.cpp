// The real system keyring through QtKeychain; scripts/test provides a throw-away one.
#include "core/services/credential_store.h"
#include "test_support.h"
#include "wait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>
#include <QUuid>

using namespace kestrova;

class KeychainTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The test needs the Secret Service name on the session bus. Without it the test fails where
    // services are required and is skipped elsewhere. QFAIL returns, so QSKIP runs only in the
    // second case.
    void initTestCase() {
        const bool available = QDBusConnection::sessionBus().isConnected() &&
                               QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                   QStringLiteral("org.freedesktop.secrets"));
        if (!available) {
            if (testing::servicesRequired())
                QFAIL("no Secret Service on the session bus");
            QSKIP("no Secret Service on the session bus");
        }
    }

    void writeReadRemove() {
        KeychainCredentialStore store(QStringLiteral("kestrova-test"));
        // A fresh UUID keeps runs from meeting each other's leftovers, so the first read can
        // expect nothing.
        const QString key = QStringLiteral("token-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QCOMPARE(testing::waitFor(store.read(key)), std::optional<QString>());
        // The ç and ã check that non-ASCII text comes back unchanged.
        testing::waitFor(store.write(key, QStringLiteral("segredo ção")));
        QCOMPARE(testing::waitFor(store.read(key)), std::optional<QString>(QStringLiteral("segredo ção")));
        // A second write to the same key replaces the value, as the next read shows.
        testing::waitFor(store.write(key, QStringLiteral("outro")));
        QCOMPARE(testing::waitFor(store.read(key)), std::optional<QString>(QStringLiteral("outro")));
        testing::waitFor(store.remove(key));
        QCOMPARE(testing::waitFor(store.read(key)), std::optional<QString>());
        // Removing what is not there is no failure.
        testing::waitFor(store.remove(key));
    }
};

// Only a core application is created; nothing here needs a GUI.
QTEST_GUILESS_MAIN(KeychainTest)
#include "tst_keychain.moc"
