/*
 * Turns zone files and POSIX rule strings into tables that give a UTC offset and a summer time
 * flag for a Unix second. FromTzif reads the bytes in file order through ByteReader and hands the
 * trailing rule text to PosixParser. Lookups go to Rules::At, which picks a transition entry or
 * passes the instant to PosixRule::At, where DateRule works out the yearly change days. Device and
 * Named choose the source and fall back to UTC; Current keeps the device zone it built first,
 * unless installedZone points to another.
 */
#include "platform/base/TimeZone.h"

#include "platform/base/Log.h"
#include "platform/base/RegularFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace kav {

namespace {

constexpr std::int64_t SECONDS_PER_DAY = 86400;
// Far beyond any date the game stores, and small enough that calendar
// arithmetic on it cannot overflow.
constexpr std::int64_t MAX_RULE_SECONDS = 10'000'000'000'000LL;
// No zone has ever been this far from UTC; larger values mean a broken file.
constexpr std::int32_t MAX_ZONE_OFFSET = 26 * 3600;
constexpr std::size_t MAX_TZIF_BYTES = 1 << 20;

// Days since 1970-01-01 of a proleptic Gregorian date, and back to the year;
// in 64 bits so that any instant we accept stays in range.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the last months of the previous year, so a leap day ends the
    // counted year and needs no special case.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 moves day zero from 0000-03-01 to 1970-01-01. For
    // 2000-03-01, era is 5 and doe is 0, which gives 730485 - 719468 = 11017.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil, cut down to the year. Day 0 gives era 4, yoe 369 and mp 10, which is
// January, so the year is 1600 + 369 + 1 = 1970.
std::int64_t YearFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. For doe 1460, the leap day that ends year 3,
    // this gives 1459 / 365 = 3, where a plain division would already say 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

bool IsLeapYear(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1..12, as it indexes the table directly.
unsigned DaysInMonth(std::int64_t y, unsigned m) {
    static constexpr unsigned DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : DAYS[m - 1];
}

// Built-in division truncates toward zero and would put the last second of 1969 into day 0: -1 /
// 86400 is 0, while this gives -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The day a POSIX rule names within a year.
struct DateRule {
    enum class Kind { JulianNoLeap, ZeroBased, MonthWeekDay } kind = Kind::MonthWeekDay;
    int day = 0;    // Jn: 1..365, n: 0..365, Mm.w.d: weekday 0 (Sunday)..6
    int week = 1;   // 1..5, 5 = the last one of the month
    int month = 1;  // 1..12
    int time = 2 * 3600;  // seconds after local midnight, may be negative or past 24 h

    std::int64_t DayOfYear(std::int64_t year) const {  // days since 1970-01-01
        const std::int64_t jan1 = DaysFromCivil(year, 1, 1);
        switch (kind) {
            // Jn does not count 29 February, so from 1 March on a leap year needs one day more:
            // J60 is 1 March in both 2023 and 2024.
            case Kind::JulianNoLeap: return jan1 + day - 1 + (IsLeapYear(year) && day >= 60 ? 1 : 0);
            // Here 29 February does count: 59 is that day in a leap year and 1 March otherwise.
            case Kind::ZeroBased: return jan1 + day;
            case Kind::MonthWeekDay: break;
        }
        const std::int64_t first = DaysFromCivil(year, static_cast<unsigned>(month), 1);
        // The extra + 7 and % 7 keep the weekday in 0..6 for days before 1970, where % gives
        // negative results.
        const int firstWeekday = static_cast<int>(((first + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
        // First matching weekday plus whole weeks. For M3.5.0 in 2024, 1 March is a Friday (5), so
        // 1 + 2 + 28 = 31. For M10.5.0 the sum is 1 + 5 + 28 = 34, which the loop takes back to
        // 27.
        int dayOfMonth = 1 + (day - firstWeekday + 7) % 7 + (week - 1) * 7;
        while (dayOfMonth > static_cast<int>(DaysInMonth(year, static_cast<unsigned>(month)))) dayOfMonth -= 7;
        return first + dayOfMonth - 1;
    }
};

// A POSIX TZ rule: standard time, and optionally summer time between two
// yearly moments. Offsets are seconds east of UTC.
struct PosixRule {
    int stdOffset = 0;
    bool hasDst = false;
    int dstOffset = 0;
    DateRule start, end;

    struct Local { int offset; bool isDst; };

    Local At(std::int64_t t) const {
        if (!hasDst) return {stdOffset, false};
        t = std::clamp(t, -MAX_RULE_SECONDS, MAX_RULE_SECONDS);
        // Rule dates are local, so the year is too: with an offset of 3600, 31 December 23:30 UTC
        // already belongs to the next year.
        const std::int64_t year = YearFromDays(FloorDiv(t + stdOffset, SECONDS_PER_DAY));
        // A start moment is told in standard time, an end moment in summer time.
        const std::int64_t startUtc = start.DayOfYear(year) * SECONDS_PER_DAY + start.time - stdOffset;
        // With GMT0BST,M3.5.0/1,M10.5.0 the start is 3600 - 0 and the end 7200 - 3600 seconds into
        // their days, so both changes come at 01:00 UTC.
        const std::int64_t endUtc = end.DayOfYear(year) * SECONDS_PER_DAY + end.time - dstOffset;
        const bool inDst = startUtc < endUtc ? (t >= startUtc && t < endUtc)   // northern summer
                                             : !(t >= endUtc && t < startUtc);  // southern summer spans new year
        return inDst ? Local{dstOffset, true} : Local{stdOffset, false};
    }
};

// Makes one pass with the cursor p_. A helper that fails does not move the cursor back, so a
// parser serves for a single Parse. It holds a view, so the text must outlive it.
class PosixParser {
public:
    explicit PosixParser(std::string_view text) : s_(text) {}

    std::optional<PosixRule> Parse(std::string* error) {
        PosixRule rule;
        int westOffset = 0;
        if (!Name() || !Offset(westOffset, 24)) return Fail(error, "bad standard time");
        // POSIX counts offsets west of Greenwich as positive, the opposite of PosixRule: EST5
        // becomes -18000.
        rule.stdOffset = -westOffset;
        if (AtEnd()) return rule;
        if (!Name()) return Fail(error, "bad summer time name");
        rule.hasDst = true;
        // Summer time is one hour ahead unless the text gives its own offset, so EST5EDT gets
        // -14400.
        rule.dstOffset = rule.stdOffset + 3600;
        if (!AtEnd() && Peek() != ',') {
            if (!Offset(westOffset, 24)) return Fail(error, "bad summer time offset");
            rule.dstOffset = -westOffset;
        }
        if (AtEnd()) {
            // No dates given: the rule most systems assume (second Sunday of
            // March to first Sunday of November).
            rule.start = {DateRule::Kind::MonthWeekDay, 0, 2, 3, 7200};
            // The values follow the member order day, week, month, time: 0, 1, 11 is the first
            // Sunday of November.
            rule.end = {DateRule::Kind::MonthWeekDay, 0, 1, 11, 7200};
            return rule;
        }
        // The closing AtEnd() refuses leftover text, so a rule with a stray tail is rejected as a
        // whole.
        if (!Eat(',') || !Date(rule.start) || !Eat(',') || !Date(rule.end) || !AtEnd())
            return Fail(error, "bad summer time dates");
        return rule;
    }

private:
    static std::optional<PosixRule> Fail(std::string* error, const char* why) {
        if (error) *error = why;
        return std::nullopt;
    }
    bool AtEnd() const { return p_ >= s_.size(); }
    // The NUL given at the end matches none of the characters tested here, so scanning loops stop
    // without a separate check.
    char Peek() const { return AtEnd() ? '\0' : s_[p_]; }
    bool Eat(char c) {
        if (Peek() != c) return false;
        ++p_;
        return true;
    }
    static bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Checks the abbreviation and drops its text. Bare names need three letters or more; between
    // angle brackets digits and signs may appear too, as in <+03>-3, whose stdOffset is 10800.
    bool Name() {
        if (Eat('<')) {
            const std::size_t from = p_;
            while (!AtEnd() && (IsAlpha(Peek()) || IsDigit(Peek()) || Peek() == '+' || Peek() == '-')) ++p_;
            return p_ > from && Eat('>');
        }
        const std::size_t from = p_;
        while (IsAlpha(Peek())) ++p_;
        return p_ - from >= 3;
    }

    bool Number(int& value, int max) {
        if (!IsDigit(Peek())) return false;
        value = 0;
        while (IsDigit(Peek())) {
            value = value * 10 + (s_[p_++] - '0');
            // Tested after each digit, so a long run of digits is refused before value can
            // overflow.
            if (value > max) return false;
        }
        return true;
    }

    // [+-]hh[:mm[:ss]] as seconds; the sign is kept as written.
    bool Offset(int& seconds, int maxHours) {
        int sign = 1;
        if (Eat('-')) sign = -1;
        else Eat('+');
        int h = 0, m = 0, sec = 0;
        if (!Number(h, maxHours)) return false;
        if (Eat(':')) {
            if (!Number(m, 59)) return false;
            if (Eat(':') && !Number(sec, 59)) return false;
        }
        // The sign covers minutes and seconds too: -3:30 gives -(10800 + 1800) = -12600.
        seconds = sign * (h * 3600 + m * 60 + sec);
        return true;
    }

    // DateRule::DayOfYear relies on the ranges enforced here and does not test them again; a month
    // outside 1..12 would index past the table in DaysInMonth.
    bool Date(DateRule& rule) {
        if (Eat('J')) {
            rule.kind = DateRule::Kind::JulianNoLeap;
            if (!Number(rule.day, 365) || rule.day < 1) return false;
        } else if (Eat('M')) {
            rule.kind = DateRule::Kind::MonthWeekDay;
            if (!Number(rule.month, 12) || rule.month < 1 || !Eat('.') || !Number(rule.week, 5) || rule.week < 1 ||
                !Eat('.') || !Number(rule.day, 6))
                return false;
        } else {
            rule.kind = DateRule::Kind::ZeroBased;
            if (!Number(rule.day, 365)) return false;
        }
        rule.time = 2 * 3600;
        // Up to 167 whole hours either way, so the change may fall days from the named date: /50
        // means 02:00 two days later.
        if (Eat('/')) return Offset(rule.time, 167);
        return true;
    }

    std::string_view s_;
    std::size_t p_ = 0;
};

// Big-endian reads over the bytes of a zone file; every read is bounds-checked.
class ByteReader {
public:
    explicit ByteReader(std::string_view data) : data_(data) {}
    std::size_t Left() const { return data_.size() - pos_; }
    // Compares in 64 bits before narrowing, so a huge size from a header cannot be cut down to a
    // small step.
    bool Skip(std::uint64_t n) {
        if (n > Left()) return false;
        pos_ += static_cast<std::size_t>(n);
        return true;
    }
    // Advances without looking at Left(), and U32 and I64 build on it, so the caller must compare
    // sizes first, as ReadHeader and FromTzif do.
    std::uint8_t U8() { return static_cast<std::uint8_t>(data_[pos_++]); }
    // Most significant byte first: 00 00 0E 10 gives 3600. Signed fields need a cast to
    // std::int32_t by the caller, which turns FF FF B9 B0 into -18000.
    std::uint32_t U32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | U8();
        return v;
    }
    std::int64_t I64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v = (v << 8) | U8();
        return static_cast<std::int64_t>(v);
    }
    std::string_view Rest() const { return data_.substr(pos_); }
    std::string_view Take(std::size_t n) {
        auto v = data_.substr(pos_, n);
        pos_ += n;
        return v;
    }

private:
    std::string_view data_;
    std::size_t pos_ = 0;
};

struct TzifHeader {
    char version = 0;
    std::uint32_t isUtCount = 0, isStdCount = 0, leapCount = 0, timeCount = 0, typeCount = 0, charCount = 0;

    // Size of the block after a header, with timeBytes 4 or 8. The sum is 64-bit, so counts near
    // the 32-bit limit cannot wrap it. Two transitions, two types and 8 name bytes with timeBytes
    // 8 take 16 + 2 + 12 + 8 = 38.
    std::uint64_t DataSize(int timeBytes) const {
        return std::uint64_t{timeCount} * timeBytes + timeCount + std::uint64_t{typeCount} * 6 + charCount +
               std::uint64_t{leapCount} * (timeBytes + 4) + isStdCount + isUtCount;
    }
};

bool ReadHeader(ByteReader& r, TzifHeader& h) {
    // 4 magic bytes, 1 version byte, 15 skipped and six 4-byte counts make 44, so this test covers
    // the reads below. The counts must be read in the file's order, which differs from that of the
    // data blocks.
    if (r.Left() < 44) return false;
    if (r.Take(4) != "TZif") return false;
    h.version = static_cast<char>(r.U8());
    r.Skip(15);
    h.isUtCount = r.U32();
    h.isStdCount = r.U32();
    h.leapCount = r.U32();
    h.timeCount = r.U32();
    h.typeCount = r.U32();
    h.charCount = r.U32();
    return true;
}

// A FIFO named by TZ=:path would hold the game forever; RegularFile refuses
// it without waiting.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string& error) {
    std::string problem;
    auto bytes = RegularFile::Read(path.string(), MAX_TZIF_BYTES, problem);
    if (!bytes) error = path.string() + ": " + (problem.empty() ? std::string("no such file") : problem);
    return bytes;
}

std::filesystem::path ZoneDirectory() {
    const char* dir = std::getenv("TZDIR");
    return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path("/usr/share/zoneinfo");
}

// A zone name may not climb out of the zone directory.
bool IsPlainZoneName(const std::string& name) {
    // A leading slash must be refused too, because joining an absolute path with operator/ drops
    // the directory on its left.
    return !name.empty() && name[0] != '/' && name.find("..") == std::string::npos;
}

// Logs both an unreadable file and unusable content, so callers just pick a substitute.
std::optional<TimeZone> LoadZoneFile(const std::filesystem::path& path, const std::string& name) {
    std::string error;
    auto bytes = ReadFile(path, error);
    if (!bytes) {
        Log::Warn("Time zone {}: {}", name, error);
        return std::nullopt;
    }
    auto zone = TimeZone::FromTzif(*bytes, name, &error);
    if (!zone) Log::Warn("Time zone {}: {} is not a usable zone file ({})", name, path.string(), error);
    return zone;
}

// "/usr/share/zoneinfo/Europe/London" → "Europe/London", for the log.
std::string LocaltimeName() {
    std::error_code ec;
    // Fails when /etc/localtime is a regular file rather than a link, hence the plain name.
    // Searching for the directory name instead of a fixed prefix also handles relative link
    // targets; 9 is its length with the slash.
    const auto target = std::filesystem::read_symlink("/etc/localtime", ec);
    if (ec) return "localtime";
    const std::string text = target.string();
    const auto at = text.find("zoneinfo/");
    return at == std::string::npos ? text : text.substr(at + 9);
}

const TimeZone* installedZone = nullptr;

}  // namespace

// At indexes without checks, so whoever fills this must keep transitions strictly ascending,
// typeAfter equally long, its values below types.size(), and types non-empty.
struct TimeZone::Rules {
    std::vector<std::int64_t> transitions;      // UTC seconds, ascending
    std::vector<std::uint8_t> typeAfter;        // type in force from each transition on
    std::vector<PosixRule::Local> types;        // at least one
    std::optional<PosixRule> footer;            // after the last transition

