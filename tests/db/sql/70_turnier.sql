-- The running tournament on the test server: the tables its stored functions fill and the
-- functions the program's actions call. Every function logs its arguments first (a test reads
-- them back from aufrufprotokoll), then has its real effect. A call for a tournament that does
-- not exist answers false or -1; the tournament id 999999999 (for add_turnier the name
-- 'FEHLERMARKER', for a player the id 999999999) makes the function raise.

ALTER TABLE turniere
    ADD COLUMN mt_vorrunden_einzel_beendet boolean NOT NULL DEFAULT false,
    ADD COLUMN mt_vorrunden_doppel_beendet boolean NOT NULL DEFAULT false;

-- The central database may hold NULL where the program expects a number (the loading of the
-- pre-registered teams has to cope with it).
ALTER TABLE teams ALTER COLUMN voranmeldung_nr DROP NOT NULL;

CREATE TABLE turnier_wiederherstellungen (
    turnierid         bigint NOT NULL REFERENCES turniere (id),
    transaktionsnr    bigint NOT NULL,
    verantwortlicher  text,
    zeitpunkt         timestamptz NOT NULL DEFAULT clock_timestamp()
);

CREATE TABLE disziplinen (
    id                 bigserial PRIMARY KEY,
    turnierid          bigint NOT NULL REFERENCES turniere (id),
    disziplinid        integer NOT NULL,
    bezeichnung        text,
    bezeichnung_lang   text,
    einzel             boolean,
    kategorie          integer,
    gestartet          boolean NOT NULL DEFAULT false,
    beendet            boolean NOT NULL DEFAULT false,
    freilosteam        bigint NOT NULL DEFAULT -1,
    vorzeitiges_losen  boolean,
    maxrunden          integer,
    vorrunde_beendet   boolean NOT NULL DEFAULT false,
    dyp_gelost         boolean NOT NULL DEFAULT false,
    monsterdyp         boolean,
    tischtyp           integer,
    maxteilnehmer      integer,
    rundensystem       integer NOT NULL DEFAULT -1,
    sichtbar           boolean NOT NULL DEFAULT true,
    dbtimestamp        timestamp,
    UNIQUE (turnierid, disziplinid)
);

CREATE TABLE tisch_zuordnungen (
    turnierid    bigint NOT NULL REFERENCES turniere (id),
    tischid      integer NOT NULL,
    disziplinid  integer NOT NULL,
    PRIMARY KEY (turnierid, tischid, disziplinid)
);

CREATE TABLE vorrunden (
    id            bigserial PRIMARY KEY,
    turnierid     bigint NOT NULL REFERENCES turniere (id),
    disziplinid   integer NOT NULL,
    rundensystem  integer,
    rundenid      integer NOT NULL,
    rundennummer  integer,
    freilosteam   bigint,
    gestartet     boolean,
    beendet       boolean,
    erste_runde   boolean,
    dbtimestamp   timestamp,
    UNIQUE (turnierid, disziplinid, rundenid)
);

CREATE TABLE spiele (
    id                  bigserial PRIMARY KEY,
    turnierid           bigint NOT NULL REFERENCES turniere (id),
    spielid             bigint NOT NULL,
    monsterdyp          boolean NOT NULL DEFAULT false,
    team1_id            bigint,
    team2_id            bigint,
    team1_dbid          bigint,
    team2_dbid          bigint,
    team1_spieler1_id   bigint,
    team1_spieler2_id   bigint,
    team2_spieler1_id   bigint,
    team2_spieler2_id   bigint,
    disziplinid         integer,
    disziplin_dbid      bigint,
    spielnummer         integer,
    rundennummer        integer,
    disziplinbez        text,
    rundenbez           text,
    vorgezogen          boolean,
    spieltyp            integer,
    korundenid          integer,
    spiel_gewinner      bigint,
    spiel_verlierer     bigint,
    finale              boolean,
    bezeichnung         text,
    gestartet           boolean NOT NULL DEFAULT false,
    aufgerufen          boolean NOT NULL DEFAULT false,
    beendet             boolean NOT NULL DEFAULT false,
    gesperrt            boolean NOT NULL DEFAULT false,
    freilos             boolean NOT NULL DEFAULT false,
    ersatzteam_id       bigint,
    tischid             bigint NOT NULL DEFAULT -1,
    startzeit           timestamp,
    aufrufzeit          timestamp,
    stopzeit            timestamp,
    gewinner            integer NOT NULL DEFAULT -1,
    ergebnis            text,
    letzte_bezeichnung  text,
    dbtimestamp         timestamp,
    UNIQUE (turnierid, spielid)
);

CREATE TABLE korunden (
    id                bigserial PRIMARY KEY,
    turnierid         bigint NOT NULL REFERENCES turniere (id),
    disziplinid       integer NOT NULL,
    korundenid        integer NOT NULL,
    ko_art            integer,
    startplatzierung  integer,
    gestartet         boolean,
    beendet           boolean,
    teamanzahl        integer,
    nr_erste_runde    integer,
    rundenanzahl      integer,
    beschreibung      text,
    dbtimestamp       timestamp,
    UNIQUE (turnierid, disziplinid, korundenid)
);

CREATE TABLE endplatzierungen (
    turnierid      bigint NOT NULL REFERENCES turniere (id),
    disziplinid    integer NOT NULL,
    teamid         integer NOT NULL,
    platz_min      integer NOT NULL,
    platz_max      integer NOT NULL,
    ausgeschieden  boolean NOT NULL,
    PRIMARY KEY (turnierid, disziplinid, teamid)
);

-- A time as the logs show it.
CREATE FUNCTION zeittext(_zeit timestamp) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT to_char(_zeit, 'YYYY-MM-DD"T"HH24:MI:SS.MS') $$;

-- Whether the tournament exists; raises for the error marker.
CREATE FUNCTION turnier_vorhanden(_turnierid bigint) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    IF _turnierid = 999999999 THEN
        RAISE EXCEPTION 'Testfehler fuer Turnier %', _turnierid;
    END IF;
    RETURN EXISTS (SELECT 1 FROM turniere WHERE id = _turnierid);
END;
$$;

-- Tournament ---------------------------------------------------------------------------------

CREATE FUNCTION add_turnier(turniername text, turnierort text, turnierstart timestamp, turnierende timestamp,
    _gestartet boolean, _beendet boolean, _oeffentlich boolean, _startgeld_mitglieder bigint,
    _startgeld_junioren bigint, _aufschlag_nichtmitglieder bigint, _aufschlag_nichtmitglieder_junioren bigint,
    _gemeinsame_vorrunde_einzel boolean, _gemeinsame_vorrunde_doppel boolean, _max_teilnehmer_einzel bigint,
    _max_teilnehmer_doppel bigint, verantwortlicher text, _voranmeldung_laeuft boolean, _itsf_turnier boolean,
    _multitable_turnier boolean, benutzername text, pcname text) RETURNS bigint
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
DECLARE
    neu bigint;
