#pragma once

#include "core/mask_text_input_formatter.h"
#include "core/text_input_formatter.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The PIX key and the bank of a withdrawal as the form writes and reads them.
namespace kestrova {

// The PIX key types the form offers, by their wire names, with their labels.
struct PixKeyType {
    QString wire;
    QString label;
};
const QList<PixKeyType>& pixKeyTypes();
// Whether `type` is one of pixKeyTypes().
bool isListedPixKeyType(const QString& type);
// The mask of a key type (none for "EMAIL"; any other type takes 32 letters or digits).
std::shared_ptr<const MaskTextInputFormatter> pixKeyMaskFor(const QString& type);

// The mask of the PIX key field, switched with the key type; no mask takes the text as typed.
class PixKeyMask : public TextInputFormatter {
public:
    void set(std::shared_ptr<const MaskTextInputFormatter> mask) { _mask = std::move(mask); }
    const std::shared_ptr<const MaskTextInputFormatter>& mask() const { return _mask; }
    // What is sent for a key shown in the field.
    QString unmask(const QString& shown) const { return _mask ? _mask->unmaskText(shown) : shown; }
    QString maskText(const QString& key) const { return _mask ? _mask->maskText(key) : key; }

    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const override;

private:
    std::shared_ptr<const MaskTextInputFormatter> _mask;
};

// "260 - Nu Pagamentos".
QString bankText(std::optional<qint64> code, const std::optional<QString>& name);
// The code before the first "-"; none when it is not a whole number.
std::optional<qint64> bankCodeOf(const QString& bankText);
// The bank text without its leading code and " - ".
QString bankNameOf(const QString& bankText);

}  // namespace kestrova
