// manna-sounds: synthesises the game's music and sound effects as WAV files.
//
//   manna-sounds OUTDIR [PATH ...]   write every sound under OUTDIR; the PATHs, when given,
//                                    must name exactly the sounds generated (the build's list)
//   manna-sounds --list              print the paths of the sounds, one a line
#include <iostream>
#include <string>
#include <vector>

#include "SoundCatalog.h"
#include "SoundGenerator.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cerr << "usage: manna-sounds OUTDIR [PATH ...] | manna-sounds --list\n";
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--list") {
        for (const manna::SoundCatalog::Entry& entry : manna::SoundCatalog::All()) {
            std::cout << entry.path << "\n";
        }
        return 0;
    }
    if (args.size() > 1) {
        const std::vector<std::string> declared(args.begin() + 1, args.end());
        const std::string problems = manna::SoundGenerator::CompareWithCatalog(declared);
        if (!problems.empty()) {
            std::cerr << "manna-sounds: the build's list of sounds differs from the "
                         "generator's:\n"
                      << problems;
            return 1;
        }
    }
    std::string error;
    if (!manna::SoundGenerator::WriteAll(args[0], error)) {
        std::cerr << "manna-sounds: " << error << "\n";
        return 1;
    }
    return 0;
}
