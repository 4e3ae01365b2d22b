/*
 * Starts a DownloadServer on a temporary folder and asks it for one real file and several
 * addresses that must answer 404, using the real HTTP client. Completions arrive through the
 * queue, so each request is followed by a drain loop on the test's own thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/content/DownloadServer.h"
#include "platform/CurlHttpClient.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "support/TempDir.h"

namespace manna {
namespace {

// Every address is fetched over HTTP: the folder's files answer, nothing else does.
TEST(DownloadServerTest, ServesTheFolderAndNothingOutsideIt) {
    Log::SetStderr(false);
    TempDir dir;
    const std::filesystem::path site = dir / "site";
    ASSERT_TRUE(FileSystem::MakeDirs(site / "app" / "LvAssets"));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(site / "app" / "LvAssets" / "englishlevel", "pack"));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "secret", "outside"));
    // A link inside the served folder whose target lies outside it; the address looks ordinary,
    // but the file must not be served.
    std::filesystem::create_symlink(dir / "secret", site / "app" / "leak");

    DownloadServer server;
    std::string error;
    // Port 0 lets the system choose a free port, so the address is known only from Url() after the
    // start.
    ASSERT_TRUE(server.Start(site, "127.0.0.1", 0, error)) << error;
    MainThreadQueue queue;
    {
        CurlHttpClient http(queue);
        struct Case {
            std::string path;
            long status;
        };
        // The encoded address decodes to /app/../../secret, which from site/app climbs to
        // dir/secret. The last case names a folder, which gets 404 and no listing.
        for (const Case& c :
             {Case{"/app/LvAssets/englishlevel", 200}, Case{"/app/missing", 404},
              Case{"/app/%2e%2e/%2e%2e/secret", 404}, Case{"/app/leak", 404}, Case{"/app", 404}}) {
            SCOPED_TRACE(c.path);
            bool done = false;
            HttpResponse got;
            HttpRequest request;
            request.url = server.Url() + c.path;
            http.Send(request, [&](HttpResponse response) {
                got = std::move(response);
                done = true;
            });
            // Waits about five seconds at least before giving up.
            for (int i = 0; i < 5000 && !done; ++i) {
                queue.Drain();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ASSERT_TRUE(done);
            EXPECT_EQ(got.status, c.status);
            if (c.status == 200) {
                EXPECT_EQ(got.body, "pack");
            }
        }
    }
    server.Stop();
    // A missing folder is refused at the start, with its path in the message.
    EXPECT_FALSE(server.Start(dir / "none", "127.0.0.1", 0, error));
    EXPECT_EQ(error, (dir / "none").string() + ": is not a directory");
    Log::SetStderr(true);
}

}  // namespace
}  // namespace manna
