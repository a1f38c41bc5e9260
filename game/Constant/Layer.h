// Physics layer numbers the game tests against, looked up once from the engine's named layers.
#pragma once

#include <cstdint>

namespace Constant {

class Layer {
public:
    static const int BulletId;
    static const int EnemyId;
    static const int WallId;
    // Only bit WallId set.
    static const std::uint32_t WallMask;

    // Does nothing; calling it at start makes sure the table is initialised before play.
    static void Init() {}
};

} // namespace Constant
