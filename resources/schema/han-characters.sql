-- Per-character data of Unicode's Han database: not a dictionary table, never
-- copied between the databases, replaced whole by each import.
CREATE TABLE IF NOT EXISTS han_characters (
  character TEXT PRIMARY KEY,
  definition TEXT,
  mandarin TEXT,
  radical SMALLINT,
  additional_strokes SMALLINT,
  total_strokes SMALLINT,
  simplified_variants TEXT,
  traditional_variants TEXT
);
CREATE INDEX IF NOT EXISTS han_characters_radical ON han_characters (radical, additional_strokes);
CREATE INDEX IF NOT EXISTS han_characters_strokes ON han_characters (total_strokes);