BEGIN
    PERFORM protokolliere('add_turnier', jsonb_build_object('turniername', turniername, 'turnierort', turnierort,
        'turnierstart', zeittext(turnierstart), 'turnierende', zeittext(turnierende), '_gestartet', _gestartet,
        '_beendet', _beendet, '_oeffentlich', _oeffentlich, '_startgeld_mitglieder', _startgeld_mitglieder,
        '_startgeld_junioren', _startgeld_junioren, '_aufschlag_nichtmitglieder', _aufschlag_nichtmitglieder,
        '_aufschlag_nichtmitglieder_junioren', _aufschlag_nichtmitglieder_junioren,
        '_gemeinsame_vorrunde_einzel', _gemeinsame_vorrunde_einzel,
        '_gemeinsame_vorrunde_doppel', _gemeinsame_vorrunde_doppel, '_max_teilnehmer_einzel', _max_teilnehmer_einzel,
        '_max_teilnehmer_doppel', _max_teilnehmer_doppel, 'verantwortlicher', verantwortlicher,
        '_voranmeldung_laeuft', _voranmeldung_laeuft, '_itsf_turnier', _itsf_turnier,
        '_multitable_turnier', _multitable_turnier, 'benutzername', benutzername, 'pcname', pcname));
    IF turniername = 'FEHLERMARKER' THEN
        RAISE EXCEPTION 'Testfehler fuer Turnier %', turniername;
    END IF;
    IF coalesce(turniername, '') = '' THEN
        RETURN -1;
    END IF;
    INSERT INTO turniere (turniername, turnierort, turnierstart, turnierende, gestartet, beendet, oeffentlich,
        startgeld_mitglieder, startgeld_junioren, aufschlag_nichtmitglieder, aufschlag_nichtmitglieder_junioren,
        gemeinsame_vorrunde_einzel, gemeinsame_vorrunde_doppel, max_teilnehmer_einzel, max_teilnehmer_doppel,
        verantwortlicher, voranmeldung_laeuft, itsf_turnier, multitable_turnier, benutzername, pcname)
    VALUES (turniername, turnierort, turnierstart, turnierende, _gestartet, _beendet, _oeffentlich,
        _startgeld_mitglieder, _startgeld_junioren, _aufschlag_nichtmitglieder, _aufschlag_nichtmitglieder_junioren,
        _gemeinsame_vorrunde_einzel, _gemeinsame_vorrunde_doppel, _max_teilnehmer_einzel, _max_teilnehmer_doppel,
        verantwortlicher, _voranmeldung_laeuft, _itsf_turnier, _multitable_turnier, benutzername, pcname)
    RETURNING id INTO neu;
    RETURN neu;
END;
$$;

-- A NULL end keeps the stored one (an action read back from its line has none).
CREATE FUNCTION update_turnier(_turnierid bigint, turniername text, turnierort text, turnierstart timestamp,
    turnierende timestamp, _gestartet boolean, _beendet boolean, _oeffentlich boolean,
    _startgeld_mitglieder bigint, _startgeld_junioren bigint, _aufschlag_nichtmitglieder bigint,
    _aufschlag_nichtmitglieder_junioren bigint, _gemeinsame_vorrunde_einzel boolean,
    _gemeinsame_vorrunde_doppel boolean, _max_teilnehmer_einzel bigint, _max_teilnehmer_doppel bigint,
    verantwortlicher text, _voranmeldung_laeuft boolean, _itsf_turnier boolean, _multitable_turnier boolean)
    RETURNS integer
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
BEGIN
    PERFORM protokolliere('update_turnier', jsonb_build_object('_turnierid', _turnierid, 'turniername', turniername,
        'turnierort', turnierort, 'turnierstart', zeittext(turnierstart), 'turnierende', zeittext(turnierende),
        '_gestartet', _gestartet, '_beendet', _beendet, '_oeffentlich', _oeffentlich,
        '_startgeld_mitglieder', _startgeld_mitglieder, '_startgeld_junioren', _startgeld_junioren,
        '_aufschlag_nichtmitglieder', _aufschlag_nichtmitglieder,
        '_aufschlag_nichtmitglieder_junioren', _aufschlag_nichtmitglieder_junioren,
        '_gemeinsame_vorrunde_einzel', _gemeinsame_vorrunde_einzel,
        '_gemeinsame_vorrunde_doppel', _gemeinsame_vorrunde_doppel, '_max_teilnehmer_einzel', _max_teilnehmer_einzel,
        '_max_teilnehmer_doppel', _max_teilnehmer_doppel, 'verantwortlicher', verantwortlicher,
        '_voranmeldung_laeuft', _voranmeldung_laeuft, '_itsf_turnier', _itsf_turnier,
        '_multitable_turnier', _multitable_turnier));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN -1;
    END IF;
    UPDATE turniere t SET turniername = turniername, turnierort = turnierort, turnierstart = turnierstart,
        turnierende = coalesce(turnierende, t.turnierende), gestartet = _gestartet, beendet = _beendet,
        oeffentlich = _oeffentlich, startgeld_mitglieder = _startgeld_mitglieder,
        startgeld_junioren = _startgeld_junioren, aufschlag_nichtmitglieder = _aufschlag_nichtmitglieder,
        aufschlag_nichtmitglieder_junioren = _aufschlag_nichtmitglieder_junioren,
        gemeinsame_vorrunde_einzel = _gemeinsame_vorrunde_einzel,
        gemeinsame_vorrunde_doppel = _gemeinsame_vorrunde_doppel, max_teilnehmer_einzel = _max_teilnehmer_einzel,
        max_teilnehmer_doppel = _max_teilnehmer_doppel, verantwortlicher = verantwortlicher,
        voranmeldung_laeuft = _voranmeldung_laeuft, itsf_turnier = _itsf_turnier,
        multitable_turnier = _multitable_turnier, dbtimestamp = now()
    WHERE t.id = _turnierid;
    RETURN _turnierid;
END;
$$;

CREATE FUNCTION turnier_wiederherstellen(_turnierid bigint, _transaktionsnr bigint, verantwortlicher text)
    RETURNS record
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
DECLARE
    r record;
BEGIN
    PERFORM protokolliere('turnier_wiederherstellen', jsonb_build_object('_turnierid', _turnierid,
        '_transaktionsnr', _transaktionsnr, 'verantwortlicher', verantwortlicher));
    IF NOT turnier_vorhanden(_turnierid) THEN
        SELECT -1::bigint, 0::integer INTO r;
        RETURN r;
    END IF;
    INSERT INTO turnier_wiederherstellungen (turnierid, transaktionsnr, verantwortlicher)
    VALUES (_turnierid, _transaktionsnr, verantwortlicher);
    UPDATE turniere t SET versionsnr = t.versionsnr + 1 WHERE t.id = _turnierid;
    SELECT t.id, t.versionsnr INTO r FROM turniere t WHERE t.id = _turnierid;
    RETURN r;
