// The FAQ, the two legal texts and the inbox against the demo back end: what each asks for, what
// it shows, its failures, and Markdown from the back end that must stay text.
#include "hostile_server.h"
#include "ui/help/document_screens.h"
#include "ui/help/faq_screen.h"
#include "ui/help/inbox_screen.h"
#include "world_test.h"

#include "app.h"
#include "app_router.h"
#include "app_services.h"
#include "core/url_launcher.h"
#include "demo_world.h"
#include "fake_backend.h"
#include "list_testing.h"
#include "manual_clock.h"
#include "test_support.h"
#include "theme/colors.h"
#include "wait.h"
#include "widgets/markdown_view.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QTest>
#include <QTimeZone>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// The parsed value is dereferenced unchecked, so each caller passes a fixed, well-formed
// timestamp.
DateTime at(const char* text) {
    return *DateTime::parse(QString::fromLatin1(text));
}

// The answer is Json, so it can be null as well as text.
Json faq(int id, const char* question, Json answer) {
    return {{"id", id}, {"question", question}, {"answer", std::move(answer)}};
}

// Every message has the same Markdown content with a bold word, which the reader must show as "Olá
// jogador". Title and expiry can be null. A non-null sender is what gives a row the user icon in
// inboxListsAndMarksSeen.
Json message(int id, Json title, const char* created, Json expires, Json sender = nullptr) {
    return {{"id", id},
            {"title", std::move(title)},
            {"content", "Olá **jogador**"},
            {"created_at", created},
            {"expiration_date", std::move(expires)},
            {"sender", std::move(sender)}};
}

// Method and path must match exactly. Each match adds the bool as 1.
int requestsTo(const FakeBackend& backend, const QString& method, const QString& path) {
    int count = 0;
    for (const RecordedRequest& request : backend.requests())
        count += request.method == method && request.path == path;
    return count;
}

}  // namespace

// The world is started signed in before each test. The URL handler a test installs is removed
// afterwards.
class HelpPagesTest : public WorldTest {
    Q_OBJECT
private:


    template <typename Screen>
    Screen* show(Screen* screen) {
        // The screen is shown in a new window, then the helper waits for its loading to end. As in
        // the QTRY lambdas elsewhere, a timeout is recorded and the screen is still returned.
        _world.newWindow(screen);
        [&] { QTRY_VERIFY(!screen->isLoading()); }();
        return screen;
    }
    static QStringList rowTitles(const QWidget* screen) {
        // Reads the "title" of each row of the list named messageList, in row order.
        const ListView* list = listView(screen, QStringLiteral("messageList"));
        QStringList titles;
        for (int row = 0; row < listRows(list); ++row)
            titles.append(listText(list, row, "title"));
        return titles;
    }

private Q_SLOTS:
    void init() {
        _world.startSignedIn();
    }
    void cleanup() {
        // markdownStaysText's handler captures a local list by reference. Clearing it here keeps a
        // later click from writing to a list that no longer exists.
        url_launcher::setHandler(nullptr);
        _world.stop();
    }

    void faqOpensOnTheFirstQuestion() {
        auto* screen = show(new FaqScreen(_world.services()));
        // The list is asked for exactly once. The demo back end serves four questions, the first
        // with id 1 and the last with no answer.
        QCOMPARE(requestsTo(backend(), "GET", "/api/v1/faq/"), 1);
        QCOMPARE(int(screen->questions().size()), 4);
        QCOMPARE(screen->currentQuestion()->id(), std::optional<std::int64_t>(1));
        // Rendered, not shown as source.
        QTRY_VERIFY(screen->answerText().startsWith(QStringLiteral("Cada batalha é um 1v1")));
        // No asterisk survives, so the bold marks were turned into formatting.
        QVERIFY(!screen->answerText().contains(QLatin1Char('*')));
        // A question without an answer shows the placeholder.
        screen->setCurrentQuestion(screen->questions().back());
        QTRY_COMPARE(screen->answerText(), QStringLiteral("Selecione uma pergunta à esquerda."));
    }

