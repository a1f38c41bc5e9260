// The resource store: files under one root folder (`data/Resources` in the source tree),
// addressed by path without extension ("Config/BuildingData" is Config/BuildingData.json).
//
// Text resources try the endings .json, .txt, .bytes in that order. `LoadAllTexts` lists every
// text resource directly inside a folder sorted by file name (byte order of the UTF-8 names),
// so "Map_10" comes before "Map_2"; level lists are numbered from that order.
// Templates are cached after their first load; other modules (sprites, audio clips) resolve
// their files through `Resolve` and keep caches of their own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Files.h"

namespace engine {

class Template;

struct TextAsset {
    std::string name; // file name without extension
    std::string path; // store path without extension ("Config/Map/Map_1")
    std::string text;
};

class ResourceStore {
public:
    explicit ResourceStore(std::filesystem::path root);

    // The store under the application data folder's "Resources".
    static ResourceStore& Shared();

    const std::filesystem::path& Root() const { return m_Root; }
    void SetRoot(std::filesystem::path root);

    // The file for a store path with the first ending that exists; none for paths that leave
    // the store (absolute, or with "..").
    std::optional<std::filesystem::path> Resolve(std::string_view path, std::initializer_list<const char*> endings) const;

    // Text resources are outside files too: a file above maxBytes, or one that is not a
    // regular file, is refused with an error logged.
    std::optional<std::string> LoadText(std::string_view path, std::uint64_t maxBytes = Files::MaxLevelBytes) const;
    std::vector<TextAsset> LoadAllTexts(std::string_view folder, std::uint64_t maxBytes = Files::MaxLevelBytes) const;
    // Null (with an error logged) when missing or not a template.
    std::shared_ptr<const Template> LoadTemplate(std::string_view path);
    void ClearCache();

private:
    std::filesystem::path m_Root;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> m_Templates;
};

} // namespace engine
