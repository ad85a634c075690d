-- Sample file template, delivered as SourceDataBase/VyrM426.mdb.
--
-- Every sample file (*.sam), the untitled working file and the day files are byte
-- copies of this file; the program never creates a table or a column. All tables
-- are delivered empty. Rows are kept in the order they were added (rowid order).
--
-- Column types follow the field types of the original Jet database:
--   TINYINT       Byte, 0..255             (INTEGER affinity, range checked)
--   SMALLINT      Integer, 16-bit signed   (INTEGER affinity, range checked)
--   LONG INTEGER  Long, 32-bit signed      (INTEGER affinity, range checked)
--   REAL          Single, 32-bit real      (REAL affinity)
--   DOUBLE        Double, 64-bit real      (REAL affinity)
--   NUMERIC       a number of either kind, kept as written (integer or real)
--   TEXT          Text of any length
--   DATE          Date: the calendar day as ISO-8601 text 'YYYY-MM-DD', no time
--                 of day. Readers that show a date turn it into the short date.
-- A value that does not fit its field is refused when the row is stored, as the
-- original engine refused it. Fields may hold no value (NULL), except where a
-- column default is given: those are the fields that some writer leaves unset in
-- a row it adds, and the loaders need a value that converts.

-- Instrument conditions; one row in practice (the first row with a non-zero "apmt").
-- "cancelyn" is the clean mark of the untitled working file: only the shutdown
-- writes 1. A row added by the condition writer takes the default 0, so work left
-- in the untitled file is offered for saving at the next start; an empty table
-- counts as clean.
CREATE TABLE "Condition" (
  "aElement"    TEXT DEFAULT 'None',
  "bElement"    TEXT DEFAULT 'None',
  "cElement"    TEXT DEFAULT 'None',
  "dElement"    TEXT DEFAULT 'None',
  "apmt"        SMALLINT DEFAULT 0 CHECK ("apmt"        BETWEEN -32768 AND 32767),
  "bPmt"        SMALLINT DEFAULT 0 CHECK ("bPmt"        BETWEEN -32768 AND 32767),
  "cPmt"        SMALLINT DEFAULT 0 CHECK ("cPmt"        BETWEEN -32768 AND 32767),
  "dPmt"        SMALLINT DEFAULT 0 CHECK ("dPmt"        BETWEEN -32768 AND 32767),
  "azCurrent"   SMALLINT DEFAULT 0 CHECK ("azCurrent"   BETWEEN -32768 AND 32767),
  "bzCurrent"   SMALLINT DEFAULT 0 CHECK ("bzCurrent"   BETWEEN -32768 AND 32767),
  "czCurrent"   SMALLINT DEFAULT 0 CHECK ("czCurrent"   BETWEEN -32768 AND 32767),
  "dzCurrent"   SMALLINT DEFAULT 0 CHECK ("dzCurrent"   BETWEEN -32768 AND 32767),
  "ACurrent"    SMALLINT DEFAULT 0 CHECK ("ACurrent"    BETWEEN -32768 AND 32767),
  "BCurrent"    SMALLINT DEFAULT 0 CHECK ("BCurrent"    BETWEEN -32768 AND 32767),
  "cCurrent"    SMALLINT DEFAULT 0 CHECK ("cCurrent"    BETWEEN -32768 AND 32767),
  "dCurrent"    SMALLINT DEFAULT 0 CHECK ("dCurrent"    BETWEEN -32768 AND 32767),
  "luwen"       SMALLINT DEFAULT 200 CHECK ("luwen"     BETWEEN -32768 AND 32767),  -- lamp mode + 200
  "Height"      REAL DEFAULT 0,
  "CarryGas"    SMALLINT DEFAULT 0 CHECK ("CarryGas"    BETWEEN -32768 AND 32767),
  "ScreenedGas" SMALLINT DEFAULT 0 CHECK ("ScreenedGas" BETWEEN -32768 AND 32767),
  "ReadTime"    SMALLINT DEFAULT 0 CHECK ("ReadTime"    BETWEEN -32768 AND 32767),
  "DelayTime"   REAL DEFAULT 0,
  "ChannelHB"   TINYINT DEFAULT 0 CHECK ("ChannelHB"    BETWEEN 0 AND 255),
  "cancelyn"    SMALLINT DEFAULT 0 CHECK ("cancelyn"    BETWEEN -32768 AND 32767)
);