    PosixRule::Local At(std::int64_t t) const {
        if (transitions.empty()) return footer ? footer->At(t) : types[0];
        if (t < transitions.front()) return types[0];  // before any transition: the first type
        if (t >= transitions.back() && footer) return footer->At(t);
        // Finds the first transition later than t; the one before it is in force. With transitions
        // 100 and 200, t = 150 gives position 1 and so typeAfter[0]. The test against front()
        // keeps the position at 1 or more.
        const auto after = std::upper_bound(transitions.begin(), transitions.end(), t);
        return types[typeAfter[static_cast<std::size_t>(after - transitions.begin()) - 1]];
    }
};

TimeZone::TimeZone() : name_("UTC") {}

TimeZone::TimeZone(std::string name, std::shared_ptr<const Rules> rules)
    : name_(std::move(name)), rules_(std::move(rules)) {}

TimeZone TimeZone::Utc() { return TimeZone(); }

std::optional<TimeZone> TimeZone::FromTzif(std::string_view bytes, std::string name, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<TimeZone> {
        if (error) *error = why;
        return std::nullopt;
    };
    ByteReader r(bytes);
    TzifHeader h;
    if (!ReadHeader(r, h)) return fail("no TZif header");
    int timeBytes = 4;
    // The version is an ASCII digit, not a number. The second header overwrites the counts in h,
    // so the first block must be skipped before it is read.
    if (h.version >= '2') {
        // Skip the 32-bit data: the second header and its 64-bit data cover
        // the same zone over the whole range.
        if (!r.Skip(h.DataSize(4))) return fail("truncated 32-bit data");
        if (!ReadHeader(r, h)) return fail("no second TZif header");
        timeBytes = 8;
    }
    // Transitions name their type in one byte, so no more than 256 can be reached, and with none
    // Rules::At would have no types[0].
    if (h.typeCount == 0 || h.typeCount > 256) return fail("bad number of local time types");
    // Covers the reads in the loops below, which do not test the length themselves, and ties the
    // reserve calls to the real input size.
    if (h.DataSize(timeBytes) > r.Left()) return fail("truncated data");

    auto rules = std::make_shared<Rules>();
    rules->transitions.reserve(h.timeCount);
    for (std::uint32_t i = 0; i < h.timeCount; ++i) {
        // The cast to std::int32_t keeps 32-bit times before 1970 negative when they are widened.
        const std::int64_t t = timeBytes == 8 ? r.I64() : static_cast<std::int32_t>(r.U32());
        // Equal times are refused as well as descending ones, so each transition has a span in
        // which its type applies.
        if (!rules->transitions.empty() && t <= rules->transitions.back()) return fail("transitions out of order");
        rules->transitions.push_back(t);
    }
    rules->typeAfter.reserve(h.timeCount);
    for (std::uint32_t i = 0; i < h.timeCount; ++i) {
        const std::uint8_t type = r.U8();
        if (type >= h.typeCount) return fail("transition to an unknown local time type");
        rules->typeAfter.push_back(type);
    }
    for (std::uint32_t i = 0; i < h.typeCount; ++i) {
        const auto offset = static_cast<std::int32_t>(r.U32());
        const bool isDst = r.U8() != 0;
        r.U8();  // designation index: names are not needed
        if (offset < -MAX_ZONE_OFFSET || offset > MAX_ZONE_OFFSET) return fail("UTC offset out of range");
        rules->types.push_back({offset, isDst});
    }
    // Designations, leap seconds and the standard/UT indicators are not used:
    // offsets are all the game needs, and leap seconds are not part of Unix time.
    r.Skip(std::uint64_t{h.charCount} + std::uint64_t{h.leapCount} * (timeBytes + 4) + h.isStdCount + h.isUtCount);

    if (timeBytes == 8) {
        const std::string_view rest = r.Rest();
        // The rule stands between two newlines: newline, UTC0, newline gives close 5 and a footer
        // of 4 characters. Two newlines in a row mean no rule, and the last type then stays in
        // force.
        const auto close = rest.size() >= 2 && rest[0] == '\n' ? rest.find('\n', 1) : std::string_view::npos;
        if (close == std::string_view::npos) return fail("missing POSIX rule footer");
        const std::string_view footer = rest.substr(1, close - 1);
        if (!footer.empty()) {
            std::string why;
            rules->footer = PosixParser(footer).Parse(&why);
            if (!rules->footer) {
                // Keep the table; after its last entry the last type stays in force.
                Log::Warn("Time zone {}: unreadable rule \"{}\" ({})", name, footer, why);
            } else {
                const int maxOffset = std::max(std::abs(rules->footer->stdOffset), std::abs(rules->footer->dstOffset));
                if (maxOffset > MAX_ZONE_OFFSET) return fail("UTC offset out of range");
            }
        }
    }
    return TimeZone(std::move(name), std::move(rules));
}

std::optional<TimeZone> TimeZone::FromPosixRule(std::string_view rule, std::string* error) {
    auto parsed = PosixParser(rule).Parse(error);
    if (!parsed) return std::nullopt;
    if (std::max(std::abs(parsed->stdOffset), std::abs(parsed->dstOffset)) > MAX_ZONE_OFFSET) {
        if (error) *error = "UTC offset out of range";
        return std::nullopt;
    }
    auto rules = std::make_shared<Rules>();
    // With no transitions Rules::At sends each instant to the footer; this entry keeps types
    // non-empty.
    rules->types.push_back({parsed->stdOffset, false});
    rules->footer = *parsed;
    return TimeZone(std::string(rule), std::move(rules));
}

TimeZone TimeZone::Named(const std::string& name) {
    if (!IsPlainZoneName(name)) {
        Log::Warn("Time zone \"{}\" is not a zone name; using UTC", name);
        return Utc();
    }
    const auto path = ZoneDirectory() / name;
    std::error_code ec;
    // The error_code overload reports failure without throwing, and a directory such as Europe is
    // turned away here.
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Warn("Time zone {} not found in {}; using UTC", name, ZoneDirectory().string());
        return Utc();
    }
    auto zone = LoadZoneFile(path, name);
    return zone ? *zone : Utc();
}

