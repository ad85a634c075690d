#pragma once
// SQL run on a database file through the engine itself, past the program's
// database layer: the tests use it to leave what another writer (or damage)
// would leave, and the layer then reads it as it finds it.
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

inline void RawExec(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}
