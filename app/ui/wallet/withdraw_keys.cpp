/*
 * Helpers for the withdrawal form's PIX key and bank texts: the offered key types with their
 * masks, and joining a bank's code and name into one "code - name" text that submit splits back.
 * bankText, bankCodeOf and bankNameOf must keep the same " - " layout.
 */
#include "ui/wallet/withdraw_keys.h"

#include <QRegularExpression>

namespace kestrova {

namespace {

const QString kPhone = QStringLiteral("PHONE_NUMBER");
const QString kCpf = QStringLiteral("CPF");
const QString kEmail = QStringLiteral("EMAIL");

}  // namespace

// Built once, on the first call; its order is the order in which the type list shows the types.
const QList<PixKeyType>& pixKeyTypes() {
    static const QList<PixKeyType> types{
        {kPhone, QStringLiteral("Celular")}, {kCpf, QStringLiteral("CPF")}, {kEmail, QStringLiteral("E-mail")}};
    return types;
}

bool isListedPixKeyType(const QString& type) {
    return type == kPhone || type == kCpf || type == kEmail;
}

// "EMAIL" gets no mask; an empty or unknown type gets 32 letter-or-digit slots.
std::shared_ptr<const MaskTextInputFormatter> pixKeyMaskFor(const QString& type) {
    if (type == kPhone)
        return std::make_shared<MaskTextInputFormatter>(QStringLiteral("(##) #####-####"));
    if (type == kCpf)
        return std::make_shared<MaskTextInputFormatter>(QStringLiteral("###.###.###-##"));
    if (type == kEmail)
        return nullptr;
    return std::make_shared<MaskTextInputFormatter>(QString(32, QLatin1Char('#')),
                                                    MaskTextInputFormatter::Slot::letterOrDigit);
}

TextEditingValue PixKeyMask::formatEditUpdate(const TextEditingValue& oldValue,
                                              const TextEditingValue& newValue) const {
    return _mask ? _mask->formatEditUpdate(oldValue, newValue) : newValue;
}

// A missing part becomes empty: no code gives " - Alpha", and no name gives "12 - ".
QString bankText(std::optional<qint64> code, const std::optional<QString>& name) {
    return (code ? QString::number(*code) : QString()) + QStringLiteral(" - ") + name.value_or(QString());
}

// "12 - Alpha" gives 12, and " - Alpha" gives none. The 18-digit cap keeps toLongLong within
// qint64.
std::optional<qint64> bankCodeOf(const QString& bankText) {
    const qsizetype dash = bankText.indexOf(QLatin1Char('-'));
    const QString head = (dash < 0 ? bankText : bankText.left(dash)).trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    if (!digits.match(head).hasMatch())
        return std::nullopt;
    return head.toLongLong();
}

QString bankNameOf(const QString& bankText) {
    // Only a leading run of digits followed by " - " is removed, so " - Alpha" stays as it is.
    static const QRegularExpression code(QStringLiteral("^\\d+ - "));
    QString name = bankText;
    name.remove(code);
    return name;
}

}  // namespace kestrova
