/*
 * Plays the HTTP side of the cloud database in memory: a PUT stores the raw JSON text of a path
 * and a GET gives it back. The constructor registers both routes, Start() opens the server and
 * Base() is the address to hand to the client. Requests are handled on the server's threads while
 * the test looks at the results, so one mutex guards the lists and the counter, and `down` is
 * atomic because tests flip it without that lock. ServeConfig() lets the same server answer a
 * remote config fetch.
 */
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/HttpCloudDatabase.h"
#include "support/TestHttpServer.h"

namespace manna {

// A database server on 127.0.0.1: while `down` every request gets 503 (after it was seen);
// PUTs are kept in the order they were accepted, with their write ids.
class CloudServer {
public:
    struct Accepted {
        std::string id;
        std::string path;
        std::string body;
    };

    CloudServer() {
        // The captured group is the database path: /db/uc_users/u1.json gives uc_users/u1.
        server_.Server().Put(
            R"(/db/(.+)\.json)", [this](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(mutex_);
                ++seen_;
                if (down) {
                    res.status = 503;
                    return;
                }
                // A fixed path that is turned down for good: it counts as seen but is neither
                // listed nor stored.
                if (req.matches[1] == "refused") {
                    res.status = 400;
                    return;
                }
                accepted_.push_back({req.get_header_value(HttpCloudDatabase::kWriteIdHeader),
                                     req.matches[1], req.body});
                // accepted_ keeps each accepted PUT, repeats included, while tree_ keeps the last
                // body of a path. After 10 and then 12, Writes() has two entries and a GET gives
                // 12.
                tree_[req.matches[1]] = req.body;
                res.set_content(req.body, "application/json");
            });
        server_.Server().Get(
            R"(/db/(.+)\.json)", [this](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(mutex_);
                if (down) {
                    res.status = 503;
                    return;
                }
                auto it = tree_.find(req.matches[1]);
                // A path without a value answers with the JSON text null and not with a 404. Paths
                // are plain map keys, so a write to uc_users/u1/Diamond does not show in
                // uc_users/u1.
                res.set_content(it == tree_.end() ? "null" : it->second, "application/json");
            });
    }
    bool Start() { return server_.Start(); }
    void Stop() { server_.Stop(); }
    std::string Base() const { return server_.Url("/db"); }
    // Serves GET /rc/config.json with this body.
    void ServeConfig(std::string body) {
        server_.Server().Get("/rc/config.json",
                             [body](const httplib::Request&, httplib::Response& res) {
                                 res.set_content(body, "application/json");
                             });
    }
    std::string ConfigBase() const { return server_.Url("/rc"); }

    std::vector<Accepted> Writes() const {
        std::lock_guard lock(mutex_);
        return accepted_;
    }
    std::vector<std::string> Bodies() const {
        std::vector<std::string> bodies;
        // Writes() takes the lock and returns a copy. Locking here as well would lock the same
        // non-recursive mutex twice.
        for (const auto& a : Writes()) {
            bodies.push_back(a.path + "=" + a.body);
        }
        return bodies;
    }
    int Seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    std::atomic<bool> down{false};

private:
    TestHttpServer server_;
    mutable std::mutex mutex_;
    std::vector<Accepted> accepted_;
    std::map<std::string, std::string> tree_;
    int seen_ = 0;
};

}  // namespace manna
