/*
 * Checks an address from outside the game and turns its referrer parameters into one analytics
 * event. OnDynamicLink hands the link to Parse, writes one log line with the text from ForLog, and
 * sends the event only when Parse ended with Params. Parse tests the raw text first, then
 * unescapes the referrer and tests the result again, since escapes can hide characters from the
 * first pass. Nothing is kept between calls.
 */
#include "game/online/DeepLink.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "game/core/AppLinks.h"
#include "game/core/SdkManager.h"
#include "platform/Log.h"

namespace manna {

namespace {

constexpr std::string_view kReferrer = "referrer=";

// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
// count as below 0x20.
bool IsControl(char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

// isxdigit is undefined for negative values other than EOF, hence the cast.
bool IsHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Every '%' starts two hex digits.
bool EscapesWellFormed(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            continue;
        }
        // An escape cut off by the end fails too: "%4" has size 2, and 0 + 2 >= 2 refuses it
        // before text[2] is read.
        if (i + 2 >= text.size() || !IsHex(text[i + 1]) || !IsHex(text[i + 2])) {
            return false;
        }
        i += 2;
    }
    return true;
}

// Spelled out as ASCII ranges, so the answer does not depend on the locale: "utm_source" passes, a
// name with a colon, a space or an accented letter does not.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

DeepLink::Result Refuse(std::string reason) {
    DeepLink::Result result;
    result.outcome = DeepLink::Outcome::Refused;
    result.reason = std::move(reason);
    return result;
}

}  // namespace

DeepLink::Result DeepLink::Parse(std::string_view link) {
    if (link.size() > kMaxLength) {
        return Refuse("longer than " + std::to_string(kMaxLength) + " bytes");
    }
    std::string_view scheme = kScheme;
    // The size test must come first, because std::equal reads as many characters of the link as
    // the scheme has. Only the link's side is lowered, so "MANNA:" matches while kScheme itself
    // has to stay in lower case.
    if (link.size() < scheme.size() ||
        !std::equal(scheme.begin(), scheme.end(), link.begin(),
                    [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b + 32 : b); })) {
        return Refuse("not a " + std::string(kScheme) + " address");
    }
    if (std::any_of(link.begin(), link.end(), IsControl)) {
        return Refuse("control characters in the address");
    }
    Result result;
    size_t question = link.find('?');
    if (question == std::string_view::npos) {
        return result;
    }
    std::string_view query = link.substr(question + 1);
    if (size_t hash = query.find('#'); hash != std::string_view::npos) {
        query = query.substr(0, hash);
    }
    size_t at = query.find(kReferrer);
    if (query.empty() || at == std::string_view::npos) {
        return result;
    }
    // The referrer runs to the end of the query, so a plain '&' after it separates referrer
    // parameters just as an escaped one does.
    std::string_view escaped = query.substr(at + kReferrer.size());
    if (!EscapesWellFormed(escaped)) {
        return Refuse("a broken % escape in the referrer");
    }
    std::string referrer = AppLinks::Unescape(std::string(escaped));
    // "%0A" is three harmless characters to the check above and becomes a line break only once
    // unescaped.
    if (std::any_of(referrer.begin(), referrer.end(), IsControl)) {
        return Refuse("control characters in the referrer");
    }
    std::set<std::string> names;
    size_t start = 0;
    // The bound includes size() so that an empty referrer or a trailing '&' still yields an empty
    // last piece. "a=1&" has size 4 and start becomes 4; the piece "" has no '=', and the whole
    // link ends as Nothing.
    while (start <= referrer.size()) {
        size_t amp = referrer.find('&', start);
        std::string piece =
            referrer.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        size_t equals = piece.find('=');
        if (equals == std::string::npos) {
            return {};  // not name=value pairs: nothing is logged
        }
        // Only the first '=' splits, so "a=b=c" is the name "a" with the value "b=c".
        std::string name = piece.substr(0, equals);
        std::string value = piece.substr(equals + 1);
        if (!names.insert(name).second) {
            return {};  // a name twice: nothing is logged
        }
        if (name.empty() || name.size() > kMaxNameLength ||
            !std::all_of(name.begin(), name.end(), IsNameChar)) {
            return Refuse("a referrer parameter name that is not a plain word");
        }
        if (value.size() > kMaxValueLength) {
            return Refuse("a referrer value longer than " + std::to_string(kMaxValueLength) +
                          " bytes");
        }
        // The name is already in the set here, so 16 parameters pass and the 17th distinct name
        // refuses the link.
        if (names.size() > kMaxParams) {
            return Refuse("more than " + std::to_string(kMaxParams) + " referrer parameters");
        }
        result.params.emplace_back(std::move(name), std::move(value));
        if (amp == std::string::npos) {
            break;
        }
        start = amp + 1;
    }
    result.outcome = Outcome::Params;
    return result;
}

std::string DeepLink::ForLog(std::string_view link) {
    // find gives npos without a '?', and min then takes the whole link. "manna:open?referrer=a" is
    // logged as "manna:open (11 more bytes)".
    std::string_view head = link.substr(0, std::min(link.find('?'), link.size()));
    head = head.substr(0, std::min<size_t>(head.size(), 200));
    std::string out;
    for (char c : head) {
        // Refused links are logged as well, so control characters can still be in here; replacing
        // them keeps the entry on one line.
        out += IsControl(c) ? '?' : c;
    }
    if (head.size() < link.size()) {
        out += " (" + std::to_string(link.size() - head.size()) + " more bytes)";
    }
    return out;
}

void DeepLink::OnDynamicLink(SdkManager& sdk, const std::string& link) {
    Result result = Parse(link);
    if (result.outcome == Outcome::Refused) {
        Log::Warn("DeepLink:OnDynamicLink", "refused " + ForLog(link) + ": " + result.reason);
        return;
    }
    Log::Info("DeepLink:OnDynamicLink", "received " + ForLog(link));
    if (result.outcome != Outcome::Params) {
        return;
    }
    AnalyticsParams params = AnalyticsParams::object();
    for (const auto& [name, value] : result.params) {
        params[name] = value;
    }
    sdk.LogEvent(kEventName, params);
}

}  // namespace manna
