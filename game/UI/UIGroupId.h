// The layers forms open into.
#pragma once

#include <cstdint>

enum class UIGroupId : std::uint8_t {
    Normal = 0,
    Top = 1,
};
