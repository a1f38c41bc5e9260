// Reads the building catalogue text: a JSON array of entry objects whose "Data" and "Track"
// members carry "$type" tags.
//
// Tags resolve only against a fixed allow-list (the launcher and value modifier records and
// the five track kinds); nothing is ever created from any other text. The reader is strict
// about the document as a whole: an unknown tag, a member of the wrong JSON kind or an entry
// that is not an object makes the text invalid and no entry is returned, so a bad catalogue
// never registers half of itself. Absent and null members keep their defaults; unknown
// members and the bullet records' run-time members are ignored.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Building/BuildingData.h"

namespace Core {

class BuildingDataReader {
public:
    struct Result {
        std::vector<std::shared_ptr<BuildingData>> Entries;
        // One line per problem, each naming the source, the entry and the member.
        std::vector<std::string> Errors;
        bool Ok() const { return Errors.empty(); }
    };

    static Result Read(std::string_view text, std::string_view sourceName);
};

} // namespace Core
