#pragma once
// The store of an in-process test's ServerDatabase: SQLite in the test's
// folder, or that folder's database on the test cluster when the tests run
// on PostgreSQL (TestStore.h).

#include <filesystem>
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

}  // namespace kav::test
