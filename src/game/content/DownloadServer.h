#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace manna {

// A static file server of a content folder, for a studio's test run (`manna-content serve`)
// and the scenarios (`content-server DIR`): GET /<relative path> answers the file under the
// folder, anything else 404. Paths that would leave the folder are refused.
class DownloadServer {
public:
    DownloadServer();
    ~DownloadServer();
    DownloadServer(const DownloadServer&) = delete;
    DownloadServer& operator=(const DownloadServer&) = delete;

    // Serves dir on host:port (port 0 = a free one) on a thread of its own. False with
    // `error` set when dir is not a folder or the port cannot be bound.
    bool Start(const std::filesystem::path& dir, const std::string& host, int port,
               std::string& error);
    // Blocks until the server stops (the tool's command, ended by a signal).
    void Wait();
    void Stop();

    int Port() const { return port_; }
    // "http://host:port".
    std::string Url() const { return url_; }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::string url_;
};

}  // namespace manna
