#include "platform/SystemUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Log.h"

extern char** environ;

namespace manna {

bool SystemUrlOpener::OpenAllowed(const std::string& url) {
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error("UrlOpener:Open",
                   std::string("xdg-open could not be started: ") + std::strerror(rc));
        return false;
    }
    // The opener hands over to the browser or mail program and ends soon; it is reaped at a
    // later open or when the game ends, never waited for.
    running_.push_back(pid);
    Reap();
    return true;
}

SystemUrlOpener::~SystemUrlOpener() {
    Reap();
}

void SystemUrlOpener::Reap() {
    std::erase_if(running_, [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

}  // namespace manna
