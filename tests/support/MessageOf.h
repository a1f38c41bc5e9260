// The message of the invalid_argument a call throws, for tests of the services' argument checks,
// which promise exact short English messages.
#pragma once

#include <stdexcept>
#include <string>

template <class F>
std::string MessageOf(F&& f)
{
    try {
        f();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "(nothing thrown)";
}
