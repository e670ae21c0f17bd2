// What a payment leaves behind (its success told, the account read again for the header) outlives
// the page that made it, but not the window: once the window's services have gone, nothing of them
// is touched when the payment ends.
#include "app_services.h"
#include "demo_world.h"
#include "session/session_manager_service.h"
#include "ui/payment.h"

#include <QTest>

#include <qcoro6/qcoro/qcorosignal.h>

using namespace kestrova;
using namespace kestrova::testing;

// The back end's answer to a payment, held as long as a test needs.
class Gate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

namespace {

QCoro::Task<> heldPayment(Gate& gate) {
    co_await qCoro(&gate, &Gate::opened);
}

QCoro::Task<> tracked(QCoro::Task<> task, bool& over) {
    co_await std::move(task);
    over = true;
}

}  // namespace

class PaymentTest : public QObject {
    Q_OBJECT
    DemoWorld _world;

private Q_SLOTS:
    void init() {
        _world.startSignedIn();
    }
    void cleanup() { _world.stop(); }

    void aPaymentEndingWhileTheWindowStandsRereadsTheAccount() {
        Gate gate;
        bool over = false;
        AppServices& services = _world.services();
        const FakeBackend& backend = _world.backend();
        const qint64 id = _world.demo().account["id"].get<qint64>();
        const QString accountPath = QStringLiteral("/api/v1/accounts/%1/").arg(id);
        QString told;
        QCoro::Task<> run = tracked(paidThenReread(heldPayment(gate), services.session.user(),
                                                   [&told](const QString& text) { told = text; }, QStringLiteral("Pago")),
                                    over);
        const qsizetype reads = backend.requestsTo(QStringLiteral("GET"), accountPath).size();
        QVERIFY(told.isEmpty());
        Q_EMIT gate.opened();
        QTRY_VERIFY(over);
        QCOMPARE(told, QStringLiteral("Pago"));
        QCOMPARE(backend.requestsTo(QStringLiteral("GET"), accountPath).size(), reads + 1);
        QVERIFY(services.header.account().has_value());
        QCOMPARE(services.header.account()->id().value_or(-1), id);
    }

    // The window closed while the payment was on its way: its end reads neither the session nor
    // the back end, and writes nothing to the header.
    void aPaymentEndingAfterTheWindowWentTouchesNothingOfIt() {
        Gate gate;
        bool over = false;
        QCoro::Task<> run =
            tracked(paidThenReread(heldPayment(gate), _world.services().session.user(), {}, QStringLiteral("Pago")), over);
        const FakeBackend& backend = _world.backend();
        const qsizetype requests = backend.requests().size();
        _world.restart();
        Q_EMIT gate.opened();
        QTRY_VERIFY(over);
        QCOMPARE(backend.requests().size(), requests);
        QVERIFY(!_world.services().header.account());
    }
};

QTEST_MAIN(PaymentTest)
#include "tst_payment.moc"
