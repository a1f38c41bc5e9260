// Every sprite the game ships must decode through the same SVG rasteriser the renderer uses, and
// the sprites the game tints must stay white so the tint is the colour the player sees.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

const fs::path kSpriteRoot = fs::path(REFRACT_SOURCE_DATA_DIR) / "Resources" / "Sprite";
const fs::path kResourceRoot = fs::path(REFRACT_SOURCE_DATA_DIR) / "Resources";

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class SdlImage : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
        IMG_Init(0);
    }
    void TearDown() override
    {
        IMG_Quit();
        SDL_Quit();
    }
};
const auto* const s_SdlEnvironment = ::testing::AddGlobalTestEnvironment(new SdlImage);

// Pixels in one layout regardless of what the decoder produced.
SurfacePtr LoadRgba(const fs::path& file)
{
    SurfacePtr raw(IMG_Load(file.string().c_str()));
    if (!raw) return nullptr;
    return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

struct PixelStats {
    std::size_t Opaque = 0; // alpha >= 250
    std::size_t Visible = 0; // alpha > 0
    std::size_t Total = 0;
    std::uint8_t BrightestOpaque = 0; // the largest min(r, g, b) over opaque pixels
    double MeanOpaqueLevel = 0; // the mean min(r, g, b) over opaque pixels
};

PixelStats Measure(SDL_Surface* s)
{
    PixelStats stats;
    double levelSum = 0;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
            ++stats.Total;
            if (p[3] > 0) ++stats.Visible;
            if (p[3] >= 250) {
                ++stats.Opaque;
                const std::uint8_t level = std::min({p[0], p[1], p[2]});
                stats.BrightestOpaque = std::max(stats.BrightestOpaque, level);
                levelSum += level;
            }
        }
    }
    SDL_UnlockSurface(s);
    if (stats.Opaque > 0) stats.MeanOpaqueLevel = levelSum / static_cast<double>(stats.Opaque);
    return stats;
}

std::vector<std::string> AllSvgs()
{
    std::vector<std::string> files;
    if (!fs::is_directory(kSpriteRoot)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(kSpriteRoot)) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg")
            files.push_back(entry.path().lexically_relative(kSpriteRoot).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// A resource path names a sprite when the store would find it: ".svg" first, then ".png".
bool SpriteExists(const std::string& resourcePath)
{
    return fs::is_regular_file(kResourceRoot / (resourcePath + ".svg")) ||
        fs::is_regular_file(kResourceRoot / (resourcePath + ".png"));
}

} // namespace

TEST(SvgAssets, SpriteFolderHoldsSvgs) { EXPECT_GE(AllSvgs().size(), 30u) << "sprites expected under " << kSpriteRoot; }

class EverySvg : public ::testing::TestWithParam<std::string> {};

TEST_P(EverySvg, DecodesToAVisibleSurface)
{
    SurfacePtr surface = LoadRgba(kSpriteRoot / GetParam());
    ASSERT_TRUE(surface) << GetParam() << ": " << IMG_GetError();
    ASSERT_GT(surface->w, 0);
    ASSERT_GT(surface->h, 0);
    EXPECT_GT(Measure(surface.get()).Visible, 0u) << GetParam() << " decodes fully transparent";
}

INSTANTIATE_TEST_SUITE_P(Sprites, EverySvg, ::testing::ValuesIn(AllSvgs()), TestName);

// The view and the bullets multiply these by a tint: a grey or coloured base would darken or
// shift every tint, so each must reach (near) white somewhere opaque.
class TintedSprite : public ::testing::TestWithParam<std::string> {};

TEST_P(TintedSprite, HasAWhiteBase)
{
    SurfacePtr surface = LoadRgba(kSpriteRoot / (GetParam() + ".svg"));
    ASSERT_TRUE(surface) << GetParam() << ": " << IMG_GetError();
    EXPECT_GE(Measure(surface.get()).BrightestOpaque, 0xF0) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Sprites, TintedSprite,
    ::testing::Values("Misc/ground", "Misc/arrow", "Misc/select", "Misc/enemy", "Bullet/bullet", "Bullet/bart", "Bullet/arrow",
        "Bullet/bullet_small", "Bullet/cross"),
    TestName);

// Neighbouring ground tiles touch; a tile that leaves gaps shows the clear colour as a grid. The
// tile colours come from the tint alone, so its bevel may only be a faint grey.
TEST(SvgAssets, GroundCoversItsTileInNearWhite)
{
    SurfacePtr surface = LoadRgba(kSpriteRoot / "Misc" / "ground.svg");
    ASSERT_TRUE(surface) << IMG_GetError();
    const PixelStats stats = Measure(surface.get());
    EXPECT_GE(static_cast<double>(stats.Opaque) / static_cast<double>(stats.Total), 0.98);
    EXPECT_GE(stats.MeanOpaqueLevel, 240.0);
}

// Frames are drawn around a building's body: an opaque centre would hide it.
TEST(SvgAssets, FramesLeaveTheirCentreClear)
{
    for (const char* frame : {"Misc/frame_default", "Bullet/frame_launcher", "Modifier/frame_modifier"}) {
        SurfacePtr surface = LoadRgba(kSpriteRoot / (std::string(frame) + ".svg"));
        ASSERT_TRUE(surface) << frame << ": " << IMG_GetError();
        SDL_LockSurface(surface.get());
        const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
        const int cx = surface->w / 2;
        const int cy = surface->h / 2;
        const std::uint8_t alpha = pixels[static_cast<std::ptrdiff_t>(cy) * surface->pitch + cx * 4 + 3];
        SDL_UnlockSurface(surface.get());
        EXPECT_EQ(alpha, 0) << frame;
    }
}

// A sprite path that resolves to nothing falls back to the placeholder at run time; catch it here
// instead. The fallbacks themselves must exist.
TEST(SvgAssets, CatalogueAndFallbackSpritesExist)
{
    EXPECT_TRUE(SpriteExists("Sprite/Misc/sprite_default"));
    EXPECT_TRUE(SpriteExists("Sprite/Misc/frame_default"));

    const fs::path catalogue = kResourceRoot / "Config" / "BuildingData.json";
    if (!fs::is_regular_file(catalogue)) GTEST_SKIP() << "no catalogue at " << catalogue;
    std::ifstream in(catalogue);
    const nlohmann::json entries = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(entries.is_array()) << catalogue << " is not a JSON list";
    for (const auto& entry : entries) {
        for (const char* member : {"SpritePath", "FramePath"}) {
            const auto it = entry.find(member);
            if (it == entry.end() || !it->is_string() || it->get<std::string>().empty()) continue;
            EXPECT_TRUE(SpriteExists(it->get<std::string>()))
                << "entry " << entry.value("Id", -1) << ": " << member << " '" << it->get<std::string>() << "'";
        }
    }
}
