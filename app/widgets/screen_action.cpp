/*
 * Ties an Action to a view: the action's runningChanged reaches busyChanged, bound buttons swap to
 * a busy label with no press action while busy, and faults either bring up the unexpected-error
 * snack bar or are reported under the view's object name. finishWhenGone ends an action once a
 * page is destroyed.
 */
#include "widgets/screen_action.h"

#include "core/error_sink.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QWidget>

namespace kestrova {

ScreenAction::ScreenAction(QWidget* view, Action* action)
    : QObject(view), _view(view), _action(action != nullptr ? action : new Action(this)), _life(this) {
    connect(_action, &Action::runningChanged, this, &ScreenAction::busyChanged);
}

ScreenAction::~ScreenAction() = default;

void ScreenAction::setBusy(bool busy) {
    if (busy)
        _action->hold();
    else
        _action->finish();
}

void ScreenAction::bindButton(VantorAuraElevatedButton* button, const QString& busyLabel) {
    // The label and press action are captured at bind time, so the button returns to these values
    // after each busy spell.
    const QString label = button->params().child;
    const std::function<void()> action = button->params().onPressed;
    const auto show = [button, label, action, busyLabel](bool busy) {
        VantorAuraElevatedButton::Params params = button->params();
        params.child = busy ? busyLabel : label;
        params.onPressed = busy ? std::function<void()>() : action;
        button->setParams(params);
    };
    // The button is the connection's context, so the connection goes when the button does.
    connect(this, &ScreenAction::busyChanged, button,
            [show](bool busy) { guarded(QStringLiteral("busy button"), [&] { show(busy); }); });
    // A button bound during a run shows its busy state at once.
    if (isBusy())
        show(true);
}

void ScreenAction::showUnexpectedFailure() {
    setBusy(false);
    throwUnexpectedErrorSnackBar(_view);
}

void ScreenAction::reportFault(std::exception_ptr fault) {
    // _view is a QPointer, so a gone view gives an empty name and the fallback label.
    const QString where = _view ? _view->objectName() : QString();
    reportException(fault, where.isEmpty() ? QStringLiteral("screen action") : where);
}

void finishWhenGone(Action& action, QObject* page) {
    if (page == nullptr)
        action.finish();
    else
        QObject::connect(page, &QObject::destroyed, &action, &Action::finish);
}

}  // namespace kestrova
