#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <memory>

namespace kestrova::testing {

// A certificate authority made when it is built, for one test run: an EC root and the leaves it
// signs, none of them written anywhere. Tests that need a root no other test shares use it.
class TestAuthority {
public:
    struct Leaf {
        QSslCertificate certificate;
        QSslKey key;
    };

    explicit TestAuthority(const QString& rootName = QStringLiteral("Kestrova Test Root"));
    ~TestAuthority();
    TestAuthority(const TestAuthority&) = delete;
    TestAuthority& operator=(const TestAuthority&) = delete;

    const QSslCertificate& root() const { return _root; }
    // A server certificate named `commonName`, also valid for the address 127.0.0.1.
    Leaf issue(const QString& commonName) const;

private:
    struct Keys;
    std::unique_ptr<Keys> _keys;
    QSslCertificate _root;
};

}  // namespace kestrova::testing
