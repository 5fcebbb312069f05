-- Every table of the guard-tour database. The database tool runs this file on a
-- new database and on an existing one, and the program on an older database it
-- opens; every statement is idempotent, so running it again only adds what is
-- missing. Tables and indexes are only ever added here, never changed.

-- Settings: one row, and one password row per role.
CREATE TABLE IF NOT EXISTS gtsys (
  gsmc TEXT, ckh TEXT, dzdt TEXT, yxjhgn TEXT, wxjhgn TEXT, dtjhgn TEXT,
  sblb TEXT, sfcf TEXT, zwjm TEXT);
CREATE TABLE IF NOT EXISTS gtlogin (name TEXT, psw TEXT);

-- Registration: readers, checkpoints, persons, events (each row carries its series).
CREATE TABLE IF NOT EXISTS gtbhsz (
  id INTEGER PRIMARY KEY AUTOINCREMENT, bh TEXT, bhsx TEXT, bhlb TEXT, sblb TEXT);
CREATE TABLE IF NOT EXISTS gtnhdd (
  id INTEGER PRIMARY KEY AUTOINCREMENT, nh TEXT, dd TEXT, azwz TEXT,
  x INTEGER, y INTEGER, dwz TEXT DEFAULT '0', sblb TEXT);
CREATE TABLE IF NOT EXISTS gtnhry (
  id INTEGER PRIMARY KEY AUTOINCREMENT, nh TEXT, bh TEXT, ry TEXT, lxdh TEXT,
  txdz TEXT, sblb TEXT);
CREATE TABLE IF NOT EXISTS gtsjsz (
  id INTEGER PRIMARY KEY AUTOINCREMENT, nh TEXT, bh TEXT, sj TEXT, sblb TEXT);
-- Codes and reader numbers are looked up without regard to letter case.
CREATE INDEX IF NOT EXISTS ix_gtbhsz_bh ON gtbhsz (bh COLLATE NOCASE, sblb);
CREATE INDEX IF NOT EXISTS ix_gtnhdd_nh ON gtnhdd (nh COLLATE NOCASE, sblb);
CREATE INDEX IF NOT EXISTS ix_gtnhry_nh ON gtnhry (nh COLLATE NOCASE, sblb);
CREATE INDEX IF NOT EXISTS ix_gtsjsz_nh ON gtsjsz (nh COLLATE NOCASE, sblb);

-- Tour records, and a table of the same shape that is only ever emptied.
CREATE TABLE IF NOT EXISTS gtmain (
  id INTEGER PRIMARY KEY AUTOINCREMENT, nh TEXT, ry TEXT, dd TEXT, xjsj TEXT,
  bh TEXT, bhsx TEXT, sj TEXT, sjsz TEXT, jhmc TEXT, sblb TEXT);
-- The records window's searches (series and time, place) and the plan checks
-- (place, series, time window).
CREATE INDEX IF NOT EXISTS ix_gtmain_dd ON gtmain (dd, sblb, xjsj);
CREATE INDEX IF NOT EXISTS ix_gtmain_sblb ON gtmain (sblb, xjsj);
CREATE TABLE IF NOT EXISTS gtmaintemp (
  id INTEGER PRIMARY KEY AUTOINCREMENT, nh TEXT, ry TEXT, dd TEXT, xjsj TEXT,
  bh TEXT, bhsx TEXT, sj TEXT, sjsz TEXT, jhmc TEXT, sblb TEXT);

-- Kept download files whose rows are stored, by file name and a digest of
-- the file's content, written in the transaction that stores the rows: a file
-- left behind by a stop before its removal is then removed, not stored again.
CREATE TABLE IF NOT EXISTS gtkeptfile (name TEXT, digest TEXT);
CREATE UNIQUE INDEX IF NOT EXISTS ix_gtkeptfile ON gtkeptfile (name, digest);

-- Routes and plans.
CREATE TABLE IF NOT EXISTS gtxlmc (
  id INTEGER PRIMARY KEY AUTOINCREMENT, xlmc TEXT, sblb TEXT);
CREATE TABLE IF NOT EXISTS gtxlsz (
  id INTEGER PRIMARY KEY AUTOINCREMENT, xlmc TEXT, dd TEXT, dxydsj INTEGER,
  sx INTEGER, sblb TEXT);
CREATE TABLE IF NOT EXISTS gtyxjhsz (
  id INTEGER PRIMARY KEY AUTOINCREMENT, kssj TEXT, xlmc TEXT);
CREATE TABLE IF NOT EXISTS gtwxjhsz (
  id INTEGER PRIMARY KEY AUTOINCREMENT, kssj TEXT, jssj TEXT, xlmc TEXT);
CREATE TABLE IF NOT EXISTS gtdtjhsz (
  id INTEGER PRIMARY KEY AUTOINCREMENT, xlmc TEXT, ksrq TEXT, jsrq TEXT);

-- Plan-check results of the last run.
CREATE TABLE IF NOT EXISTS gtyxjhss (
  id INTEGER PRIMARY KEY AUTOINCREMENT, ry TEXT, dd TEXT, jhsj TEXT, khzt TEXT,
  xlmc TEXT, xjsj TEXT);
CREATE TABLE IF NOT EXISTS gtwxjhss (
  id INTEGER PRIMARY KEY AUTOINCREMENT, kssj TEXT, jssj TEXT, dd TEXT, xlmc TEXT,
  khzt TEXT, xjsj TEXT, ry TEXT);
CREATE TABLE IF NOT EXISTS gtdtjhss (
  id INTEGER PRIMARY KEY AUTOINCREMENT, kssj TEXT, jssj TEXT, dd TEXT, khzt TEXT,
  xlmc TEXT, sdsj TEXT, ry TEXT);

-- Display-reader plans, their lines, and the assessment results.
CREATE TABLE IF NOT EXISTS gtjhsz (bh TEXT, jhmc TEXT, tssj TEXT);
CREATE TABLE IF NOT EXISTS gtjhxl (
  id INTEGER PRIMARY KEY AUTOINCREMENT, bh TEXT, xlmc TEXT, kssj TEXT, jssj TEXT);
CREATE TABLE IF NOT EXISTS gtjhkh (
  id INTEGER PRIMARY KEY AUTOINCREMENT, bh TEXT, jhmc TEXT, xlmc TEXT, dd TEXT,
  ry TEXT, jhsj TEXT, xjsj TEXT, khzt TEXT, sj TEXT);
