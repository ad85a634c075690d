// Times walking a table of N rows the way the readers do (EOF_ / Fields /
// MoveNext) for several N, so the growth can be read off: linear is wanted.
// Usage: db_walk_bench [N ...]   (default 4000 8000 16000)
#include "platform/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {
double WalkSeconds(const QString& dir, int n) {
    const QString path = dir + QStringLiteral("/walk%1.db").arg(n);
    auto db = Database::Create(path, QStringLiteral("CREATE TABLE \"SamplesMeasure\" (\"ID\" LONG INTEGER, \"aIF\" REAL);"));
    db->BeginTrans();
    {
        auto rs = db->OpenRecordset(QStringLiteral("SamplesMeasure"));
        for (int i = 0; i < n; ++i) {
            rs->AddNew();
            rs->SetField(QStringLiteral("ID"), i);
            rs->SetField(QStringLiteral("aIF"), i * 0.5);
            rs->Update();
        }
    }
    db->CommitTrans();
    db->Close();

    QElapsedTimer t;
    t.start();
    auto rdb = Database::Open(path);
    auto rs = rdb->OpenRecordset(QStringLiteral("SamplesMeasure"));
    double sum = 0;
    while (!rs->EOF_()) {
        sum += rs->Fields(QStringLiteral("aIF")).Dbl();
        rs->MoveNext();
    }
    const double s = t.nsecsElapsed() / 1e9;
    if (sum < 0) std::printf("impossible\n");
    return s;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {4000, 8000, 16000};
    for (int n : sizes) std::printf("%6d rows: %.4f s\n", n, WalkSeconds(dir.path(), n));
    return 0;
}
