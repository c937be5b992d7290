-- The central player register and the user accounts as the test server offers them: the stored
-- functions the program calls, each with its real effect on the tables and a row in the call
-- log. The functions name their tables without a schema, so a test can point them at tables of
-- its own (search_path) and see exactly its own rows.

CREATE EXTENSION IF NOT EXISTS pgcrypto;

-- The earlier column set of the player register (players keyed by "id", the category as one
-- letter, the date of the federation player file). Tests make their own copy of this table in
-- a schema of their own.
CREATE SCHEMA frueher;
CREATE TABLE frueher.spieler (
    id                  bigserial PRIMARY KEY,
    nachname            text,
    vorname             text,
    spielernummer       text,
    itsfnummer          text,
    lizenz              char(1),
    geschlecht          boolean,
    kategorie           text,
    verein              text,
    vereinssitz         text,
    organisation        text,
    mitgliedsstatus     integer,
    geburtsjahr         integer,
    angepasst           boolean,
    datum_spielerdatei  timestamp,
    dbtimestamp         timestamp
);

-- Answers a test asks for in place of the real effect: for a function and a mark (the surname,
-- player number or user name of the call) the answer to give, or an error to raise.
CREATE TABLE antwortvorgabe (
    funktion  text NOT NULL,
    kennung   text NOT NULL,
    antwort   bigint,
    fehler    boolean NOT NULL DEFAULT false,
    PRIMARY KEY (funktion, kennung)
);

-- The answer a test set for this call, if any; raises when the test asked for an error.
CREATE FUNCTION vorgabe(_funktion text, _kennung text, OUT gesetzt boolean, OUT antwort bigint)
LANGUAGE plpgsql AS $$
DECLARE
    v antwortvorgabe%ROWTYPE;
BEGIN
    SELECT * INTO v FROM public.antwortvorgabe a WHERE a.funktion = _funktion AND a.kennung = _kennung;
    IF NOT FOUND THEN
        gesetzt := false;
        RETURN;
    END IF;
    IF v.fehler THEN
        RAISE EXCEPTION 'Vorgegebener Fehler fuer % (%)', _funktion, _kennung;
    END IF;
    gesetzt := true;
    antwort := v.antwort;
END;
$$;

-- The player number the register gives a player that comes without a federation number (none,
-- or a number made up on the computer that created the player).
CREATE FUNCTION register_spielernummer(_nummer text, _id bigint) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN coalesce(_nummer, '') = '' OR _nummer LIKE 'ne-%' THEN 'qb' || _id::text ELSE _nummer END;
$$;

-- ---- Current column set ---------------------------------------------------------------------

