/*
 * Builds the decoding failure and keeps UTF-8 text for what().
 */
#include "core/decode_error.h"

namespace kestrova {

// `_utf8` reads `_message`, which is declared first and so is already set.
DecodeError::DecodeError(Kind kind, QString message)
    : _kind(kind), _message(std::move(message)), _utf8(_message.toStdString()) {}

}  // namespace kestrova
