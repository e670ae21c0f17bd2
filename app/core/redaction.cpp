#include "core/redaction.h"

#include "core/shown_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrova {

namespace {

// Keys as compared: lower case, without "_" and "-", so that "Email", "pixKey" and "PIX-KEY" are
// the same key as "email" and "pix_key".
constexpr std::array<std::string_view, 18> kPrivateKeys = {
    "token",    "password",          "newpassword",   "confirmpassword", "confirmnewpassword",
    "email",    "firstname",         "lastname",      "fullname",        "documentnumber",
    "cpf",      "birthdate",         "phone",         "phonenumber",     "pixkey",
    "authcode", "providersessionid", "authorization",
};

// Whether a key, given as its characters, names a private value. No allocation: frames are logged
// as they come, and every key of every frame passes here.
template <typename Char>
bool isPrivateKey(const Char* key, qsizetype size) {
    constexpr std::size_t kLongest = 32;
    std::array<char, kLongest> folded{};
    std::size_t length = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<std::uint32_t>(key[i]);
        if (c == '_' || c == '-')
            continue;
        if (c >= 0x80 || length == kLongest)
            return false;
        folded[length++] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c);
    }
    const std::string_view name(folded.data(), length);
    return std::find(kPrivateKeys.begin(), kPrivateKeys.end(), name) != kPrivateKeys.end();
}

bool isPrivate(const std::string& key) {
    return isPrivateKey(key.data(), qsizetype(key.size()));
}

bool isPrivate(QStringView key) {
    return isPrivateKey(key.utf16(), key.size());
}

bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The end of the JSON string that opens at `at` (one past its closing quote), or -1 when it does
// not close.
qsizetype stringEnd(QStringView text, qsizetype at) {
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        if (text[i] == u'\\')
            ++i;
        else if (text[i] == u'"')
            return i + 1;
    }
    return -1;
}

// A key as written, escapes resolved (only \uXXXX and the one-letter ones matter for a name).
QString keyText(QStringView quoted) {
    QString key;
    for (qsizetype i = 1; i + 1 < quoted.size(); ++i) {
        QChar c = quoted[i];
        if (c == u'\\' && i + 1 < quoted.size() - 1) {
            c = quoted[++i];
            if (c == u'u' && i + 4 < quoted.size()) {
                c = QChar(char16_t(quoted.sliced(i + 1, 4).toUShort(nullptr, 16)));
                i += 4;
            }
        }
        key += c;
    }
    return key;
}

// The end of the JSON value that starts at `at`, skipped without a look inside, or -1.
qsizetype valueEnd(QStringView text, qsizetype at) {
    if (text[at] == u'"')
        return stringEnd(text, at);
    if (text[at] != u'{' && text[at] != u'[') {
        qsizetype i = at;
        while (i < text.size() && !isSpace(text[i]) && text[i] != u',' && text[i] != u'}' && text[i] != u']')
            ++i;
        return i;
    }
    int depth = 0;
    for (qsizetype i = at; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            i = stringEnd(text, i);
            if (i < 0)
                return -1;
            --i;
        } else if (c == u'{' || c == u'[') {
            ++depth;
        } else if ((c == u'}' || c == u']') && --depth == 0) {
            return i + 1;
        }
    }
    return -1;
}

Json redacted(const Json& value) {
    if (value.is_object()) {
        Json copy = Json::object();
        for (const auto& [key, item] : value.items())
            copy[key] = isPrivate(key) && !item.is_null() ? Json("[redacted]") : redacted(item);
        return copy;
    }
    if (value.is_array()) {
        Json copy = Json::array();
        for (const Json& item : value)
            copy.push_back(redacted(item));
        return copy;
    }
    return value;
}

}  // namespace

QString loggableJson(const Json& value) {
    return QString::fromStdString(redacted(value).dump());
}