// An unset TZ leads to /etc/localtime, but one that is empty or a lone colon means UTC. Otherwise
// an absolute path is tried as a file, and other text first as a zone name and then as a rule.
TimeZone TimeZone::Device() {
    const char* tz = std::getenv("TZ");
    if (!tz) {
        std::error_code ec;
        if (!std::filesystem::exists("/etc/localtime", ec)) return Utc();  // the system default is UTC
        auto zone = LoadZoneFile("/etc/localtime", LocaltimeName());
        return zone ? *zone : Utc();
    }
    std::string tzText = tz;
    if (!tzText.empty() && tzText[0] == ':') tzText.erase(0, 1);
    if (tzText.empty()) return Utc();
    if (tzText[0] == '/') {
        auto zone = LoadZoneFile(tzText, tzText);
        return zone ? *zone : Utc();
    }
    std::error_code ec;
    if (IsPlainZoneName(tzText) && std::filesystem::is_regular_file(ZoneDirectory() / tzText, ec)) {
        auto zone = LoadZoneFile(ZoneDirectory() / tzText, tzText);
        if (zone) return *zone;
    }
    std::string why;
    // Also reached when the named file exists but fails to load, so EST5EDT can still work as a
    // rule.
    if (auto zone = FromPosixRule(tzText, &why)) return *zone;
    Log::Warn("Time zone TZ=\"{}\" is neither a known zone nor a rule ({}); using UTC", tzText, why);
    return Utc();
}

