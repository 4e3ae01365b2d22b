/*
 * Reads and writes a pack of named, typed blobs held in one byte string. Open walks the bytes with
 * a Cursor and accepts the pack only if each check passes and nothing is left over; Serialize
 * writes the same layout back in the order of the objects. Names are unique in both directions:
 * Open refuses a repeat, while Add replaces the earlier object.
 */
#include "engine/ContentPack.h"

#include "platform/Log.h"

namespace manna {

namespace {

// Reads the pack's fields in order, refusing to run past the end.
class Cursor {
public:
    // Holds only a view, so the bytes must outlive the cursor.
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

    bool Uint(size_t width, uint32_t& out) {
        // Compares with what is left instead of adding to pos_, so a huge width cannot overflow.
        // pos_ never passes the end, which keeps the subtraction from wrapping.
        if (bytes_.size() - pos_ < width) {
            return false;
        }
        out = 0;
        for (size_t i = 0; i < width; ++i) {
            // Lowest byte first: 0x34 0x12 reads as 0x1234. The step through uint8_t keeps bytes
            // from 0x80 up from being sign-extended where char is signed.
            out |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[pos_ + i])) << (8 * i);
        }
        pos_ += width;
        return true;
    }
    bool Bytes(size_t count, std::string_view& out) {
        if (bytes_.size() - pos_ < count) {
            return false;
        }
        out = bytes_.substr(pos_, count);
        pos_ += count;
        return true;
    }
    // A u16 or u32 length followed by that many bytes.
    bool Field(size_t lengthWidth, std::string_view& out) {
        uint32_t length = 0;
        return Uint(lengthWidth, length) && Bytes(length, out);
    }
    bool AtEnd() const { return pos_ == bytes_.size(); }
    size_t Pos() const { return pos_; }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

// Bits above the given width are dropped, so callers must pass values that fit.
void PutUint(std::string& out, uint32_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// Sets the message, logs it and returns the empty result, so each failed check in Open is a single
// return.
std::optional<ContentPack> Refuse(std::string& error, std::string problem) {
    error = std::move(problem);
    Log::Error("ContentPack:Open", error);
    return std::nullopt;
}

}  // namespace

std::optional<ContentPack> ContentPack::Open(std::string_view bytes, std::string& error) {
    error.clear();
    Cursor cursor(bytes);
    std::string_view magic;
    uint32_t version = 0;
    uint32_t count = 0;
    if (!cursor.Bytes(kMagic.size(), magic) || magic != kMagic) {
        return Refuse(error, "not a content pack (no \"MCPK\" header)");
    }
    if (!cursor.Uint(2, version) || !cursor.Uint(2, count)) {
        return Refuse(error, "header cut short");
    }
    if (version != kVersion) {
        return Refuse(error, "format version " + std::to_string(version) + " is not supported");
    }
    ContentPack pack;
    // The count was read from two bytes, so this reserves room for at most 65535 objects, whatever
    // the input says.
    pack.objects_.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        std::string_view name;
        std::string_view type;
        std::string_view data;
        if (!cursor.Field(2, name) || !cursor.Field(2, type) || !cursor.Field(4, data)) {
            return Refuse(error, "object " + std::to_string(i) + " of " + std::to_string(count) +
                                     " cut short at byte " + std::to_string(cursor.Pos()));
        }
        if (name.empty() || type.empty()) {
            return Refuse(error, "object " + std::to_string(i) + " has an empty name or type");
        }
        if (pack.Find(name)) {
            return Refuse(error, "object '" + std::string(name) + "' appears twice");
        }
        // Copies the three views, so the pack no longer depends on the caller's bytes.
        pack.objects_.push_back({std::string(name), std::string(type), std::string(data)});
    }
    if (!cursor.AtEnd()) {
        return Refuse(error,
                      std::to_string(bytes.size() - cursor.Pos()) + " bytes after the last object");
    }
    return pack;
}

// The pointer leads into the vector, so a later Add may invalidate it.
const ContentPack::Object* ContentPack::Find(std::string_view name) const {
    for (const Object& object : objects_) {
        if (object.name == name) {
            return &object;
        }
    }
    return nullptr;
}

std::optional<std::string_view> ContentPack::Get(std::string_view name,
                                                 std::string_view type) const {
    const Object* object = Find(name);
    // A name stored under another type counts as not found.
    if (!object || object->type != type) {
        return std::nullopt;
    }
    // The view points at the pack's own string and is good only while that object is neither
    // replaced nor moved.
    return std::string_view(object->data);
}

bool ContentPack::Add(std::string name, std::string type, std::string data) {
    if (name.empty() || type.empty() || name.size() > kMaxNameSize || type.size() > kMaxNameSize ||
        data.size() > kMaxDataSize) {
        return false;
    }
    // Looking for the name before checking the count lets a full pack still replace an object,
    // which keeps its place in the order.
    for (Object& object : objects_) {
        if (object.name == name) {
            object.type = std::move(type);
            object.data = std::move(data);
            return true;
        }
    }
    if (objects_.size() >= kMaxObjects) {
        return false;
    }
    objects_.push_back({std::move(name), std::move(type), std::move(data)});
    return true;
}

std::string ContentPack::Serialize() const {
    // The 4 covers version and count, two bytes each.
    size_t total = kMagic.size() + 4;
    for (const Object& object : objects_) {
        // The 8 is the three length fields, 2 + 2 + 4; a one-letter name and type with 3 data
        // bytes take 13.
        total += 8 + object.name.size() + object.type.size() + object.data.size();
    }
    std::string out;
    out.reserve(total);
    out += kMagic;
    PutUint(out, kVersion, 2);
    PutUint(out, static_cast<uint32_t>(objects_.size()), 2);
    for (const Object& object : objects_) {
        // The limits checked in Add have to fit these field widths, or a length would be cut and
        // the pack could not be read back.
        PutUint(out, static_cast<uint32_t>(object.name.size()), 2);
        out += object.name;
        PutUint(out, static_cast<uint32_t>(object.type.size()), 2);
        out += object.type;
        PutUint(out, static_cast<uint32_t>(object.data.size()), 4);
        out += object.data;
    }
    return out;
}

std::vector<std::string> ContentPack::Names() const {
    std::vector<std::string> names;
    names.reserve(objects_.size());
    for (const Object& object : objects_) {
        names.push_back(object.name);
    }
    return names;
}

}  // namespace manna
