#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace manna {

// Persistent typed preferences. Values are typed: GetInt on a key that holds a string returns
// the default, and the other way round. A set is visible to every later read at once; Flush()
// makes everything set so far durable. Used from the main thread only.
class KeyValueStore {
public:
    struct StoredValue {
        enum Type { Int, String };
        Type type = Int;
        int i = 0;
        std::string s;

        static StoredValue OfInt(int value) { return {Int, value, {}}; }
        static StoredValue OfString(std::string value) { return {String, 0, std::move(value)}; }
        friend bool operator==(const StoredValue&, const StoredValue&) = default;
    };

    virtual ~KeyValueStore() = default;

    virtual int GetInt(const std::string& key, int def = 0) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& def = "") const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    virtual void Flush() = 0;
    // Forgets every change made since the last Flush (what a killed process would lose).
    virtual void DiscardUnflushed() = 0;
    // Sorted.
    virtual std::vector<std::string> Keys() const = 0;
    virtual std::optional<StoredValue> Get(const std::string& key) const = 0;
};

}  // namespace manna
