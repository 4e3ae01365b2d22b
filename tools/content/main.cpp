// manna-content: the studio's content tool. See ContentTool.h for the commands.
#include <iostream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "tools/content/ContentTool.h"

int main(int argc, char** argv) {
    // The game's readers log every content problem, which the commands print themselves in
    // their own form; other log lines (a file that cannot be written, ...) still show.
    manna::Log::SetStderr(false);
    manna::Log::AddSink([](manna::LogLevel level, const std::string& line) {
        if (level >= manna::LogLevel::Warn && !line.starts_with("[Content:Load]") &&
            !line.starts_with("[ContentPack:Open]") && !line.starts_with("[LevelPack:Read]")) {
            std::cerr << line << "\n";
        }
    });
    std::vector<std::string> args(argv + 1, argv + argc);
    return manna::ContentTool::Run(args, std::cout, std::cerr);
}
