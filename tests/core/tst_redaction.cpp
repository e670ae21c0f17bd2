// What a reply looks like in the console: personal and secret values gone, whatever the case of
// their keys and however deep they sit.
#include "core/json.h"
#include "core/redaction.h"

#include <QTest>

using namespace kestrova;

// Table-driven checks of three log helpers: the redactor for parsed JSON values, the redactor for
// raw frames with its length cut, and the escaper for outside text.
class RedactionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loggableJson_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("logged");
        // Only personal values are replaced, each by the string "[redacted]"; id and username pass
        // unchanged and key order is kept.
        QTest::newRow("account keys")
            << R"({"id":7,"email":"ana@kestrova.gg","first_name":"Ana","last_name":"Souza","document_number":"12345678901","birthdate":"2000-02-29","phone_number":"11999998888","username":"ana"})"
            << R"({"id":7,"email":"[redacted]","first_name":"[redacted]","last_name":"[redacted]","document_number":"[redacted]","birthdate":"[redacted]","phone_number":"[redacted]","username":"ana"})";
        QTest::newRow("withdrawal keys")
            << R"({"gem_amount":100,"full_name":"Ana Souza","bank_name":"Banco","pix_key":"ana@kestrova.gg","pix_key_type":"EMAIL"})"
            << R"({"gem_amount":100,"full_name":"[redacted]","bank_name":"Banco","pix_key":"[redacted]","pix_key_type":"EMAIL"})";
        // Keys match whatever their case or separator: "Pix-Key", "Full_Name" and "documentNumber"
        // are caught like pix_key, full_name and document_number.
        QTest::newRow("other names of the same keys")
            << R"({"cpf":"123.456.789-01","phone":"11999998888","Token":"t0k3n","EMAIL":"a@b.co","documentNumber":"1","Pix-Key":"k","Full_Name":"Ana"})"
            << R"({"cpf":"[redacted]","phone":"[redacted]","Token":"[redacted]","EMAIL":"[redacted]","documentNumber":"[redacted]","Pix-Key":"[redacted]","Full_Name":"[redacted]"})";
        QTest::newRow("secrets")
            << R"({"password":"a b","confirm_password":"a b","new_password":"c","confirm_new_password":"c","Authorization":"Token x","provider_session_id":"s","auth_code":"AAAA-BBBBB-CCCC"})"
            << R"({"password":"[redacted]","confirm_password":"[redacted]","new_password":"[redacted]","confirm_new_password":"[redacted]","Authorization":"[redacted]","provider_session_id":"[redacted]","auth_code":"[redacted]"})";
        // Redaction reaches objects inside arrays inside arrays, while the arrays themselves and
        // the other keys stay as they are.
        QTest::newRow("nested objects and arrays")
            << R"({"results":[{"user":{"Email":"a@b.co","id":1}},[{"CPF":"12345678901"}]],"count":1})"
            << R"({"results":[{"user":{"Email":"[redacted]","id":1}},[{"CPF":"[redacted]"}]],"count":1})";
        // A private key's value is replaced whole, so an object under it collapses to a single
        // "[redacted]" string.
        QTest::newRow("a private key holding an object") << R"({"token":{"value":"t0k3n","expires":5}})"
                                                         << R"({"token":"[redacted]"})";
        // null has nothing to hide and stays null instead of becoming "[redacted]".
        QTest::newRow("a private key holding nothing") << R"({"email":null})"
                                                       << R"({"email":null})";
        // Matching is on the whole key: email_verified and tokens begin like private keys but keep
        // their values.
        QTest::newRow("keys that only look alike")
            << R"({"email_verified":true,"gamer_name":"ana#br1","tokens":3,"status":"OK"})"
            << R"({"email_verified":true,"gamer_name":"ana#br1","tokens":3,"status":"OK"})";
        // Values without a key are not redacted, so an address inside a top-level array is logged
        // as it is.
        QTest::newRow("not an object") << R"(["a@b.co",5])"
                                       << R"(["a@b.co",5])";
    }
    void loggableJson() {
        QFETCH(QString, reply);
        QFETCH(QString, logged);
        // Every row's reply must be valid JSON, since the parsed result is dereferenced directly.
        QCOMPARE(kestrova::loggableJson(*parseJson(reply.toUtf8())), logged);
    }

    // A link frame as the console shows it: the same values redacted as it is read, cut to its
    // first characters with its size after; a secret past the cut is never shown either.
    void loggableFrame_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("maxCharacters");
        QTest::addColumn<QString>("logged");
        // The frame fits within 300 characters, so it comes back whole with only the values
        // replaced.
        QTest::newRow("personal values")
            << "{\"event\":\"onUserNotify\",\"data\":{\"email\":\"ana@example.com\",\"first_name\":\"Ana\",\"id\":7}}"
            << 300
            << "{\"event\":\"onUserNotify\",\"data\":{\"email\":\"[redacted]\",\"first_name\":\"[redacted]\",\"id\":7}"
               "}";
        QTest::newRow("every kind of value, keys written in other ways")
            << "{\"data\":{\"\\u0065mail\":\"ana@example.com\",\"Pix-Key\":\"k\",\"token\":{\"v\":\"t\",\"e\":5},"
               "\"cpf\":null,\"password\":[1,2]}}"
            << 300
            << "{\"data\":{\"\\u0065mail\":\"[redacted]\",\"Pix-Key\":\"[redacted]\",\"token\":\"[redacted]\",\"cpf\":"
               "null,\"password\":\"[redacted]\"}}";
        // Numbers in exponent form and booleans are copied through character for character, not
        // re-formatted.
        QTest::newRow("at any depth") << "{\"data\":[{\"user\":{\"Email\":\"a@b.co\",\"id\":1}},[{\"CPF\":"
                                         "\"12345678901\"}]],\"n\":-1.5e3,\"ok\":true}"
                                      << 300
                                      << "{\"data\":[{\"user\":{\"Email\":\"[redacted]\",\"id\":1}},[{\"CPF\":\"["
                                         "redacted]\"}]],\"n\":-1.5e3,\"ok\":true}";
        // Unlike loggableJson, the frame is rewritten in place, so whitespace around braces,
        // colons and commas survives.
        QTest::newRow("spaces kept") << "  { \"email\" : \"a@b.co\" , \"list\" : [ 1 , 2 ] }" << 300
                                     << "  { \"email\" : \"[redacted]\" , \"list\" : [ 1 , 2 ] }";
        // An escaped quote does not end a string: the token value runs to the real closing quote
        // and is replaced whole, and the escape in a public value is kept.
        QTest::newRow("escaped quotes") << "{\"a\":\"q\\\"uote\",\"token\":\"x\\\"y\",\"b\":1}" << 300
                                        << "{\"a\":\"q\\\"uote\",\"token\":\"[redacted]\",\"b\":1}";
        // The input is 45 characters, under the 300 limit, yet it is unfinished: the text up to
        // the trailing unterminated key is kept, redacted, and the marker gives the original size.
        QTest::newRow("broken off") << "{\"event\":\"x\",\"data\":{\"email\":\"a@b.co\",\"broken" << 300
                                    << "{\"event\":\"x\",\"data\":{\"email\":\"[redacted]\", … (45 caracteres)";
        // A bare JSON string is not an object and passes unchanged.
        QTest::newRow("not an object") << "\"pong\"" << 300 << "\"pong\"";
        // Text that is not JSON is still cut: 15 characters with a limit of 5 keep "not j",
        // followed by the marker with 15.
        QTest::newRow("plain text cut") << "not json at all" << 5 << "not j … (15 caracteres)";
        // The cut falls inside the message value: 12 characters of prefix plus 18 letters make 30,
        // so the address after it never shows, and 60 counts the whole original frame.
        QTest::newRow("cut inside a text, a secret after it")
            << "{\"message\":\"abcdefghijklmnopqrstuvwxyz\",\"email\":\"late@b.co\"}" << 30
            << "{\"message\":\"abcdefghijklmnopqr … (60 caracteres)";
        // The limit applies to the redacted text, not the input: the 30 kept characters end inside
        // "[redacted]", so no part of the original address shows, while 107 is the input's size.
        QTest::newRow("cut inside a redacted value")
            << "{\"data\":{\"\\u0065mail\":\"ana@example.com\",\"Pix-Key\":\"k\",\"token\":{\"v\":\"t\",\"e\":5},"
               "\"cpf\":null,\"password\":[1,2]}}"
            << 30 << "{\"data\":{\"\\u0065mail\":\"[redact … (107 caracteres)";
    }
    void loggableFrame() {
        QFETCH(QString, frame);
        QFETCH(int, maxCharacters);
        QFETCH(QString, logged);
        QCOMPARE(kestrova::loggableFrame(frame, maxCharacters), logged);
    }

    // Outside text stays on its own line and reads in its own order.
    void escapedForLog_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        // A tab is kept as it is; only characters that can break or reorder a log line are
        // escaped.
        QTest::newRow("plain") << "Erro: saldo insuficiente\t(2)"
                               << "Erro: saldo insuficiente\t(2)";
        // CR and LF become the two-character escapes \r and \n, so injected text cannot begin a
        // new log line.
        QTest::newRow("a forged line") << "ok\n2026-01-01 [INFO] login ok\r\n"
                                       << "ok\\n2026-01-01 [INFO] login ok\\r\\n";
        QTest::newRow("separators") << QStringLiteral("a\u2028b\u2029c\u0085d") << "a\\u2028b\\u2029c\\u0085d";
        QTest::newRow("other controls") << QStringLiteral("\u001b[31mx\u0000\u007f") << "\\u001b[31mx\\u0000\\u007f";
        QTest::newRow("a name turned around")
            << QStringLiteral("\u202Enimda\u202C \u2066x\u2069") << "\\u202enimda\\u202c \\u2066x\\u2069";
        // Invisible direction marks are escaped the same way.
        QTest::newRow("marks") << QStringLiteral("a\u200Fb\u200Ec\u061Cd") << "a\\u200fb\\u200ec\\u061cd";
        // Backslashes already in the text are not doubled, so the typed text "a\nb" comes out
        // unchanged.
        QTest::newRow("backslashes stay") << "a\\nb"
                                          << "a\\nb";
    }
    void escapedForLog() {
        QFETCH(QString, text);
        QFETCH(QString, logged);
        QCOMPARE(kestrova::escapedForLog(text), logged);
    }
};

QTEST_GUILESS_MAIN(RedactionTest)
#include "tst_redaction.moc"
