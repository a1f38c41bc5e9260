/*
 * Turns catalogue text into entries in one pass while collecting problems instead of stopping at
 * the first. Read parses the text and hands each array element to a Reader, whose Entry fills the
 * plain members and passes the nested ones on to Data, Bullet, TrackMember, Vector and Colour. All
 * of them report through Error and carry on, so one run can show an author many mistakes. The
 * shared error list also decides the outcome: a single line in it makes Read withhold every entry.
 */
#include "Core/Building/BuildingDataReader.h"

#include <functional>
#include <utility>

#include "Core/JsonRead.h"
#include "engine/core/JsonText.h"

namespace Core {

namespace {

using Json = nlohmann::json;

// Limits the detailed lines, so a file that is wrong throughout does not flood the log; later
// problems are only counted.
constexpr std::size_t MaxErrors = 50;

// Collects the problems of one document with the path of the member they concern.
class Reader {
public:
    explicit Reader(std::string_view source) : m_Source(source) {}

    std::vector<std::string> Errors;

    void Error(const std::string& where, const std::string& what)
    {
        if (Errors.size() < MaxErrors)
            Errors.push_back(m_Source + ": " + where + ": " + what);
        else
            ++m_Dropped;
    }

    // Adds its line past the limit on purpose: 53 problems give 50 lines and one saying "3 more
    // problems not shown". It belongs after the last Error call, since the count is final only
    // then.
    void Finish()
    {
        if (m_Dropped > 0) Errors.push_back(m_Source + ": " + std::to_string(m_Dropped) + " more problems not shown");
    }

    // The common path of all scalar members: a missing one leaves out as the caller initialised
    // it, which is how defaults survive. The name is appended to where directly, so where must
    // already end in its separator, such as "entry 3: " or "BulletData.".
    template <typename T, typename Fn>
    void Field(const Json& object, const char* name, const std::string& where, T& out, Fn read)
    {
        const Json* value = JsonRead::Member(object, name);
        if (value == nullptr) return;
        if (auto error = read(*value, out)) Error(where + name, *error);
    }

    void Int(const Json& o, const char* n, const std::string& w, std::int32_t& out) { Field(o, n, w, out, JsonRead::Int32); }
    void Float(const Json& o, const char* n, const std::string& w, float& out) { Field(o, n, w, out, JsonRead::Float); }
    void Bool(const Json& o, const char* n, const std::string& w, bool& out) { Field(o, n, w, out, JsonRead::Bool); }
    void String(const Json& o, const char* n, const std::string& w, std::string& out) { Field(o, n, w, out, JsonRead::String); }

    // Objects of a fixed class carry no tag; one that does names a class we never create.
    bool Untagged(const Json& object, const std::string& where)
    {
        // Even a null "$type" is refused here, whereas Tag treats null as no tag at all.
        auto tag = object.find("$type");
        if (tag == object.end()) return true;
        Error(where + "$type", "a tag is not allowed here (" + tag->dump() + ")");
        return false;
    }

    void Vector(const Json& object, const char* name, const std::string& where, engine::Vec2& out)
    {
        const Json* value = JsonRead::Member(object, name);
        if (value == nullptr) return;
        std::string path = where + name;
        if (!value->is_object()) return Error(path, "expected an object with \"x\" and \"y\", got " + JsonRead::KindName(*value));
        if (!Untagged(*value, path + ".")) return;
        // Reading starts from a fresh vector, not from out, so once the object is present an
        // omitted component does not keep the record's default. Only a wholly absent member leaves
        // out alone.
        engine::Vec2 v{};
        Float(*value, "x", path + ".", v.x);
        Float(*value, "y", path + ".", v.y);
        out = v;
    }

    void Colour(const Json& object, const char* name, const std::string& where, engine::Rgba& out)
    {
        const Json* value = JsonRead::Member(object, name);
        if (value == nullptr) return;
        std::string path = where + name;
        if (!value->is_object())
            return Error(path, "expected an object with \"r\", \"g\", \"b\", \"a\", got " + JsonRead::KindName(*value));
        if (!Untagged(*value, path + ".")) return;
        // A colour read from JSON starts transparent black, not at the record's white.
        engine::Rgba c{0.0f, 0.0f, 0.0f, 0.0f};
        Float(*value, "r", path + ".", c.r);
        Float(*value, "g", path + ".", c.g);
        Float(*value, "b", path + ".", c.b);
        Float(*value, "a", path + ".", c.a);
        // A colour given as {"r": 1} replaces the default with (1, 0, 0, 0), which is fully
        // transparent, so authors have to write "a" as well.
        out = c;
    }

