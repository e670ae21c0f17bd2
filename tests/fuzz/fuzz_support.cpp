#include "fuzz_support.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace kestrova::fuzz {

void fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n%s\n", what, detail.left(2000).toLocal8Bit().constData());
    std::abort();
}

}  // namespace kestrova::fuzz

// Once per process, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The readers log every input they skip; millions of lines would only slow the run down.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Local date-times go through a zone with daylight-saving changes, as the players' zone had.
    qputenv("TZ", "America/Sao_Paulo");
    tzset();
    return 0;
}
