// The one reader of outside JSON: its nesting limit, and a stored file that goes past it.
#include "core/json.h"
#include "core/services/local_storage_service.h"
#include "core/services/preferences_store.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// Builds `depth` opening brackets, then `inside`, then the same number of closing brackets. With
// the default empty `inside`, lists(3) gives "[[[]]]", which is three levels deep.
QByteArray lists(int depth, const QByteArray& inside = {}) {
    return QByteArray(depth, '[') + inside + QByteArray(depth, ']');
}

// Wraps `inside` in `depth` one-key objects, so objects(2) gives {"a":{"a":1}}. The default "1"
// keeps the innermost value valid JSON.
QByteArray objects(int depth, const QByteArray& inside = "1") {
    QByteArray text;
    for (int i = 0; i < depth; ++i)
        text += R"({"a":)";
    return text + inside + QByteArray(depth, '}');
}

}  // namespace

class JsonTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _config;

private Q_SLOTS:
    // Qt's standard config location on Linux honours XDG_CONFIG_HOME, so this puts the preferences
    // file the store finds under the temporary directory.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", _config.path().toUtf8()); }

    void nestingLimit_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("read");
        QTest::newRow("lists at the limit") << lists(kMaxJsonDepth) << true;
        QTest::newRow("lists one deeper") << lists(kMaxJsonDepth + 1) << false;
        QTest::newRow("objects at the limit") << objects(kMaxJsonDepth) << true;
        QTest::newRow("objects one deeper") << objects(kMaxJsonDepth + 1) << false;
        // Objects and lists count toward one shared depth. With an even limit, half the limit in
        // objects around half-plus-one in lists ends one level past it.
        QTest::newRow("mixed one deeper") << objects(kMaxJsonDepth / 2, lists(kMaxJsonDepth / 2 + 1)) << false;
        QTest::newRow("20,000 lists") << lists(20000) << false;
        // Depth is how far in, not how many: closed lists give their levels back.
        QByteArray wide = "[";
        for (int i = 0; i < 1000; ++i)
            wide += lists(kMaxJsonDepth - 1) + ',';
        wide += "0]";
        QTest::newRow("many siblings at the limit") << wide << true;
        QTest::newRow("not JSON") << QByteArray("{ not json") << false;
        QTest::newRow("trailing text") << QByteArray("{} x") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void nestingLimit() {
        QFETCH(QByteArray, text);
        QFETCH(bool, read);
        const std::optional<Json> parsed = parseJson(text);
        QCOMPARE(parsed.has_value(), read);
        // The byte and string overloads must agree on every row.
        QCOMPARE(parseJson(QString::fromUtf8(text)).has_value(), read);
        // The compact dump must reproduce the text byte for byte, so every row that reads is
        // written without whitespace.
        if (read)
            QCOMPARE(QByteArray::fromStdString(parsed->dump()), text);
    }

    // A file nested too deep is as unreadable as a broken one: set aside, defaults, a log line.
    void deeplyNestedPreferencesAreSetAside() {
        // The first reset and write create the file and reveal its path. The second reset makes
        // the next read load from disk.
        PreferencesStore::resetInstance();
        LocalStorageService::setValue(QStringLiteral("isDevMode"), true);
        const QString path = PreferencesStore::instance().filePath();
        PreferencesStore::resetInstance();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Only one member is too deep, yet the whole file is refused. So isDevMode reads as its
        // default false, not the stored true.
        file.write(R"({"isDevMode":true,"deep":)" + lists(20000) + "}");
        file.close();

        LogCapture log;
        QCOMPARE(LocalStorageService::getValue<bool>(QStringLiteral("isDevMode")), false);
        QVERIFY(QFile::exists(path + QStringLiteral(".corrupt")));
        QVERIFY(log.containsText(QStringLiteral("Preferences file unreadable")));
        // After the file is set aside, a new write followed by a reload reads true.
        LocalStorageService::setValue(QStringLiteral("isDevMode"), true);
        PreferencesStore::resetInstance();
        QCOMPARE(LocalStorageService::getValue<bool>(QStringLiteral("isDevMode")), true);
    }
};

QTEST_MAIN(JsonTest)
#include "tst_json.moc"
