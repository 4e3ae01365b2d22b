/*
 * Turns the chapter banks named by the country records into scrambled level packs. Each record
 * passes a chain of tests, and the first one it fails puts a line in `problems` or `skipped` and
 * moves on to the next record, so one bad record does not stop the others. Two maps remember the
 * pack names and banks already used, which makes the result depend on the order of the records.
 * Only entries in `problems` make the result not Ok.
 */
#include "tools/content/LevelPacker.h"

#include <map>
#include <system_error>

#include "game/content/EDTCommon.h"
#include "game/content/LevelPack.h"
#include "game/core/LevelConfig.h"
#include "platform/FileSystem.h"
#include "platform/Random.h"
#include "platform/SafePath.h"
#include "tools/content/CountryIndex.h"

namespace manna {

namespace {

// A seed taken from the bytes (FNV-1a), so a rebuild writes the same file.
int SeedOf(std::string_view bytes) {
    uint32_t hash = 2166136261u;
    for (char c : bytes) {
        // The cast to an unsigned byte keeps values above 0x7F from being sign-extended where char
        // is signed, which would change the hash between platforms. The multiplication is meant to
        // wrap at 32 bits.
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    // The result lies between 0 and 254. Empty input leaves the starting value, and 2166136261 %
    // 255 gives 1.
    return static_cast<int>(hash % 255);
}

}  // namespace

LevelPacker::Result LevelPacker::Pack(const std::filesystem::path& contentDir,
                                      const std::filesystem::path& outDir) {
    Result result;
    ContentFile countries =
        ContentFile::Load(contentDir, CountryIndex::kFileName, BoundedRead::Kind::Content);
    const std::string source = CountryIndex::kFileName;
    if (!countries.json) {
        // With text present the fault lies in the JSON; without it, the load error says why the
        // file could not be read.
        result.problems.push_back(source + ": " +
                                  (countries.text ? "cannot be read as JSON" : countries.error));
        return result;
    }
    const std::filesystem::path packDir = outDir / LevelPack::kDirectory;
    Random random;  // drawn from only for a seed out of range, which SeedOf never gives
    std::map<std::string, std::string> packed;  // pack name -> record that made it
    std::map<std::string, std::string> banks;   // bank -> pack made from it
    std::error_code ec;
    const CountryIndex index(countries);
    for (const CountryIndex::Entry& entry : index.Entries()) {
        const std::string record = source + ": " + entry.path;
        std::optional<int> type = entry.Int("CountryType");
        std::optional<std::string> bank = entry.String("LevelWordData");
        if (!type || !bank || bank->empty()) {
            result.problems.push_back(record + ": needs CountryType and LevelWordData");
            continue;
        }
        std::optional<std::filesystem::path> bankPath = SafePath::Resolve(contentDir, *bank);
        // The error_code overload keeps a file system failure from throwing. A bank that is not
        // there is a skip, so the result can still be Ok.
        if (!bankPath || !std::filesystem::is_regular_file(*bankPath, ec)) {
            result.skipped.push_back(record + ": no chapter bank '" + *bank + "'");
            continue;
        }
        const CountryType country = static_cast<CountryType>(*type);
        const std::string packName = LevelPack::PackName(country);
        if (packName.empty()) {
            result.problems.push_back(record + ": CountryType " + std::to_string(*type) +
                                      " has no pack name");
            continue;
        }
        // Two records with one pack name would write to the same file, the later replacing the
        // earlier. This test comes before the bank test, so a record repeating both counts as a
        // problem, not a skip.
        if (auto it = packed.find(packName); it != packed.end()) {
            result.problems.push_back(record + ": " + packName + " was packed from " + it->second +
                                      " already");
            continue;
        }
        // A bank is one language's questions: a later country that names it has no bank of
        // its own, and the game serves it with the first country's pack (English).
        if (auto it = banks.find(*bank); it != banks.end()) {
            result.skipped.push_back(record + ": '" + *bank + "' is the bank of " + it->second +
                                     ", not packed again as " + packName);
            continue;
        }
        std::vector<std::string> errors;
        LevelConfig config = LevelConfig::Load(*bankPath, &errors);
        // A bank that reads cleanly but has no questions is turned into an error here, or an empty
        // pack would be written.
        if (config.LevelList.empty() && errors.empty()) {
            errors.push_back(*bank + ": LevelList: has no questions");
        }
        // A single reader error keeps the whole bank out; the reader's lines come first, then one
        // naming the record and its pack.
        if (!errors.empty()) {
            result.problems.insert(result.problems.end(), errors.begin(), errors.end());
            result.problems.push_back(record + ": " + packName + " not packed");
            continue;
        }
        const std::string plain = LevelPack::Build(config, packName);
        // The seed is computed from the unscrambled pack, so any change in its contents can change
        // the seed as well.
        const std::string scrambled = EDTCommon::EncryptionFile(
            EDTCommon::KEY, std::string_view(plain), SeedOf(plain), random);
        const std::string fileName = LevelPack::FileName(country);
        // The directory is made just before a write, so a run with nothing to pack creates none.
        // If making it fails, the write is not tried.
        if (!FileSystem::MakeDirs(packDir) ||
            !FileSystem::WriteFileAtomic(packDir / fileName, scrambled,
                                         FileSystem::ModeOf(*bankPath))) {
            result.problems.push_back((packDir / fileName).string() + ": cannot be written");
            continue;
        }
        // Recorded only after the write succeeded: a record that failed leaves its pack name and
        // bank free for a later one.
        packed.emplace(packName, entry.path);
        banks.emplace(*bank, packName);
        result.written.push_back(std::string(LevelPack::kDirectory) + "/" + fileName + ": " +
                                 packName + ", " + std::to_string(config.LevelList.size()) +
                                 " questions from " + *bank);
    }
    return result;
}

}  // namespace manna
