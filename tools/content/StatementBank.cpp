/*
 * Reads the two-level statement table: Read passes ReadTier to the reader for the tiers, and
 * ReadTier passes ReadStatement for the statements inside, each noting its record's path before
 * its fields.
 */
#include "tools/content/StatementBank.h"

namespace manna {

namespace {

void ReadStatement(ContentReader::Record& r, StatementBank::Statement& s) {
    s.path = r.Path();
    r.Int("ID", s.ID);
    r.String("Tips", s.Tips, false);
    r.String("Answer", s.Answer);
    r.Int("Difficult", s.Difficult);
    r.OptionalString("Ref", s.Ref);
}

void ReadTier(ContentReader::Record& r, StatementBank::Tier& t) {
    t.path = r.Path();
    r.Int("Difficult", t.Difficult);
    r.List("LevelList", t.LevelList, ReadStatement);
}

}  // namespace

std::vector<StatementBank::Tier> StatementBank::Read(ContentReader& reader) {
    return reader.ReadList<Tier>("LevelDifficultList", ReadTier);
}

}  // namespace manna