-- Measurement options. The record is the first row with a non-zero "ablankj";
-- the conditions dialog appends a complete row at every save; the last row is read.
-- The six fields that the record writer leaves unset take the start values of the
-- program: dilution factor 2, peak area, no automatic curve, recalibration and
-- check standard off, no automatic blank.
CREATE TABLE "MeasureCondition" (
  "ablankj"     REAL DEFAULT 0,
  "bblankj"     REAL DEFAULT 0,
  "cblankj"     REAL DEFAULT 0,
  "dblankj"     REAL DEFAULT 0,
  "ClearTime"   SMALLINT DEFAULT 0 CHECK ("ClearTime" BETWEEN -32768 AND 32767),
  "ClearNo"     SMALLINT DEFAULT 0 CHECK ("ClearNo"   BETWEEN -32768 AND 32767),
  "ClearType"   SMALLINT DEFAULT 0 CHECK ("ClearType" BETWEEN -32768 AND 32767),
  "sampo1"      SMALLINT DEFAULT 0 CHECK ("sampo1"    BETWEEN -32768 AND 32767),
  "sampo2"      SMALLINT DEFAULT 0 CHECK ("sampo2"    BETWEEN -32768 AND 32767),
  "sampo3"      SMALLINT DEFAULT 0 CHECK ("sampo3"    BETWEEN -32768 AND 32767),
  "sampo4"      SMALLINT DEFAULT 0 CHECK ("sampo4"    BETWEEN -32768 AND 32767),
  "sampo5"      SMALLINT DEFAULT 0 CHECK ("sampo5"    BETWEEN -32768 AND 32767),
  "sampo6"      SMALLINT DEFAULT 0 CHECK ("sampo6"    BETWEEN -32768 AND 32767),
  "para1"       REAL DEFAULT 0,
  "para2"       REAL DEFAULT 0,
  "para3"       REAL DEFAULT 0,
  "para4"       REAL DEFAULT 0,
  "para5"       REAL DEFAULT 0,
  "para6"       REAL DEFAULT 0,
  "para7"       REAL DEFAULT 2,                                   -- automatic dilution factor
  "yesno1"      TINYINT DEFAULT 0 CHECK ("yesno1"  BETWEEN 0 AND 255),
  "yesno2"      TINYINT DEFAULT 0 CHECK ("yesno2"  BETWEEN 0 AND 255),
  "YesNo3"      TINYINT DEFAULT 0 CHECK ("YesNo3"  BETWEEN 0 AND 255),
  "YesNo4"      TINYINT DEFAULT 0 CHECK ("YesNo4"  BETWEEN 0 AND 255),
  "YesNo5"      TINYINT DEFAULT 0 CHECK ("YesNo5"  BETWEEN 0 AND 255),
  "answer1"     TINYINT DEFAULT 0 CHECK ("answer1" BETWEEN 0 AND 255),
  "Answer2"     TINYINT DEFAULT 0 CHECK ("Answer2" BETWEEN 0 AND 255),
  "Answer3"     TINYINT DEFAULT 0 CHECK ("Answer3" BETWEEN 0 AND 255),
  "Answer4"     TINYINT DEFAULT 0 CHECK ("Answer4" BETWEEN 0 AND 255),
  "Answer5"     TINYINT DEFAULT 0 CHECK ("Answer5" BETWEEN 0 AND 255),
  "STDPoint"    TINYINT DEFAULT 0 CHECK ("STDPoint" BETWEEN 0 AND 255),
  "STDup"       REAL DEFAULT 0,
  "STDdown"     REAL DEFAULT 0,
  "ReStd"       TINYINT DEFAULT 0 CHECK ("ReStd"    BETWEEN 0 AND 255),
  "reup"        REAL DEFAULT 0,
  "redown"      REAL DEFAULT 0,
  "ReStdNumber" NUMERIC DEFAULT 0,                                 -- 16-bit integer or double, as written
  "ReadMode"    TINYINT DEFAULT 0 CHECK ("ReadMode"  BETWEEN 0 AND 255),
  "AutoCurve"   TINYINT DEFAULT 0 CHECK ("AutoCurve" BETWEEN 0 AND 255),
  "ReCurve"     TINYINT DEFAULT 0 CHECK ("ReCurve"   BETWEEN 0 AND 255),
  "STDYesNo"    TINYINT DEFAULT 0 CHECK ("STDYesNo"  BETWEEN 0 AND 255),
  "autoblank"   SMALLINT DEFAULT 0 CHECK ("autoblank" BETWEEN -32768 AND 32767)
);

