#pragma once

// A headless world for the cross-promotion's tests: the game's managers (GameWorld), a data
// directory of its own, banner pictures made on the spot, and the promotion list as the
// packaged default the remote value falls back to.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/PictureFile.h"
#include "game/content/SpreadManager.h"
#include "game/content/SpreadPicture.h"
#include "game/core/HomeEntries.h"
#include "platform/FakeHttpClient.h"
#include "platform/FileSystem.h"
#include "support/GameWorld.h"
#include "support/TempDir.h"

namespace manna::gametest {

class SpreadWorld : public GameWorld {
protected:
    ~SpreadWorld() override {
        manager.reset();
        HomeEntries::Clear();
    }

    // A PNG (or JPEG) picture of w x h pixels in one colour.
    static std::string Picture(int w, int h, bool jpeg = false, Uint32 rgba = 0x2E4A7DFF) {
        SpreadPicture::Surface surface(
            SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888));
        EXPECT_TRUE(surface);
        SDL_FillRect(surface.get(), nullptr, rgba);
        std::string error;
        if (!jpeg) {
            return PictureFile::EncodePng(*surface, error).value_or("");
        }
        TempDir dir;
        std::filesystem::path file = dir / "p.jpg";
        EXPECT_EQ(IMG_SaveJPG(surface.get(), file.c_str(), 90), 0) << IMG_GetError();
        return FileSystem::ReadFile(file).value_or("");
    }

    static std::string Game(int id, const std::string& png, const std::string& homepage) {
        return R"({"ID": )" + std::to_string(id) + R"(, "pngAddress": ")" + png +
               R"(", "homepage": ")" + homepage + R"("})";
    }
    // The promotion list the game reads (the remote value is not set, so the packaged one).
    void SetList(int version, const std::vector<std::string>& games) {
        std::string list;
        for (const std::string& game : games) {
            list += (list.empty() ? "" : ",") + game;
        }
        sdk.mDefaultMoreGames =
            R"({"version": )" + std::to_string(version) + R"(, "spreaders": [)" + list + "]}";
    }

    std::filesystem::path CacheDir() const { return dataDir.Path() / SpreadManager::kCacheDir; }
    std::filesystem::path CacheFile(int id) const {
        return CacheDir() / (std::to_string(id) + ".png");
    }
    // Puts a picture in the cache as the version before would have left it.
    void Cache(int id, const std::string& bytes) {
        ASSERT_TRUE(FileSystem::MakeDirs(CacheDir()));
        ASSERT_TRUE(FileSystem::WriteFileAtomic(CacheFile(id), bytes));
    }
    std::vector<std::string> CacheNames() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(CacheDir(), ec)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // A new process's manager (the one before goes first), on the given client.
    SpreadManager& StartManager(HttpClient& http) {
        manager.reset();
        manager =
            std::make_unique<SpreadManager>(store, http, sdk, engine.Sprites(), dataDir.Path());
        return *manager;
    }
    // The IDs of the banners ready to show, in their order.
    std::vector<int> ReadyIds() const {
        std::vector<int> ids;
        for (const SpreaderData& banner : manager->SpreaderDataList) {
            ids.push_back(banner.spreader.ID);
        }
        return ids;
    }
    // Steps frames until every download has ended (real time: the HTTP worker answers).
    void WaitForDownloads() {
        for (int i = 0; i < 2000 && manager->PendingDownloads() > 0; ++i) {
            engine.Step(kFrame);
            SDL_Delay(5);
        }
        ASSERT_EQ(manager->PendingDownloads(), 0) << "downloads did not end";
    }

    TempDir dataDir;
    FakeHttpClient fakeHttp{queue};
    std::unique_ptr<SpreadManager> manager;
};

}  // namespace manna::gametest
