#pragma once
// The store of an in-process test's ServerDatabase: SQLite in the test's
// folder, or that folder's database on the test cluster when the tests run
// on PostgreSQL (TestStore.h).

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "server/ServerDatabase.h"
#include "server/TestStore.h"

namespace kav::test {

inline server::StoreSettings StoreIn(const std::string& folder, int connections) {
    std::filesystem::create_directories(folder);
    const std::string postgres = StoreAddressFor(folder);
    server::StoreSettings settings;
    settings.address = postgres.empty() ? server::ServerDatabase::DefaultAddress(folder) : postgres;
    settings.connections = connections;
    return settings;
}

/// Everything the server of `dataDir` has stored, as one text to search: the
/// bytes of its SQLite file and log, or each row of its PostgreSQL database
/// (bytes as they are, not in hex).
inline std::string StoredText(const std::string& dataDir) {
    std::string stored;
    if (!OnPostgres()) {
        for (const char* name : {"/kavrona-server.db", "/kavrona-server.db-wal"}) {
            std::ifstream in(dataDir + name, std::ios::binary);
            stored += std::string(std::istreambuf_iterator<char>(in), {});
        }
        return stored;
    }
    const std::string url = StoreAddressFor(dataDir);
    std::istringstream columns(RunSql(url, "SELECT table_name, column_name, data_type FROM information_schema.columns "
                                           "WHERE table_schema = 'public' ORDER BY table_name, ordinal_position"));
    std::string line, table, select;
    auto flush = [&] {
        if (!table.empty()) stored += RunSql(url, "SELECT " + select + " FROM " + table);
        select.clear();
    };
    while (std::getline(columns, line)) {
        const auto bar = line.find('|'), second = line.rfind('|');
        if (bar == std::string::npos || second == bar) continue;
        const std::string name = line.substr(0, bar), column = line.substr(bar + 1, second - bar - 1);
        if (name != table) {
            flush();
            table = name;
        }
        const std::string text = line.substr(second + 1) == "bytea" ? "encode(" + column + ", 'escape')"
                                                                     : "CAST(" + column + " AS TEXT)";
        select += (select.empty() ? "" : " || '|' || ") + std::string("COALESCE(") + text + ", '')";
    }
    flush();
    return stored;
}

/// The address `kavrona-server stats --db` and the server take for the
/// store of `dataDir`.
inline std::string ServerStoreAddress(const std::string& dataDir) {
    return OnPostgres() ? StoreAddressFor(dataDir) : dataDir + "/" + server::ServerDatabase::FILE_NAME;
}

}  // namespace kav::test
