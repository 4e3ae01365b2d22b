#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace manna {

// A local HTTP server on 127.0.0.1 for tests of network code: add routes on Server() before
// Start(), call Url(path) for addresses. Stop() (also run by the destructor) ends it; close
// the client under test first so kept-alive connections do not hold the server open.
class TestHttpServer {
public:
    TestHttpServer() = default;
    ~TestHttpServer() { Stop(); }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    httplib::Server& Server() { return server_; }

    // Binds to a free port and serves on a thread; false when no port could be bound.
    bool Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) {
            return false;
        }
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    void Stop() {
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }

    int Port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace manna