END;
$$;

-- Disciplines ---------------------------------------------------------------------------------

-- Creates or replaces the discipline's row; its id, -1 for an unknown tournament.
CREATE FUNCTION disziplin_schreiben(_funktion text, _turnierid bigint, _bezeichnung text, _bezeichnung_lang text,
    _disziplinid bigint, _einzel boolean, _kategorie bigint, _gestartet boolean, _beendet boolean,
    _freilosteam bigint, _vorzeitiges_losen boolean, _maxrunden bigint, _vorrunde_beendet boolean,
    _dyp_gelost boolean, _monsterdyp boolean, _reserve1 bigint, _reserve2 bigint, _reserve3 bigint,
    dbtimest timestamp, _tischtyp bigint, _maxteilnehmer bigint) RETURNS bigint
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
DECLARE
    neu bigint;
BEGIN
    PERFORM protokolliere(_funktion, jsonb_build_object('_turnierid', _turnierid, '_bezeichnung', _bezeichnung,
        '_bezeichnung_lang', _bezeichnung_lang, '_disziplinid', _disziplinid, '_einzel', _einzel,
        '_kategorie', _kategorie, '_gestartet', _gestartet, '_beendet', _beendet, '_freilosteam', _freilosteam,
        '_vorzeitiges_losen', _vorzeitiges_losen, '_maxrunden', _maxrunden, '_vorrunde_beendet', _vorrunde_beendet,
        '_dyp_gelost', _dyp_gelost, '_monsterdyp', _monsterdyp, '_reserve1', _reserve1, '_reserve2', _reserve2,
        '_reserve3', _reserve3, 'dbtimest', zeittext(dbtimest), '_tischtyp', _tischtyp,
        '_maxteilnehmer', _maxteilnehmer));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN -1;
    END IF;
    INSERT INTO disziplinen AS d (turnierid, disziplinid, bezeichnung, bezeichnung_lang, einzel, kategorie,
        gestartet, beendet, freilosteam, vorzeitiges_losen, maxrunden, vorrunde_beendet, dyp_gelost, monsterdyp,
        tischtyp, maxteilnehmer, dbtimestamp)
    VALUES (_turnierid, _disziplinid, _bezeichnung, _bezeichnung_lang, _einzel, _kategorie, _gestartet, _beendet,
        _freilosteam, _vorzeitiges_losen, _maxrunden, _vorrunde_beendet, _dyp_gelost, _monsterdyp, _tischtyp,
        _maxteilnehmer, dbtimest)
    ON CONFLICT (turnierid, disziplinid) DO UPDATE SET bezeichnung = excluded.bezeichnung,
        bezeichnung_lang = excluded.bezeichnung_lang, einzel = excluded.einzel, kategorie = excluded.kategorie,
        freilosteam = excluded.freilosteam, maxrunden = excluded.maxrunden, monsterdyp = excluded.monsterdyp,
        tischtyp = excluded.tischtyp, maxteilnehmer = excluded.maxteilnehmer, dbtimestamp = excluded.dbtimestamp
    RETURNING d.id INTO neu;
    RETURN neu;
END;
$$;

CREATE FUNCTION add_disziplin(_turnierid bigint, _bezeichnung text, _bezeichnung_lang text, _disziplinid bigint,
    _einzel boolean, _kategorie bigint, _gestartet boolean, _beendet boolean, _freilosteam bigint,
    _vorzeitiges_losen boolean, _maxrunden bigint, _vorrunde_beendet boolean, _dyp_gelost boolean,
    _monsterdyp boolean, _reserve1 bigint, _reserve2 bigint, _reserve3 bigint, dbtimest timestamp,
    _tischtyp bigint, _maxteilnehmer bigint) RETURNS bigint
LANGUAGE sql AS $$
    SELECT disziplin_schreiben('add_disziplin', _turnierid, _bezeichnung, _bezeichnung_lang, _disziplinid, _einzel,
        _kategorie, _gestartet, _beendet, _freilosteam, _vorzeitiges_losen, _maxrunden, _vorrunde_beendet,
        _dyp_gelost, _monsterdyp, _reserve1, _reserve2, _reserve3, dbtimest, _tischtyp, _maxteilnehmer);
$$;

CREATE FUNCTION update_disziplin(_turnierid bigint, _bezeichnung text, _bezeichnung_lang text, _disziplinid bigint,
    _einzel boolean, _kategorie bigint, _gestartet boolean, _beendet boolean, _freilosteam bigint,
    _vorzeitiges_losen boolean, _maxrunden bigint, _vorrunde_beendet boolean, _dyp_gelost boolean,
    _monsterdyp boolean, _reserve1 bigint, _reserve2 bigint, _reserve3 bigint, dbtimest timestamp,
    _tischtyp bigint, _maxteilnehmer bigint) RETURNS bigint
LANGUAGE sql AS $$
    SELECT disziplin_schreiben('update_disziplin', _turnierid, _bezeichnung, _bezeichnung_lang, _disziplinid,
        _einzel, _kategorie, _gestartet, _beendet, _freilosteam, _vorzeitiges_losen, _maxrunden, _vorrunde_beendet,
        _dyp_gelost, _monsterdyp, _reserve1, _reserve2, _reserve3, dbtimest, _tischtyp, _maxteilnehmer);
$$;

-- The phase changes of a discipline: false when the discipline has no row.
CREATE FUNCTION disziplin_phase(_turnierid bigint, _disziplinid bigint, _rundensystem integer,
    _maxrunden bigint, _freilosteam bigint, _beendet boolean) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN false;
    END IF;
    UPDATE disziplinen d SET gestartet = true, rundensystem = coalesce(_rundensystem, d.rundensystem),
        maxrunden = coalesce(_maxrunden, d.maxrunden), freilosteam = coalesce(_freilosteam, d.freilosteam),
        beendet = _beendet
    WHERE d.turnierid = _turnierid AND d.disziplinid = _disziplinid;
    RETURN FOUND;
END;
$$;

CREATE FUNCTION starte_vorrunde_schweizer_system(_turnierid bigint, _disziplinid bigint, _maxrunden bigint,
    _freilosteam bigint) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM protokolliere('starte_vorrunde_schweizer_system', jsonb_build_object('_turnierid', _turnierid,
        '_disziplinid', _disziplinid, '_maxrunden', _maxrunden, '_freilosteam', _freilosteam));
    RETURN disziplin_phase(_turnierid, _disziplinid, 0, _maxrunden, _freilosteam, false);
END;
$$;