    void faqRowsMarkTheCurrentQuestion() {
        // Two identical entries are the same question: both rows show as current.
        backend().onJson("GET", "/api/v1/faq/", Json::array({faq(1, "A?", "a"), faq(2, "B?", "b"), faq(1, "A?", "a")}));
        auto* screen = show(new FaqScreen(_world.services()));
        const auto rows = screen->findChildren<QWidget*>(QStringLiteral("question"));
        QCOMPARE(rows.size(), 3);
        auto current = [&] {
            QList<bool> marks;
            for (QWidget* row : rows)
                marks.append(row->property("current").toBool());
            return marks;
        };
        // Rows 0 and 2 hold equal entries, so both are marked current when the first question
        // opens.
        QCOMPARE(current(), (QList<bool>{true, false, true}));
        // Choosing row 1 moves the mark off both equal rows at once.
        QTest::mouseClick(rows[1], Qt::LeftButton, {}, rows[1]->rect().center());
        QCOMPARE(current(), (QList<bool>{false, true, false}));
        QTRY_COMPARE(screen->answerText(), QStringLiteral("b"));
    }

    // Only the rows whose look changes fade, over 300 ms: the question left and the one chosen.
    void faqOnlyChangedRowsFade() {
        backend().onJson("GET", "/api/v1/faq/",
                         Json::array({faq(1, "A?", "a"), faq(2, "B?", "b"), faq(3, "C?", "c"), faq(4, "D?", "d")}));
        auto* screen = show(new FaqScreen(_world.services()));
        const auto rows = screen->findChildren<QWidget*>(QStringLiteral("question"));
        QCOMPARE(rows.size(), 4);
        // The rows whose fades run (one entry a fade), each fade 300 ms long (else -1).
        const auto fading = [&] {
            QList<int> moving;
            // Each running fade adds its row index. A fade of any other length adds -1, so a wrong
            // duration shows up in the comparison.
            for (int i = 0; i < rows.size(); ++i)
                for (QPropertyAnimation* fade : rows[i]->findChildren<QPropertyAnimation*>())
                    if (fade->state() == QAbstractAnimation::Running)
                        moving.append(fade->duration() == 300 ? i : -1);
            return moving;
        };
        // The first question's own fade in, as the page opens on it.
        QTRY_VERIFY(fading().isEmpty());
        // Row 0 is current when row 2 is chosen. Rows 1 and 3 keep their look and must add no
        // fade.
        QTest::mouseClick(rows[2], Qt::LeftButton, {}, rows[2]->rect().center());
        // The marker and the text of each of the two.
        QCOMPARE(fading(), (QList<int>{0, 0, 2, 2}));
        // The same question again moves nothing more.
        QTest::mouseClick(rows[2], Qt::LeftButton, {}, rows[2]->rect().center());
        QCOMPARE(fading(), (QList<int>{0, 0, 2, 2}));
    }