-- Pump programme, one row per step; rewritten whole at every save.
CREATE TABLE "FIACondition" (
  "fiaAuto" TINYINT  CHECK ("fiaAuto" BETWEEN 0 AND 255),         -- 0 autosampler/syringe, 1 manual
  "StepID"  TINYINT  CHECK ("StepID"  BETWEEN 0 AND 255),         -- step index 0..10
  "Timer"   TINYINT  CHECK ("Timer"   BETWEEN 0 AND 255),         -- step time, s
  "aRMP"    SMALLINT CHECK ("aRMP"    BETWEEN -32768 AND 32767),  -- pump A, rpm
  "bRMP"    SMALLINT CHECK ("bRMP"    BETWEEN -32768 AND 32767),  -- pump B, rpm
  "Read"    TINYINT  CHECK ("Read"    BETWEEN 0 AND 255)          -- 1 = signal read in this step
);

-- Calibration points, key "ID" (standard number + 1) and "Channel".
CREATE TABLE "Curve" (
  "ID"          SMALLINT CHECK ("ID"          BETWEEN -32768 AND 32767),
  "Channel"     TINYINT  CHECK ("Channel"     BETWEEN 0 AND 255),
  "YesNo"       TINYINT  CHECK ("YesNo"       BETWEEN 0 AND 255),
  "STD"         REAL,
  "If"          REAL,
  "Blank"       REAL,
  "unit"        TINYINT  CHECK ("unit"        BETWEEN 0 AND 255),
  "Repeat"      TINYINT  CHECK ("Repeat"      BETWEEN 0 AND 255),
  "Ka"          REAL,
  "Kb"          REAL,
  "Kc"          REAL,
  "Kr"          REAL,
  "AddConc"     REAL,
  "NHTime"      TINYINT  CHECK ("NHTime"      BETWEEN 0 AND 255),
  "MeasureMode" TINYINT  CHECK ("MeasureMode" BETWEEN 0 AND 255),
  "NullYN"      TINYINT  CHECK ("NullYN"      BETWEEN 0 AND 255),
  "Date"        DATE
);

-- Replicate readings of standards, key "ID" and "RepeatNo".
CREATE TABLE "RepeatStd" (
  "ID"        SMALLINT CHECK ("ID"        BETWEEN -32768 AND 32767),
  "StdRepeat" TINYINT  CHECK ("StdRepeat" BETWEEN 0 AND 255),
  "RepeatNo"  SMALLINT CHECK ("RepeatNo"  BETWEEN -32768 AND 32767),
  "aIF"   REAL, "aConc" REAL, "aRSD" REAL,
  "bIF"   REAL, "bConc" REAL, "bRSD" REAL,
  "cIF"   REAL, "cConc" REAL, "cRSD" REAL,
  "dif"   REAL, "dConc" REAL, "dRSD" REAL
);

