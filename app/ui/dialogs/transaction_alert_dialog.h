#pragma once

#include <QImage>
#include <QWidget>

#include <qcoro6/qcoro/qcorotask.h>

#include <functional>

namespace kestrova {

class StackRouter;

// Asks the player to confirm that the personal data typed is true and their own, over the page
// blurred beneath it. Closes only by its buttons: "Voltar" and the close icon just close it;
// "Confirmar" starts the confirm action, without waiting for it, and closes it.
class TransactionAlertDialog : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<QCoro::Task<>()>;

    // `page` is what shows blurred beneath the dialog.
    TransactionAlertDialog(StackRouter& router, QWidget* page, Action onConfirmAction, QWidget* parent = nullptr);

    static constexpr qreal kBlurSigma = 10;

    void onConfirm();
    void close();
    QRect cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    StackRouter& _router;
    Action _action;
    QImage _backdrop;
    QWidget* _left;
    QWidget* _right;
    bool _closing = false;
};

}  // namespace kestrova