    void faqEmptyOrFailed_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("empty list") << 200;
        QTest::newRow("server failure") << 500;
    }
    void faqEmptyOrFailed() {
        QFETCH(int, status);
        // A 200 reply brings an empty array. The 500 reply brings a detail the page must show.
        backend().onJson("GET", "/api/v1/faq/", status == 200 ? Json::array() : Json{{"detail", "Fora do ar"}}, status);
        auto* screen = show(new FaqScreen(_world.services()));
        QVERIFY(screen->questions().empty());
        QVERIFY(!screen->currentQuestion());
        QTRY_COMPARE(screen->answerText(), QStringLiteral("Selecione uma pergunta à esquerda."));
        // Only the failure raises a snack, with the back end's detail. Texts are kept across
        // polls, so one seen on any poll counts.
        if (status != 200) {
            QStringList snacks;
            QTRY_VERIFY((snacks += _world.snackTexts()).contains(QStringLiteral("Fora do ar")));
        }
    }

    void documents_data() {
        QTest::addColumn<bool>("terms");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QString>("shown");

        // The JSON row sends the document as an encoded string. What is shown is its decoded
        // value, rendered, with the heading mark and the escapes gone.
        QTest::newRow("terms as a JSON string: its value")
            << true << QByteArray::fromStdString(Json("# Termos\n\nLinha com \"aspas\"").dump())
            << QByteArray("application/json") << "Termos\nLinha com \"aspas\"";
        QTest::newRow("privacy as plain text")
            << false << QByteArray("# Privacidade\n\nTexto") << QByteArray("text/plain") << "Privacidade\nTexto";
        // An empty body and a JSON null both show as empty text.
        QTest::newRow("empty body") << true << QByteArray() << QByteArray("text/plain") << "";
        QTest::newRow("JSON null") << false << QByteArray("null") << QByteArray("application/json") << "";
    }
    void documents() {
        QFETCH(bool, terms);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, type);
        QFETCH(QString, shown);

        const QString path = terms ? QStringLiteral("/api/v1/use_terms/") : QStringLiteral("/api/v1/privacy_policy/");
        backend().on("GET", path, [body, type](const RecordedRequest&) { return FakeReply::text(body, 200, type); });
        // The cast gives both branches of the conditional the same type, DocumentScreen*.
        DocumentScreen* screen = terms ? static_cast<DocumentScreen*>(new UseTermsScreen(_world.services()))
                                       : new PrivacyPolicyScreen(_world.services());
        show(screen);
        // Each document page asks for its own path once.
        QCOMPARE(requestsTo(backend(), "GET", path), 1);
        QTRY_COMPARE(screen->shownText(), shown);
    }

    // Markdown is text only: no HTML, no fetched pictures, links only to web addresses.
    void markdownStaysText() {
        QList<QUrl> opened;
        // The handler records each address instead of opening it, and reports success.
        url_launcher::setHandler([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        // The picture is served from the fake back end itself, so any fetch of it would appear in
        // its records.
        const QString tracker = backend().baseUrl() + QStringLiteral("/media/tracker.png");
        backend().onJson(
            "GET", "/api/v1/faq/",
            Json::array({faq(1, "Q",
                             ("Antes <script>alert(1)</script> <b>negrito</b>\n\n![foto](" + tracker.toStdString() +
                              ")\n\n[local](file:///etc/passwd) [site](https://kestrova.gg/x)"))}));
        auto* screen = show(new FaqScreen(_world.services()));
        auto* view = screen->findChild<MarkdownView*>(QStringLiteral("answer"));
        QTRY_VERIFY(screen->answerText().startsWith(QStringLiteral("Antes")));
        const QString text = screen->answerText();
        const QString html = view->document()->toHtml();
        QVERIFY2(!html.contains(QStringLiteral("<script")), qPrintable(html));
        // The tags are not markup: "negrito" is not bold.
        QVERIFY2(!html.contains(QStringLiteral("font-weight:700")), qPrintable(html));
        QVERIFY(text.startsWith(QStringLiteral("Antes")));
        // A picture is asked for while the answer is laid out and drawn, which this does at once.
        view->grab();
        // The picture is neither in flight nor recorded after drawing.
        QCOMPARE(requestsUnderWay(QStringLiteral("/media/tracker.png")), 0);
        QCOMPARE(requestsTo(backend(), "GET", "/media/tracker.png"), 0);
        // The app's own scheme and every address from hostileAddresses() are clicked. None may
        // reach the handler.
        Q_EMIT view->anchorClicked(QUrl(QStringLiteral("kestrova://battle")));
        for (const HostileAddress& hostile : hostileAddresses())
            Q_EMIT view->anchorClicked(QUrl(hostile.address));
        QVERIFY(opened.isEmpty());
        // Only the https link is opened, exactly once, with its address unchanged.
        Q_EMIT view->anchorClicked(QUrl(QStringLiteral("https://kestrova.gg/x")));
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://kestrova.gg/x"))});
    }

    void expiryLine_data() {
        // Every row is measured from the same fixed now set in expiryLine. Days are whole days cut
        // down: 3 days 5 hours gives 3, and 1 day 23 hours gives 1. Under a day, hours are cut the
        // same way, so 23 hours 59 minutes gives 23 and under an hour gives 0.
        QTest::addColumn<QString>("expires");
        QTest::addColumn<QString>("line");
        QTest::newRow("3 days 5 hours") << "2026-12-18T17:00:00Z"
                                        << "Expira em 3 dias";
        QTest::newRow("2 days exactly") << "2026-12-17T12:00:00Z"
                                        << "Expira em 2 dias";
        QTest::newRow("1 day 23 hours") << "2026-12-17T11:00:00Z"
                                        << "Expira em 1 dia";
        QTest::newRow("23 hours 59 minutes") << "2026-12-16T11:59:00Z"
                                             << "Expira em 23 horas";
        QTest::newRow("under an hour") << "2026-12-15T12:30:00Z"
                                       << "Expira em 0 horas";
        // An expiry before now reads "Expirada". No expiry gives an empty line.
        QTest::newRow("passed") << "2026-12-15T11:00:00Z"
                                << "Expirada";
        QTest::newRow("no expiry") << ""
                                   << "";
    }
    void expiryLine() {
        QFETCH(QString, expires);
        QFETCH(QString, line);
        const DateTime now = at("2026-12-15T12:00:00Z");
        // An empty row stands for a message with no expiry date.
        const std::optional<DateTime> expiry =
            expires.isEmpty() ? std::nullopt : std::optional<DateTime>(at(expires.toLatin1().constData()));
        QCOMPARE(InboxScreen::getDaysOrHoursUntilExpire(expiry, now), line);
    }

    void unread_data() {
        // A message is unread only when it was created strictly after message_seen_at. Equal times
        // count as read, and an account that never visited marks nothing unread.
        QTest::addColumn<QString>("seen");
        QTest::addColumn<QString>("created");
        QTest::addColumn<bool>("unread");
        QTest::newRow("created after the last visit") << "2026-12-01T10:00:00Z"
                                                      << "2026-12-02T10:00:00Z" << true;
        QTest::newRow("created at the last visit") << "2026-12-01T10:00:00Z"
                                                   << "2026-12-01T10:00:00Z" << false;
        QTest::newRow("created before") << "2026-12-01T10:00:00Z"
                                        << "2026-11-30T10:00:00Z" << false;
        QTest::newRow("never visited") << ""
                                       << "2026-12-02T10:00:00Z" << false;
    }
    void unread() {
        QFETCH(QString, seen);
        QFETCH(QString, created);
        QFETCH(bool, unread);
        Json account = _world.demo().account;
        // An empty text becomes JSON null, so the account has no last visit.
        account["message_seen_at"] = seen.isEmpty() ? Json() : Json(seen.toStdString());
        const Message item = Message::fromJson(message(1, "T", created.toLatin1().constData(), nullptr));
        QCOMPARE(InboxScreen::isUnread(Account::fromJson(account), item), unread);
        // With no account at all, nothing is unread.
        QVERIFY(!InboxScreen::isUnread(std::nullopt, item));
    }

    void inboxListsAndMarksSeen() {
        Json demo = _world.demo().account;
        // The lambda runs at once and fills in the reply: the demo account with a last visit set.
        backend().onJson("GET", "/api/v1/accounts/:id/", [&] {
            demo["message_seen_at"] = "2026-12-01T10:00:00Z";
            return demo;
        }());
        // The reply names a next page, yet right after loading only one list request has been
        // made.
        backend().onJson(
            "GET", "/api/v1/messages/",
            {{"count", 3},
             {"next", "http://elsewhere/page2"},
             {"results",
              Json::array({message(3, "Novo", "2026-12-02T10:00:00Z", "2026-12-20T10:00:00Z"),
                           message(2, nullptr, "2026-11-02T10:00:00Z", nullptr, {{"id", 9}, {"username", "rival"}}),
                           message(1, "Velho", "2026-11-01T10:00:00Z", "2026-11-05T10:00:00Z")})}});
        // The clock fixes now, so the expiry lines are stable. Message 3 expires 4 days 22 hours
        // later, giving "Expira em 4 dias". Message 1 has expired, and message 2 has no expiry.
        ManualClock clock(at("2026-12-15T12:00:00Z"));
        auto* screen = show(new InboxScreen(_world.services(), nullptr, &clock));
        QCOMPARE(requestsTo(backend(), "GET", "/api/v1/messages/"), 1);
        // Opening the inbox records the visit with one POST.
        QTRY_COMPARE(requestsTo(backend(), "POST", "/api/v1/accounts/update_message_seen/"), 1);
        QCOMPARE(screen->currentMessage()->id(), std::optional<std::int64_t>(3));
        QTRY_COMPARE(screen->readerText(), QStringLiteral("Olá jogador"));
        QTRY_VERIFY(screen->account() && screen->account()->messageSeenAt());
        // The null title of message 2 shows as "(sem título)".
        QTRY_COMPARE(rowTitles(screen), (QStringList{"Novo", "(sem título)", "Velho"}));
        // Amber only for the message newer than the last visit.
        ListView* list = listView(screen, QStringLiteral("messageList"));
        QCOMPARE(listValue(list, 0, "titleColor").value<QColor>(), QColor(0xFF, 0xB8, 0x00));
        QCOMPARE(listValue(list, 2, "titleColor").value<QColor>(), QColor(Qt::white));
        QStringList expiries;
        for (int row = 0; row < listRows(list); ++row)
            expiries.append(listText(list, row, "expiry"));
        QCOMPARE(expiries, (QStringList{"Expira em 4 dias", "", "Expirada"}));
        const QString userIcon = QStringLiteral(":/assets/images/icons/inbox-user-message.svg");
        // Only message 2, the one with a sender, gets the user icon.
        QCOMPARE(listRowsWhere(list, "icon", userIcon), QList<int>{1});
        QCOMPARE(listRowsWhere(list, "icon", QStringLiteral(":/assets/images/icons/inbox-system-message.svg")),
                 (QList<int>{0, 2}));
        // A tap opens another message.
        QVERIFY(clickZone(list, 2, QStringLiteral("row")));
        QCOMPARE(screen->currentMessage()->id(), std::optional<std::int64_t>(1));
        QVERIFY(listValue(list, 2, "selected").toBool());
        QVERIFY(!listValue(list, 0, "selected").toBool());
    }

    // A title longer than the list is cut short at its edge.
    void inboxLongTitleStaysInTheList() {
        backend().onJson(
            "GET", "/api/v1/messages/",
            {{"count", 1},
             {"results",
              Json::array({message(1, kLongName.toStdString(), "2026-12-02T10:00:00Z", "2026-12-20T10:00:00Z")})}});
        auto* screen = show(new InboxScreen(_world.services(), nullptr));
        ListView* list = listView(screen, QStringLiteral("messageList"));
        QTRY_COMPARE(listRows(list), 1);
        QCOMPARE(listText(list, 0, "title"), kLongName);
        // cutToItsColumn returns an empty string when the title stays within its column. Otherwise
        // it returns a description, printed on failure.
        const QString problem = cutToItsColumn(list, 0, kLongName);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // The row's right edge, in list coordinates, must lie left of where the reader begins.
        QVERIFY(
            list->rowRect(0).right() <
            list->mapFrom(screen, screen->findChild<QWidget*>(QStringLiteral("reader"))->mapTo(screen, QPoint(0, 0)))
                .x());
    }

    void inboxEmptyAndSeenFailure() {
        backend().onJson("GET", "/api/v1/messages/", {{"count", 0}, {"results", Json::array()}});
        // The visit POST fails with a detail. Both that detail and the page's own message must
        // appear.
        backend().onJson("POST", "/api/v1/accounts/update_message_seen/", {{"detail", "Indisponível"}}, 503);
        auto* screen = show(new InboxScreen(_world.services(), nullptr));
        QTRY_COMPARE(screen->readerText(), QStringLiteral("Você ainda não recebeu nenhuma mensagem."));
        QTRY_COMPARE(requestsTo(backend(), "POST", "/api/v1/accounts/update_message_seen/"), 1);
        // The client's own red snack bar first, then the page's text.
        QStringList snacks;
        QTRY_VERIFY2((snacks += _world.snackTexts())
                         .contains(QStringLiteral("Erro ao atualizar data de visualização de mensagem")),
                     qPrintable(snacks.join(QLatin1Char('|'))));
        // The back end's detail comes first, ahead of the page's text.
        QCOMPARE(snacks.first(), QStringLiteral("Indisponível"));
    }

    void inboxListFailure_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("server failure") << QByteArray(R"({"detail":"Fora do ar"})") << 503;
        // A 200 reply whose results is not a list must fail the same way as a 503.
        QTest::newRow("unreadable list") << QByteArray(R"({"results":5})") << 200;
    }
    // A list that cannot be read leaves the page usable and empty, not waiting forever.
    void inboxListFailure() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        backend().on(
            QStringLiteral("GET"), QStringLiteral("/api/v1/messages/"),
            [body, status](const RecordedRequest&) { return FakeReply::text(body, status, "application/json"); });
        auto* screen = show(new InboxScreen(_world.services(), nullptr));
        QVERIFY(screen->messages().empty());
        QVERIFY(!screen->currentMessage());
        // The list widget stays visible even with nothing in it.
        QVERIFY(listView(screen, QStringLiteral("messageList"))->isVisibleTo(screen));
    }

    void inboxAccountFailure() {
        // The account request fails with a detail the page must not show.
        backend().onJson("GET", "/api/v1/accounts/:id/", {{"detail", "Conta indisponível"}}, 400);
        auto* screen = show(new InboxScreen(_world.services(), nullptr));
        QStringList snacks;
        QTRY_VERIFY2((snacks += _world.snackTexts()).contains(QStringLiteral("Erro ao atualizar os dados da conta")),
                     qPrintable(snacks.join(QLatin1Char('|'))));
        // Told once, in the page's words: the client shows no bar of its own beside it.
        QTRY_COMPARE(requestsUnderWay(), 0);
        snacks += _world.snackTexts();
        QCOMPARE(snacks, QStringList{QStringLiteral("Erro ao atualizar os dados da conta")});
        // The stored account still colours the rows.
        QVERIFY(screen->account());
        // The stored account has no last visit, so no row is coloured as unread.
        QVERIFY(!screen->account()->messageSeenAt());
    }

    void routesOpenThePages() {
        _world.showApp();
        AppRouter& router = _world.router();
        // Each path must show a widget named after its route.
        for (const auto& [path, name] :
             {std::pair{QStringLiteral("/dashboard/faq"), QString(FaqRoute::kName)},
              std::pair{QStringLiteral("/dashboard/use-terms"), QString(UseTermsRoute::kName)},
              std::pair{QStringLiteral("/dashboard/privacy-policy"), QString(PrivacyPolicyRoute::kName)}}) {
            // Each navigation is awaited before its page is searched for.
            testing::waitFor(router.navigate(path));
            QTRY_VERIFY2(_world.app()->findChild<QWidget*>(name) != nullptr, qPrintable(path));
        }
    }
};

QTEST_MAIN(HelpPagesTest)
#include "tst_help_pages.moc"
