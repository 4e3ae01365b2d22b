#pragma once

#include <string>

namespace manna {

class KeyValueStore;
class SdkManager;

// Typed access to the persistent keys of one feature: ints, flags (an int that reads true
// exactly when it is 1) and texts. Every read goes to the store, nothing is cached; each
// write is flushed and mirrored to the cloud record as its key requires. A feature keeps its
// key names and their rules in one small store class built on this (LuckyWheelStore, ...),
// so no other code spells its keys.
class FeatureStore {
public:
    // What a write does besides setting the value.
    struct Write {
        bool flush = false;   // committed to disk at once
        bool mirror = false;  // copied to the cloud player record
    };
    static constexpr Write kKept{false, false};
    static constexpr Write kFlushed{true, false};
    static constexpr Write kMirrored{false, true};
    static constexpr Write kFlushedMirrored{true, true};

    // mirror may be null: the feature has no mirrored keys.
    FeatureStore(KeyValueStore& store, SdkManager* mirror);

    int Int(const std::string& key, int def) const;
    bool Flag(const std::string& key) const;
    std::string Text(const std::string& key, const std::string& def) const;

    void SetInt(const std::string& key, int value, Write how);
    void SetFlag(const std::string& key, bool value, Write how);
    void SetText(const std::string& key, const std::string& value, Write how);

    KeyValueStore& Store() const { return store_; }

private:
    void Finish(const std::string& key, Write how, const auto& value);

    KeyValueStore& store_;
    SdkManager* mirror_;
};

}  // namespace manna
