#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace manna {

// The commands of manna-content, callable from tests. Run returns the exit status: 0 done,
// 1 the command failed (problems found, a file that cannot be read or written), 2 a usage
// error (no or unknown command, wrong arguments), with the usage text on `err`.
//
//   validate DIR [--sprites DIR] [--config DIR]
//                                      check every record file of the content and the
//                                      configuration directory; one line per problem
//   pack DIR OUT_DIR                   scrambled level packs at OUT_DIR/LvAssets/<pack>
//   scramble IN OUT [--seed N]         scramble a file (a random seed unless N is 0..255)
//   unscramble IN OUT                  unscramble a file
//   manifest DIR VERSION [--out FILE]  the content-server manifest (default DIR/manifest.json)
//   genkey                             a new 256-byte key table for assets/config/EDTKey.txt
//   verses DIR [--bible PROGRAM]       the verse file of each language of DIR (VerseImporter)
//   lint DIR [--strict]                the editor's report on the question banks (ContentLint);
//                                      a broken limit fails only with --strict
class ContentTool {
public:
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static const char* Usage();
};

}  // namespace manna
