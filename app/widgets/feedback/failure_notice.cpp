/*
 * Words a failure as the lead of `how` followed by its own text, or by the failure's text when it
 * has none, and shows that in a white-text snack bar.
 */
#include "widgets/feedback/failure_notice.h"

#include "widgets/feedback/snack_bar.h"

namespace kestrova {

QString failureText(const Failure& failure, const FailureTelling& how) {
    return how.lead + how.text.value_or(failure.text);
}

void tellFailure(QWidget* view, const Failure& failure, const FailureTelling& how) {
    throwSnackBar(view, failureText(failure, how), how.background, palette::white, how.duration);
}

}  // namespace kestrova
