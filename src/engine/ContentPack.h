#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace manna {

// A container of named, typed objects, opened from memory: the format of level packs. The
// engine does not interpret an object's data; a type name tells the reader what it holds
// ("LevelConfig": the JSON text of a LevelList record).
//
// Binary layout, integers little-endian:
//   offset 0  4 bytes  magic "MCPK"
//   offset 4  u16      format version, 1
//   offset 6  u16      object count N
//   offset 8  N objects, each: u16 name length, name bytes; u16 type length, type bytes;
//                              u32 data length, data bytes
// Names and types are non-empty; names are unique. Nothing follows the last object.
//
//   std::string error;
//   if (auto pack = ContentPack::Open(bytes, error)) {
//       std::optional<std::string_view> data = pack->Get("EnglishLevel", "LevelConfig");
//   }
class ContentPack {
public:
    static constexpr std::string_view kMagic = "MCPK";
    static constexpr uint16_t kVersion = 1;
    static constexpr size_t kMaxNameSize = 0xFFFF;
    static constexpr size_t kMaxObjects = 0xFFFF;
    static constexpr size_t kMaxDataSize = 0xFFFFFFFFu;

    // Reads a pack from memory, copying what it needs. nullopt with `error` set (and logged as
    // "[ContentPack:Open] ...") when the bytes are not a pack of this version, are cut short,
    // have bytes after the last object, or name an object twice.
    static std::optional<ContentPack> Open(std::string_view bytes, std::string& error);

    // The data of the object called `name` when its type is `type`; nullopt when there is no
    // such object or it is of another type. The view lives as long as the pack is unchanged.
    std::optional<std::string_view> Get(std::string_view name, std::string_view type) const;

    // Adds an object, replacing one of the same name. False (nothing changed) when the name or
    // type is empty or too long, the data is too large, or the pack is full.
    bool Add(std::string name, std::string type, std::string data);

    // The bytes of the pack in the layout above.
    std::string Serialize() const;

    size_t Size() const { return objects_.size(); }
    // Object names in the order they were added (or stored).
    std::vector<std::string> Names() const;

private:
    struct Object {
        std::string name;
        std::string type;
        std::string data;
    };

    const Object* Find(std::string_view name) const;

    std::vector<Object> objects_;
};

}  // namespace manna
