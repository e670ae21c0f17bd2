#pragma once

#include "fake_backend.h"

#include <QObject>

namespace kestrova::testing {

// Switches of the fake back end's battle pass, for the failures a test or a picture needs.
class DemoBattlePass : public QObject {
    Q_OBJECT
public:
    explicit DemoBattlePass(FakeBackend& backend) : QObject(&backend) {
        setObjectName(QStringLiteral("demoBattlePass"));
    }

    // The battle pass installed on that back end.
    static DemoBattlePass* of(FakeBackend& backend) { return backend.findChild<DemoBattlePass*>(); }

    bool failReads = false;    // the pass, rewards and missions answer 500
    bool stallClaims = false;  // claims are never answered
};

}  // namespace kestrova::testing
