#include "server/EventStats.h"

#include <filesystem>

#include "platform/base/SqliteConnection.h"
#include "server/AnalyticsEvents.h"

namespace kav::server::EventStats {

int Print(const std::string& databaseFile, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(databaseFile, ec)) {
        err << "No database at " << databaseFile << "\n";
        return 1;
    }
    SqliteConnection db;
    if (!db.Open(databaseFile)) {
        err << "Cannot open " << databaseFile << ": " << db.LastError() << "\n";
        return 1;
    }
    auto counts = AnalyticsEvents::PerDay(db.Handle());
    if (!counts) {
        err << databaseFile << " holds no analytics events (a server older than them, or not a server's database)\n";
        return 1;
    }
    for (const auto& c : *counts) out << c.day << '\t' << c.name << '\t' << c.count << '\n';
    return 0;
}

}  // namespace kav::server::EventStats
