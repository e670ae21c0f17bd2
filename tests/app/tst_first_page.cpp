// The main window's first frame comes before its first page is chosen: the keyring, which the
// choice reads, is not touched until that frame is on screen.
#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/services/credential_store.h"
#include "fake_backend.h"
#include "shell/window_manager.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// Notes, in order, every keyring read (beside the first frame, `FirstFrameJournal`).
class JournalledCredentialStore : public InMemoryCredentialStore {
public:
    explicit JournalledCredentialStore(QStringList& entries) : _entries(entries) {}
    QCoro::Task<std::optional<QString>> read(QString key) override {
        _entries << QStringLiteral("read ") + key;
        co_return co_await InMemoryCredentialStore::read(key);
    }

private:
    QStringList& _entries;
};

// Services whose keyring notes every read into the journal.
AppServices::Options journalledOptions(const QTemporaryDir& config, QStringList& entries) {
    AppServices::Options options;
    options.preferencesFile = config.path() + QStringLiteral("/kestrova/preferences.json");
    options.credentials = std::make_unique<JournalledCredentialStore>(entries);
    return options;
}

}  // namespace

class FirstPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theKeyringIsReadAfterTheFirstFrame() {
        QTemporaryDir config;
        FakeBackend backend;
        startBackendForApi(backend);
        QStringList entries;
        AppServices services(journalledOptions(config, entries));
        {
            QWidget window;
            window.resize(400, 300);
            auto* layout = new QVBoxLayout(&window);
            auto* manager = new WindowManager(&window);
            FirstFrameJournal journal(window, entries);
            layout->addWidget(new App(services, manager));
            QCoreApplication::processEvents();
            QVERIFY(entries.isEmpty());
            QVERIFY(services.router.stack().empty());

            window.show();
            // Without a stored session the sign-in page opens, as before, once the frame is there.
            QTRY_COMPARE(services.router.describeStack(), QStringLiteral("LoginRoute"));
            QCOMPARE(entries.value(0), QStringLiteral("frame"));
            QVERIFY(entries.size() > 1);
            for (const QString& entry : entries.mid(1))
                QVERIFY2(entry.startsWith(QStringLiteral("read ")), qPrintable(entry));
            settleRequests(services);
        }
    }

    // Without a window to wait for (a root shown on its own), the first page is chosen at once.
    void withoutAWindowManagerTheChoiceStartsAtOnce() {
        QTemporaryDir config;
        FakeBackend backend;
        startBackendForApi(backend);
        QStringList reads;
        AppServices services(journalledOptions(config, reads));
        {
            App app(services, nullptr);
            QVERIFY(!reads.isEmpty());
            QTRY_COMPARE(services.router.describeStack(), QStringLiteral("LoginRoute"));
            settleRequests(services);
        }
    }
};

QTEST_MAIN(FirstPageTest)
#include "tst_first_page.moc"
