#pragma once

#include "core/json.h"
#include "models/decode_error.h"
#include "models/record.h"
#include "test_support.h"

#include <QFile>
#include <QTest>

#include <functional>

namespace kestrova::testing {

// tests/models/fixtures/<name>.json, decoded.
inline Json modelFixture(const QString& name) {
    QFile file(sourceDir() + QStringLiteral("/tests/models/fixtures/") + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Fixture missing: %s", qPrintable(file.fileName()));
    return Json::parse(file.readAll().toStdString());
}

inline Json parsed(const char* text) {
    return Json::parse(text);
}

// Reads the fixture, writes it back, reads that again: the written object must hold the same keys
// in the same order with the same values, and the second record must equal the first and hash alike.
template <class R>
void checkRoundTrip(const Json& fixture) {
    const R first = R::fromJson(fixture);
    const Json written = first.toJson();
    QCOMPARE(dumped(written), dumped(fixture));
    const R second = R::fromJson(written);
    QVERIFY(second == first);
    QCOMPARE(second.hashCode(), first.hashCode());
}

// Runs `read` and returns the message of the DecodeError it throws; fails the test when it throws
// nothing.
inline QString decodeFailure(const std::function<void()>& read) {
    try {
        read();
    } catch (const DecodeError& error) {
        return error.message();
    }
    QTest::qFail("the read succeeded", __FILE__, __LINE__);
    return QString();
}

}  // namespace kestrova::testing
