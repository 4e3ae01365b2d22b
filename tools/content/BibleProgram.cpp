/*
 * Fetches a passage by running an external command and parsing what it prints. Passage builds the
 * reference, Run starts the command and collects its output, and Passage then picks out the lines
 * of the asked chapter and verses. A command that cannot start or fails gives nullopt with an
 * error text. Verses that the output lacks are only absent from the map, so the caller must check
 * for them.
 */
#include "tools/content/BibleProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

// POSIX leaves this declaration to the program; Run hands the list to the child as its
// environment.
extern char** environ;

namespace manna {

namespace {

// Runs `argv` with its standard output read into `out`, no input (the program would otherwise
// wait for commands) and its errors discarded; false with `error` set when it cannot be
// started or does not end with status 0.
bool Run(std::vector<std::string> argv, std::string& out, std::string& error) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order added: the write end must be copied to standard
    // output before its original descriptor is closed.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    // posix_spawnp wants mutable char pointers ended by a null one. They point into `argv`, which
    // must not change until the call returns.
    for (std::string& arg : argv) {
        args.push_back(arg.data());
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the write end: read reports end of file only when every
    // writer has closed.
    close(pipeFds[1]);
    // posix_spawnp returns the error number itself, hence strerror(rc) and not errno.
    if (rc != 0) {
        close(pipeFds[0]);
        error = "cannot run '" + argv[0] + "': " + std::strerror(rc) +
                " (Debian's bible-kjv package has it: scripts/deps.sh installs it)";
        return false;
    }
    char buffer[4096];
    // The pipe is drained before the wait, since a child that fills it would block and not exit.
    for (;;) {
        ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A command that could not be executed may also show up only here, as exit status 127.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "'" + argv[0] + "' failed (status " + std::to_string(WEXITSTATUS(status)) + ")";
        return false;
    }
    return true;
}

// The whole text must be digits that fit an int: "31" gives 31, while "31a" and an empty text give
// nullopt.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::map<int, std::string>> BibleProgram::Passage(const BibleReference& ref,
                                                                std::string& error) {
    // The program takes a reference without spaces: "1Kings18:19-20", "SongofSolomon2:1".
    std::string asked;
    for (char c : ref.book) {
        if (c != ' ') {
            asked += c;
        }
    }
    asked += std::to_string(ref.chapter) + ":" + std::to_string(ref.first);
    if (ref.last != ref.first) {
        asked += "-" + std::to_string(ref.last);
    }
    std::string out;
    if (!Run({program_, "-f", asked}, out, error)) {
        return std::nullopt;
    }
    std::map<int, std::string> verses;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        std::string_view line(out.data() + start,
                              (end == std::string::npos ? out.size() : end) - start);
        start = end == std::string::npos ? out.size() : end + 1;
        // "<book><chapter>:<verse> <text>"; the book's short name never ends in a digit.
        size_t space = line.find(' ');
        // Searched only before the first space, so a colon in the verse's own text does not count.
        size_t colon = line.substr(0, space).find(':');
        if (space == std::string_view::npos || colon == std::string_view::npos) {
            continue;
        }
        // In "1Ki18:19" the colon is at 5 and the walk back stops at 3, after the "i": the chapter
        // is 18, and the leading 1 stays with the book.
        size_t digits = colon;
        while (digits > 0 && line[digits - 1] >= '0' && line[digits - 1] <= '9') {
            --digits;
        }
        std::optional<int> chapter = Number(line.substr(digits, colon - digits));
        std::optional<int> verse = Number(line.substr(colon + 1, space - colon - 1));
        std::string_view text = line.substr(space + 1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) {
            text.remove_suffix(1);
        }
        // A chapter that did not parse is an empty optional, which equals no int, so such a line
        // is dropped too.
        if (chapter == ref.chapter && verse && *verse >= ref.first && *verse <= ref.last &&
            !text.empty()) {
            verses[*verse] = std::string(text);
        }
    }
    return verses;
}

}  // namespace manna
