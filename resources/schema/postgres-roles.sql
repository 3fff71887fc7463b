-- A shared server where each person logs in as themselves: three roles, each
-- holding the rights of the one before, and a log of every change to the
-- dictionary tables kept by the server itself. Run by the tables' owner, in
-- one transaction; running it again brings an older set-up up to date and
-- changes no row. Roles belong to the whole server, so every dictionary
-- database on it shares them.

-- Two set-ups running at once may both find a role missing; the second
-- then finds it made.
DO $$
DECLARE
  role_name text;
BEGIN
  FOREACH role_name IN ARRAY ARRAY['tessaly_learner', 'tessaly_editor', 'tessaly_administrator'] LOOP
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = role_name) THEN
      BEGIN
        EXECUTE format('CREATE ROLE %I NOLOGIN', role_name);
      EXCEPTION WHEN duplicate_object OR unique_violation THEN
        NULL;
      END;
    END IF;
  END LOOP;
  IF NOT pg_has_role('tessaly_editor', 'tessaly_learner', 'MEMBER') THEN
    GRANT tessaly_learner TO tessaly_editor;
  END IF;
  IF NOT pg_has_role('tessaly_administrator', 'tessaly_editor', 'MEMBER') THEN
    GRANT tessaly_editor TO tessaly_administrator;
  END IF;
END
$$;

-- Nothing for PUBLIC: a login reaches the dictionary only through a role.
DO $$
BEGIN
  EXECUTE format('REVOKE ALL ON DATABASE %I FROM PUBLIC', current_database());
  EXECUTE format('GRANT CONNECT ON DATABASE %I TO tessaly_learner', current_database());
  EXECUTE format('REVOKE ALL ON SCHEMA %I FROM PUBLIC', current_schema());
  EXECUTE format('GRANT USAGE ON SCHEMA %I TO tessaly_learner', current_schema());
  EXECUTE format('GRANT USAGE ON SEQUENCE %s, %s, %s TO tessaly_editor',
                 pg_get_serial_sequence('zidian1', 'id'), pg_get_serial_sequence('zidian2', 'id'),
                 pg_get_serial_sequence('zidian3', 'id'));
  EXECUTE format('GRANT USAGE ON SEQUENCE %s TO tessaly_administrator', pg_get_serial_sequence('config', 'id'));
END
$$;

REVOKE ALL ON zidian1, zidian2, zidian3, config, han_characters FROM PUBLIC;
REVOKE ALL ON FUNCTION ascii_lower(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION ascii_lower(text) TO tessaly_learner;
GRANT SELECT ON zidian1, zidian2, zidian3, config, han_characters TO tessaly_learner;
GRANT INSERT, UPDATE ON zidian1, zidian2, zidian3 TO tessaly_editor;
GRANT DELETE ON zidian1, zidian2, zidian3 TO tessaly_administrator;
GRANT INSERT, UPDATE, DELETE ON config, han_characters TO tessaly_administrator;

-- Administrators keep the logins through these two functions, which run as
-- the owner who set the server up: an administrator's own login needs no
-- CREATEROLE, and can make or drop nothing but a login of the three roles.
-- The password comes as the verifier the program computed, never in clear.
CREATE OR REPLACE FUNCTION tessaly_add_login(login_name text, verifier text, role_name text) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
  AS $$
BEGIN
  IF role_name IS NULL OR role_name NOT IN ('tessaly_learner', 'tessaly_editor', 'tessaly_administrator') THEN
    RAISE EXCEPTION 'not a role of the dictionary: %', role_name USING ERRCODE = 'invalid_parameter_value';
  END IF;
  EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE %I', login_name, verifier, role_name);
END
$$;

CREATE OR REPLACE FUNCTION tessaly_remove_login(login_name text) RETURNS boolean
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
  AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles u WHERE u.rolname = login_name AND u.rolcanlogin AND NOT u.rolsuper
                 AND EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.roleid
                             WHERE m.member = u.oid
                             AND r.rolname IN ('tessaly_learner', 'tessaly_editor', 'tessaly_administrator'))) THEN
    RETURN false;
  END IF;
  EXECUTE format('DROP ROLE %I', login_name);
  RETURN true;