CREATE FUNCTION starte_vorrunde_gruppe(_turnierid bigint, _disziplinid bigint, _freilosteam bigint) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM protokolliere('starte_vorrunde_gruppe', jsonb_build_object('_turnierid', _turnierid,
        '_disziplinid', _disziplinid, '_freilosteam', _freilosteam));
    RETURN disziplin_phase(_turnierid, _disziplinid, 1, NULL, _freilosteam, false);
END;
$$;

CREATE FUNCTION starte_vorrunde_monsterdyp(_turnierid bigint, _disziplinid bigint) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM protokolliere('starte_vorrunde_monsterdyp', jsonb_build_object('_turnierid', _turnierid,
        '_disziplinid', _disziplinid));
    RETURN disziplin_phase(_turnierid, _disziplinid, 2, NULL, NULL, false);
END;
$$;

CREATE FUNCTION starte_disziplin_singleko(_turnierid bigint, _disziplinid bigint) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM protokolliere('starte_disziplin_singleko', jsonb_build_object('_turnierid', _turnierid,
        '_disziplinid', _disziplinid));
    RETURN disziplin_phase(_turnierid, _disziplinid, 3, NULL, NULL, false);
END;
$$;

CREATE FUNCTION starte_disziplin_doppelko(_turnierid bigint, _disziplinid bigint) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM protokolliere('starte_disziplin_doppelko', jsonb_build_object('_turnierid', _turnierid,
        '_disziplinid', _disziplinid));
    RETURN disziplin_phase(_turnierid, _disziplinid, 4, NULL, NULL, false);
END;
$$;

CREATE FUNCTION beende_disziplin(_turnierid bigint, _disziplinid bigint) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM protokolliere('beende_disziplin', jsonb_build_object('_turnierid', _turnierid,
        '_disziplinid', _disziplinid));
    RETURN disziplin_phase(_turnierid, _disziplinid, NULL, NULL, NULL, true);
END;
$$;

-- Sets one flag of a discipline: false when the discipline has no row.
CREATE FUNCTION disziplin_markieren(_turnierid bigint, _disziplinid bigint, _spalte text, _wert boolean)
    RETURNS boolean
LANGUAGE plpgsql AS $$
DECLARE
    anzahl integer;
BEGIN
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN false;
    END IF;
    EXECUTE format('UPDATE disziplinen SET %I = $1 WHERE turnierid = $2 AND disziplinid = $3', _spalte)
        USING _wert, _turnierid, _disziplinid;
    GET DIAGNOSTICS anzahl = ROW_COUNT;
    RETURN anzahl > 0;
END;
$$;

CREATE FUNCTION gemeinsame_vorrunden_beenden(_disziplinid bigint, _turnierid bigint) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM protokolliere('gemeinsame_vorrunden_beenden', jsonb_build_object('_disziplinid', _disziplinid,
        '_turnierid', _turnierid));
    RETURN disziplin_markieren(_turnierid, _disziplinid, 'vorrunde_beendet', true);
END;
$$;

CREATE FUNCTION dyp_gelost(_turnierid bigint, _disziplinid bigint) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM protokolliere('dyp_gelost', jsonb_build_object('_turnierid', _turnierid, '_disziplinid', _disziplinid));
    RETURN disziplin_markieren(_turnierid, _disziplinid, 'dyp_gelost', true);
END;
$$;

CREATE FUNCTION disziplin_ausblenden(_turnierid bigint, _disziplinid bigint, _sichtbar boolean) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM protokolliere('disziplin_ausblenden', jsonb_build_object('_turnierid', _turnierid,
        '_disziplinid', _disziplinid, '_sichtbar', _sichtbar));
    RETURN disziplin_markieren(_turnierid, _disziplinid, 'sichtbar', _sichtbar);
END;
$$;

CREATE FUNCTION multitable_vorrunden_beenden(_turnierid bigint, _einzel boolean) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM protokolliere('multitable_vorrunden_beenden', jsonb_build_object('_turnierid', _turnierid,
        '_einzel', _einzel));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN false;
    END IF;
    IF _einzel THEN
        UPDATE turniere SET mt_vorrunden_einzel_beendet = true WHERE id = _turnierid;
    ELSE
        UPDATE turniere SET mt_vorrunden_doppel_beendet = true WHERE id = _turnierid;
    END IF;
    RETURN true;
END;
$$;

CREATE FUNCTION update_endplatzierungen(_turnierid bigint, _disziplinid bigint, _platzierungen integer[])
    RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM protokolliere('update_endplatzierungen', jsonb_build_object('_turnierid', _turnierid,
        '_disziplinid', _disziplinid, '_platzierungen', _platzierungen::text));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN false;
    END IF;
    DELETE FROM endplatzierungen WHERE turnierid = _turnierid AND disziplinid = _disziplinid;
    FOR i IN 1 .. coalesce(array_length(_platzierungen, 1), 0) LOOP
        INSERT INTO endplatzierungen (turnierid, disziplinid, teamid, platz_min, platz_max, ausgeschieden)
        VALUES (_turnierid, _disziplinid, _platzierungen[i][1], _platzierungen[i][2], _platzierungen[i][3],
                _platzierungen[i][4] <> 0);
    END LOOP;
    RETURN true;
END;
$$;

-- Tables ----------------------------------------------------------------------------------------

CREATE FUNCTION add_tisch(_tischid bigint, _tischnummer bigint, _tischtyp text, _aktiv boolean, _belegt boolean,
    _disziplinid bigint, _disziplin_dbid bigint, _spielid bigint, _spiel_dbid bigint, _position bigint,
    _bevorzugter_tisch boolean, _turnierid bigint, dbtimest timestamp) RETURNS bigint
LANGUAGE plpgsql AS $$
DECLARE
    neu bigint;
BEGIN
    PERFORM protokolliere('add_tisch', jsonb_build_object('_tischid', _tischid, '_tischnummer', _tischnummer,
        '_tischtyp', _tischtyp, '_aktiv', _aktiv, '_belegt', _belegt, '_disziplinid', _disziplinid,
        '_disziplin_dbid', _disziplin_dbid, '_spielid', _spielid, '_spiel_dbid', _spiel_dbid,
        '_position', _position, '_bevorzugter_tisch', _bevorzugter_tisch, '_turnierid', _turnierid,
        'dbtimest', zeittext(dbtimest)));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN -1;
    END IF;
    INSERT INTO tische AS t (turnierid, tischid, tischnummer, tischtyp, aktiv, belegt, disziplinid, spielid,
        position, bevorzugter_tisch, dbtimestamp)
    VALUES (_turnierid, _tischid, _tischnummer, _tischtyp, _aktiv, _belegt, _disziplinid, _spielid, _position,
        _bevorzugter_tisch, dbtimest)
    ON CONFLICT (turnierid, tischid) DO UPDATE SET tischnummer = excluded.tischnummer, tischtyp = excluded.tischtyp,
        aktiv = excluded.aktiv, position = excluded.position, bevorzugter_tisch = excluded.bevorzugter_tisch
    RETURNING t.id INTO neu;
    RETURN neu;
