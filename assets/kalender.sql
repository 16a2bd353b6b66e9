-- A service that came from a calendar: the event's UID, the occurrence's original start in
-- UTC (empty for an event that does not repeat) and its begin as last imported, which tells
-- a moved occurrence from one already taken over. Rows outlive a deleted service on purpose:
-- its undo brings the service back with the same id.
CREATE TABLE KalenderHerkunft (
  dienste_id     INTEGER PRIMARY KEY,
  uid            TEXT NOT NULL,
  recurrence_id  TEXT NOT NULL DEFAULT '',
  beginn         INTEGER NOT NULL
);
CREATE INDEX idx_kalenderherkunft_uid ON KalenderHerkunft (uid, recurrence_id);

-- A word of an event's place or title and what the user chose for it: art 'gemeinde' points
-- at Gemeinde, art 'entgelt' at EntgeltTabelle. Words are kept in lower case.
CREATE TABLE KalenderRegel (
  regel_id  INTEGER PRIMARY KEY,
  art       TEXT NOT NULL,
  wort      TEXT NOT NULL,
  ziel_id   INTEGER NOT NULL,
  UNIQUE (art, wort)
);
