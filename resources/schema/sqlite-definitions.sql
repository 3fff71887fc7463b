-- The local file's full-text table of the Han database's definitions, read
-- from han_characters by rowid and rebuilt with each import of that table.
CREATE VIRTUAL TABLE IF NOT EXISTS han_definitions USING fts5(definition, content='han_characters', content_rowid='rowid', tokenize='trigram');
INSERT INTO han_definitions (han_definitions) VALUES ('rebuild');
