-- The learner's own file: what was looked up and heard, and the word lists.
-- Never part of the dictionary and never copied anywhere. PRAGMA user_version
-- holds its schema version.
CREATE TABLE IF NOT EXISTS history (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  at INTEGER NOT NULL,      -- milliseconds since 1970, UTC
  kind TEXT NOT NULL,       -- 'lookup' or 'play'
  text TEXT NOT NULL,       -- the character looked up or the reading played
  source TEXT NOT NULL      -- 'local' or 'remote': the database it came from
);
CREATE TABLE IF NOT EXISTS word_lists (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL UNIQUE
);
CREATE TABLE IF NOT EXISTS word_list_items (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  list_id INTEGER NOT NULL REFERENCES word_lists (id) ON DELETE CASCADE,
  character TEXT NOT NULL,
  reading TEXT,             -- the reading chosen; null for all of the character's readings
  note TEXT NOT NULL DEFAULT '',
  UNIQUE (list_id, character, reading)
);
-- Schema 2: how the learner likes the window (zoom, colours, romanisation).
CREATE TABLE IF NOT EXISTS preferences (
  name TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
-- Schema 3: the loudness of each recording played, measured once so that
-- clips can be played at one loudness. Keyed by the SHA-256 of the recording's
-- bytes: a recording changed on the server gets a row of its own, and a login
-- that may only read the server still keeps its measurements here.
CREATE TABLE IF NOT EXISTS clip_loudness (
  hash BLOB PRIMARY KEY,
  integrated_lufs REAL NOT NULL,
  true_peak_dbtp REAL NOT NULL,
  method INTEGER NOT NULL   -- the measuring method's version; another one is measured again
);