void appendLoggableFrame(QString& out, QStringView frame, qsizetype maxCharacters) {
    const qsizetype base = out.size();
    qsizetype at = 0;
    while (at < frame.size() && isSpace(frame[at]))
        ++at;
    if (at == frame.size() || (frame[at] != u'{' && frame[at] != u'[')) {
        at = std::min(frame.size(), maxCharacters);
        out += frame.first(at);
    } else {
        at = 0;
        out.reserve(base + std::min(frame.size(), maxCharacters) + 32);
        // What is shown as written is copied in runs: frame[copied, at) waits to be appended.
        qsizetype copied = 0;
        const auto shown = [&] { return out.size() - base + (at - copied); };
        std::vector<bool> objects;  // whether each open container is an object
        bool expectKey = false;     // the next string names a key
        bool expectValue = true;    // a value may come next
        bool redactNext = false;    // the next value is a private key's
        while (at < frame.size() && shown() < maxCharacters) {
            const QChar c = frame[at];
            if (isSpace(c) || c == u',' || c == u':' || c == u'}' || c == u']') {
                if (c == u',') {
                    expectKey = !objects.empty() && objects.back();
                    expectValue = !expectKey;
                } else if (c == u':') {
                    expectValue = true;
                } else if (c == u'}' || c == u']') {
                    if (!objects.empty())
                        objects.pop_back();
                    expectKey = expectValue = false;
                }
                ++at;
                continue;
            }
            if (expectKey) {
                const qsizetype end = c == u'"' ? stringEnd(frame, at) : -1;
                if (end < 0)
                    break;
                const QStringView quoted = frame.sliced(at, end - at);
                redactNext =
                    quoted.contains(u'\\') ? isPrivate(keyText(quoted)) : isPrivate(quoted.sliced(1).chopped(1));
                expectKey = false;
                at = end;
                continue;
            }
            if (redactNext) {
                redactNext = expectValue = false;
                const qsizetype end = valueEnd(frame, at);
                if (end < 0)
                    break;
                out += frame.sliced(copied, at - copied);
                out += frame.sliced(at, end - at) == u"null" ? QStringView(u"null") : QStringView(u"\"[redacted]\"");
                at = copied = end;
                continue;
            }
            // Past here only a value may come; anything else breaks the frame off.
            if (!expectValue)
                break;
            expectValue = false;
            if (c == u'{' || c == u'[') {
                objects.push_back(c == u'{');
                expectKey = c == u'{';
                expectValue = !expectKey;
                ++at;
                continue;
            }
            // Taken as far as the length allows: a long text is not read to its end.
            const bool text = c == u'"';
            const qsizetype room = maxCharacters - shown();
            qsizetype i = at + 1;
            for (; i < frame.size() && i - at <= room; ++i) {
                const QChar d = frame[i];
                if (text && d == u'\\') {
                    ++i;
                } else if (text ? d == u'"' : (isSpace(d) || d == u',' || d == u'}' || d == u']')) {
                    i += text ? 1 : 0;
                    break;
                }
            }
            at = std::min(i, frame.size());
        }
        out += frame.sliced(copied, at - copied);
    }
    if (out.size() - base > maxCharacters)
        out.truncate(base + maxCharacters);
    if (at < frame.size()) {
        out += QStringView(u" … (");
        out += QString::number(frame.size());
        out += QStringView(u" caracteres)");
    }
}

QString loggableFrame(QStringView frame, qsizetype maxCharacters) {
    QString out;
    appendLoggableFrame(out, frame, maxCharacters);
    return out;
}

namespace {
bool needsEscape(char16_t c) {
    if (c < 0x20)
        return c != u'\t';
    return (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029 || isBidiControl(c);
}
}  // namespace

QString escapedForLog(const QString& line) {
    qsizetype first = 0;
    while (first < line.size() && !needsEscape(line[first].unicode()))
        ++first;
    if (first == line.size())
        return line;
    QString out;
    out.reserve(line.size() + 16);
    out += QStringView(line).first(first);
    for (qsizetype i = first; i < line.size(); ++i) {
        const char16_t c = line[i].unicode();
        if (!needsEscape(c))
            out += QChar(c);
        else if (c == u'\n')
            out += QStringView(u"\\n");
        else if (c == u'\r')
            out += QStringView(u"\\r");
        else
            out += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0'));
    }
    return out;
}

}  // namespace kestrova
