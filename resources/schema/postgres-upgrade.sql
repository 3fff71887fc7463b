-- The tables of a remote database made before its text keys compared as on
-- the local file: their citext key columns become plain text, every row kept
-- (rows citext took for one key become rows of keys of their own), and their
-- indexes go so that postgres-keys.sql can build them on ascii_lower().
DROP INDEX IF EXISTS zidian1_xin;
DROP INDEX IF EXISTS zidian1_pinyin;
DROP INDEX IF EXISTS zidian2_yin;
DROP INDEX IF EXISTS zidian3_xin;
ALTER TABLE zidian1 ALTER COLUMN xin TYPE TEXT, ALTER COLUMN pinyin TYPE TEXT;
ALTER TABLE zidian2 ALTER COLUMN yin TYPE TEXT;
ALTER TABLE zidian3 ALTER COLUMN xin TYPE TEXT, ALTER COLUMN ci TYPE TEXT, ALTER COLUMN yin TYPE TEXT;
