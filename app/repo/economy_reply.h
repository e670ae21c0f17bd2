#pragma once

// How the economy repositories build their requests and read their replies.

#include "core/api/http_client.h"
#include "core/decode_error.h"
#include "models/record.h"

#include <vector>

namespace kestrova::economy_reply {

// A request that carries no body at all (not even "{}").
inline HttpRequest bodiless(const QByteArray& method, const QString& path) {
    HttpRequest request;
    request.method = method;
    request.path = path;
    return request;
}

// Whether the reply brought nothing: no bytes, or a JSON null.
inline bool isEmpty(const HttpResponse& reply) {
    return reply.body.trimmed().isEmpty() || (reply.isJson && reply.data.is_null());
}

// Whether the reply is text rather than an object or list: a JSON string, or a body that is not JSON.
inline bool isText(const HttpResponse& reply) {
    return reply.isJson ? reply.data.is_string() : !reply.body.isEmpty();
}

inline const Json& object(const HttpResponse& reply) {
    if (!reply.isJson || !reply.data.is_object())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The reply is not a JSON object"));
    return reply.data;
}

template <class R>
R record(const HttpResponse& reply) {
    return R::fromJson(object(reply));
}

// A bare JSON array of objects.
template <class R>
std::vector<R> list(const HttpResponse& reply) {
    if (!reply.isJson || !reply.data.is_array())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The reply is not a JSON list"));
    return recordsFromJson<R>(reply.data);
}

// The array under "results" of a page; the paging keys are not read.
template <class R>
std::vector<R> results(const HttpResponse& reply) {
    const Json& page = object(reply);
    const auto found = page.find("results");
    if (found == page.end())
        throw DecodeError(DecodeError::Kind::MissingKey, QStringLiteral("The reply has no \"results\""));
    return recordsFromJson<R>(*found);
}

}  // namespace kestrova::economy_reply
