#pragma once

#include <QWidget>

class QAbstractButton;

namespace kestrova {

class AppTextField;
class StackRouter;
class TextEditingController;
class VantorAuraElevatedButton;

// The gem transfer form in the converter's dress: one amount field, "Cancelar" and "Continuar".
// It sends nothing: "Continuar" leaves everything as it was.
class GemTransactionScreen : public QWidget {
    Q_OBJECT
public:
    explicit GemTransactionScreen(StackRouter& router, QWidget* parent = nullptr);

    AppTextField* amountField() const { return _field; }
    TextEditingController* amount() const { return _amount; }
    QAbstractButton* cancelButton() const { return _cancel; }
    VantorAuraElevatedButton* continueButton() const { return _continue; }

private:
    void close();

    StackRouter& _router;
    TextEditingController* _amount;
    AppTextField* _field = nullptr;
    QAbstractButton* _cancel = nullptr;
    VantorAuraElevatedButton* _continue = nullptr;
};

}  // namespace kestrova
