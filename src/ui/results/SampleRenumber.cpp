/*
 * Builds a plan that maps each old sample row number 1..500 to a new one, then applies it to the
 * sample file and to the in-memory per-row arrays. Deleting and Inserting fill the plan's to,
 * staleTo and deletedName vectors. RenumberSampleRecords walks four tables in one database
 * transaction and moves or deletes records by their row id. RenumberSampleArrays moves every vm
 * per-row array through the same plan. The same plan must go to both so that file and memory keep
 * agreeing on row numbers.
 */
#include "ui/results/SampleRenumber.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Database.h"
#include "state/VyrModule.h"
#include "storage/SampleFile.h"

SampleRenumbering SampleRenumbering::Deleting(const QVector<bool>& deleted, const QVector<QString>& names)
{
    SampleRenumbering p;
    // gone counts the deleted rows seen so far, and each kept row moves up by that count.
    int gone = 0;
    for (int r = 1; r <= 500; ++r) {
        // Rows beyond the end of `deleted` count as kept, and index 0 is never read.
        const bool del = r < deleted.size() && deleted[r];
        // Worked example, deleting rows 2 and 4: row 1→1, 2→0 (staleTo 2), 3→2, 4→0 (staleTo 3),
        // 5→3, so a deleted row's staleTo is the number the next kept row gets.
        p.staleTo[r] = int16_t(r - gone);
        if (del) {
            p.to[r] = 0;
            // The name is kept so RenumberSampleRecords can tell a replicate that belongs to the
            // deleted row from one that names another sample.
            p.deletedName[r] = r < names.size() ? names[r] : QString();
            ++gone;
        } else {
            p.to[r] = int16_t(r - gone);
        }
    }
    return p;
}

SampleRenumbering SampleRenumbering::Inserting(int at, int last)
{
    SampleRenumbering p;
    for (int r = 1; r <= 500; ++r) {
        // With at=3 and last=5, rows 3, 4 and 5 become 4, 5 and 6, and every other row keeps its
        // number.
        int to = (r >= at && r <= last) ? r + 1 : r;
        // Row 500 inside the moved range has no room and maps to 0, which deletes it.
        if (to > 500) to = 0;
        // staleTo equals to here, so the name check in RenumberSampleRecords changes nothing for
        // an insertion.
        p.to[r] = p.staleTo[r] = int16_t(to);
    }
    return p;
}

void RenumberSampleRecords(const QString& FileName, const SampleRenumbering& plan)
{
    RefuseOlderDatabaseWrite(FileName);
    std::unique_ptr<Database> db = Database::Open(FileName);
    db->BeginTrans();
    // Walks one table; a record of row id goes to plan.to[id], or is deleted.
    auto walk = [&](const char* table, const char* idField, bool samplesOnly, bool ownNameOnly) {
        std::unique_ptr<Recordset> rs = db->OpenRecordset(QString::fromLatin1(table));
        const QString field = QString::fromLatin1(idField);
        // MoveFirst is called only when records exist; an empty table is at EOF_ at once and the
        // loop does not run.
        if (rs->RecordCount() > 0) rs->MoveFirst();
        while (!rs->EOF_()) {
            const DbValue v = rs->Fields(field);
            // With samplesOnly set, a record takes part only if FieldIsNumber finds SamType 0 in
            // it; the other tables let every record through.
            const bool sample = !samplesOnly || FieldIsNumber(*rs, QStringLiteral("SamType"), 0);
            if (sample && !v.IsNull()) {
                const int id = v.Int();
                // Null ids and ids outside 1..500 are left as they are.
                if (id >= 1 && id <= 500) {
                    int to = plan.to[id];
                    // Only for RepeatSample: with rows 2 and 4 deleted, a replicate of row 2 whose
                    // SampleID differs from row 2's old name goes to staleTo 2 instead of being
                    // deleted.
                    if (to == 0 && ownNameOnly && !FieldIsText(*rs, QStringLiteral("SampleID"), plan.deletedName[id]))
                        to = plan.staleTo[id];
                    if (to == 0) {
                        rs->Delete();
                    } else if (to != id) {
                        rs->Edit();
                        rs->SetField(field, to);
                        rs->Update();
                    }
                }
            }
            rs->MoveNext();
        }
        rs->Close();
    };
    walk("SamplePara", "ID", false, false);
    walk("SamplesMeasure", "ID", false, false);
    walk("RepeatSample", "ID", false, true);
    walk("MonitorData", "SamID", true, false);
    // The commit comes only after all four walks, so an exception in any of them never reaches it.
    db->CommitTrans();
    db->Close();
}

