/*
 * Serves the files of one folder over HTTP from a background thread. Start replaces an earlier
 * server, binds the port on the calling thread and returns once the new server is running. Wait
 * blocks until that thread ends; Stop ends it and then frees the server.
 */
#include "game/content/DownloadServer.h"

#include <httplib.h>

#include <chrono>

#include "platform/BoundedRead.h"
#include "platform/SafePath.h"

namespace manna {

DownloadServer::DownloadServer() = default;

DownloadServer::~DownloadServer() {
    Stop();
}

bool DownloadServer::Start(const std::filesystem::path& dir, const std::string& host, int port,
                           std::string& error) {
    std::error_code ec;
    // Checked before Stop, so a wrong folder leaves a running server untouched.
    if (!std::filesystem::is_directory(dir, ec)) {
        error = dir.string() + ": is not a directory";
        return false;
    }
    Stop();
    server_ = std::make_unique<httplib::Server>();
    // Made absolute so that a later change of working directory does not matter, and copied into
    // the handler, which outlives this call.
    const std::filesystem::path root = std::filesystem::absolute(dir, ec).lexically_normal();
    server_->Get(R"(/(.+))", [root](const httplib::Request& request, httplib::Response& response) {
        std::optional<std::filesystem::path> file =
            SafePath::Resolve(root, request.matches[1].str());
        std::string problem;
        std::optional<std::string> body =
            file ? BoundedRead::File(*file, BoundedRead::Kind::Scrambled, problem) : std::nullopt;
        // A refused path and a failed read get the same answer.
        if (!body) {
            response.status = 404;
            return;
        }
        response.set_content(std::move(*body), "application/octet-stream");
    });
    port_ = port == 0 ? server_->bind_to_any_port(host)
                      : (server_->bind_to_port(host, port) ? port : -1);
    // Both ways of binding report failure as -1.
    if (port_ <= 0) {
        error = "cannot listen on " + host + ":" + std::to_string(port);
        server_.reset();
        port_ = 0;
        return false;
    }
    url_ = "http://" + host + ":" + std::to_string(port_);
    httplib::Server* server = server_.get();
    thread_ = std::thread([server] { server->listen_after_bind(); });
    while (!server->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void DownloadServer::Wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void DownloadServer::Stop() {
    if (server_) {
        // Makes listen_after_bind return, without which the join would block. The server is freed
        // last because the thread uses it through a raw pointer.
        server_->stop();
    }
    if (thread_.joinable()) {
        thread_.join();
    }
    server_.reset();
}

}  // namespace manna
