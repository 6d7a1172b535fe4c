#pragma once
// Where a test's score store lives: a SQLite file in the test's folder or,
// when HERON_TEST_POSTGRES names the socket folder of a running PostgreSQL
// server (scripts/test starts a throwaway one), a fresh database of the
// test's own on it, dropped when the test ends. The same tests so run
// against both stores.
#include <filesystem>
#include <string>

namespace server_testing {

class TestDatabase {
public:
    explicit TestDatabase(const std::filesystem::path& folder);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;
    // The server's --db value.
    const std::string& address() const { return address_; }
    bool onPostgres() const { return !name_.empty(); }
    // Empty again, with nothing open on it: the SQLite file removed, or the PostgreSQL database made anew.
    void Recreate();

private:
    std::string address_, name_, host_;
};

}  // namespace server_testing
