// Trigonometry of floats that gives exactly the bits of the maths library's double-precision
// functions rounded to float, in about half the time (sine and cosine) or three quarters
// (arctangent): the bullets' tracks and headings take one of each per bullet and step.
//
// A float result of a double function is decided by the rounding: the library's result and a
// fast one that is within a known bound of the true value round to the same float unless the
// true value lies within that bound of a midpoint between two floats. The fast path here (a
// table of angles and a few terms of a series) is accurate to about 1e-15 and checks a margin
// of 2^-40 around its result: when no midpoint lies inside, its float is the library's;
// otherwise (about once in 30,000 calls) it asks the library. So a simulation that took its
// angles from the library keeps every bit.
#pragma once

namespace engine {

class FloatTrig {
public:
    // static_cast<float>(std::cos(double(radians))) and the same of std::sin, bit for bit.
    static void SinCos(float radians, float& sine, float& cosine);
    // static_cast<float>(std::atan2(double(y), double(x)) * scale), bit for bit.
    static float Atan2Scaled(float y, float x, double scale);

    // Margin, relative, that the fast result's rounding must clear.
    static constexpr double Margin = 1.0 / 1099511627776.0; // 2^-40
};

} // namespace engine
