/*
 * Keeps a process-wide list of the enabled sprite renderers and ties each renderer's sprite to its
 * stored path. Enabling joins the list, while disabling or destruction leaves it. Each renderer
 * remembers its own slot, so leaving needs no search.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/SpriteCache.h"

namespace engine {

REFRACT_REGISTER_COMPONENT(SpriteRenderer)

namespace {
std::vector<SpriteRenderer*>& Active()
{
    static std::vector<SpriteRenderer*> s_Active;
    return s_Active;
}
} // namespace

const std::vector<SpriteRenderer*>& SpriteRenderer::ActiveRenderers() { return Active(); }

SpriteRenderer::~SpriteRenderer() { Leave(); }

void SpriteRenderer::Awake()
{
    // Loads the sprite named by the path field, unless the sprite already set has that path.
    if (!m_SpritePath.empty() && (!m_Sprite || m_Sprite->Path() != m_SpritePath)) SetSprite(std::string_view(m_SpritePath));
}

void SpriteRenderer::OnEnable() { Join(); }
void SpriteRenderer::OnDisable() { Leave(); }

void SpriteRenderer::SetSprite(SpritePtr sprite)
{
    m_Sprite = std::move(sprite);
    m_SpritePath = m_Sprite ? m_Sprite->Path() : std::string();
}

bool SpriteRenderer::SetSprite(std::string_view path)
{
    SetSprite(SpriteCache::Load(path));
    return m_Sprite != nullptr;
}

void SpriteRenderer::Join()
{
    if (m_ActiveIndex >= 0) return;
    auto& active = Active();
    m_ActiveIndex = static_cast<std::int64_t>(active.size());
    active.push_back(this);
}

void SpriteRenderer::Leave()
{
    if (m_ActiveIndex < 0) return;
    auto& active = Active();
    const auto index = static_cast<std::size_t>(m_ActiveIndex);
    SpriteRenderer* last = active.back();
    // The last entry fills the gap: removing A from [A, B, C] gives [C, B], and C's index becomes
    // 0. When this renderer is itself the last, its index is rewritten here, so the reset to -1
    // must come at the end.
    active[index] = last;
    last->m_ActiveIndex = m_ActiveIndex;
    active.pop_back();
    m_ActiveIndex = -1;
}

} // namespace engine
