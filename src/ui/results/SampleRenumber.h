#pragma once
// Renumbering the sample rows: a row's number is its identity in the grid,
// in the sample arrays and in the tables SamplePara, SamplesMeasure,
// RepeatSample and MonitorData (sample traces) of the sample file, so all
// of them move together.
#include <QString>
#include <QVector>
#include <cstdint>

struct SampleRenumbering {
    // New number of each old row number 0..500; 0: the row is deleted.
    QVector<int16_t> to = QVector<int16_t>(501, 0);
    // Deleted rows: the sample ID the row had. A replicate record of a
    // deleted row that names another sample is not the row's own: it keeps
    // its place among the rows (staleTo).
    QVector<QString> deletedName = QVector<QString>(501);
    QVector<int16_t> staleTo = QVector<int16_t>(501, 0);

    // Deleting the rows marked in `deleted` (index = row number).
    static SampleRenumbering Deleting(const QVector<bool>& deleted, const QVector<QString>& names);
    // Opening an empty row at `at`: rows at..last move one down.
    static SampleRenumbering Inserting(int at, int last);
};

// Applies the renumbering to the four tables of FileName in one
// transaction; a failure throws and leaves the file as it was. Standard
// traces (SamType 1) are never touched; a renumbered trace record keeps its
// file.
void RenumberSampleRecords(const QString& FileName, const SampleRenumbering& plan);

// Moves the per-row sample arrays the same way; entries that no row moves
// to and entries past grid row NewLastRow are given their start values
// (all four channels).
void RenumberSampleArrays(const SampleRenumbering& plan, int NewLastRow);