    // The tag of an object whose declared type does not fix its class, or nullopt (reported).
    std::optional<std::string> Tag(const Json& object, const std::string& path)
    {
        // Callers have checked that object is an object. A missing tag is reported against the
        // object itself and a tag of the wrong kind against its "$type" member, so the two
        // mistakes can be told apart.
        auto tag = object.find("$type");
        if (tag == object.end() || tag->is_null()) {
            Error(path, "the object has no \"$type\" tag");
            return std::nullopt;
        }
        if (!tag->is_string()) {
            Error(path + ".$type", "expected a string, got " + JsonRead::KindName(*tag));
            return std::nullopt;
        }
        return tag->get<std::string>();
    }

    // Into a value modifier's own track, or into the slot of a launcher's bullet record.
    template <class Holder>
    void TrackMember(const Json& object, const std::string& where, Holder& out)
    {
        // The member is optional, but once present it must name a known track kind. Holder may be
        // any type that takes a moved unique_ptr, which lets the two records store their track
        // differently. On an error out keeps what it held.
        const Json* value = JsonRead::Member(object, "Track");
        if (value == nullptr) return;
        std::string path = where + "Track";
        if (!value->is_object()) return Error(path, "expected an object with a \"$type\" tag, got " + JsonRead::KindName(*value));
        auto tag = Tag(*value, path);
        if (!tag) return;
        // A null result is how Create says that it does not know the tag; the text from the file
        // selects a kind and does nothing else.
        std::unique_ptr<Track> track = Track::Create(*tag);
        if (track == nullptr) return Error(path, "type \"" + *tag + "\" is not a track kind");
        out = std::move(track);
    }

    // Fills the launcher's own bullet record in place, so members left out keep that record's
    // defaults. The path grows with each level, giving messages such as "Data.BulletData.Speed.x".
    void Bullet(const Json& object, const std::string& where, BulletData& out)
    {
        const Json* value = JsonRead::Member(object, "BulletData");
        if (value == nullptr) return;
        std::string path = where + "BulletData";
        if (!value->is_object()) return Error(path, "expected an object, got " + JsonRead::KindName(*value));
        if (!Untagged(*value, path + ".")) return;
        std::string w = path + ".";
        Vector(*value, "Speed", w, out.Speed);
        Vector(*value, "Acceleration", w, out.Acceleration);
        Int(*value, "Damage", w, out.Damage);
        Float(*value, "ActiveTime", w, out.ActiveTime);
        Vector(*value, "Scale", w, out.Scale);
        Int(*value, "Bounce", w, out.Bounce);
        Colour(*value, "Color", w, out.Color);
        TrackMember(*value, w, out.Track);
        Int(*value, "Piercing", w, out.Piercing);
    }

    // Returns the empty variant on failure, the same value as an entry without Data has. The two
    // are told apart only by the error recorded beforehand, so each failing branch must report
    // before it returns.
    BuildingDataValue Data(const Json& value, const std::string& path)
    {
        // Any string is accepted here, whatever it says; its meaning is left to the behaviour that
        // reads it through AsString.
        if (value.is_string()) return value.get<std::string>();
        if (!value.is_object()) {
            Error(path, "expected an object with a \"$type\" tag or a string, got " + JsonRead::KindName(value));
            return {};
        }
        auto tag = Tag(value, path);
        if (!tag) return {};
        std::string w = path + ".";
        if (*tag == LauncherData::Tag) {
            auto launcher = std::make_shared<LauncherData>();
            String(value, "Name", w, launcher->Name);
            Float(value, "Cooldown", w, launcher->Cooldown);
            Int(value, "BulletId", w, launcher->BulletId);
            // Read as a plain integer that starts at the record's default, so an absent member
            // passes the range check below and keeps that default.
            std::int32_t mode = static_cast<std::int32_t>(launcher->FireMode);
            Int(value, "FireMode", w, mode);
            // The check comes before the cast, so that FireMode never holds a value without an
            // enumerator: 3 becomes Three_8, while 4 is reported. A new fire mode needs this bound
            // raised.
            if (mode < 0 || mode > 3)
                Error(w + "FireMode", std::to_string(mode) + " outside 0..3");
            else
                launcher->FireMode = static_cast<FireMode>(mode);
            Bullet(value, w, launcher->BulletData);
            return launcher;
        }
        if (*tag == ValueModifierData::Tag) {
            auto modifier = std::make_shared<ValueModifierData>();
            Float(value, "Speed", w, modifier->Speed);
            Float(value, "Acceleration", w, modifier->Acceleration);
            Int(value, "Damage", w, modifier->Damage);
            Float(value, "ActiveTime", w, modifier->ActiveTime);
            Vector(value, "Scale", w, modifier->Scale);
            Int(value, "Bounce", w, modifier->Bounce);
            TrackMember(value, w, modifier->Track);
            Int(value, "Piercing", w, modifier->Piercing);
            return modifier;
        }
        // Tried after the two record tags. The pointer is converted to shared_ptr<Track> because
        // that is the alternative the variant holds.
        if (std::unique_ptr<Track> track = Track::Create(*tag)) return std::shared_ptr<Track>(std::move(track));
        Error(path, "type \"" + *tag + "\" is not allowed");
        return {};
    }