-- Parameters of each sample row, key "ID" (grid row) and "SampleID".
CREATE TABLE "SamplePara" (
  "ID"         SMALLINT CHECK ("ID"       BETWEEN -32768 AND 32767),
  "SampleID"   TEXT,
  "unit"       TINYINT  CHECK ("unit"     BETWEEN 0 AND 255),
  "Shape"      SMALLINT CHECK ("Shape"    BETWEEN -32768 AND 32767),   -- 0 normal, 2 temporarily deleted
  "cofficient" REAL,
  "SampleCy"   REAL,
  "volumes"    REAL,
  "SampleX"    REAL,
  "Repeat"     TINYINT  CHECK ("Repeat"   BETWEEN 0 AND 255),
  "SamplePo"   SMALLINT CHECK ("SamplePo" BETWEEN -32768 AND 32767),
  "AutoXSrate" REAL
);

-- Results of each sample row, key "ID" and "SampleID".
CREATE TABLE "SamplesMeasure" (
  "ID"       SMALLINT CHECK ("ID" BETWEEN -32768 AND 32767),
  "SampleID" TEXT,
  "ablank" REAL, "aIF" REAL, "aConc" REAL,
  "bblank" REAL, "bIF" REAL, "bConc" REAL,
  "cblank" REAL, "cIF" REAL, "cConc" REAL,
  "dblank" REAL, "dif" REAL, "dConc" REAL,
  "Date"   DATE
);

-- Replicate readings of samples, key "ID", "SampleID" and "RepeatNo".
CREATE TABLE "RepeatSample" (
  "ID"           SMALLINT CHECK ("ID"           BETWEEN -32768 AND 32767),
  "SampleID"     TEXT,
  "SampleRepeat" TINYINT  CHECK ("SampleRepeat" BETWEEN 0 AND 255),
  "RepeatNo"     SMALLINT CHECK ("RepeatNo"     BETWEEN -32768 AND 32767),
  "repeatpo"     SMALLINT CHECK ("repeatpo"     BETWEEN -32768 AND 32767),
  "aIF" REAL, "aConc" REAL, "aRSD" REAL,
  "bIF" REAL, "bConc" REAL, "bRSD" REAL,
  "cIF" REAL, "cConc" REAL, "cRSD" REAL,
  "dif" REAL, "dConc" REAL, "dRSD" REAL
);

-- Sample blanks, key "ID" (blank row + 1).
CREATE TABLE "BlankData" (
  "ID"      SMALLINT CHECK ("ID"      BETWEEN -32768 AND 32767),
  "BlankID" TEXT,                                                  -- '平行...' marks a parallel blank
  "BlankPl" SMALLINT CHECK ("BlankPl" BETWEEN -32768 AND 32767),
  "Repeat"  SMALLINT CHECK ("Repeat"  BETWEEN -32768 AND 32767),
  "aIF" REAL, "bIF" REAL, "cIF" REAL, "dif" REAL
);

-- Precision series, key "ID".
CREATE TABLE "RSDResult" (
  "ID"   SMALLINT CHECK ("ID" BETWEEN -32768 AND 32767),
  "aIF" REAL, "ablank" REAL, "aConc" REAL, "aRSD" REAL,
  "bIF" REAL, "bblank" REAL, "bConc" REAL, "bRSD" REAL,
  "cIF" REAL, "cblank" REAL, "cConc" REAL, "cRSD" REAL,
  "dif" REAL, "dblank" REAL, "dConc" REAL, "dRSD" REAL,
  "unit" TINYINT CHECK ("unit" BETWEEN 0 AND 255),
  "Date" DATE
);

-- Detection-limit series, key "ID".
CREATE TABLE "DLResult" (
  "ID"   SMALLINT CHECK ("ID" BETWEEN -32768 AND 32767),
  "ablank" REAL, "aIF" REAL, "aConc" REAL, "aDL" REAL,
  "bblank" REAL, "bIF" REAL, "bConc" REAL, "bDL" REAL,
  "cblank" REAL, "cIF" REAL, "cConc" REAL, "cDL" REAL,
  "dblank" REAL, "dif" REAL, "dConc" REAL, "dDL" REAL,
  "unit" SMALLINT CHECK ("unit" BETWEEN -32768 AND 32767),         -- 0 'ng/mL', 1 'ng'
  "ML"   DOUBLE,                                                   -- sample volume, mL
  "Date" DATE
);

