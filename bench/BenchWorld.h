/*
 * Gives a benchmark its own silent, seeded App; the constructor only creates it, so Start() has to
 * return true before the engine is used.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/App.h"
#include "platform/FileSystem.h"

namespace manna::bench {

// A headless App in a throwaway data directory.
class BenchWorld {
public:
    BenchWorld() {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("manna-bench-" + std::to_string(rd()));
        AppOptions options;
        options.headless = true;
        options.audio = false;
        options.dataDir = dir_;
        options.seed = 1;
        app_ = std::make_unique<App>(options);
    }
    ~BenchWorld() {
        // The App is destroyed before its data directory is removed, since until then it could
        // still be using files there.
        app_.reset();
        FileSystem::RemoveAll(dir_);
    }
    bool Start() {
        std::string error;
        return app_->Start(error);
    }
    App& GetApp() { return *app_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<App> app_;
};

}  // namespace manna::bench
