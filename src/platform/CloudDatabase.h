#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace manna {

// The cloud backend's database as the game uses it: a JSON tree addressed by paths of
// '/'-separated keys ("uc_users/<uid>/Diamond"), read once and written fire-and-forget.
class CloudDatabase {
public:
    enum class Ending { Done, Failed, Cancelled };
    // Done with the value at the path (null when nothing is there), or Failed / Cancelled
    // with null.
    using ReadDone = std::function<void(Ending, nlohmann::json value)>;

    virtual ~CloudDatabase() = default;
    // Answers on the main thread, never inside Read, after every write made before it has
    // been sent; Cancelled when the database goes first.
    virtual void Read(const std::string& path, ReadDone done) = 0;
    // Sets the value at the path. Writes reach the backend in the order they were made, each
    // once; one that cannot be sent now is kept and sent later.
    // An object is sent with its members in the order given.
    virtual void Write(const std::string& path, const nlohmann::ordered_json& value) = 0;

    // A path the game may address: 1 to 8 keys of 1 to 64 letters, digits, '_' or '-'
    // joined by '/'; nothing that could climb out of the tree or into a query.
    static bool IsValidPath(const std::string& path);
};

}  // namespace manna
