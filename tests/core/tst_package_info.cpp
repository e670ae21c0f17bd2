/*
 * Checks the program's own package name, version and build number, and that version text is split
 * at the plus sign into a version and a build number. The two table rows cover text with a build
 * and text without one.
 */
#include "core/package_info.h"

#include <QTest>

using namespace kestrova;

class PackageInfoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theProgramsOwnVersion() {
        const PackageInfo& info = PackageInfo::current();
        QCOMPARE(info.appName, QStringLiteral("kestrova_app"));
        QCOMPARE(info.version, QStringLiteral("2.12.20"));
        QCOMPARE(info.buildNumber, QStringLiteral("82"));
    }

    void splitAtThePlus_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("build");
        QTest::newRow("version and build") << "1.0.0+7" << "1.0.0" << "7";
        // Without a plus the whole text is the version: "1.0.0" gives version "1.0.0" and an empty
        // build.
        QTest::newRow("no build") << "1.0.0" << "1.0.0" << "";
    }
    void splitAtThePlus() {
        QFETCH(QString, text);
        QFETCH(QString, version);
        QFETCH(QString, build);
        const PackageInfo info = PackageInfo::fromVersionText(QStringLiteral("x"), text);
        QCOMPARE(info.version, version);
        QCOMPARE(info.buildNumber, build);
    }
};

QTEST_GUILESS_MAIN(PackageInfoTest)
#include "tst_package_info.moc"
