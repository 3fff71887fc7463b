-- Full-text tables of the local file that find a text anywhere in the entries'
-- texts and the Han database's definitions by its trigrams. They hold no text
-- of their own (the content is read from the tables); triggers keep the
-- entries' one in step with every change, and the Han one is rebuilt with
-- each import of that table.
CREATE VIRTUAL TABLE IF NOT EXISTS entry_texts USING fts5(yi, li, kx, gy, content='zidian1', content_rowid='id', tokenize='trigram');
CREATE TRIGGER IF NOT EXISTS entry_texts_added AFTER INSERT ON zidian1 BEGIN INSERT INTO entry_texts (rowid, yi, li, kx, gy) VALUES (new.id, new.yi, new.li, new.kx, new.gy); END;
CREATE TRIGGER IF NOT EXISTS entry_texts_deleted AFTER DELETE ON zidian1 BEGIN INSERT INTO entry_texts (entry_texts, rowid, yi, li, kx, gy) VALUES ('delete', old.id, old.yi, old.li, old.kx, old.gy); END;
CREATE TRIGGER IF NOT EXISTS entry_texts_changed AFTER UPDATE ON zidian1 BEGIN INSERT INTO entry_texts (entry_texts, rowid, yi, li, kx, gy) VALUES ('delete', old.id, old.yi, old.li, old.kx, old.gy); INSERT INTO entry_texts (rowid, yi, li, kx, gy) VALUES (new.id, new.yi, new.li, new.kx, new.gy); END;
INSERT INTO entry_texts (entry_texts) VALUES ('rebuild');