-- Instrument-test series, key "ID".
CREATE TABLE "SampleTest" (
  "ID"   SMALLINT CHECK ("ID" BETWEEN -32768 AND 32767),
  "ablank" REAL, "aIF" REAL, "aRSD" REAL,
  "bblank" REAL, "bIF" REAL, "bRSD" REAL,
  "cblank" REAL, "cIF" REAL, "cRSD" REAL,
  "dblank" REAL, "dif" REAL, "dRSD" REAL,
  "Date" DATE
);

-- Index of the stored signal traces, key "SamType", "SamID", "Channel", "Repeat".
CREATE TABLE "MonitorData" (
  "SamType"  TINYINT  CHECK ("SamType" BETWEEN 0 AND 255),            -- 0 sample, 1 standard
  "SamID"    SMALLINT CHECK ("SamID"   BETWEEN -32768 AND 32767),     -- grid row
  "ID"       LONG INTEGER CHECK ("ID"  BETWEEN -2147483648 AND 2147483647), -- points in the file
  "Repeat"   SMALLINT CHECK ("Repeat"  BETWEEN -32768 AND 32767),
  "Channel"  TINYINT  CHECK ("Channel" BETWEEN 0 AND 255),
  "filePath" TEXT                                                      -- full path of the trace file
);

-- Report settings; a row is appended at every save, the last row is read.
-- Header texts are never stored empty (an empty text is stored as '0').
CREATE TABLE "SampleCondition" (
  "wendu"    TEXT,       -- laboratory temperature (up to 10 characters)
  "shidu"    TEXT,       -- laboratory humidity (up to 10 characters)
  "reportid" TEXT,
  "Type"     TEXT,
  "Source"   TEXT,
  "measure"  TEXT,
  "meno"     TEXT,
  "TestCo"   TEXT,
  "sjco"     TEXT,
  "fsco"     TEXT,
  "fxname"   TEXT,
  "jhname"   TEXT,
  "Check1"  TINYINT CHECK ("Check1"  BETWEEN 0 AND 255),
  "Check2"  TINYINT CHECK ("Check2"  BETWEEN 0 AND 255),
  "Check3"  TINYINT CHECK ("Check3"  BETWEEN 0 AND 255),
  "Check4"  TINYINT CHECK ("Check4"  BETWEEN 0 AND 255),
  "Check5"  TINYINT CHECK ("Check5"  BETWEEN 0 AND 255),
  "Check6"  TINYINT CHECK ("Check6"  BETWEEN 0 AND 255),
  "Check7"  TINYINT CHECK ("Check7"  BETWEEN 0 AND 255),
  "Check8"  TINYINT CHECK ("Check8"  BETWEEN 0 AND 255),
  "Check9"  TINYINT CHECK ("Check9"  BETWEEN 0 AND 255),
  "Check11" TINYINT CHECK ("Check11" BETWEEN 0 AND 255),
  "Check12" TINYINT CHECK ("Check12" BETWEEN 0 AND 255),
  "Check13" TINYINT CHECK ("Check13" BETWEEN 0 AND 255),
  "Check14" TINYINT CHECK ("Check14" BETWEEN 0 AND 255),
  "Check15" TINYINT CHECK ("Check15" BETWEEN 0 AND 255),
  "ifpoint"       TINYINT CHECK ("ifpoint"       BETWEEN 0 AND 255),
  "concpoint"     TINYINT CHECK ("concpoint"     BETWEEN 0 AND 255),
  "sampleropoint" TINYINT CHECK ("sampleropoint" BETWEEN 0 AND 255),
  "SampleCy"      TINYINT CHECK ("SampleCy"      BETWEEN 0 AND 255),
  "rsdpoint"      TINYINT CHECK ("rsdpoint"      BETWEEN 0 AND 255),
  "ReportType"    TINYINT CHECK ("ReportType"    BETWEEN 0 AND 255)   -- 1 multi-element, 0 single
);
