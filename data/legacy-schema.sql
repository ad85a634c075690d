-- Older multi-file database: many stored measurements in one file, listed in
-- table "Index" and told apart by "FileNo" in every table. The program only reads
-- such files, deletes one stored measurement at a time, and deletes "Index" rows
-- without a file name; it never creates one. This schema is not delivered: tests
-- build such files from it. Only channels a and b exist in this layout.
--
-- Column types as in the sample template (see sample-template.sql); the older
-- files kept flags, units and method names as text. Range checks are left out on
-- purpose: older files come as they are.

CREATE TABLE "Index" (
  "FileName"      TEXT,       -- name the measurement was stored under; NULL rows are dropped when listed
  "Date"          TEXT,       -- date of the measurement, as text
  "FileNo"        SMALLINT,   -- number of the stored measurement
  "Element"       TEXT,       -- e.g. 'As-Hg': channel a, '-', channel b
  "LampCurrent"   TEXT,
  "Pmt"           TEXT,
  "Concentration" TEXT
);

CREATE TABLE "aStandard" (
  "FileNo" SMALLINT,
  "Not1" TEXT, "Not2" TEXT, "Not3" TEXT, "Not4" TEXT, "Not5" TEXT,
  "Not6" TEXT, "Not7" TEXT, "Not8" TEXT, "Not9" TEXT,          -- 'No' = point not used
  "STD1" REAL, "STD2" REAL, "STD3" REAL, "STD4" REAL, "STD5" REAL,
  "STD6" REAL, "STD7" REAL, "STD8" REAL, "STD9" REAL, "STD10" REAL,
  "IF1" REAL, "IF2" REAL, "IF3" REAL, "IF4" REAL, "IF5" REAL,
  "IF6" REAL, "IF7" REAL, "IF8" REAL, "IF9" REAL, "IF10" REAL,
  "Ka" REAL, "Kb" REAL, "Kc" REAL, "Kr" REAL
);

CREATE TABLE "bStandard" (
  "FileNo" SMALLINT,
  "Not1" TEXT, "Not2" TEXT, "Not3" TEXT, "Not4" TEXT, "Not5" TEXT,
  "Not6" TEXT, "Not7" TEXT, "Not8" TEXT, "Not9" TEXT,
  "STD1" REAL, "STD2" REAL, "STD3" REAL, "STD4" REAL, "STD5" REAL,
  "STD6" REAL, "STD7" REAL, "STD8" REAL, "STD9" REAL, "STD10" REAL,
  "IF1" REAL, "IF2" REAL, "IF3" REAL, "IF4" REAL, "IF5" REAL,
  "IF6" REAL, "IF7" REAL, "IF8" REAL, "IF9" REAL, "IF10" REAL,
  "Ka" REAL, "Kb" REAL, "Kc" REAL, "Kr" REAL
);

CREATE TABLE "MeterCondition" (
  "FileNo"      SMALLINT,
  "Pmt"         SMALLINT,
  "Height"      REAL,
  "azCurrent"   SMALLINT,
  "ACurrent"    SMALLINT,
  "bzCurrent"   SMALLINT,
  "BCurrent"    SMALLINT,
  "CarryGas"    SMALLINT,
  "ScreenedGas" SMALLINT
);

CREATE TABLE "FIACondition" (
  "FileNo" SMALLINT,
  "Timer1" TINYINT,
  "ARMP1"  SMALLINT,
  "BRMP1"  SMALLINT,
  "Read1"  TEXT              -- 'No' = signal not read in this step
);

CREATE TABLE "MeasureCondition" (
  "FileNo"      SMALLINT,
  "ReadTime"    SMALLINT,
  "DelayTime"   REAL,
  "MeasureMode" TEXT,        -- 'Statistic' or another method name
  "ReadMode"    TEXT,
  "aunit"       TEXT,        -- unit of the standards, e.g. 'μg/L'
  "aTime"       TEXT,        -- fit order of channel a, '一次' = linear
  "bTime"       TEXT,
  "aRSDCon"     REAL,
  "bRSDCon"     REAL
);

CREATE TABLE "SamplesMeasure" (
  "FileNo"      SMALLINT,
  "ID"          SMALLINT,    -- sample-grid row 1..500
  "measurekind" SMALLINT,    -- below 15: the standard-blank row; 15 and above: a sample
  "SampleID"    TEXT,
  "ablank"      REAL,
  "bblank"      REAL,
  "aIF"         REAL,
  "bIF"         REAL,
  "aConc"       REAL,
  "bConc"       REAL,
  "aunit"       TEXT,
  "aCofficient" REAL,
  "bCofficient" REAL
);

CREATE TABLE "RSDResult" (
  "FileNo" SMALLINT,
  "ID"     SMALLINT,         -- reading 1..12
  "aIF" REAL, "bIF" REAL,
  "aConc" REAL, "bConc" REAL,
  "aRSD" REAL, "bRSD" REAL,
  "aunit" TEXT, "bunit" TEXT
);

CREATE TABLE "DLResult" (
  "FileNo" SMALLINT,
  "ID"     SMALLINT,         -- 1..11 blank readings, 12..21 standard points 1..10
  "aIF" REAL, "bIF" REAL,
  "aConc" REAL, "bConc" REAL,
  "aDL" REAL, "bDL" REAL,
  "aunit" TEXT, "bunit" TEXT
);

-- Of these three only "FileNo" is used (by the delete of a stored measurement).
CREATE TABLE "Samplerdata" ("FileNo" SMALLINT);
CREATE TABLE "SampleTest"  ("FileNo" SMALLINT);
CREATE TABLE "Summary"     ("FileNo" SMALLINT);
