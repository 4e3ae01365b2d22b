#pragma once

namespace manna {

// The languages the content is made for. The value is stored under "CurrentCountry" and picks
// the text table's language code (LanguageManager::LanguageCode). IOS is a selector value,
// not a country of its own.
enum class CountryType : int {
    English = 0,
    German = 1,
    French = 2,
    Spain = 3,
    Japanese = 4,
    Portugal = 5,
    Russia = 6,
    Romanian = 7,
    Arabic = 8,
    Italy = 9,
    IOS = 100,
};

}  // namespace manna
