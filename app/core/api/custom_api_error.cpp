/*
 * Turns a transport failure into the player's text, the HTTP status, whether the request went
 * unanswered, and the server's detail or per-field errors read from a JSON object body.
 * fromTransportError starts from the text for the failure's kind. For a bad response with a reply,
 * it then replaces that text with the one for the status. what() reads a copy of the message,
 * which each such change must refresh.
 */
#include "core/api/custom_api_error.h"

namespace kestrova {

namespace {

QString messageFor(TransportErrorKind kind) {
    switch (kind) {
    case TransportErrorKind::ConnectionTimeout:
        return QStringLiteral("Tempo máximo de conexão excedido");
    case TransportErrorKind::SendTimeout:
        return QStringLiteral("Tempo máximo de envio excedido");
    case TransportErrorKind::ReceiveTimeout:
        return QStringLiteral("Tempo máximo excedido");
    case TransportErrorKind::BadCertificate:
        return QStringLiteral("Certificado inválido");
    case TransportErrorKind::BadResponse:
        return QString();  // by the status
    case TransportErrorKind::Cancel:
        return QStringLiteral("Requisição cancelada");
    case TransportErrorKind::ConnectionError:
        return QStringLiteral("Erro de conexão");
    case TransportErrorKind::Unknown:
        break;
    }
    return QStringLiteral("Erro desconhecido");
}

// A JSON value as text: texts as they are, anything else in its JSON form.
QString textOf(const Json& value) {
    // A string is taken as it is, while a number such as 5 becomes "5" and an object its dumped
    // JSON.
    return value.is_string() ? jsonText(value) : QString::fromStdString(value.dump());
}

}  // namespace

CustomApiError::CustomApiError(QString message, std::optional<FieldErrors> fieldErrors, std::optional<QString> detail)
    : message(std::move(message)), fieldErrors(std::move(fieldErrors)), detail(std::move(detail)) {
    _what = this->message.toStdString();
}

std::optional<QString> CustomApiError::fieldError(const QString& field) const {
    if (!fieldErrors)
        return std::nullopt;
    // A linear scan where the first entry with the field's name wins.
    for (const auto& [name, text] : *fieldErrors)
        if (name == field)
            return text;
    return std::nullopt;
}

QString CustomApiError::_handleError(int status) {
    switch (status) {
    case 400:
        return QStringLiteral("Erro nos dados enviados");
    case 401:
        return QStringLiteral("Não autorizado");
    case 403:
        return QStringLiteral("Você não tem permissão para esta ação");
    case 404:
        return QStringLiteral("Não encontrado");
    case 422:
        return QStringLiteral("Sua solicitação não pôde ser processada. Por favor, entre em contato com o suporte.");
    default:
        return QStringLiteral("Ops, tivemos um erro");
    }
}

QString CustomApiError::_getValue(const Json& value) {
    // Only the first element of a list counts; the caller skips empty lists, since front() of one
    // has no element.
    if (value.is_array())
        return textOf(value.front());
    return textOf(value);
}

CustomApiError CustomApiError::fromTransportError(const TransportError& error) {
    CustomApiError result(messageFor(error.kind()));
    result.unanswered = error.unanswered();
    // Without a bad response carrying a reply, status stays empty and the kind's text is the
    // message.
    if (error.kind() != TransportErrorKind::BadResponse || !error.response())
        return result;
    const HttpResponse& response = *error.response();
    result.status = response.status;
    if (response.isJson && response.data.is_object()) {
        const Json& body = response.data;
        const auto detail = body.find("detail");
        if (detail != body.end()) {
            // A null or empty-list detail says nothing; showing "null" would be wrong.
            if (detail->is_array() && !detail->empty())
                result.detail = textOf(detail->front());
            else if (!detail->is_array() && !detail->is_null())
                result.detail = textOf(*detail);
        } else {
            // Field errors are gathered only when the body has no detail key: {"email": ["taken",
            // "bad"]} yields ("email", "taken").
            FieldErrors fields;
            for (const auto& [key, value] : body.items()) {
                if (value.is_array() && value.empty())
                    continue;
                fields.emplace_back(QString::fromStdString(key), _getValue(value));
            }
            result.fieldErrors = std::move(fields);
        }
    }
    // The status sets the final text, so 403 gives the permission message and 500 the generic one,
    // while the server's own words stay in detail.
    result.message = _handleError(response.status);
    result._what = result.message.toStdString();
    // A 401 has ended the session already: the interceptors of the client that got it did that.
    return result;
}

}  // namespace kestrova
