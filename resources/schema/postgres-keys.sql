-- How the remote database compares text keys: as the local file's NOCASE
-- does, A-Z folded to a-z and every other character as it is (the server's
-- lower() would fold É, İ and the like too). Statements compare keys through
-- ascii_lower(), and the lookups find them through these indexes. Run on new
-- tables and by the upgrade of older ones.
CREATE OR REPLACE FUNCTION ascii_lower(text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS $$ SELECT translate($1, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') $$;

CREATE INDEX zidian1_xin ON zidian1 (ascii_lower(xin));
CREATE INDEX zidian1_pinyin ON zidian1 (ascii_lower(pinyin));
CREATE INDEX zidian2_yin ON zidian2 (ascii_lower(yin));
CREATE INDEX zidian3_xin ON zidian3 (ascii_lower(xin));
