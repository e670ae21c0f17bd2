#pragma once

#include "core/json.h"

#include <QString>

namespace kestrova {

// A reply as a console text, with every personal or secret value (names, e-mail, identity
// document, birth date, phone, passwords, tokens, identity-provider session) replaced by
// "[redacted]", at any depth. Other values are written as they are.
QString loggableJson(const Json& value);

}  // namespace kestrova