END
$$;
REVOKE ALL ON FUNCTION tessaly_add_login(text, text, text), tessaly_remove_login(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION tessaly_add_login(text, text, text), tessaly_remove_login(text) TO tessaly_administrator;

-- The log: read by administrators, written only by the trigger function
-- below, which runs as the owner; no role may change or remove a line.
CREATE TABLE IF NOT EXISTS tessaly_audit (
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  at TIMESTAMPTZ NOT NULL DEFAULT now(),
  login TEXT NOT NULL,
  table_name TEXT NOT NULL,
  row_id BIGINT,
  action TEXT NOT NULL,
  old_values JSONB,
  new_values JSONB
);
CREATE INDEX IF NOT EXISTS tessaly_audit_at ON tessaly_audit (at);
REVOKE ALL ON tessaly_audit FROM PUBLIC;
GRANT SELECT ON tessaly_audit TO tessaly_administrator;

-- A recording goes into the log as its size and SHA-256, not its bytes
-- (only zidian2 has one, so only its rows are asked for it).
-- session_user names the login even inside this owner's function.
CREATE OR REPLACE FUNCTION tessaly_audit_row() RETURNS trigger
  LANGUAGE plpgsql SECURITY DEFINER
  AS $$
DECLARE
  old_values jsonb;
  new_values jsonb;
BEGIN
  IF TG_OP <> 'INSERT' THEN
    old_values := to_jsonb(OLD);
    IF TG_TABLE_NAME = 'zidian2' THEN
      IF OLD.du IS NOT NULL THEN
        old_values := jsonb_set(old_values, ARRAY['du'],
          jsonb_build_object('size', octet_length(OLD.du), 'sha256', encode(sha256(OLD.du), 'hex')));
      END IF;
    END IF;
  END IF;
  IF TG_OP <> 'DELETE' THEN
    new_values := to_jsonb(NEW);
    IF TG_TABLE_NAME = 'zidian2' THEN
      IF NEW.du IS NOT NULL THEN
        new_values := jsonb_set(new_values, ARRAY['du'],
          jsonb_build_object('size', octet_length(NEW.du), 'sha256', encode(sha256(NEW.du), 'hex')));
      END IF;
    END IF;
  END IF;
  INSERT INTO tessaly_audit (login, table_name, row_id, action, old_values, new_values)
    VALUES (session_user, TG_TABLE_NAME, (coalesce(new_values, old_values)->>'id')::bigint, TG_OP, old_values, new_values);
  RETURN NULL;
END
$$;

-- A fixed search_path: a login cannot put a table of its own in the log's place.
DO $$
BEGIN
  EXECUTE format('ALTER FUNCTION tessaly_audit_row() SET search_path = %I, pg_temp', current_schema());
END
$$;
REVOKE ALL ON FUNCTION tessaly_audit_row() FROM PUBLIC;

CREATE OR REPLACE TRIGGER tessaly_audit AFTER INSERT OR UPDATE OR DELETE ON zidian1
  FOR EACH ROW EXECUTE FUNCTION tessaly_audit_row();
CREATE OR REPLACE TRIGGER tessaly_audit AFTER INSERT OR UPDATE OR DELETE ON zidian2
  FOR EACH ROW EXECUTE FUNCTION tessaly_audit_row();
CREATE OR REPLACE TRIGGER tessaly_audit AFTER INSERT OR UPDATE OR DELETE ON zidian3
  FOR EACH ROW EXECUTE FUNCTION tessaly_audit_row();
CREATE OR REPLACE TRIGGER tessaly_audit AFTER INSERT OR UPDATE OR DELETE ON config
  FOR EACH ROW EXECUTE FUNCTION tessaly_audit_row();
