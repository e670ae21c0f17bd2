#pragma once

#include "core/enum_traits.h"

namespace kestrova {

// The kind of a league round; the league page marks the CURRENT_ROUND.
enum class RoundType {
    CURRENT_ROUND,
    ROUND,
    END,
    INTERVAL,
};

template <>
struct EnumTraits<RoundType> {
    static constexpr const char* name = "RoundType";
    static constexpr std::array<EnumValue<RoundType>, 4> values{{
        {RoundType::CURRENT_ROUND, "CURRENT_ROUND", "CURRENT_ROUND"},
        {RoundType::ROUND, "ROUND", "ROUND"},
        {RoundType::END, "END", "END"},
        {RoundType::INTERVAL, "INTERVAL", "INTERVAL"},
    }};
};

}  // namespace kestrova
