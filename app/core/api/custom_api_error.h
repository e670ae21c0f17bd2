#pragma once

#include "core/api/http_client.h"

#include <QString>

#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace kestrova {

// The one error of the data layer: the user's text for the failure, the server's "detail" and
// its first error per field.
class CustomApiError : public std::exception {
public:
    using FieldErrors = std::vector<std::pair<QString, QString>>;

    CustomApiError() = default;
    explicit CustomApiError(QString message, std::optional<FieldErrors> fieldErrors = std::nullopt,
                            std::optional<QString> detail = std::nullopt);

    QString message;
    std::optional<FieldErrors> fieldErrors;
    std::optional<QString> detail;
    // The reply's HTTP status; none when no reply came (a time-out, a broken connection).
    std::optional<int> status;
    // The request had gone out and no answer came: the back end may have carried it out.
    bool unanswered = false;

    // The first error of a field, or none.
    std::optional<QString> fieldError(const QString& field) const;

    static CustomApiError fromTransportError(const TransportError& error);
    const char* what() const noexcept override { return _what.c_str(); }

private:
    static QString _handleError(int status);
    static QString _getValue(const Json& value);

    std::string _what;
};

inline CustomApiError toCustomApiError(const TransportError& error) {
    return CustomApiError::fromTransportError(error);
}

}  // namespace kestrova
