/*
 * Runs the curl client against a local HTTP server and checks answers, redirects, size caps,
 * timeouts, shutdown and logging. A request goes out through Send, and its completion is posted to
 * a main-thread queue where it runs only when the test drains that queue. Most tests hide this
 * wait behind Fetch, while those about the queue itself drain by hand. The stalling route shares
 * two atomic flags with the test thread, and the last test holds the fake client to the same queue
 * rules.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/CurlHttpClient.h"
#include "platform/FakeHttpClient.h"
#include "platform/MainThreadQueue.h"
#include "support/LogCapture.h"
#include "support/TestHttpServer.h"

namespace manna {
namespace {

using namespace std::chrono_literals;

class CurlHttpClientTest : public ::testing::Test {
protected:
    // The routes are registered before the server starts, so no request can arrive ahead of its
    // handler.
    void SetUp() override {
        server_.Server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello body", "text/plain");
        });
        server_.Server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        // Header and body come back joined in one string, so a single comparison shows that both
        // arrived.
        server_.Server().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Test") + ":" + req.body, "text/plain");
        });
        server_.Server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'b'), "application/octet-stream");
        });
        // The same size as /big but sent in chunks, so no length is announced and a cap can only
        // act on the bytes as they come in.
        server_.Server().Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [](size_t offset, httplib::DataSink& sink) {
                                                 // offset is what has been sent so far: eight chunks
                                                 // of 512 bytes make 4096, and the ninth call ends
                                                 // the body.
                                                 if (offset >= 4096) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 const std::string chunk(512, 'c');
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
        // Sends one byte and then holds the connection open. The first byte shows that the
        // transfer has really begun; after it the handler waits for release_.
        server_.Server().Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain",
                                             [this](size_t offset, httplib::DataSink& sink) {
                                                 if (offset == 0) {
                                                     stallReached_ = true;
                                                     return sink.write("x", 1);
                                                 }
                                                 while (!release_) {
                                                     std::this_thread::sleep_for(5ms);
                                                 }
                                                 return false;
                                             });
        });
        server_.Server().Get("/to-hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/hello");
        });
        // A redirect out of HTTP to a local file, which the client must not follow.
        server_.Server().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        // Points back at itself, so the client has to give up on its own.
        server_.Server().Get("/loop", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/loop");
        });
        ASSERT_TRUE(server_.Start());
    }

    void TearDown() override {
        client_.reset();  // closes kept-alive connections so the server stops at once
        // Must be set before Stop, because a /stall handler still in its loop would keep a server
        // thread busy.
        release_ = true;
        server_.Stop();
    }

    std::string Url(const std::string& path) const { return server_.Url(path); }

    // Drains until the response arrives (or a generous deadline passes).
    std::optional<HttpResponse> Fetch(HttpRequest request) {
        std::optional<HttpResponse> result;
        client_->Send(std::move(request), [&result](HttpResponse r) { result = std::move(r); });
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        // The completion runs inside Drain on this thread, so result needs no lock.
        while (!result && std::chrono::steady_clock::now() < deadline) {
            queue_.Drain();
            std::this_thread::sleep_for(2ms);
        }
        // Empty means that no completion came before the deadline, which differs from a response
        // that reports a failure.
        return result;
    }

    std::optional<HttpResponse> Get(const std::string& path) {
        HttpRequest request;
        request.url = Url(path);
        return Fetch(request);
    }

    LogCapture log_;
    TestHttpServer server_;
    // Both flags are atomic because the server's threads and the test thread use them at the same
    // time.
    std::atomic<bool> stallReached_{false};
    std::atomic<bool> release_{false};
    MainThreadQueue queue_;
    // Declared after the queue it posts to, so it is destroyed before it.
    std::unique_ptr<CurlHttpClient> client_ = std::make_unique<CurlHttpClient>(queue_);
};

TEST_F(CurlHttpClientTest, CompletionRunsOnlyAtDrain) {
    bool called = false;
    HttpResponse response;
    HttpRequest request;
    request.url = Url("/hello");
    client_->Send(request, [&](HttpResponse r) {
        called = true;
        response = std::move(r);
    });
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Waits for the completion to be queued without draining, which shows that the answer has
    // arrived while the callback has not run.
    while (!queue_.HasPending() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(called);
    // Drain returns how many completions it ran.
    EXPECT_EQ(queue_.Drain(), 1u);
    ASSERT_TRUE(called);
    EXPECT_TRUE(response.ok);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "hello body");
    EXPECT_TRUE(response.error.empty());
}

TEST_F(CurlHttpClientTest, StatusesMethodsAndRedirects) {
    const auto missing = Get("/missing");
    ASSERT_TRUE(missing);
    // An HTTP error status still reaches the caller, together with a failed result and an error
    // text.
    EXPECT_FALSE(missing->ok);
    EXPECT_EQ(missing->status, 404);
    EXPECT_FALSE(missing->error.empty());

    const auto redirected = Get("/to-hello");
    ASSERT_TRUE(redirected);
    EXPECT_TRUE(redirected->ok);
    EXPECT_EQ(redirected->body, "hello body");

    for (const char* path : {"/to-file", "/loop"}) {
        const auto refused = Get(path);
        ASSERT_TRUE(refused);
        EXPECT_FALSE(refused->ok) << path;
        // A refused redirect must not hand over the body of some other page as its answer.
        EXPECT_NE(refused->body, "hello body");
    }

    HttpRequest post;
    post.method = "POST";
    post.url = Url("/echo");
    post.headers = {{"X-Test", "hdr"}};
    post.body = "payload";
    const auto echoed = Fetch(post);
    ASSERT_TRUE(echoed);
    EXPECT_TRUE(echoed->ok);
    EXPECT_EQ(echoed->body, "hdr:payload");
}

TEST_F(CurlHttpClientTest, SizeCapAbortsWithOrWithoutContentLength) {
    // The same limits have to hold for an announced length and for a chunked body.
    for (const char* path : {"/big", "/big-chunked"}) {
        HttpRequest request;
        request.url = Url(path);
        request.maxBytes = 1000;
        const auto response = Fetch(request);
        ASSERT_TRUE(response) << path;
        EXPECT_FALSE(response->ok) << path;
        EXPECT_NE(response->error.find("size cap"), std::string::npos) << response->error;
        // What was received before the abort is dropped, so a caller never sees half a body.
        EXPECT_TRUE(response->body.empty());

        request.maxBytes = 4096;  // exactly the body size is allowed
        const auto fits = Fetch(request);
        ASSERT_TRUE(fits);
        EXPECT_TRUE(fits->ok) << path << ": " << fits->error;
        EXPECT_EQ(fits->body.size(), 4096u);
    }
}

// The cap is on bytes received: a HEAD answer announcing a larger body carries none.
TEST_F(CurlHttpClientTest, SizeCapIgnoresTheLengthAHeadAnswerAnnounces) {
    HttpRequest request;
    request.method = "HEAD";
    request.url = Url("/big");
    request.maxBytes = 1000;
    const auto response = Fetch(request);
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->ok) << response->error;
    EXPECT_EQ(response->status, 200);
    EXPECT_TRUE(response->body.empty());
    // The large announced length must not cause a warning either.
    EXPECT_TRUE(log_.At(LogLevel::Warn).empty())
        << ::testing::PrintToString(log_.At(LogLevel::Warn));
}

TEST_F(CurlHttpClientTest, NonHttpUrlsAreRefusedWithoutNetwork) {
    for (const char* url :
         {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://h/", "not a url", ""}) {
        bool called = false;
        HttpResponse response;
        HttpRequest request;
        request.url = url;
        client_->Send(request, [&](HttpResponse r) {
            called = true;
            response = std::move(r);
        });
        // Even a refusal known at once goes through the queue, so callers can count on Send
        // returning before their callback runs.
        EXPECT_FALSE(called) << "completion ran inside Send";
        EXPECT_EQ(queue_.Drain(), 1u) << url;
        ASSERT_TRUE(called);
        EXPECT_FALSE(response.ok);
        // Status 0 stands for no HTTP answer at all.
        EXPECT_EQ(response.status, 0);
        EXPECT_NE(response.error.find("refused"), std::string::npos);
    }
}

TEST_F(CurlHttpClientTest, StalledTransfersTimeOut) {
    struct Case {
        const char* name;
        long totalMs;
        long lowSpeedBytes;
        long lowSpeedSeconds;
    };
    // Each row lets one limit act long before the other. One byte and then silence is under 1000
    // bytes per second, so the first row ends after about a second and not after 30; the second
    // ends at 400 ms, well before its 60-second window.
    const Case cases[] = {
        {"low speed", 30000, 1000, 1},
        {"total", 400, 1, 60},
    };
    for (const Case& c : cases) {
        HttpRequest request;
        request.url = Url("/stall");
        request.totalTimeoutMs = c.totalMs;
        request.lowSpeedBytesPerSec = c.lowSpeedBytes;
        request.lowSpeedSeconds = c.lowSpeedSeconds;
        const auto response = Fetch(request);
        ASSERT_TRUE(response) << c.name;
        EXPECT_FALSE(response->ok) << c.name;
        EXPECT_FALSE(response->error.empty()) << c.name;
    }
}

TEST_F(CurlHttpClientTest, DestroyWithRequestInFlightPostsNothing) {
    int calls = 0;
    HttpRequest stalled;
    stalled.url = Url("/stall");
    client_->Send(stalled, [&calls](HttpResponse) { ++calls; });
    HttpRequest queued;
    queued.url = Url("/hello");
    for (int i = 0; i < 8; ++i) {  // more than run in parallel, so some are still queued
        client_->Send(queued, [&calls](HttpResponse) { ++calls; });
    }
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Waits until the server is inside the stalled answer, so that the client is destroyed with a
    // transfer really running.
    while (!stallReached_ && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(stallReached_);
    client_.reset();
    // The pause gives a late completion time to show up before the queue is drained.
    std::this_thread::sleep_for(50ms);
    queue_.Drain();  // completions posted before destruction are dropped
    EXPECT_EQ(calls, 0);
    std::this_thread::sleep_for(50ms);
    // A second pause and look at the queue catch anything posted after the client was gone.
    EXPECT_FALSE(queue_.HasPending());
}

TEST_F(CurlHttpClientTest, LogsNeverCarryQueryStrings) {
    // User name, password, query and fragment are cut off, while scheme, host, port and path stay
    // so that the log remains useful.
    EXPECT_EQ(CurlHttpClient::LogSafeUrl("https://user:pw@cdn.example.com:8443/a/b.json?token=s#f"),
              "https://cdn.example.com:8443/a/b.json");
    EXPECT_EQ(CurlHttpClient::LogSafeUrl("::"), "<invalid url>");
    ASSERT_TRUE(Get("/missing?token=secret123"));
    // Makes sure that the request was logged at all; without any such line the search for the
    // secret would prove nothing.
    bool logged = false;
    for (const auto& line : log_.Lines()) {
        EXPECT_EQ(line.text.find("secret123"), std::string::npos) << line.text;
        logged = logged || line.text.find("/missing") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

TEST(FakeHttpClient, AnswersThroughTheQueueAndRecordsRequests) {
    MainThreadQueue queue;
    std::optional<HttpResponse> result;
    {
        // The block ends the fake client's life before the queue does, which the last check needs.
        FakeHttpClient fake(queue);
        fake.SetHandler([](const HttpRequest& request) {
            return HttpResponse{true, 200, "for " + request.url, ""};
        });
        HttpRequest request;
        request.url = "https://example.test/x";
        fake.Send(request, [&result](HttpResponse r) { result = std::move(r); });
        // The handler's answer is not delivered inside Send but waits for the drain, as with the
        // real client.
        EXPECT_FALSE(result);
        queue.Drain();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->body, "for https://example.test/x");
        ASSERT_EQ(fake.Requests().size(), 1u);

        // Cleared so that a value at the end could only come from the second request, which is
        // still queued when the client goes away.
        result.reset();
        fake.Send(request, [&result](HttpResponse r) { result = std::move(r); });
    }
    queue.Drain();
    EXPECT_FALSE(result);  // the client was destroyed before the drain
}

}  // namespace
}  // namespace manna
