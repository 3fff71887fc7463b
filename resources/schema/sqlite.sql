-- Dictionary tables of the local database file.
-- Text keys compare without regard to ASCII letter case, as on the remote database.
CREATE TABLE zidian1 (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  xin TEXT COLLATE NOCASE,
  pinyin TEXT COLLATE NOCASE,
  yx SMALLINT CHECK (yx IS NULL OR yx BETWEEN -32768 AND 32767),
  yi TEXT,
  li TEXT,
  kx TEXT,
  gy TEXT
);
CREATE INDEX zidian1_xin ON zidian1 (xin);
CREATE INDEX zidian1_pinyin ON zidian1 (pinyin);

CREATE TABLE zidian2 (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  yin TEXT COLLATE NOCASE,
  du BLOB,
  xin TEXT,
  intro TEXT
);
CREATE INDEX zidian2_yin ON zidian2 (yin);

CREATE TABLE zidian3 (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  xin TEXT COLLATE NOCASE,
  ci TEXT COLLATE NOCASE,
  yin TEXT COLLATE NOCASE
);
CREATE INDEX zidian3_xin ON zidian3 (xin);

CREATE TABLE config (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  ver TEXT,
  qinjin TEXT,
  slee SMALLINT CHECK (slee IS NULL OR slee BETWEEN -32768 AND 32767)
);
