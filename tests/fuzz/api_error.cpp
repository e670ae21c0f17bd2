// The back end's error bodies: how a failed reply becomes the CustomApiError that the screens show
// (its message by status, the "detail" text, the first error of each field).
//
// Input: the HTTP status as text, a line break, then the body, declared as JSON. A 401 also ends
// the session, which is no reading: it is read here as a 400.

#include "fuzz_support.h"

#include "core/api/custom_api_error.h"
#include "core/api/http_client.h"

using namespace kestrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [statusText, body] = fuzz::firstLine(fuzz::bytesOf(data, size));
    int status = statusText.toInt();
    if (status == 401)
        status = 400;
    HttpResponse response = responseOf(status, "application/json", body);
    const TransportError failure(TransportErrorKind::BadResponse, QStringLiteral("HTTP %1").arg(status), HttpRequest(),
                                 std::move(response));
    const CustomApiError error = toCustomApiError(failure);
    if (error.message.isEmpty())
        fuzz::fail("a failed reply gives an error without a message");
    (void)error.what();
    if (error.fieldErrors)
        for (const auto& [field, text] : *error.fieldErrors)
            (void)error.fieldError(field);
    return 0;
}
