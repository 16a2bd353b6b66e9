-- Runs at every start: it only creates what is missing and never touches stored rows.
-- Type names fix SQLite's type affinity, which the screens rely on when they read values back
-- (km stays text as typed, hour factors and rates come back as reals).

CREATE TABLE IF NOT EXISTS Benutzer (
  benutzer_id      INTEGER PRIMARY KEY,
  name             TEXT,
  vorname          TEXT,
  nachname         TEXT,
  strasse          TEXT,
  ort              TEXT,
  chorleiter       INTEGER,
  organist         INTEGER,
  pruefung         TEXT,
  stufe            INTEGER,
  stundenSatz      REAL,
  pruefungsjahr    INTEGER,
  berufstart       INTEGER,
  telefon          TEXT,
  email            TEXT,
  bemerkung        TEXT,
  sonstiges        TEXT,
  benutzer_default INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS Gemeinde (
  gemeinde_id      INTEGER PRIMARY KEY,
  name             TEXT,
  strasse          TEXT,
  ort              TEXT,
  km               TEXT,
  telefon          TEXT,
  mobilfunk        TEXT,
  email            TEXT,
  taetigseit       INTEGER,
  taetigals        TEXT,
  vereinbarung     TEXT,
  bemerkung        TEXT,
  sonstiges        TEXT,
  gemeindedefault  INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS EntgeltTabelle (
  entgelt_id       INTEGER PRIMARY KEY,
  gruppe           TEXT,
  artDesDienstes   TEXT,
  stundenFaktor    REAL,
  backgroundcolor  INTEGER,
  textcolor        INTEGER,
  entgeltDefault   INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS Dienste (
  dienste_id       INTEGER PRIMARY KEY,
  benutzer_id      INTEGER,
  gemeinde_id      INTEGER,
  entgelt_id       INTEGER,
  datum_von        INTEGER,
  datum_bis        INTEGER,
  stundenGenau     INTEGER,
  km               TEXT,
  bemerkung        TEXT
);

-- The entry list, the counts and both reports select a user's entries, per employer and period;
-- the master-data lists count entries per employer and pay-rate item before a delete.
-- The user index also carries the pay-rate item and the end, so the report's tallies are read
-- from the index alone; it replaces the narrower one of earlier versions.
DROP INDEX IF EXISTS idx_dienste_benutzer;
CREATE INDEX IF NOT EXISTS idx_dienste_benutzer_zeit
  ON Dienste (benutzer_id, gemeinde_id, datum_von, entgelt_id, datum_bis);
CREATE INDEX IF NOT EXISTS idx_dienste_gemeinde ON Dienste (gemeinde_id);
CREATE INDEX IF NOT EXISTS idx_dienste_entgelt ON Dienste (entgelt_id);
