#pragma once

#include <QString>

#include <functional>

class QHBoxLayout;

namespace kestrova {

// The identity verification as the account page shows it.
struct IdentityRowState {
    bool approved = false;
    QString status;  // the back end's word: "DECLINED" shows the refusal
    bool refreshing = false;
};

// Fills `line` (emptied first) with the verification's row: verified, refused, or the button that
// starts it; then the refresh button, or a spinner while the status is asked for.
void fillIdentityRow(QHBoxLayout* line, const IdentityRowState& row, std::function<void()> verify,
                     std::function<void()> refresh);

}  // namespace kestrova