END;
$$;

CREATE FUNCTION update_tisch(_tischid bigint, _tischnummer bigint, _tischtyp text, _aktiv boolean, _belegt boolean,
    _disziplinid bigint, _spielid bigint, _position bigint, _bevorzugter_tisch boolean, _turnierid bigint,
    dbtimest timestamp) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM protokolliere('update_tisch', jsonb_build_object('_tischid', _tischid, '_tischnummer', _tischnummer,
        '_tischtyp', _tischtyp, '_aktiv', _aktiv, '_belegt', _belegt, '_disziplinid', _disziplinid,
        '_spielid', _spielid, '_position', _position, '_bevorzugter_tisch', _bevorzugter_tisch,
        '_turnierid', _turnierid, 'dbtimest', zeittext(dbtimest)));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN false;
    END IF;
    UPDATE tische SET tischnummer = _tischnummer, tischtyp = _tischtyp, aktiv = _aktiv, belegt = _belegt,
        disziplinid = _disziplinid, spielid = _spielid, position = _position, bevorzugter_tisch = _bevorzugter_tisch,
        dbtimestamp = dbtimest
    WHERE turnierid = _turnierid AND tischid = _tischid;
    RETURN FOUND;
END;
$$;

CREATE FUNCTION zuweisen_tisch_disziplin(_turnierid bigint, _tischid bigint, _disziplinid bigint,
    _zugewiesen boolean) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM protokolliere('zuweisen_tisch_disziplin', jsonb_build_object('_turnierid', _turnierid,
        '_tischid', _tischid, '_disziplinid', _disziplinid, '_zugewiesen', _zugewiesen));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN false;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM tische WHERE turnierid = _turnierid AND tischid = _tischid) THEN
        RETURN false;
    END IF;
    IF _zugewiesen THEN
        INSERT INTO tisch_zuordnungen VALUES (_turnierid, _tischid, _disziplinid) ON CONFLICT DO NOTHING;
    ELSE
        DELETE FROM tisch_zuordnungen
        WHERE turnierid = _turnierid AND tischid = _tischid AND disziplinid = _disziplinid;
    END IF;
    RETURN true;
END;
$$;

-- Swaps the matches (and their occupation) of two tables.
CREATE FUNCTION tisch_tauschen(_tischid1 bigint, _tischid2 bigint, _turnierid bigint, bezeichnung text)
    RETURNS boolean
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
DECLARE
    t1 tische;
    t2 tische;
BEGIN
    PERFORM protokolliere('tisch_tauschen', jsonb_build_object('_tischid1', _tischid1, '_tischid2', _tischid2,
        '_turnierid', _turnierid, 'bezeichnung', bezeichnung));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN false;
    END IF;
    SELECT * INTO t1 FROM tische t WHERE t.turnierid = _turnierid AND t.tischid = _tischid1;
    SELECT * INTO t2 FROM tische t WHERE t.turnierid = _turnierid AND t.tischid = _tischid2;
    IF t1.id IS NULL OR t2.id IS NULL THEN
        RETURN false;
    END IF;
    UPDATE tische SET spielid = t2.spielid, belegt = t2.belegt WHERE id = t1.id;
    UPDATE tische SET spielid = t1.spielid, belegt = t1.belegt WHERE id = t2.id;
    RETURN true;
END;
$$;

-- Teams -----------------------------------------------------------------------------------------

CREATE FUNCTION team_schreiben(_neu boolean, _turnierid bigint, _teamid bigint, _teamnr bigint,
    _disziplinid bigint, _einzel boolean, _kategorie bigint, _spieler1_id bigint, _spieler2_id bigint,
    _vorangemeldet boolean, _voranmeldung_nr bigint, _gesetzt boolean, _angemeldet boolean, _teamfreilos boolean,
    zufall double precision, _bezahlt boolean, _tischtyp bigint, zeitpunkt timestamp) RETURNS bigint
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
DECLARE
    vorhanden bigint;
BEGIN
    PERFORM protokolliere(CASE WHEN _neu THEN 'team_anmelden' ELSE 'update_team' END, jsonb_build_object(
        '_turnierid', _turnierid, '_teamid', _teamid, '_teamnr', _teamnr, '_disziplinid', _disziplinid,
        '_einzel', _einzel, '_kategorie', _kategorie, '_spieler1_id', _spieler1_id, '_spieler2_id', _spieler2_id,
        '_vorangemeldet', _vorangemeldet, '_voranmeldung_nr', _voranmeldung_nr, '_gesetzt', _gesetzt,
        '_angemeldet', _angemeldet, '_teamfreilos', _teamfreilos, 'zufall', zufall, '_bezahlt', _bezahlt,
        '_tischtyp', _tischtyp, 'zeitpunkt', zeittext(zeitpunkt)));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN -1;
    END IF;
    SELECT id INTO vorhanden FROM teams
    WHERE turnierid = _turnierid AND disziplinid = _disziplinid AND teamid = _teamid;
    IF vorhanden IS NULL THEN
        IF NOT _neu THEN
            RETURN -1;
        END IF;
        INSERT INTO teams (turnierid, teamid, disziplinid) VALUES (_turnierid, _teamid, _disziplinid)
        RETURNING id INTO vorhanden;
    END IF;
    UPDATE teams SET teamnr = _teamnr, einzel = _einzel, kategorie = _kategorie, spieler1_id = _spieler1_id,
        spieler2_id = _spieler2_id, vorangemeldet = _vorangemeldet, voranmeldung_nr = _voranmeldung_nr,
        gesetzt = _gesetzt, angemeldet = _angemeldet, teamfreilos = _teamfreilos, zufallswert = zufall,
        bezahlt = _bezahlt, tischtyp = _tischtyp, zeitpunkt_anmeldung = zeitpunkt
    WHERE id = vorhanden;
    RETURN vorhanden;
END;
$$;

CREATE FUNCTION team_anmelden(_turnierid bigint, _teamid bigint, _teamnr bigint, _disziplinid bigint,
    _einzel boolean, _kategorie bigint, _spieler1_id bigint, _spieler2_id bigint, _vorangemeldet boolean,
    _voranmeldung_nr bigint, _gesetzt boolean, _angemeldet boolean, _teamfreilos boolean, zufall double precision,
    _bezahlt boolean, _tischtyp bigint, zeitpunkt timestamp) RETURNS bigint
LANGUAGE sql AS $$
    SELECT team_schreiben(true, _turnierid, _teamid, _teamnr, _disziplinid, _einzel, _kategorie, _spieler1_id,
        _spieler2_id, _vorangemeldet, _voranmeldung_nr, _gesetzt, _angemeldet, _teamfreilos, zufall, _bezahlt,
        _tischtyp, zeitpunkt);
