/*
 * Prints stored analytics event counts as tab-separated lines, opening the database for this one
 * report. Each failure returns 1 before anything reaches out, so output there means the counts
 * were read.
 */
#include "server/EventStats.h"

#include <filesystem>

#include "server/AnalyticsEvents.h"
#include "server/ServerDatabase.h"
#include "server/Sql.h"

namespace kav::server::EventStats {

int Print(const std::string& address, std::ostream& out, std::ostream& err) {
    const std::string shown = RedactedAddress(address);
    const bool postgres = SqlAddress::IsPostgres(address);
    std::error_code ec;
    // The overload taking ec reports a file system error as false instead of throwing, so an
    // unreadable path ends here too.
    if (!postgres && !std::filesystem::is_regular_file(address, ec)) {
        err << "No database at " << address << "\n";
        return 1;
    }
    std::string error;
    auto db = postgres ? OpenPostgres(address, error) : OpenSqlite(address, error);
    if (!db) {
        err << "Cannot open " << shown << ": " << error << "\n";
        return 1;
    }
    auto counts = AnalyticsEvents::PerDay(*db);
    if (!counts) {
        err << shown << " holds no analytics events (a server older than them, or not a server's database)\n";
        return 1;
    }
    for (const auto& c : *counts) out << c.day << '\t' << c.name << '\t' << c.count << '\n';
    return 0;
}

}  // namespace kav::server::EventStats
