#pragma once

#include <QObject>
#include <QString>

namespace kestrova {

// The text of a field, held by the screen that reads it; fields show it and write into it.
class TextEditingController : public QObject {
    Q_OBJECT
public:
    explicit TextEditingController(QString text = QString(), QObject* parent = nullptr)
        : QObject(parent), _text(std::move(text)) {}

    const QString& text() const { return _text; }
    void setText(const QString& text) {
        if (text == _text)
            return;
        _text = text;
        Q_EMIT textChanged(_text);
    }
    void clear() { setText(QString()); }

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    QString _text;
};

}  // namespace kestrova