$$;

CREATE FUNCTION update_team(_turnierid bigint, _teamid bigint, _teamnr bigint, _disziplinid bigint,
    _einzel boolean, _kategorie bigint, _spieler1_id bigint, _spieler2_id bigint, _vorangemeldet boolean,
    _voranmeldung_nr bigint, _gesetzt boolean, _angemeldet boolean, _teamfreilos boolean, zufall double precision,
    _bezahlt boolean, _tischtyp bigint, zeitpunkt timestamp) RETURNS boolean
LANGUAGE sql AS $$
    SELECT team_schreiben(false, _turnierid, _teamid, _teamnr, _disziplinid, _einzel, _kategorie, _spieler1_id,
        _spieler2_id, _vorangemeldet, _voranmeldung_nr, _gesetzt, _angemeldet, _teamfreilos, zufall, _bezahlt,
        _tischtyp, zeitpunkt) <> -1;
$$;

CREATE FUNCTION team_entfernen(_turnierid bigint, _teamid bigint, _disziplinid bigint, _teamnr bigint)
    RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM protokolliere('team_entfernen', jsonb_build_object('_turnierid', _turnierid, '_teamid', _teamid,
        '_disziplinid', _disziplinid, '_teamnr', _teamnr));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN false;
    END IF;
    DELETE FROM teams WHERE turnierid = _turnierid AND teamid = _teamid AND disziplinid = _disziplinid;
    RETURN FOUND;
END;
$$;

-- Rounds and matches ----------------------------------------------------------------------------

CREATE FUNCTION add_vorrunde(_disziplinid bigint, _rundensystem bigint, _rundenid bigint, _rundennummer bigint,
    _freilosteam bigint, _gestartet boolean, _beendet boolean, _erste_runde boolean, _turnierid bigint,
    dbtimest timestamp) RETURNS bigint
LANGUAGE plpgsql AS $$
DECLARE
    neu bigint;
BEGIN
    PERFORM protokolliere('add_vorrunde', jsonb_build_object('_disziplinid', _disziplinid,
        '_rundensystem', _rundensystem, '_rundenid', _rundenid, '_rundennummer', _rundennummer,
        '_freilosteam', _freilosteam, '_gestartet', _gestartet, '_beendet', _beendet, '_erste_runde', _erste_runde,
        '_turnierid', _turnierid, 'dbtimest', zeittext(dbtimest)));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN -1;
    END IF;
    INSERT INTO vorrunden AS v (turnierid, disziplinid, rundensystem, rundenid, rundennummer, freilosteam,
        gestartet, beendet, erste_runde, dbtimestamp)
    VALUES (_turnierid, _disziplinid, _rundensystem, _rundenid, _rundennummer, _freilosteam, _gestartet, _beendet,
        _erste_runde, dbtimest)
    ON CONFLICT (turnierid, disziplinid, rundenid) DO UPDATE SET rundennummer = excluded.rundennummer
    RETURNING v.id INTO neu;
    RETURN neu;
END;
$$;

CREATE FUNCTION vorrunde_beenden(_disziplinid bigint, _rundenid bigint, _turnierid bigint) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM protokolliere('vorrunde_beenden', jsonb_build_object('_disziplinid', _disziplinid,
        '_rundenid', _rundenid, '_turnierid', _turnierid));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN false;
    END IF;
    UPDATE vorrunden SET beendet = true
    WHERE turnierid = _turnierid AND disziplinid = _disziplinid AND rundenid = _rundenid;
    RETURN FOUND;
END;
$$;

CREATE FUNCTION add_korunde(_disziplinid bigint, _korundenid bigint, _ko_art bigint, _startplatzierung bigint,
    _gestartet boolean, _beendet boolean, _teamanzahl bigint, _nr_erste_runde bigint, _rundenanzahl bigint,
    _turnierid bigint, beschreibung text, dbtimest timestamp) RETURNS bigint
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
DECLARE
    neu bigint;
BEGIN
    PERFORM protokolliere('add_korunde', jsonb_build_object('_disziplinid', _disziplinid, '_korundenid', _korundenid,
        '_ko_art', _ko_art, '_startplatzierung', _startplatzierung, '_gestartet', _gestartet, '_beendet', _beendet,
        '_teamanzahl', _teamanzahl, '_nr_erste_runde', _nr_erste_runde, '_rundenanzahl', _rundenanzahl,
        '_turnierid', _turnierid, 'beschreibung', beschreibung, 'dbtimest', zeittext(dbtimest)));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN -1;
    END IF;
    INSERT INTO korunden AS k (turnierid, disziplinid, korundenid, ko_art, startplatzierung, gestartet, beendet,
        teamanzahl, nr_erste_runde, rundenanzahl, beschreibung, dbtimestamp)
    VALUES (_turnierid, _disziplinid, _korundenid, _ko_art, _startplatzierung, _gestartet, _beendet, _teamanzahl,
        _nr_erste_runde, _rundenanzahl, beschreibung, dbtimest)
    ON CONFLICT (turnierid, disziplinid, korundenid) DO UPDATE SET ko_art = excluded.ko_art
    RETURNING k.id INTO neu;
    RETURN neu;
END;
$$;

CREATE FUNCTION add_spiel(_spielid bigint, _team1_id bigint, _team2_id bigint, _team1_dbid bigint,
    _team2_dbid bigint, _disziplinid bigint, _disziplin_dbid bigint, _spielnummer bigint, _rundennummer bigint,
    _disziplinbez text, _rundenbez text, _vorgezogen boolean, _spieltyp bigint, _korundenid bigint,
    _spiel_gewinner bigint, _spiel_verlierer bigint, _finale boolean, _turnierid bigint, bezeichnung text,
    dbtimest timestamp) RETURNS bigint
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
DECLARE
    neu bigint;
BEGIN
    PERFORM protokolliere('add_spiel', jsonb_build_object('_spielid', _spielid, '_team1_id', _team1_id,
        '_team2_id', _team2_id, '_team1_dbid', _team1_dbid, '_team2_dbid', _team2_dbid,
        '_disziplinid', _disziplinid, '_disziplin_dbid', _disziplin_dbid, '_spielnummer', _spielnummer,
        '_rundennummer', _rundennummer, '_disziplinbez', _disziplinbez, '_rundenbez', _rundenbez,
        '_vorgezogen', _vorgezogen, '_spieltyp', _spieltyp, '_korundenid', _korundenid,
        '_spiel_gewinner', _spiel_gewinner, '_spiel_verlierer', _spiel_verlierer, '_finale', _finale,
        '_turnierid', _turnierid, 'bezeichnung', bezeichnung, 'dbtimest', zeittext(dbtimest)));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN -1;
    END IF;
    INSERT INTO spiele AS s (turnierid, spielid, team1_id, team2_id, team1_dbid, team2_dbid, disziplinid,
        disziplin_dbid, spielnummer, rundennummer, disziplinbez, rundenbez, vorgezogen, spieltyp, korundenid,
        spiel_gewinner, spiel_verlierer, finale, bezeichnung, dbtimestamp)
    VALUES (_turnierid, _spielid, _team1_id, _team2_id, _team1_dbid, _team2_dbid, _disziplinid, _disziplin_dbid,
        _spielnummer, _rundennummer, _disziplinbez, _rundenbez, _vorgezogen, _spieltyp, _korundenid,
        _spiel_gewinner, _spiel_verlierer, _finale, bezeichnung, dbtimest)
    ON CONFLICT (turnierid, spielid) DO UPDATE SET team1_id = excluded.team1_id, team2_id = excluded.team2_id
    RETURNING s.id INTO neu;
    RETURN neu;
