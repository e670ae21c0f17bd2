#pragma once

#include "core/json.h"
#include "core/decode_error.h"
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

// A record read from a fixture, written back and read again.
struct RoundTrip {
    Json written;
    bool equal = false;
    std::size_t firstHash = 0;
    std::size_t secondHash = 0;
};

template <class R>
RoundTrip roundTripOf(const Json& fixture) {
    const R first = R::fromJson(fixture);
    const R second = R::fromJson(first.toJson());
    return {first.toJson(), second == first, first.hashCode(), second.hashCode()};
}

// The written object must hold the fixture's keys in the same order with the same values, and the
// second record must equal the first and hash alike.
inline void checkRoundTrip(const RoundTrip& result, const Json& fixture) {
    QCOMPARE(dumped(result.written), dumped(fixture));
    QVERIFY(result.equal);
    QCOMPARE(result.secondHash, result.firstHash);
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