    // Returns null only for a value that is not an object. An entry with faulty members is still
    // returned, and Read drops it later because of the recorded errors.
    std::shared_ptr<BuildingData> Entry(const Json& value, std::size_t index)
    {
        std::string where = "entry " + std::to_string(index);
        if (!value.is_object()) {
            Error(where, "expected an object, got " + JsonRead::KindName(value));
            return nullptr;
        }
        auto entry = std::make_shared<BuildingData>();
        // Read before the rest so the id can join the path: an error in Id itself says "entry 3:
        // Id", a later one "entry 3 (Id 12): Cost".
        Int(value, "Id", where + ": ", entry->Id);
        // Later messages name the id as well, which is what an author searches for.
        if (const Json* id = JsonRead::Member(value, "Id"); id != nullptr && id->is_number_integer())
            where += " (Id " + std::to_string(entry->Id) + ")";
        std::string w = where + ": ";
        String(value, "Name", w, entry->Name);
        String(value, "PrefabPath", w, entry->PrefabPath);
        String(value, "SpritePath", w, entry->SpritePath);
        Float(value, "SpriteRotation", w, entry->SpriteRotation);
        String(value, "FramePath", w, entry->FramePath);
        Float(value, "FrameRotation", w, entry->FrameRotation);
        Int(value, "Cost", w, entry->Cost);
        String(value, "ClassType", w, entry->ClassType);
        Bool(value, "Rotable", w, entry->Rotable);
        Bool(value, "Uncrossable", w, entry->Uncrossable);
        // Without the member, Data stays std::monostate, which suits classes that need no
        // parameters.
        if (const Json* data = JsonRead::Member(value, "Data")) entry->Data = Data(*data, w + "Data");
        return entry;
    }

private:
    std::string m_Source;
    std::size_t m_Dropped = 0;
};

} // namespace

BuildingDataReader::Result BuildingDataReader::Read(std::string_view text, std::string_view sourceName)
{
    Result result;
    Reader reader(sourceName);
    // Syntax errors come back as a result with a byte offset. That is the only position available,
    // as no entry exists yet to name.
    engine::JsonText::Result parsed = engine::JsonText::Parse(text);
    if (!parsed.Ok()) {
        reader.Error("JSON syntax error at byte " + std::to_string(parsed.Byte), parsed.Message);
        result.Errors = std::move(reader.Errors);
        return result;
    }
    const Json& root = parsed.Value;
    if (!root.is_array()) {
        reader.Error("root", "expected an array of entries, got " + JsonRead::KindName(root));
        result.Errors = std::move(reader.Errors);
        return result;
    }
    std::vector<std::shared_ptr<BuildingData>> entries;
    entries.reserve(root.size());
    for (std::size_t i = 0; i < root.size(); ++i) {
        try {
            // A null entry has already been reported and is just skipped, so the loop goes on to
            // find problems in later elements. The index passed on is the place in the JSON array,
            // not in entries.
            if (auto entry = reader.Entry(root[i], i)) entries.push_back(std::move(entry));
        } catch (const std::exception& e) {
            // The member reads check kinds first; this only keeps a missed case from ending
            // the process.
            reader.Error("[" + std::to_string(i) + "]", engine::JsonText::Describe(e));
        }
    }
    // Has to run before the errors are moved out, or the count of dropped problems would be lost.
    reader.Finish();
    result.Errors = std::move(reader.Errors);
    // All or nothing: with one bad entry among 40, Entries stays empty. Ids are not compared with
    // each other here; BuildingDataDictionary::Add is what refuses a repeated one.
    if (result.Errors.empty()) result.Entries = std::move(entries);
    return result;
}

} // namespace Core