END;
$$;

CREATE FUNCTION add_monsterdypspiel(_spielid bigint, _team1_id bigint, _team2_id bigint, _team1_spieler1_id bigint,
    _team1_spieler2_id bigint, _team2_spieler1_id bigint, _team2_spieler2_id bigint, _disziplinid bigint,
    _disziplin_dbid bigint, _spielnummer bigint, _rundennummer bigint, _disziplinbez text, _spieltyp bigint,
    _korundenid bigint, _spiel_gewinner bigint, _spiel_verlierer bigint, _finale boolean, _rundenbez text,
    _turnierid bigint, bezeichnung text, dbtimest timestamp) RETURNS bigint
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
DECLARE
    neu bigint;
BEGIN
    PERFORM protokolliere('add_monsterdypspiel', jsonb_build_object('_spielid', _spielid, '_team1_id', _team1_id,
        '_team2_id', _team2_id, '_team1_spieler1_id', _team1_spieler1_id, '_team1_spieler2_id', _team1_spieler2_id,
        '_team2_spieler1_id', _team2_spieler1_id, '_team2_spieler2_id', _team2_spieler2_id,
        '_disziplinid', _disziplinid, '_disziplin_dbid', _disziplin_dbid, '_spielnummer', _spielnummer,
        '_rundennummer', _rundennummer, '_disziplinbez', _disziplinbez, '_spieltyp', _spieltyp,
        '_korundenid', _korundenid, '_spiel_gewinner', _spiel_gewinner, '_spiel_verlierer', _spiel_verlierer,
        '_finale', _finale, '_rundenbez', _rundenbez, '_turnierid', _turnierid, 'bezeichnung', bezeichnung,
        'dbtimest', zeittext(dbtimest)));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN -1;
    END IF;
    INSERT INTO spiele AS s (turnierid, spielid, monsterdyp, team1_id, team2_id, team1_spieler1_id,
        team1_spieler2_id, team2_spieler1_id, team2_spieler2_id, disziplinid, disziplin_dbid, spielnummer,
        rundennummer, disziplinbez, rundenbez, spieltyp, korundenid, spiel_gewinner, spiel_verlierer, finale,
        bezeichnung, dbtimestamp)
    VALUES (_turnierid, _spielid, true, _team1_id, _team2_id, _team1_spieler1_id, _team1_spieler2_id,
        _team2_spieler1_id, _team2_spieler2_id, _disziplinid, _disziplin_dbid, _spielnummer, _rundennummer,
        _disziplinbez, _rundenbez, _spieltyp, _korundenid, _spiel_gewinner, _spiel_verlierer, _finale, bezeichnung,
        dbtimest)
    ON CONFLICT (turnierid, spielid) DO UPDATE SET team1_id = excluded.team1_id, team2_id = excluded.team2_id
    RETURNING s.id INTO neu;
    RETURN neu;
END;
$$;

-- Match flow: every function changes the match's row and answers whether it exists.

CREATE FUNCTION spiel_starten(_spielid bigint, _startzeit timestamp, _tischid bigint, _turnierid bigint,
    bezeichnung text) RETURNS boolean
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
BEGIN
    PERFORM protokolliere('spiel_starten', jsonb_build_object('_spielid', _spielid,
        '_startzeit', zeittext(_startzeit), '_tischid', _tischid, '_turnierid', _turnierid,
        'bezeichnung', bezeichnung));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN false;
    END IF;
    UPDATE spiele s SET gestartet = true, startzeit = _startzeit, tischid = _tischid,
        letzte_bezeichnung = bezeichnung
    WHERE s.turnierid = _turnierid AND s.spielid = _spielid;
    IF NOT FOUND THEN
        RETURN false;
    END IF;
    UPDATE tische SET belegt = true, spielid = _spielid WHERE turnierid = _turnierid AND tischid = _tischid;
    RETURN true;
END;
$$;

CREATE FUNCTION spiel_aufrufen(_spielid bigint, _aufgerufen boolean, _aufrufzeit timestamp, _turnierid bigint,
    bezeichnung text) RETURNS boolean
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
BEGIN
    PERFORM protokolliere('spiel_aufrufen', jsonb_build_object('_spielid', _spielid, '_aufgerufen', _aufgerufen,
        '_aufrufzeit', zeittext(_aufrufzeit), '_turnierid', _turnierid, 'bezeichnung', bezeichnung));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN false;
    END IF;
    UPDATE spiele s SET aufgerufen = _aufgerufen, aufrufzeit = _aufrufzeit, letzte_bezeichnung = bezeichnung
    WHERE s.turnierid = _turnierid AND s.spielid = _spielid;
    RETURN FOUND;
END;
$$;

CREATE FUNCTION spiel_ende(_funktion text, _spielid bigint, _tischid bigint, _stopzeit timestamp,
    _gewinner bigint, _ergebnis text, _turnierid bigint, bezeichnung text, _freilos boolean) RETURNS boolean
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
BEGIN
    IF _funktion <> '' THEN
        PERFORM protokolliere(_funktion, jsonb_build_object('_spielid', _spielid, '_tischid', _tischid,
            '_stopzeit', zeittext(_stopzeit), '_gewinner', _gewinner, '_ergebnis', _ergebnis,
            '_turnierid', _turnierid, 'bezeichnung', bezeichnung));
    END IF;
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN false;
    END IF;
    UPDATE spiele s SET beendet = true, stopzeit = _stopzeit, gewinner = _gewinner, ergebnis = _ergebnis,
        freilos = _freilos, tischid = coalesce(_tischid, s.tischid), letzte_bezeichnung = bezeichnung
    WHERE s.turnierid = _turnierid AND s.spielid = _spielid;
    IF NOT FOUND THEN
        RETURN false;
    END IF;
    UPDATE tische SET belegt = false, spielid = -1 WHERE turnierid = _turnierid AND spielid = _spielid;
    RETURN true;
END;
$$;

