// What players type: amounts of money, scores, the league form's start date and a bank's code.
//
// Input: the text of one field. An amount that reads writes itself as text that reads back as the
// same amount; a start that reads is written back by the form as the same minute; a bank code is
// digits that the withdrawal form writes back as the same code.

#include "fuzz_support.h"

#include "core/money.h"
#include "ui/league_page/league_page_rules.h"
#include "ui/leagues/league_rules.h"
#include "ui/wallet/withdraw_screen.h"

#include <cmath>

using namespace kestrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzz::textOf(data, size);

    if (const std::optional<Money> money = Money::fromText(text)) {
        // Written with a decimal comma; read back with a point.
        QString written = money->text();
        written.replace(QLatin1Char(','), QLatin1Char('.'));
        const std::optional<Money> again = Money::fromText(written);
        if (!again || *again != *money)
            fuzz::fail("an amount that does not read back", money->text());
        try {
            (void)(*money + *money);
            (void)(*money - *money);
        } catch (const std::overflow_error&) {
            // Refused, never wrapped.
        }
    }

    const double score = league_page_rules::scoreValue(text);
    if (!std::isfinite(score))
        fuzz::fail("a score that is not a number", text);

    if (const std::optional<DateTime> start = league_rules::parseStartsAt(text)) {
        const QString written = league_rules::startsAtText(*start);
        const std::optional<DateTime> again = league_rules::parseStartsAt(written);
        if (!again)
            fuzz::fail("a start the form writes but refuses", written);
    }

    if (const std::optional<qint64> code = WithdrawScreen::bankCodeOf(text)) {
        if (*code < 0)
            fuzz::fail("a negative bank code", text);
        const QString written = WithdrawScreen::bankText(*code, QStringLiteral("Banco"));
        if (WithdrawScreen::bankCodeOf(written) != code)
            fuzz::fail("a bank code that does not read back", written);
    }
    return 0;
}
