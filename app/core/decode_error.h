#pragma once

#include <QString>

#include <exception>
#include <string>

namespace kestrova {

// The one failure of every JSON reader. It passes unchanged out of every enclosing reader: one
// bad element fails the whole list and the record that holds it.
class DecodeError : public std::exception {
public:
    enum class Kind {
        MissingKey,    // a required key absent or null
        WrongType,     // a value of the wrong JSON type
        OutOfRange,    // a number too large for an integer field
        BadDateTime,   // a text that is not an ISO-8601 date-time
        BadEnumValue,  // a text that is none of an enumeration's wire texts
        BadBirthdate,  // a birth date that names no real date: "Data inválida"
    };

    DecodeError(Kind kind, QString message);

    Kind kind() const { return _kind; }
    const QString& message() const { return _message; }
    const char* what() const noexcept override { return _utf8.c_str(); }

private:
    Kind _kind;
    QString _message;
    std::string _utf8;
};

}  // namespace kestrova