int TimeZone::OffsetAt(std::int64_t unixSeconds) const { return rules_ ? rules_->At(unixSeconds).offset : 0; }

int TimeZone::OffsetAt(WallClock::Instant instant) const {
    // Rounds down, not toward zero: half a second before 1970 belongs to second -1, not 0.
    return OffsetAt(std::chrono::floor<std::chrono::seconds>(instant).time_since_epoch().count());
}

bool TimeZone::IsSummerTimeAt(std::int64_t unixSeconds) const {
    return rules_ ? rules_->At(unixSeconds).isDst : false;
}

const TimeZone& TimeZone::Current() {
    if (installedZone) return *installedZone;
    // Built on the first call that finds no installed zone and then kept, so a later change of TZ
    // has no effect on it.
    static const TimeZone device = [] {
        TimeZone zone = Device();
        Log::Info("Device time zone: {}", zone.Name());
        return zone;
    }();
    return device;
}

void TimeZone::SetForTests(const TimeZone* zone) { installedZone = zone; }

// previous_ takes the old pointer before the body replaces it. The installed address is that of
// the member zone_, so the scope must stay in place, and nested scopes must end in reverse order.
TimeZone::TestScope::TestScope(TimeZone zone) : zone_(std::move(zone)), previous_(installedZone) {
    installedZone = &zone_;
}

TimeZone::TestScope::~TestScope() { installedZone = previous_; }

}  // namespace kav
