// Whole HTTP replies through the client's reading path: status, content type and body become the
// HttpResponse that every repository reads, and a failed one the CustomApiError of the screens.
//
// Input: the status as text, a line break, the Content-Type value, a line break, then the body.
// A reply that declares JSON holds the parsed body only when it parses; its json() is then that
// value, and otherwise the body as text. A 401 also ends the session, which is no reading: it is
// read here as a 400.

#include "fuzz_support.h"

#include "core/api/custom_api_error.h"
#include "core/api/http_client.h"

using namespace kestrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [statusText, rest] = fuzz::firstLine(fuzz::bytesOf(data, size));
    const auto [contentType, body] = fuzz::firstLine(rest);
    int status = statusText.toInt();
    if (status == 401)
        status = 400;
    const HttpResponse response = responseOf(status, contentType, body);
    if (response.status != status || response.body != body)
        fuzz::fail("a reply does not keep its status and body");
    const Json json = response.json();
    if (!response.isJson && json != Json(body.toStdString()))
        fuzz::fail("a reply that is not JSON does not give its body as text");
    if (status >= 200 && status <= 299)
        return 0;
    // As the client does with a failed reply: the error carries it to the interceptors and the screen.
    const TransportError failure(TransportErrorKind::BadResponse, QStringLiteral("HTTP %1").arg(status), HttpRequest(),
                                 response);
    (void)toCustomApiError(failure).message;
    return 0;
}
