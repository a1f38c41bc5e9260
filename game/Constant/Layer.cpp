#include "Constant/Layer.h"

#include "engine/scene/Layers.h"

namespace Constant {

const int Layer::BulletId = engine::Layers::NameToLayer("Bullet");
const int Layer::EnemyId = engine::Layers::NameToLayer("Enemy");
const int Layer::WallId = engine::Layers::NameToLayer("Wall");
// The layer number is taken modulo 32, as a shift of a 32-bit mask is.
const std::uint32_t Layer::WallMask = 1u << (static_cast<std::uint32_t>(engine::Layers::NameToLayer("Wall")) & 31u);

} // namespace Constant