namespace {

// Moves the entries of one per-row array of `rows` entries of `width`
// values each; entries nothing moves to get `start`.
template <class T>
void MoveRows(T* a, int width, const SampleRenumbering& plan, int lastRow, const T& start)
{
    const int rows = kMaxSamples;
    // The snapshot makes every move read the old values; without it, inserting at row 3 would copy
    // row 3's data into 4 and then that copy on into 5.
    std::vector<T> old(a, a + size_t(rows) * width);
    std::vector<bool> filled(rows, false);
    for (int r = 1; r <= rows; ++r) {
        const int to = plan.to[r];
        // Deleted rows (0) and rows sent past lastRow are dropped, and their old slots are reset
        // below unless another row moves into them.
        if (to < 1 || to > lastRow) continue;
        // Row r occupies the width elements starting at (r-1)*width; the repeat tables use 500
        // values per row.
        for (int k = 0; k < width; ++k) a[size_t(to - 1) * width + k] = old[size_t(r - 1) * width + k];
        filled[to - 1] = true;
    }
    // Every slot that no row moved into gets the start value, including all slots past lastRow.
    for (int i = 0; i < rows; ++i)
        if (!filled[i])
            for (int k = 0; k < width; ++k) a[size_t(i) * width + k] = start;
}

} // namespace

void RenumberSampleArrays(const SampleRenumbering& plan, int NewLastRow)
{
    // A negative NewLastRow becomes 0, which resets every entry to its start value.
    const int last = std::clamp(NewLastRow, 0, int(kMaxSamples));
    // Start values: empty IDs, zero positions and units, factors 1.0, one repeat, and zero
    // results.
    MoveRows(vm.SampleID, 1, plan, last, QString());
    MoveRows(vm.SamplePo, 1, plan, last, int16_t(0));
    MoveRows(vm.SampleUnit, 1, plan, last, uint8_t(0));
    MoveRows(vm.SampleShape, 1, plan, last, int16_t(0));
    MoveRows(vm.SampleCy, 1, plan, last, 1.0f);
    MoveRows(vm.SampleVolume, 1, plan, last, 1.0f);
    MoveRows(vm.SampleX, 1, plan, last, 1.0f);
    MoveRows(vm.SampleCoef, 1, plan, last, 1.0f);
    MoveRows(vm.AutoXSrate, 1, plan, last, 1.0f);
    MoveRows(vm.RepeatCount, 1, plan, last, uint8_t(1));
    // The two-dimensional repeat arrays are moved as flat rows of 500 values from their first
    // element.
    MoveRows(&vm.RepeatPos[0][0], 500, plan, last, int16_t(0));
    // Blanks, intensities, concentrations and RSDs are moved for each of the four channels.
    for (int ch = 0; ch < 4; ++ch) {
        MoveRows(vm.SampleBlank[ch], 1, plan, last, 0.0f);
        MoveRows(vm.SampleIF[ch], 1, plan, last, 0.0f);
        MoveRows(vm.SampleConc[ch], 1, plan, last, 0.0f);
        MoveRows(vm.SampleRSD[ch], 1, plan, last, 0.0f);
        MoveRows(&vm.RepeatIF[ch][0][0], 500, plan, last, 0.0f);
        MoveRows(&vm.RepeatConc[ch][0][0], 500, plan, last, 0.0f);
        MoveRows(&vm.RepeatRSDRow[ch][0][0], 500, plan, last, 0.0f);
    }
}
