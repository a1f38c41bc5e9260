#include "engine/core/Files.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace {
std::optional<std::filesystem::path> s_Persistent;
std::optional<std::filesystem::path> s_Application;
} // namespace

std::filesystem::path Files::PersistentDataPath()
{
    if (s_Persistent) return *s_Persistent;
    if (const char* env = std::getenv("REFRACT_DATA_DIR"); env != nullptr && *env != '\0') {
        s_Persistent = std::filesystem::path(env);
    } else if (char* pref = SDL_GetPrefPath("", "Refract"); pref != nullptr) {
        s_Persistent = std::filesystem::path(pref);
        SDL_free(pref);
    } else {
        s_Persistent = std::filesystem::temp_directory_path() / "Refract";
    }
    std::error_code ec;
    std::filesystem::create_directories(*s_Persistent, ec);
    return *s_Persistent;
}

void Files::SetPersistentDataPath(const std::filesystem::path& path)
{
    s_Persistent = path;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
}

std::filesystem::path Files::ApplicationDataPath()
{
    if (s_Application) return *s_Application;
    if (const char* env = std::getenv("REFRACT_APP_DIR"); env != nullptr && *env != '\0') {
        s_Application = std::filesystem::path(env);
        return *s_Application;
    }
    std::error_code ec;
    std::filesystem::path source(REFRACT_SOURCE_DATA_DIR);
    if (std::filesystem::is_directory(source / "Resources", ec)) {
        s_Application = source;
        return *s_Application;
    }
    if (char* base = SDL_GetBasePath(); base != nullptr) {
        s_Application = std::filesystem::path(base) / ".." / "share" / "refract";
        SDL_free(base);
    } else {
        s_Application = std::filesystem::current_path(ec) / "data";
    }
    return *s_Application;
}

void Files::SetApplicationDataPath(const std::filesystem::path& path) { s_Application = path; }

std::optional<std::string> Files::ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<std::vector<std::uint8_t>> Files::ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<std::string> Files::WriteAtomic(const std::filesystem::path& path, std::string_view bytes)
{
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot open " + temp.string() + " for writing";
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return "cannot write " + temp.string();
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return "cannot replace " + path.string() + ": " + ec.message();
    }
    return std::nullopt;
}

} // namespace engine
