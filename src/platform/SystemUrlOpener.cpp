/*
 * Starts a separate program for each address and turns its exit status into the request's ending.
 * OpenAllowed spawns the program on the calling thread and puts its pid in running_; the watcher
 * thread then polls those pids and calls End. The mutex guards running_ and stopping_, and wake_
 * rouses the watcher for a new pid or for shutdown.
 */
#include "platform/SystemUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/Log.h"

extern char** environ;

namespace manna {

namespace {

// How often the watcher looks for openers that have ended.
constexpr std::chrono::milliseconds kPollInterval{50};

}  // namespace

SystemUrlOpener::SystemUrlOpener(MainThreadQueue& queue, std::string program)
    : UrlOpener(queue), program_(std::move(program)) {}

SystemUrlOpener::~SystemUrlOpener() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The thread uses members of this object and calls End of the base class, so it must be gone
    // before either is destroyed.
    if (watcher_.joinable()) {
        watcher_.join();
    }
}

void SystemUrlOpener::OpenAllowed(const std::string& url, Request request) {
    std::string program = program_;
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error("UrlOpener:Open", program_ + " could not be started: " + std::strerror(rc));
        End(request, Ending::Failed);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        running_.emplace_back(pid, request);
        if (!watcher_.joinable()) {
            watcher_ = std::thread([this] { Watch(); });
        }
    }
    wake_.notify_all();
}

void SystemUrlOpener::Watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (running_.empty()) {
            wake_.wait(lock, [this] { return stopping_ || !running_.empty(); });
            continue;
        }
        // Each pid is asked for by itself, so other children of the process are not reaped; 0
        // means still running and keeps the entry.
        std::erase_if(running_, [this](const std::pair<pid_t, Request>& opener) {
            int status = 0;
            pid_t done = waitpid(opener.first, &status, WNOHANG);
            if (done == 0) {
                return false;
            }
            bool ok = done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (!ok) {
                std::string how =
                    done < 0              ? std::string(std::strerror(errno))
                    : WIFEXITED(status)   ? "exit status " + std::to_string(WEXITSTATUS(status))
                    : WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                          : "an unknown status";
                Log::Error("UrlOpener:Open",
                           program_ + " could not open the address (" + how + ")");
            }
            End(opener.second, ok ? Ending::Done : Ending::Failed);
            return true;
        });
        // The lock is released while waiting, which lets OpenAllowed add entries; a new one is
        // looked at in the next round.
        wake_.wait_for(lock, kPollInterval, [this] { return stopping_; });
    }
}

}  // namespace manna
