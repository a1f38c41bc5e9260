// The faces bundled with the application data: `Fonts/Regular.ttf` and `Fonts/Bold.ttf` are the
// primary faces, every other font file there is a fallback, asked in name order for the
// characters the primary face lacks.
#include "engine/ui/FontFinder.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct Face {
    std::string file;
    TTF_Font* font = nullptr; // opened once, to ask which characters it has
};
std::vector<Face> s_Fallbacks;

bool IsFontFile(const std::filesystem::path& path)
{
    const std::string ext = path.extension().string();
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}
} // namespace

bool FontFinder::Start(std::string& regular, std::string& bold)
{
    const std::filesystem::path folder = Files::ApplicationDataPath() / "Fonts";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(folder / "Regular.ttf", ec)) {
        Log::Error("Text: no font in " + folder.string() + "; labels are not drawn.");
        return false;
    }
    regular = (folder / "Regular.ttf").string();
    bold = std::filesystem::is_regular_file(folder / "Bold.ttf", ec) ? (folder / "Bold.ttf").string() : regular;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::filesystem::path& path = entry.path();
        if (IsFontFile(path) && path.string() != regular && path.string() != bold) files.push_back(path.string());
    }
    std::sort(files.begin(), files.end());
    s_Fallbacks.clear();
    for (std::string& file : files) s_Fallbacks.push_back(Face{std::move(file), nullptr});
    return true;
}

void FontFinder::Stop()
{
    for (Face& face : s_Fallbacks)
        if (face.font != nullptr && TTF_WasInit()) TTF_CloseFont(face.font);
    s_Fallbacks.clear();
}

std::string FontFinder::Covering(std::uint32_t codepoint, bool)
{
    for (Face& face : s_Fallbacks) {
        if (face.font == nullptr) face.font = TTF_OpenFont(face.file.c_str(), 16);
        if (face.font != nullptr && TTF_GlyphIsProvided32(face.font, codepoint)) return face.file;
    }
    return {};
}

} // namespace engine