-- One player by its id, or by an id it had while it existed only on one computer.
CREATE FUNCTION spieler_suchen(_quibid bigint) RETURNS SETOF spieler
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM protokolliere('spieler_suchen', jsonb_build_object('kennung', _quibid::text, '_quibid', _quibid));
    RETURN QUERY EXECUTE
        'SELECT * FROM spieler WHERE quibid = $1 OR $1::text = ANY (string_to_array(btrim(coalesce(temporaere_ids, ''''), ''{}''), '',''))
         ORDER BY quibid LIMIT 1' USING _quibid;
END;
$$;

-- Creates a player under a new register id; the id it had before is kept in temporaere_ids.
-- Answers (spid, spnummer). Two forms: with the licence class and without.
CREATE FUNCTION neuen_spieler_anlegen_intern(_form text, _quibid bigint, _nachname text, _vorname text,
        _velmonummer text, _itsfnummer text, _geschlecht boolean, _kategorie integer, _verein text,
        _vereinssitz text, _organisation text, _mitgliedsstatus integer, _geburtsjahr integer,
        _geburtsdatum timestamp, _nationalitaet text, _nationalitaet_kurz text,
        _bearbeitung_gesperrt boolean, _gesperrt boolean, _erstelldatum timestamp,
        _last_change timestamp, _temporaer boolean, _lizenz text) RETURNS record
LANGUAGE plpgsql AS $$
DECLARE
    v record;
    neu bigint;
    nummer text;
    ergebnis record;
BEGIN
    PERFORM protokolliere('neuen_spieler_anlegen', jsonb_build_object(
        'kennung', _nachname, 'form', _form, '_quibid', _quibid, '_nachname', _nachname, '_vorname', _vorname,
        '_velmonummer', _velmonummer, '_itsfnummer', _itsfnummer, '_geschlecht', _geschlecht,
        '_kategorie', _kategorie, '_verein', _verein, '_vereinssitz', _vereinssitz,
        '_organisation', _organisation, '_mitgliedsstatus', _mitgliedsstatus, '_geburtsjahr', _geburtsjahr,
        '_geburtsdatum', to_char(_geburtsdatum, 'YYYY-MM-DD'), '_nationalitaet', _nationalitaet,
        '_nationalitaet_kurz', _nationalitaet_kurz, '_bearbeitung_gesperrt', _bearbeitung_gesperrt,
        '_gesperrt', _gesperrt, '_erstelldatum', to_char(_erstelldatum, 'YYYY-MM-DD"T"HH24:MI:SS'),
        '_last_change', to_char(_last_change, 'YYYY-MM-DD"T"HH24:MI:SS'), '_temporaer', _temporaer,
        '_lizenz', _lizenz));
    SELECT * INTO v FROM vorgabe('neuen_spieler_anlegen', _nachname);
    IF v.gesetzt THEN
        SELECT v.antwort::bigint, _velmonummer::varchar INTO ergebnis;
        RETURN ergebnis;
    END IF;
    neu := nextval('public.spieler_quibid_seq');
    nummer := register_spielernummer(_velmonummer, neu);
    INSERT INTO spieler (quibid, nachname, vorname, velmonummer, itsfnummer, lizenz, geschlecht, kategorie,
                         verein, vereinssitz, organisation, mitgliedsstatus, geburtsjahr, geburtsdatum,
                         nationalitaet, nationalitaet_kurz, bearbeitung_gesperrt, gesperrt, temporaer,
                         temporaere_ids, erstelldatum, last_change)
    VALUES (neu, _nachname, _vorname, nummer, _itsfnummer, coalesce(nullif(_lizenz, ''), 'Z'), _geschlecht,
            _kategorie, _verein, _vereinssitz, _organisation, _mitgliedsstatus, _geburtsjahr, _geburtsdatum::date,
            _nationalitaet, _nationalitaet_kurz, _bearbeitung_gesperrt, _gesperrt, _temporaer,
            CASE WHEN _quibid > 0 THEN '{' || _quibid::text || '}' ELSE '{}' END, _erstelldatum,
            coalesce(_last_change, now()));
    SELECT neu, nummer::varchar INTO ergebnis;
    RETURN ergebnis;
END;
$$;

CREATE FUNCTION neuen_spieler_anlegen(_quibid bigint, _nachname text, _vorname text, _velmonummer text,
        _itsfnummer text, _geschlecht boolean, _kategorie integer, _verein text, _vereinssitz text,
        _organisation text, _mitgliedsstatus integer, _geburtsjahr integer, _geburtsdatum timestamp,
        _nationalitaet text, _nationalitaet_kurz text, _bearbeitung_gesperrt boolean, _gesperrt boolean,
        _erstelldatum timestamp, _last_change timestamp, _temporaer boolean, _lizenz text) RETURNS record
LANGUAGE sql AS $$
    SELECT neuen_spieler_anlegen_intern('mit_lizenz', _quibid, _nachname, _vorname, _velmonummer, _itsfnummer,
        _geschlecht, _kategorie, _verein, _vereinssitz, _organisation, _mitgliedsstatus, _geburtsjahr,
        _geburtsdatum, _nationalitaet, _nationalitaet_kurz, _bearbeitung_gesperrt, _gesperrt, _erstelldatum,
        _last_change, _temporaer, _lizenz);
$$;

CREATE FUNCTION neuen_spieler_anlegen(_quibid bigint, _nachname text, _vorname text, _velmonummer text,
        _itsfnummer text, _geschlecht boolean, _kategorie integer, _verein text, _vereinssitz text,
        _organisation text, _mitgliedsstatus integer, _geburtsjahr integer, _geburtsdatum timestamp,
        _nationalitaet text, _nationalitaet_kurz text, _bearbeitung_gesperrt boolean, _gesperrt boolean,
        _erstelldatum timestamp, _last_change timestamp, _temporaer boolean) RETURNS record
LANGUAGE sql AS $$
    SELECT neuen_spieler_anlegen_intern('ohne_lizenz', _quibid, _nachname, _vorname, _velmonummer, _itsfnummer,
        _geschlecht, _kategorie, _verein, _vereinssitz, _organisation, _mitgliedsstatus, _geburtsjahr,
        _geburtsdatum, _nationalitaet, _nationalitaet_kurz, _bearbeitung_gesperrt, _gesperrt, _erstelldatum,
        _last_change, _temporaer, NULL);
$$;

-- Writes a changed player; a player the register does not know (or id -1) is created. Answers
-- the player's register id. Two forms: with licence class and NTVB number, and without them
-- (they are then left as they are).
CREATE FUNCTION update_spieler_neu_intern(_form text, _quibid bigint, _nachname text, _vorname text,
        _velmonummer text, _itsfnummer text, _lizenz text, _geschlecht boolean, _kategorie integer,
        _verein text, _vereinssitz text, _organisation text, _mitgliedsstatus integer, _geburtsjahr integer,
        _geburtsdatum date, _nationalitaet text, _nationalitaet_kurz text, _bearbeitung_gesperrt boolean,
        _gesperrt boolean, _erstelldatum timestamp, _last_change timestamp, _ntvbnummer text) RETURNS bigint
LANGUAGE plpgsql AS $$
DECLARE
    v record;
    neu_id bigint;
BEGIN
    PERFORM protokolliere('update_spieler_neu', jsonb_build_object(
        'kennung', _nachname, 'form', _form, '_quibid', _quibid, '_nachname', _nachname, '_vorname', _vorname,
        '_velmonummer', _velmonummer, '_itsfnummer', _itsfnummer, '_lizenz', _lizenz, '_geschlecht', _geschlecht,
        '_kategorie', _kategorie, 'verein', _verein, 'vereinssitz', _vereinssitz, 'organisation', _organisation,
        '_mitgliedsstatus', _mitgliedsstatus, '_geburtsjahr', _geburtsjahr,
        '_geburtsdatum', to_char(_geburtsdatum, 'YYYY-MM-DD'), '_nationalitaet', _nationalitaet,
        '_nationalitaet_kurz', _nationalitaet_kurz, '_bearbeitung_gesperrt', _bearbeitung_gesperrt,
        '_gesperrt', _gesperrt, '_erstelldatum', to_char(_erstelldatum, 'YYYY-MM-DD"T"HH24:MI:SS'),
        '_last_change_gesetzt', _last_change IS NOT NULL, '_ntvbnummer', _ntvbnummer));
    SELECT * INTO v FROM vorgabe('update_spieler_neu', _nachname);
    IF v.gesetzt THEN
        RETURN v.antwort;
    END IF;
    UPDATE spieler s SET nachname = _nachname, vorname = _vorname, velmonummer = _velmonummer,
        itsfnummer = _itsfnummer,
        lizenz = CASE WHEN _form = 'voll' THEN nullif(_lizenz, '') ELSE s.lizenz END,
        geschlecht = _geschlecht, kategorie = _kategorie, verein = _verein, vereinssitz = _vereinssitz,
        organisation = _organisation, mitgliedsstatus = _mitgliedsstatus, geburtsjahr = _geburtsjahr,
        geburtsdatum = _geburtsdatum, nationalitaet = _nationalitaet, nationalitaet_kurz = _nationalitaet_kurz,
        bearbeitung_gesperrt = _bearbeitung_gesperrt, gesperrt = _gesperrt, erstelldatum = _erstelldatum,
        last_change = coalesce(_last_change, now()),
        ntvbnummer = CASE WHEN _form = 'voll' THEN _ntvbnummer ELSE s.ntvbnummer END
    WHERE s.quibid = _quibid
    RETURNING s.quibid INTO neu_id;
    IF FOUND THEN
        RETURN neu_id;
    END IF;
    neu_id := nextval('public.spieler_quibid_seq');
    INSERT INTO spieler (quibid, nachname, vorname, velmonummer, itsfnummer, lizenz, geschlecht, kategorie,
                         verein, vereinssitz, organisation, mitgliedsstatus, geburtsjahr, geburtsdatum,
                         nationalitaet, nationalitaet_kurz, bearbeitung_gesperrt, gesperrt, temporaer,
                         temporaere_ids, erstelldatum, last_change, ntvbnummer)
    VALUES (neu_id, _nachname, _vorname, _velmonummer, _itsfnummer, coalesce(nullif(_lizenz, ''), 'Z'), _geschlecht,
            _kategorie, _verein, _vereinssitz, _organisation, _mitgliedsstatus, _geburtsjahr, _geburtsdatum,
            _nationalitaet, _nationalitaet_kurz, _bearbeitung_gesperrt, _gesperrt, false,
            CASE WHEN _quibid > 0 THEN '{' || _quibid::text || '}' ELSE '{}' END, _erstelldatum,
            coalesce(_last_change, now()), _ntvbnummer);
    RETURN neu_id;
END;
$$;

CREATE FUNCTION update_spieler_neu(_quibid bigint, _nachname text, _vorname text, _velmonummer text,
        _itsfnummer text, _lizenz text, _geschlecht boolean, _kategorie integer, verein text, vereinssitz text,
        organisation text, _mitgliedsstatus integer, _geburtsjahr integer, _geburtsdatum date,
        _nationalitaet text, _nationalitaet_kurz text, _bearbeitung_gesperrt boolean, _gesperrt boolean,
        _erstelldatum timestamp, _last_change timestamp, _ntvbnummer text) RETURNS bigint
LANGUAGE sql AS $$
    SELECT update_spieler_neu_intern('voll', _quibid, _nachname, _vorname, _velmonummer, _itsfnummer, _lizenz,
        _geschlecht, _kategorie, $9, $10, $11, _mitgliedsstatus, _geburtsjahr, _geburtsdatum, _nationalitaet,
        _nationalitaet_kurz, _bearbeitung_gesperrt, _gesperrt, _erstelldatum, _last_change, _ntvbnummer);
$$;

CREATE FUNCTION update_spieler_neu(_quibid bigint, _nachname text, _vorname text, _velmonummer text,
        _itsfnummer text, _geschlecht boolean, _kategorie integer, verein text, vereinssitz text,
        organisation text, _mitgliedsstatus integer, _geburtsjahr integer, _geburtsdatum date,
        _nationalitaet text, _nationalitaet_kurz text, _bearbeitung_gesperrt boolean, _gesperrt boolean,
        _erstelldatum timestamp, _last_change timestamp) RETURNS bigint
LANGUAGE sql AS $$
    SELECT update_spieler_neu_intern('aktion', _quibid, _nachname, _vorname, _velmonummer, _itsfnummer, NULL,
        _geschlecht, _kategorie, $8, $9, $10, _mitgliedsstatus, _geburtsjahr, _geburtsdatum, _nationalitaet,
        _nationalitaet_kurz, _bearbeitung_gesperrt, _gesperrt, _erstelldatum, _last_change, NULL);
$$;

-- ---- Earlier column set (the table "spieler" of the schema the caller's search_path names) ---

-- A player not reported to the federation: a new row, answered as (spid, spnummer).
CREATE FUNCTION add_nichtgemeldeten_spieler(_nachname text, _vorname text, _spielernummer text,
        _lizenznummer text, _geschlecht boolean, _kategorie text, _verein text, _vereinssitz text,
        _organisation text, _mitgliedsstatus integer, _geburtsjahr integer, _angepasst boolean,
        _datumspielerdatei timestamp, _dbtimest timestamp) RETURNS record
LANGUAGE plpgsql AS $$
DECLARE
    neu bigint;
    nummer text;
    ergebnis record;
BEGIN
    PERFORM protokolliere('add_nichtgemeldeten_spieler', jsonb_build_object(
        'kennung', _nachname, '_nachname', _nachname, '_vorname', _vorname, '_spielernummer', _spielernummer,
        '_lizenznummer', _lizenznummer, '_geschlecht', _geschlecht, '_kategorie', _kategorie,
        '_verein', _verein, '_vereinssitz', _vereinssitz, '_organisation', _organisation,
        '_mitgliedsstatus', _mitgliedsstatus, '_geburtsjahr', _geburtsjahr, '_angepasst', _angepasst,
        '_datumspielerdatei', to_char(_datumspielerdatei, 'YYYY-MM-DD"T"HH24:MI:SS'),
        '_dbtimest', to_char(_dbtimest, 'YYYY-MM-DD"T"HH24:MI:SS')));
    INSERT INTO spieler (nachname, vorname, spielernummer, itsfnummer, geschlecht, kategorie, verein, vereinssitz,
                         organisation, mitgliedsstatus, geburtsjahr, angepasst, datum_spielerdatei, dbtimestamp)
    VALUES (_nachname, _vorname, _spielernummer, _lizenznummer, _geschlecht, _kategorie, _verein, _vereinssitz,
            _organisation, _mitgliedsstatus, _geburtsjahr, _angepasst, _datumspielerdatei, _dbtimest)
    RETURNING spieler.id INTO neu;
    nummer := register_spielernummer(_spielernummer, neu);
    UPDATE spieler SET spielernummer = nummer WHERE spieler.id = neu;
    SELECT neu, nummer::varchar INTO ergebnis;
    RETURN ergebnis;
END;
$$;

-- A changed player, found by its player number (created when the register has none); answers
-- its id.
CREATE FUNCTION update_spieler(_nachname text, _vorname text, _spielernummer text, _lizenznummer text,
        _geschlecht boolean, _kategorie text, verein text, vereinssitz text, organisation text,
        _mitgliedsstatus integer, _geburtsjahr integer, _angepasst boolean, datumspielerdatei timestamp,
        dbtimest timestamp) RETURNS bigint
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
DECLARE
    gefunden bigint;
BEGIN
    PERFORM protokolliere('update_spieler', jsonb_build_object(
        'kennung', _nachname, '_nachname', _nachname, '_vorname', _vorname, '_spielernummer', _spielernummer,
        '_lizenznummer', _lizenznummer, '_geschlecht', _geschlecht, '_kategorie', _kategorie,
        'verein', verein, 'vereinssitz', vereinssitz, 'organisation', organisation,
        '_mitgliedsstatus', _mitgliedsstatus, '_geburtsjahr', _geburtsjahr, '_angepasst', _angepasst,
        'datumspielerdatei', to_char(datumspielerdatei, 'YYYY-MM-DD"T"HH24:MI:SS'),
        'dbtimest', to_char(dbtimest, 'YYYY-MM-DD"T"HH24:MI:SS')));
    UPDATE spieler s SET nachname = _nachname, vorname = _vorname, itsfnummer = _lizenznummer,
        geschlecht = _geschlecht, kategorie = _kategorie, verein = update_spieler.verein,
        vereinssitz = update_spieler.vereinssitz, organisation = update_spieler.organisation,
        mitgliedsstatus = _mitgliedsstatus, geburtsjahr = _geburtsjahr, angepasst = _angepasst,
        datum_spielerdatei = update_spieler.datumspielerdatei, dbtimestamp = update_spieler.dbtimest
    WHERE s.spielernummer = _spielernummer
    RETURNING s.id INTO gefunden;
    IF FOUND THEN
        RETURN gefunden;
    END IF;
    INSERT INTO spieler (nachname, vorname, spielernummer, itsfnummer, geschlecht, kategorie, verein, vereinssitz,
                         organisation, mitgliedsstatus, geburtsjahr, angepasst, datum_spielerdatei, dbtimestamp)
    VALUES (_nachname, _vorname, _spielernummer, _lizenznummer, _geschlecht, _kategorie, update_spieler.verein,
            update_spieler.vereinssitz, update_spieler.organisation, _mitgliedsstatus, _geburtsjahr, _angepasst,
            update_spieler.datumspielerdatei, update_spieler.dbtimest)
    RETURNING spieler.id INTO gefunden;
    RETURN gefunden;
END;
$$;

-- ---- Users ----------------------------------------------------------------------------------

-- A new user account; the password is kept only as a salted hash (bcrypt through pgcrypto) and
-- never enters the call log. Answers the new id, -1 when the login name is taken.
CREATE FUNCTION add_benutzer(_benutzername text, _pass text, _anzeigename text, _admin boolean,
        _turnier_anlegen boolean, _turnier_ausblenden boolean, _spieler_importieren boolean,
        _erstellt timestamp) RETURNS bigint
LANGUAGE plpgsql AS $$
DECLARE
    v record;
    neu bigint;
BEGIN
    PERFORM protokolliere('add_benutzer', jsonb_build_object(
        'kennung', _benutzername, '_benutzername', _benutzername, '_pass_gesetzt', coalesce(_pass, '') <> '',
        '_anzeigename', _anzeigename, '_admin', _admin, '_turnier_anlegen', _turnier_anlegen,
        '_turnier_ausblenden', _turnier_ausblenden, '_spieler_importieren', _spieler_importieren,
        '_erstellt', to_char(_erstellt, 'YYYY-MM-DD"T"HH24:MI:SS')));
    SELECT * INTO v FROM vorgabe('add_benutzer', _benutzername);
    IF v.gesetzt THEN
        RETURN v.antwort;
    END IF;
    INSERT INTO benutzer (benutzername, pass, anzeigename, admin, turnier_anlegen, turnier_ausblenden,
                          spieler_importieren, erstellt, dbtimestamp)
    VALUES (_benutzername, public.crypt(_pass, public.gen_salt('bf')), _anzeigename, _admin, _turnier_anlegen,
            _turnier_ausblenden, _spieler_importieren, coalesce(_erstellt, now()), now())
    ON CONFLICT (benutzername) DO NOTHING
    RETURNING benutzer.id INTO neu;
    RETURN coalesce(neu, -1);
END;
$$;
