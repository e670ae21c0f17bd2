#pragma once

#include "core/api/loadable.h"
#include "theme/colors.h"

#include <QColor>
#include <QString>

#include <chrono>
#include <optional>

class QWidget;

namespace kestrova {

// How a page words and colours a failure it tells in a snack bar; each area keeps its own red.
struct FailureTelling {
    QString lead;                 // before the failure's text ("Erro ao vincular: ")
    std::optional<QString> text;  // said instead of the failure's text
    QColor background = feedback_colors::error;
    std::chrono::milliseconds duration{4000};  // how long the bar stays
};

// The one way a page tells the player that a call failed: one red snack bar in `view`'s window
// with the failure's text as `how` words it. Nothing when the view has gone.
void tellFailure(QWidget* view, const Failure& failure, const FailureTelling& how = {});

// The text `how` makes of `failure`, for a page that says it inline instead of in a bar.
QString failureText(const Failure& failure, const FailureTelling& how = {});

}  // namespace kestrova