CREATE FUNCTION spiel_beenden(_spielid bigint, _tischid bigint, _stopzeit timestamp, _gewinner bigint,
    _ergebnis text, _turnierid bigint, bezeichnung text) RETURNS boolean
LANGUAGE sql AS $$
    SELECT spiel_ende('spiel_beenden', _spielid, _tischid, _stopzeit, _gewinner, _ergebnis, _turnierid,
        bezeichnung, false);
$$;

CREATE FUNCTION kospiel_beenden(_spielid bigint, _tischid bigint, _stopzeit timestamp, _gewinner bigint,
    _ergebnis text, _turnierid bigint, bezeichnung text) RETURNS boolean
LANGUAGE sql AS $$
    SELECT spiel_ende('kospiel_beenden', _spielid, _tischid, _stopzeit, _gewinner, _ergebnis, _turnierid,
        bezeichnung, false);
$$;

CREATE FUNCTION monsterdypspiel_beenden(_spielid bigint, _tischid bigint, _stopzeit timestamp, _gewinner bigint,
    _ergebnis text, _turnierid bigint, bezeichnung text) RETURNS boolean
LANGUAGE sql AS $$
    SELECT spiel_ende('monsterdypspiel_beenden', _spielid, _tischid, _stopzeit, _gewinner, _ergebnis, _turnierid,
        bezeichnung, false);
$$;

CREATE FUNCTION freilosspiel_beenden(_spielid bigint, _gewinner bigint, _ergebnis text, _zeitpunkt timestamp,
    _turnierid bigint, bezeichnung text) RETURNS boolean
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
BEGIN
    PERFORM protokolliere('freilosspiel_beenden', jsonb_build_object('_spielid', _spielid, '_gewinner', _gewinner,
        '_ergebnis', _ergebnis, '_zeitpunkt', zeittext(_zeitpunkt), '_turnierid', _turnierid,
        'bezeichnung', bezeichnung));
    RETURN spiel_ende('', _spielid, NULL, _zeitpunkt, _gewinner, _ergebnis, _turnierid, bezeichnung, true);
END;
$$;

CREATE FUNCTION spiel_zurueckstellen(_spielid bigint, _tischid bigint, _turnierid bigint, bezeichnung text)
    RETURNS boolean
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
BEGIN
    PERFORM protokolliere('spiel_zurueckstellen', jsonb_build_object('_spielid', _spielid, '_tischid', _tischid,
        '_turnierid', _turnierid, 'bezeichnung', bezeichnung));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN false;
    END IF;
    UPDATE spiele s SET gestartet = false, aufgerufen = false, tischid = -1, letzte_bezeichnung = bezeichnung
    WHERE s.turnierid = _turnierid AND s.spielid = _spielid;
    IF NOT FOUND THEN
        RETURN false;
    END IF;
    UPDATE tische SET belegt = false, spielid = -1 WHERE turnierid = _turnierid AND tischid = _tischid;
    RETURN true;
END;
$$;

CREATE FUNCTION spiel_sperren(_spielid bigint, _gesperrt boolean, _turnierid bigint, bezeichnung text)
    RETURNS boolean
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
BEGIN
    PERFORM protokolliere('spiel_sperren', jsonb_build_object('_spielid', _spielid, '_gesperrt', _gesperrt,
        '_turnierid', _turnierid, 'bezeichnung', bezeichnung));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN false;
    END IF;
    UPDATE spiele s SET gesperrt = _gesperrt, letzte_bezeichnung = bezeichnung
    WHERE s.turnierid = _turnierid AND s.spielid = _spielid;
    RETURN FOUND;
END;
$$;

CREATE FUNCTION spiel_neu_starten(_spielid bigint, _turnierid bigint, bezeichnung text) RETURNS boolean
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
BEGIN
    PERFORM protokolliere('spiel_neu_starten', jsonb_build_object('_spielid', _spielid, '_turnierid', _turnierid,
        'bezeichnung', bezeichnung));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN false;
    END IF;
    UPDATE spiele s SET beendet = false, gewinner = -1, ergebnis = NULL, stopzeit = NULL,
        letzte_bezeichnung = bezeichnung
    WHERE s.turnierid = _turnierid AND s.spielid = _spielid;
    RETURN FOUND;
END;
$$;

CREATE FUNCTION ergebnis_aendern(_spielid bigint, _gewinner bigint, _ergebnis text, _turnierid bigint,
    bezeichnung text) RETURNS boolean
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
BEGIN
    PERFORM protokolliere('ergebnis_aendern', jsonb_build_object('_spielid', _spielid, '_gewinner', _gewinner,
        '_ergebnis', _ergebnis, '_turnierid', _turnierid, 'bezeichnung', bezeichnung));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN false;
    END IF;
    UPDATE spiele s SET gewinner = _gewinner, ergebnis = _ergebnis, letzte_bezeichnung = bezeichnung
    WHERE s.turnierid = _turnierid AND s.spielid = _spielid;
    RETURN FOUND;
END;
$$;

CREATE FUNCTION ersetze_freilosteam(_turnierid bigint, _disziplinid bigint, _spielid bigint, _teamid bigint,
    bezeichnung text) RETURNS boolean
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
BEGIN
    PERFORM protokolliere('ersetze_freilosteam', jsonb_build_object('_turnierid', _turnierid,
        '_disziplinid', _disziplinid, '_spielid', _spielid, '_teamid', _teamid, 'bezeichnung', bezeichnung));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN false;
    END IF;
    UPDATE spiele s SET ersatzteam_id = _teamid, letzte_bezeichnung = bezeichnung
    WHERE s.turnierid = _turnierid AND s.spielid = _spielid AND s.disziplinid = _disziplinid;
    RETURN FOUND;
END;
$$;

-- Players ---------------------------------------------------------------------------------------

-- A temporary player gets a register id (his old one is kept); anyone else keeps his; -1 for
-- nobody.
CREATE FUNCTION temporaeren_spieler_uebernehmen(_spielerid bigint) RETURNS bigint
LANGUAGE plpgsql AS $$
DECLARE
    temp boolean;
    neu bigint;
BEGIN
    PERFORM protokolliere('temporaeren_spieler_uebernehmen', jsonb_build_object('_spielerid', _spielerid));
    IF _spielerid = 999999999 THEN
        RAISE EXCEPTION 'Testfehler fuer Spieler %', _spielerid;
    END IF;
    SELECT temporaer INTO temp FROM spieler WHERE quibid = _spielerid;
    IF NOT FOUND THEN
        RETURN -1;
    END IF;
    IF NOT temp THEN
        RETURN _spielerid;
    END IF;
    neu := nextval('spieler_quibid_seq');
    UPDATE spieler SET quibid = neu, temporaer = false,
        temporaere_ids = concat_ws(',', nullif(temporaere_ids, ''), _spielerid::text)
    WHERE quibid = _spielerid;
    RETURN neu;
END;
$$;
