// The PostgreSQL side of the server's storage interface, over libpqxx.
//
// Every statement runs in a nontransaction of its own: libpqxx then sends
// our SQL as it stands and opens no transaction around it, so the BEGIN,
// COMMIT, ROLLBACK and SAVEPOINT of the stores are the only transactions
// there are. Parameters travel as text (bytes as bytea's hex form), which
// PostgreSQL reads by the type the statement gives each place.

#include <charconv>
#include <cmath>
#include <deque>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include <pqxx/pqxx>

#include "server/PostgresAddress.h"
#include "server/PostgresParameters.h"
#include "server/Sql.h"

namespace kav::server {

namespace {

/// A bound value in PostgreSQL's text form; empty for NULL.
struct PgValue {
    std::optional<std::string> text;
};

}  // namespace

}  // namespace kav::server

namespace pqxx {

template <> struct string_traits<kav::server::PgValue> {
    static constexpr const char* name() noexcept { return "kav::server::PgValue"; }
    static constexpr bool has_null() noexcept { return true; }
    static bool is_null(const kav::server::PgValue& value) { return !value.text; }
    static kav::server::PgValue null() { return {}; }
    static std::string to_string(const kav::server::PgValue& value) { return value.text.value_or(""); }
};

}  // namespace pqxx

namespace kav::server {

namespace {

SqlFailure FailureOf(const std::string& state) {
    if (state.starts_with("23")) return SqlFailure::Constraint;
    if (state == "40001" || state == "40P01" || state == "55P03") return SqlFailure::Retry;
    if (state.starts_with("08") || state == "57P01" || state == "57P02" || state == "57P03") return SqlFailure::Broken;
    return SqlFailure::Other;
}

std::string HexOf(std::span<const std::uint8_t> bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text = "\\x";
    text.reserve(2 + bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text += DIGITS[b >> 4];
        text += DIGITS[b & 15];
    }
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// bytea's hex output ("\x0a1b…"); anything else reads as its own bytes.
std::vector<std::uint8_t> BytesOf(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    if (!text.starts_with("\\x")) return {text.begin(), text.end()};
    bytes.reserve((text.size() - 2) / 2);
    for (std::size_t at = 2; at + 1 < text.size(); at += 2) {
        int high = HexDigit(text[at]);
        int low = HexDigit(text[at + 1]);
        if (high < 0 || low < 0) return {text.begin(), text.end()};
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

/// What became of one call into libpqxx.
struct PgOutcome {
    SqlFailure failure = SqlFailure::None;
    std::string reason;
};

class PostgresConnection final : public SqlConnection {
public:
    PostgresConnection(std::unique_ptr<pqxx::connection> connection, std::string url)
        : connection_(std::move(connection)), url_(std::move(url)), notices_(*connection_) {}

    SqlKind Kind() const override { return SqlKind::Postgres; }

    bool Exec(const std::string& sql) override {
        PgOutcome outcome = Run([&](pqxx::nontransaction& work) { work.exec(sql); });
        lastError_ = outcome.reason;
        return outcome.failure == SqlFailure::None;
    }

    std::string LastError() const override { return lastError_; }

    /// The name `sql` is prepared under on this connection, made on its first
    /// use; "" once the connection holds MAX_PREPARED (that text then runs
    /// unprepared).
    std::string PreparedName(const std::string& sql) {
        auto found = prepared_.find(sql);
        if (found != prepared_.end()) return found->second;
        if (prepared_.size() >= MAX_PREPARED) return "";
        std::string name = "kav" + std::to_string(prepared_.size());
        try {
            connection_->prepare(name, sql);
        } catch (const std::exception&) {
            return "";
        }
        return prepared_.emplace(sql, std::move(name)).first->second;
    }
    bool Usable() const override { return !broken_ && connection_->is_open(); }
    std::unique_ptr<SqlCursor> Prepare(const char* sql) override;

    /// Runs `work` on the connection; no exception leaves it.
    template <typename Work> PgOutcome Run(Work&& work) {
        if (broken_) return {SqlFailure::Broken, "the connection to the database is lost"};
        PgOutcome outcome;
        try {
            pqxx::nontransaction statement(*connection_);
            work(statement);
        } catch (const pqxx::broken_connection& e) {
            outcome = {SqlFailure::Broken, e.what()};
        } catch (const pqxx::serialization_failure& e) {
            outcome = {SqlFailure::Retry, e.what()};
        } catch (const pqxx::deadlock_detected& e) {
            outcome = {SqlFailure::Retry, e.what()};
        } catch (const pqxx::sql_error& e) {
            outcome = {FailureOf(e.sqlstate()), e.what()};
        } catch (const std::exception& e) {
            outcome = {SqlFailure::Other, e.what()};
        }
        if (outcome.failure == SqlFailure::Broken) broken_ = true;
        if (!outcome.reason.empty()) outcome.reason = PostgresAddress::Scrubbed(outcome.reason, url_);
        while (!outcome.reason.empty() && outcome.reason.back() == '\n') outcome.reason.pop_back();
        return outcome;
    }

private:
    /// The server's notices (an IF NOT EXISTS that found the table, a
    /// ROLLBACK with nothing to roll back) are not ours to print.
    class QuietNotices final : public pqxx::errorhandler {
    public:
        explicit QuietNotices(pqxx::connection_base& connection) : pqxx::errorhandler(connection) {}
        bool operator()(const char*) noexcept override { return false; }
    };

    // Our statements are a few dozen texts, each prepared once per connection.
    static constexpr std::size_t MAX_PREPARED = 256;

    std::unique_ptr<pqxx::connection> connection_;
    std::unordered_map<std::string, std::string> prepared_;
    // Kept to scrub the password out of the reasons the server gives.
    std::string url_;
    QuietNotices notices_;
    std::string lastError_;
    bool broken_ = false;
};

class PostgresCursor final : public SqlCursor {
public:
    PostgresCursor(PostgresConnection& connection, const char* sql)
        : connection_(connection), statement_(RewriteParameters(sql ? sql : "")) {
        values_.resize(static_cast<std::size_t>(statement_.count));
    }

    bool Ok() const override { return statement_.ok; }

    void BindBlob(int index, std::span<const std::uint8_t> bytes) override { Bind(index, HexOf(bytes)); }
    void BindText(int index, std::string_view text) override { Bind(index, std::string(text)); }
    void BindInt(int index, std::int64_t value) override { Bind(index, std::to_string(value)); }
    void BindDouble(int index, double value) override {
        char digits[32];
        auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        Bind(index, std::string(digits, end));
    }
    void BindNull(int index) override {
        if (InRange(index)) values_[static_cast<std::size_t>(index - 1)].text.reset();
    }

    bool Step() override {
        if (!ran_) {
            ran_ = true;
            const std::string name = connection_.PreparedName(statement_.sql);
            PgOutcome outcome = connection_.Run([&](pqxx::nontransaction& work) {
                auto values = pqxx::prepare::make_dynamic_params(values_);
                rows_ = name.empty() ? work.exec_params(statement_.sql, values) : work.exec_prepared(name, values);
            });
            failure_ = outcome.failure;
            reason_ = std::move(outcome.reason);
            if (failure_ != SqlFailure::None) rows_.clear();
            next_ = 0;
        }
        blobs_.clear();
        if (failure_ != SqlFailure::None || next_ >= rows_.size()) return false;
        row_ = next_++;
        return true;
    }

    SqlFailure Failure() const override { return failure_; }
    std::string Reason() const override { return reason_; }
    std::int64_t Changes() const override {
        if (!ran_ || failure_ != SqlFailure::None) return 0;
        // PostgreSQL counts the rows a SELECT returned too; only writes count here.
        return statement_.writes ? static_cast<std::int64_t>(rows_.affected_rows()) : 0;
    }

    void Reset() override {
        ran_ = false;
        rows_.clear();
        blobs_.clear();
        failure_ = SqlFailure::None;
        reason_.clear();
        next_ = row_ = 0;
    }

    std::span<const std::uint8_t> ColumnBlob(int column) const override {
        auto field = Field(column);
        if (!field || field->is_null()) return {};
        auto& bytes = blobs_.emplace_back(BytesOf(std::string_view(field->c_str(), field->size())));
        return bytes;
    }
    std::string_view ColumnText(int column) const override {
        auto field = Field(column);
        if (!field || field->is_null()) return {};
        return {field->c_str(), field->size()};
    }
    std::int64_t ColumnInt(int column) const override {
        std::string_view text = ColumnText(column);
        if (text == "t") return 1;
        std::int64_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size()) return value;
        // A numeric or a real where an integer is read: its whole part, held
        // to the range of the integer.
        const double real = ColumnDouble(column);
        constexpr double LIMIT = 9223372036854775807.0;
        if (std::isnan(real)) return 0;
        if (real <= -LIMIT) return std::numeric_limits<std::int64_t>::min();
        if (real >= LIMIT) return std::numeric_limits<std::int64_t>::max();
        return static_cast<std::int64_t>(real);
    }
    double ColumnDouble(int column) const override {
        std::string_view text = ColumnText(column);
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }
    bool ColumnIsNull(int column) const override {
        auto field = Field(column);
        return !field || field->is_null();
    }

private:
    bool InRange(int index) const { return index >= 1 && index <= statement_.count; }
    void Bind(int index, std::string text) {
        if (InRange(index)) values_[static_cast<std::size_t>(index - 1)].text = std::move(text);
    }
    std::optional<pqxx::field> Field(int column) const {
        if (!ran_ || row_ >= rows_.size() || column < 0 || column >= static_cast<int>(rows_.columns())) {
            return std::nullopt;
        }
        return rows_[static_cast<pqxx::result::size_type>(row_)][column];
    }

    PostgresConnection& connection_;
    PostgresParameters statement_;
    std::vector<PgValue> values_;
    pqxx::result rows_;
    // Decoded bytes handed out for the current row; they live until the next
    // Step or Reset (a deque never moves what it holds).
    mutable std::deque<std::vector<std::uint8_t>> blobs_;
    SqlFailure failure_ = SqlFailure::None;
    std::string reason_;
    bool ran_ = false;
    std::size_t next_ = 0;
    std::size_t row_ = 0;
};

std::unique_ptr<SqlCursor> PostgresConnection::Prepare(const char* sql) {
    return std::make_unique<PostgresCursor>(*this, sql);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// libpqxx 6.4 loses the one result a statement (or its preparation) gets
// back from a connection the server has just closed: a few kilobytes, once
// per lost connection. Sanitized builds are told so, to keep reporting every
// leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:pqxx::connection_base::exec_params\n"
           "leak:pqxx::connection_base::exec_prepared\n"
           "leak:pqxx::connection_base::register_prepared\n";
}
#endif

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url, std::string& error) {
    try {
        auto connection = std::make_unique<pqxx::connection>(PostgresAddress::WithDefaults(url));
        return std::make_unique<PostgresConnection>(std::move(connection), url);
    } catch (const std::exception& e) {
        std::string reason = PostgresAddress::Scrubbed(e.what(), url);
        while (!reason.empty() && reason.back() == '\n') reason.pop_back();
        error = "cannot connect to " + PostgresAddress::WithoutPassword(url) + ": " + reason;
        return nullptr;
    }
}

}  // namespace kav::server
