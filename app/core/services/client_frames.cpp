#include "core/services/client_frames.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace kestrova::clientFrames {

namespace {

// Appends `text` as a JSON string in the JSON writer's form: quotes, backslashes and control
// characters escaped, everything else as it is.
void appendString(QString& out, QStringView text) {
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    static constexpr std::pair<char16_t, char16_t> kShort[] = {
        {u'"', u'"'}, {u'\\', u'\\'}, {u'\b', u'b'}, {u'\f', u'f'}, {u'\n', u'n'}, {u'\r', u'r'}, {u'\t', u't'},
    };
    out += u'"';
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c != u'"' && c != u'\\') {
            out += c;
            continue;
        }
        const auto shortForm = std::find_if(std::begin(kShort), std::end(kShort),
                                            [c](const auto& entry) { return entry.first == c.unicode(); });
        if (shortForm != std::end(kShort)) {
            out += u'\\';
            out += QChar(shortForm->second);
        } else {
            out += u"\\u00";
            out += QChar(kHex[c.unicode() >> 4]);
            out += QChar(kHex[c.unicode() & 15]);
        }
    }
    out += u'"';
}

// One compact frame written straight into its text, "action" first and the fields in the order
// they are added: no document is built for a line of a few dozen characters.
class Frame {
public:
    explicit Frame(QLatin1String action) {
        _text.reserve(96);
        _text += u"{\"action\":\"";
        _text += action;
        _text += u'"';
    }
    Frame& text(QLatin1String name, QStringView value) {
        key(name);
        appendString(_text, value);
        return *this;
    }
    Frame& number(QLatin1String name, qint64 value) {
        key(name);
        _text += QString::number(value);
        return *this;
    }
    Frame& texts(QLatin1String name, const QStringList& values) {
        key(name);
        _text += u'[';
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (i > 0)
                _text += u',';
            appendString(_text, values[i]);
        }
        _text += u']';
        return *this;
    }
    QString done() {
        _text += u'}';
        return std::move(_text);
    }

private:
    void key(QLatin1String name) {
        _text += u",\"";
        _text += name;
        _text += u"\":";
    }

    QString _text;
};

}  // namespace

QString matchmake(const QString& game) {
    return Frame(QLatin1String("matchmake")).text(QLatin1String("game"), game).done();
}

QString matchmakeMatch(const QString& matchId) {
    return Frame(QLatin1String("matchmake")).text(QLatin1String("match_id"), matchId).done();
}

QString getActiveMatches() {
    return Frame(QLatin1String("getActiveMatches")).done();
}

QString confirmMatch(const QString& matchId) {
    return Frame(QLatin1String("confirmMatch")).text(QLatin1String("match_id"), matchId).done();
}

QString declineInvite() {
    return Frame(QLatin1String("declineInvite")).done();
}

QString exitQueue() {
    return Frame(QLatin1String("exitQueue")).done();
}

QString endMatch() {
    return Frame(QLatin1String("endMatch")).done();
}

QString setVantorStake(qint64 coins, const QString& matchId) {
    return Frame(QLatin1String("setVantorStake"))
        .number(QLatin1String("value"), coins)
        .text(QLatin1String("match_id"), matchId)
        .done();
}

QString surrender(const QString& matchId) {
    return Frame(QLatin1String("surrender")).text(QLatin1String("match_id"), matchId).done();
}

QString checkGameStatus() {
    return Frame(QLatin1String("checkGameStatus")).done();
}

QString sendScore(qint64 score, const QString& matchId) {
    return Frame(QLatin1String("sendScore"))
        .number(QLatin1String("score"), score)
        .text(QLatin1String("match_id"), matchId)
        .done();
}

QString sendScore(const QString& scoreText, const QString& matchId) {
    return Frame(QLatin1String("sendScore"))
        .text(QLatin1String("score"), scoreText)
        .text(QLatin1String("match_id"), matchId)
        .done();
}

QString verifyUsers(const QStringList& usernames) {
    return Frame(QLatin1String("verifyUsers")).texts(QLatin1String("usernames"), usernames).done();
}

QString invite(const QString& username, const QString& game) {
    return Frame(QLatin1String("invite"))
        .text(QLatin1String("username"), username)
        .text(QLatin1String("game"), game)
        .done();
}

}  // namespace kestrova::clientFrames
