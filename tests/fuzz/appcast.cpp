// The appcast: the update feed (RSS with enclosures) that the updater reads before it downloads
// anything.
//
// Input: the feed's bytes. Every item it gives has a build number and an http or https address.

#include "fuzz_support.h"

#include "services/auto_updater.h"

using namespace kestrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QUrl feedUrl(QStringLiteral("https://updates.example.com/desktop/appcast.xml"));
    std::vector<AppcastItem> items;
    try {
        items = parseAppcast(fuzz::bytesOf(data, size), feedUrl);
    } catch (const AppcastError&) {
        return 0;
    }
    for (const AppcastItem& item : items) {
        if (item.build < 0 || item.length < -1)
            fuzz::fail("an appcast item with a negative build or length", item.version);
        if (item.url.scheme() != QLatin1String("https") && item.url.scheme() != QLatin1String("http"))
            fuzz::fail("an appcast item with another kind of address", item.url.toString());
    }
    return 0;
}
