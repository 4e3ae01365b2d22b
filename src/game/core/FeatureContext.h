#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace manna {

class Clock;
class Engine;
class EventJournal;
class FrameListener;
class HttpClient;
class KeyValueStore;
class MainThreadQueue;
class Random;

// The App's options every feature sees.
struct FeatureOptions {
    bool headless = false;  // no window
    bool scripted = false;  // run by the scenario runner
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;
    std::filesystem::path sdkConfigFile;  // the outside services' configuration
    std::filesystem::path generatedDir;   // the build's generated files (Engine::GeneratedDir)
    std::string firstScene;               // the scene the game starts in
};

// What the App hands every feature while it registers: the platform services the App owns
// (they outlive every feature), the App's options, and the process-wide managers the features
// before it made. What a feature makes or registers through the context lives until Teardown
// (the App's end), which undoes everything in reverse order: the last made goes first, so a
// manager never outlives what it was made from.
class FeatureContext {
public:
    using Options = FeatureOptions;

    FeatureContext(KeyValueStore& store, Clock& clock, Random& random, EventJournal& journal,
                   MainThreadQueue& queue, HttpClient& http, Engine& engine, Options options);
    ~FeatureContext();
    FeatureContext(const FeatureContext&) = delete;
    FeatureContext& operator=(const FeatureContext&) = delete;

    KeyValueStore& store;
    Clock& clock;
    Random& random;
    EventJournal& journal;
    MainThreadQueue& queue;
    HttpClient& http;
    Engine& engine;
    const Options options;

    // Makes a process-wide manager (it sets its own `instance` when it has one) and keeps it
    // until the teardown reaches it; later features find it by its type.
    template <class T, class... Args>
    T& Make(Args&&... args) {
        return Own<T>(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // The same for an object made elsewhere; found as T (a base, for an implementation
    // chosen at run time).
    template <class T>
    T& Own(std::unique_ptr<T> object) {
        T& made = *object;
        items_.push_back(std::make_unique<Owned<T>>(std::move(object)));
        return made;
    }
    // The object of type T made before; null when none was.
    template <class T>
    T* Find() const {
        return static_cast<T*>(FindObject(typeid(T)));
    }
    // The same for one the caller cannot do without: a missing one means the feature list
    // is out of order, which stops the game with a log line naming the type.
    template <class T>
    T& Get() const {
        return *static_cast<T*>(GetObject(typeid(T)));
    }

    // Steps the listener every frame until the teardown reaches this point, which is before
    // anything made earlier goes.
    void AddFrameListener(FrameListener& listener);
    // Runs undo when the teardown reaches this point: clears a hook set on something made
    // earlier, or a static the feature set.
    void AtTeardown(std::function<void()> undo);

    // Undoes everything, last first; the destructor does it too.
    void Teardown();

private:
    struct Item {
        virtual ~Item() = default;
        virtual void* Object(const std::type_info& type) = 0;
    };
    template <class T>
    struct Owned : Item {
        explicit Owned(std::unique_ptr<T> o) : object(std::move(o)) {}
        void* Object(const std::type_info& type) override {
            return type == typeid(T) ? object.get() : nullptr;
        }
        std::unique_ptr<T> object;
    };
    struct Listening;
    struct Undo;

    void* FindObject(const std::type_info& type) const;
    void* GetObject(const std::type_info& type) const;

    std::vector<std::unique_ptr<Item>> items_;
};

}  // namespace manna
