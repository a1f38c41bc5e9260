/*
 * Maps extensionless store paths to files below a root folder and reads text and templates from
 * them. Both Resolve and LoadAllTexts pass their path through SafeRelative before touching the
 * disk. LoadTemplate builds on LoadText, which builds on Resolve, and it alone fills the cache
 * that SetRoot and ClearCache empty.
 */
#include "engine/resources/ResourceStore.h"

#include <algorithm>
#include <system_error>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/resources/Template.h"

namespace engine {

namespace {
constexpr std::initializer_list<const char*> kTextEndings = {".json", ".txt", ".bytes"};

bool SafeRelative(std::string_view path)
{
    // An empty path is refused too, so LoadAllTexts with an empty folder returns nothing rather
    // than the files in the root.
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    std::filesystem::path p(path);
    // Whole path parts are compared: "a/../b" is refused, while "a..b" passes.
    for (const auto& part : p)
        if (part == "..") return false;
    return !p.has_root_name();
}
} // namespace

ResourceStore::ResourceStore(std::filesystem::path root) : m_Root(std::move(root)) {}

ResourceStore& ResourceStore::Shared()
{
    static ResourceStore s_Store(Files::ApplicationDataPath() / "Resources");
    return s_Store;
}

void ResourceStore::SetRoot(std::filesystem::path root)
{
    m_Root = std::move(root);
    // Templates are keyed by store path alone, so entries from the old root would otherwise answer
    // for the new one.
    ClearCache();
}

std::optional<std::filesystem::path> ResourceStore::Resolve(
    std::string_view path, std::initializer_list<const char*> endings) const
{
    if (!SafeRelative(path)) return std::nullopt;
    std::error_code ec;
    for (const char* ending : endings) {
        // The ending is appended to the text, not swapped for an existing extension: "v1.2"
        // becomes "v1.2.json".
        std::filesystem::path candidate = m_Root / std::filesystem::path(std::string(path) + ending);
        // With the error code overload, a file that cannot be queried counts as absent instead of
        // throwing.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> ResourceStore::LoadText(std::string_view path, std::uint64_t maxBytes) const
{
    // The first ending that exists decides: if that file cannot be read, the later endings are not
    // tried.
    auto file = Resolve(path, kTextEndings);
    if (!file) return std::nullopt;
    Files::ReadResult read = Files::ReadFile(*file, maxBytes);
    if (!read.Ok()) {
        Log::Error(read.Error);
        return std::nullopt;
    }
    return std::move(read.Bytes);
}

std::vector<TextAsset> ResourceStore::LoadAllTexts(std::string_view folder, std::uint64_t maxBytes) const
{
    std::vector<TextAsset> result;
    if (!SafeRelative(folder)) return result;
    std::error_code ec;
    const std::filesystem::path dir = m_Root / std::filesystem::path(folder);
    if (!std::filesystem::is_directory(dir, ec)) return result;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string ext = entry.path().extension().string();
        if (std::find_if(kTextEndings.begin(), kTextEndings.end(), [&](const char* e) { return ext == e; }) != kTextEndings.end())
            files.push_back(entry.path());
    }
    // Directory iteration has no defined order, so the sort is what makes the result repeatable.
    std::sort(
        files.begin(), files.end(), [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    for (const auto& file : files) {
        Files::ReadResult read = Files::ReadFile(file, maxBytes);
        if (!read.Ok()) {
            Log::Error(read.Error);
            // One unreadable file is logged and left out; the others are still returned.
            continue;
        }
        const std::string name = file.stem().string();
        // Files that differ only in their ending, such as A.json and A.txt, both appear here under
        // the same path, whereas LoadText picks one.
        result.push_back({name, std::string(folder) + "/" + name, std::move(read.Bytes)});
    }
    return result;
}

std::shared_ptr<const Template> ResourceStore::LoadTemplate(std::string_view path)
{
    if (auto it = m_Templates.find(path); it != m_Templates.end()) return it->second;
    auto text = LoadText(path, Files::MaxTemplateBytes);
    if (!text) {
        Log::Error("Template '" + std::string(path) + "' not found in the resource store.");
        return nullptr;
    }
    std::shared_ptr<const Template> templ = Template::Parse(std::string(path), *text);
    // Only a successful parse is cached, so a template that failed is read again on the next
    // request.
    if (templ) m_Templates.emplace(std::string(path), templ);
    return templ;
}

void ResourceStore::ClearCache() { m_Templates.clear(); }

} // namespace engine
