/*
 * Keeps what features make in one list, in the order of making, and takes it apart from the back.
 * Managers, frame listeners and undo functions share that list, so each goes in its turn relative
 * to the others. Lookups by type walk the same list, where listener and undo items answer null.
 */
#include "game/core/FeatureContext.h"

#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/FrameListenerRegistration.h"
#include "platform/Log.h"

namespace manna {

struct FeatureContext::Listening : Item {
    explicit Listening(FrameListenerRegistration r) : registration(std::move(r)) {}
    void* Object(const std::type_info&) override { return nullptr; }
    FrameListenerRegistration registration;
};

struct FeatureContext::Undo : Item {
    explicit Undo(std::function<void()> fn) : undo(std::move(fn)) {}
    ~Undo() override {
        if (undo) {
            undo();
        }
    }
    void* Object(const std::type_info&) override { return nullptr; }
    std::function<void()> undo;
};

FeatureContext::FeatureContext(KeyValueStore& store_, Clock& clock_, Random& random_,
                               EventJournal& journal_, MainThreadQueue& queue_, HttpClient& http_,
                               Engine& engine_, Options options_)
    : store(store_),
      clock(clock_),
      random(random_),
      journal(journal_),
      queue(queue_),
      http(http_),
      engine(engine_),
      options(std::move(options_)) {}

FeatureContext::~FeatureContext() {
    // Does nothing after an explicit Teardown, as the list is empty by then.
    Teardown();
}

void FeatureContext::AddFrameListener(FrameListener& listener) {
    items_.push_back(std::make_unique<Listening>(engine.AddFrameListener(&listener)));
}

void FeatureContext::AtTeardown(std::function<void()> undo) {
    items_.push_back(std::make_unique<Undo>(std::move(undo)));
}

void FeatureContext::Teardown() {
    // One at a time from the back: what goes may still reach what was made before it.
    while (!items_.empty()) {
        // The item leaves the list before it is destroyed, so code run by its destructor no longer
        // finds it by type, yet still finds earlier ones.
        std::unique_ptr<Item> last = std::move(items_.back());
        items_.pop_back();
        last.reset();
    }
}

void* FeatureContext::FindObject(const std::type_info& type) const {
    // Newest first: of two objects kept under the same type the later is returned. Types must
    // match exactly, so one owned as a base is not found by its derived type.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (void* object = (*it)->Object(type)) {
            return object;
        }
    }
    return nullptr;
}

void* FeatureContext::GetObject(const std::type_info& type) const {
    void* object = FindObject(type);
    if (!object) {
        Log::Error("Feature:Get", std::string("nothing of type ") + type.name() +
                                      " was made before; the feature list is out of order");
        std::abort();
    }
    return object;
}

}  // namespace manna
