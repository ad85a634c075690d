-- Instrument configuration database, delivered as SourceDataBase/仪器配置.mdb.
--
-- Holds the one configuration row that the model selector (Kestrin) writes and
-- Vyrwork reads at every start, and the register of hollow-cathode lamps.
--
-- Column types follow the field types of the original Jet database:
--   TINYINT       Byte, 0..255             (INTEGER affinity, range checked)
--   SMALLINT      Integer, 16-bit signed   (INTEGER affinity, range checked)
--   LONG INTEGER  Long, 32-bit signed      (INTEGER affinity, range checked)
--   REAL          Single, 32-bit real      (REAL affinity)
--   DOUBLE        Double, 64-bit real      (REAL affinity)
--   TEXT          Text of any length
-- A value that does not fit its field is refused when the row is stored, as the
-- original engine refused it. Fields may hold no value (NULL).

CREATE TABLE "InstrPara" (
  "InstrID"     TINYINT CHECK ("InstrID"     BETWEEN 0 AND 255),  -- instrument type code 0..18
  "InstrType"   TEXT,                                             -- model text shown to the operator
  "Channel"     TINYINT CHECK ("Channel"     BETWEEN 0 AND 255),  -- number of channels, 2 or 4
  "sampleauto"  TINYINT CHECK ("sampleauto"  BETWEEN 0 AND 255),  -- 0 autosampler, 1 manual
  "AutoHeight"  TINYINT CHECK ("AutoHeight"  BETWEEN 0 AND 255),  -- 0 manual lift, 1 automatic, 3
  "SamplerType" TINYINT CHECK ("SamplerType" BETWEEN 0 AND 255),  -- autosampler tray kind 0..7
  "pumptype"    TINYINT CHECK ("pumptype"    BETWEEN 0 AND 255),  -- 0 peristaltic, 1 syringe, 2 two syringes
  "pumpno"      TINYINT CHECK ("pumpno"      BETWEEN 0 AND 255),  -- number of pumps
  "gastype"     TINYINT CHECK ("gastype"     BETWEEN 0 AND 255),
  "pGas"        TINYINT CHECK ("pGas"        BETWEEN 0 AND 255),
  "zGas"        TINYINT CHECK ("zGas"        BETWEEN 0 AND 255),
  "CommReadLen" TINYINT CHECK ("CommReadLen" BETWEEN 0 AND 255)   -- bytes per reply frame, 3 or 5
);

-- The model the system is delivered for: M153/M154/M15E, two channels, autosampler.
INSERT INTO "InstrPara"
  ("InstrID", "InstrType", "Channel", "sampleauto", "AutoHeight", "SamplerType",
   "pumptype", "pumpno", "gastype", "pGas", "zGas", "CommReadLen")
VALUES (1, 'M153/M154/M15E', 2, 0, 0, 0, 0, 2, 0, 3, 3, 3);

-- Lamp register, one row per lamp, in register-grid order. Delivered empty.
-- "usetime" has REAL affinity: the register dialog stores its cell text ("0",
-- "0.00741"), the lamp-hour accounting a single-precision number; both read back
-- as a number.
CREATE TABLE "LampHistroy" (
  "ID"      SMALLINT CHECK ("ID" BETWEEN -32768 AND 32767),   -- register row 1..500
  "Element" TEXT,                                             -- element symbol, e.g. 'As'
  "Code"    TEXT,                                             -- lamp number
  "Type"    TEXT,                                             -- '双阴极' or '单阴极'
  "alltime" TEXT,                                             -- rated life, mA·h, as text
  "usetime" REAL,                                            -- used mA·h
  "unit"    TEXT,                                             -- '使用' or '不使用'
  "Channel" TINYINT CHECK ("Channel" BETWEEN 0 AND 255),      -- channel 0..3 = A..D
  "meno"    TEXT                                              -- remark
);
