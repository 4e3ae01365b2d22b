#pragma once

namespace manna {

// Goods and prop identifiers; the same numbers name goods in every reward table, and "2001"
// is the parameter key of the diamond analytics events.
enum class PropType : int {
    Time = 1001,
    Hint = 1002,
    PassLevel = 1003,
    Delete = 1004,
    Diamond = 2001,
};

}  // namespace manna
