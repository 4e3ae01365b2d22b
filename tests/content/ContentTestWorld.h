#pragma once

// A headless game world with the content delivery of a real run: a data directory of its
// own, a packaged level pack built from a small table, a local content server and the real
// HTTP client.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "game/content/EDTCommon.h"
#include "game/content/LevelAssetLoader.h"
#include "game/content/LevelImageLoader.h"
#include "game/content/LevelPack.h"
#include "game/content/UpdateDownloader.h"
#include "game/core/LevelConfig.h"
#include "game/play/PlayFeature.h"
#include "platform/CurlHttpClient.h"
#include "platform/FileSystem.h"
#include "platform/Sha256.h"
#include "support/GameWorld.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"

namespace manna::contenttest {

inline constexpr const char* kAppId = "app.test";

// A table of one chapter (four levels of three questions) whose question texts start with
// `prefix`; question 1-1-1 shows the picture `picture` when given.
inline LevelConfig Table(const std::string& prefix, const std::string& picture = "") {
    LevelConfig table;
    int id = 0;
    for (int chapter = 1; chapter <= 2; ++chapter) {
        for (int level = 1; level <= 4; ++level) {
            for (int order = 1; order <= 3; ++order) {
                LevelItem item;
                item.ID = id++;
                item.Chapter = chapter;
                item.Level = level;
                item.Order = order;
                item.Tips = prefix + " " + std::to_string(chapter) + "-" + std::to_string(level) +
                            "-" + std::to_string(order) + "?";
                item.Answer = {"Right", "Wrong A", "Wrong B"};
                if (chapter == 1 && level == 1 && order == 1) {
                    item.ImageTips = picture;
                }
                table.LevelList.push_back(item);
            }
        }
    }
    return table;
}

// The scrambled pack file of a table, as packaged and served.
inline std::string PackFile(const LevelConfig& table,
                            const std::string& packName = "EnglishLevel") {
    Random random;
    const std::string plain = LevelPack::Build(table, packName);
    return EDTCommon::EncryptionFile(EDTCommon::KEY, std::string_view(plain), 7, random);
}

inline std::string Scrambled(std::string_view plain) {
    Random random;
    return EDTCommon::EncryptionFile(EDTCommon::KEY, plain, 3, random);
}

// The bytes of a small PNG the build rendered.
inline std::string SomePng() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             Engine::instance->GeneratedDir() / "sprites", ec)) {
        if (entry.path().extension() == ".png" && entry.file_size(ec) < 64 * 1024) {
            return FileSystem::ReadFile(entry.path()).value_or("");
        }
    }
    return {};
}

class ContentWorld : public gametest::GameWorld {
protected:
    ContentWorld() {
        PlayFeature::RegisterLayoutComponents();
        PlayFeature::RegisterScenes(engine.Scenes());
        data.SetGuideNormal(true);
        FileSystem::MakeDirs(streaming / LevelPack::kDirectory);
        FileSystem::WriteFileAtomic(streaming / LevelPack::kDirectory / "englishlevel",
                                    PackFile(Table("Packaged")));
    }
    ~ContentWorld() override {
        updates.reset();
        images.reset();
        http.reset();
        server.Stop();
    }

    // The site's files answer GET /app.test/<path>.
    void Serve(const std::string& path, std::string body) {
        server.Server().Get("/" + std::string(kAppId) + "/" + path,
                            [body](const httplib::Request&, httplib::Response& response) {
                                response.set_content(body, "application/octet-stream");
                            });
    }
    // A manifest entry of a file served with `body` (its real size and digest).
    static nlohmann::json Entry(const std::string& path, const std::string& body) {
        return {{"path", path}, {"size", body.size()}, {"sha256", Sha256::Hex(body)}};
    }
    void ServeManifest(const std::string& version, const std::vector<nlohmann::json>& list) {
        Serve("manifest.json", nlohmann::json{{"ResVer", version}, {"ResList", list}}.dump());
    }

    DownloadSource Source(long totalTimeoutMs = 10000) const {
        DownloadSource source;
        source.baseUrl = server.Url("");
        source.appId = kAppId;
        source.connectTimeoutMs = 2000;
        source.totalTimeoutMs = totalTimeoutMs;
        source.lowSpeedSeconds = 2;
        return source;
    }
    // Starts the server (after its routes) and makes the content managers on it.
    void StartContent(long totalTimeoutMs = 10000) {
        ASSERT_TRUE(server.Start());
        http = std::make_unique<CurlHttpClient>(queue);
        images = std::make_unique<LevelImageLoader>(
            *http, sdk, data,
            LevelImageLoader::Settings{Source(totalTimeoutMs), dataDir.Path(), sprites.Path(),
                                       "English"});
        updates = std::make_unique<UpdateDownloader>(
            *http, store, sdk,
            UpdateDownloader::Settings{Source(totalTimeoutMs), "1.0.0", dataDir.Path()});
        updates->onUpdated = [this] {
            ++updated;
            loader.LoadLevelAssetAsync();
        };
    }
    // Drains completions until `done` holds (at most 20 s).
    void PumpUntil(const std::function<bool()>& done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < end) {
            queue.Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        queue.Drain();
        ASSERT_TRUE(done()) << "timed out";
    }
    // Checks the manifest and waits for the update to end.
    void RunUpdate() {
        updates->CheckAssetUpd();
        PumpUntil([this] {
            auto state = updates->GetState();
            return state != UpdateDownloader::State::Checking &&
                   state != UpdateDownloader::State::Downloading;
        });
    }
    std::filesystem::path Upd(const std::string& path) const {
        return dataDir / UpdateDownloader::kUpdDir / path;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const std::string& e : Events()) {
            n += e == name ? 1 : 0;
        }
        return n;
    }

    TempDir dataDir;
    TempDir streamingRoot;
    TempDir sprites;
    std::filesystem::path streaming = streamingRoot.Path();
    LevelAssetLoader loader{data, dataDir.Path(), streaming};
    TestHttpServer server;
    std::unique_ptr<CurlHttpClient> http;
    std::unique_ptr<LevelImageLoader> images;
    std::unique_ptr<UpdateDownloader> updates;
    int updated = 0;
};

}  // namespace manna::contenttest
