#pragma once
// What a file on disk is to the file commands, and whether two paths name
// one file.
#include <QString>

// True when both paths name the same file, however they are spelt (folder
// separators, "." and "..", links). Two empty paths are not the same file.
bool SameFile(const QString& a, const QString& b);

enum class SampleFileKind {
    Sample,    // a database holding the tables of a sample file
    Legacy,    // an older multi-file database (table "Index")
    Unusable,  // no database, or a database of something else
};
SampleFileKind SampleFileKindOf(const QString& path);

// True when one of the data tables of the sample file holds a row; also true
// when the file cannot be read (its contents are then unknown).
bool SampleFileHoldsData(const QString& path);
