// vyr-mkdata: builds one delivered database file from its schema.
//
//   vyr-mkdata <schema.sql> <database file>
//
// Executes the statements of the schema in one transaction on a fresh database
// written beside the target, then moves it over the target. A failing schema
// leaves the target as it was and ends with a message and exit code 1.

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

bool ReadWholeFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buf;
    buf << in.rdbuf();
    text = buf.str();
    return !in.bad();
}

bool Exec(sqlite3* db, const std::string& sql, const std::string& what)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK)
        return true;
    std::cerr << "vyr-mkdata: " << what << ": " << (err ? err : sqlite3_errmsg(db)) << '\n';
    sqlite3_free(err);
    return false;
}

int Build(const std::string& schemaPath, const std::string& outPath)
{
    std::string schema;
    if (!ReadWholeFile(schemaPath, schema)) {
        std::cerr << "vyr-mkdata: cannot read " << schemaPath << '\n';
        return 1;
    }

    const std::string tmpPath = outPath + ".part";
    std::remove(tmpPath.c_str());

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(tmpPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        std::cerr << "vyr-mkdata: cannot create " << tmpPath << ": "
                  << (db ? sqlite3_errmsg(db) : "out of memory") << '\n';
        sqlite3_close(db);
        std::remove(tmpPath.c_str());
        return 1;
    }

    bool ok = Exec(db, "BEGIN", "begin") && Exec(db, schema, schemaPath)
              && Exec(db, "COMMIT", "commit");
    if (sqlite3_close(db) != SQLITE_OK)
        ok = false;
    if (!ok) {
        std::remove(tmpPath.c_str());
        return 1;
    }
    if (std::rename(tmpPath.c_str(), outPath.c_str()) != 0) {
        std::perror(("vyr-mkdata: cannot write " + outPath).c_str());
        std::remove(tmpPath.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: vyr-mkdata <schema.sql> <database file>\n";
        return 2;
    }
    return Build(argv[1], argv[2]);
}
