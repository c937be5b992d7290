-- The re-initialisation of the online tournament on the test server: one function per kind of
-- object and the standings functions. Like the tournament functions, each logs its call to
-- aufrufprotokoll first, answers false or -1 for a tournament that does not exist, raises for
-- the tournament id 999999999, and otherwise writes its row.

CREATE FUNCTION turnier_neu_initialisieren(_turnierid bigint, turniername text, turnierort text,
    turnierstart timestamp, turnierende timestamp, _gestartet boolean, _beendet boolean, _oeffentlich boolean,
    _startgeld_mitglieder bigint, _startgeld_junioren bigint, _aufschlag_nichtmitglieder bigint,
    _aufschlag_nichtmitglieder_junioren bigint, _gemeinsame_vorrunde_einzel boolean,
    _gemeinsame_vorrunde_doppel boolean, _max_teilnehmer_einzel bigint, _max_teilnehmer_doppel bigint,
    verantwortlicher text, _voranmeldung_laeuft boolean, _itsf_turnier boolean, _multitable_turnier boolean,
    benutzername text, pcname text) RETURNS boolean
LANGUAGE plpgsql AS $$
#variable_conflict use_variable
BEGIN
    PERFORM protokolliere('turnier_neu_initialisieren', jsonb_build_object('_turnierid', _turnierid,
        'turniername', turniername, 'turnierort', turnierort, '_startgeld_mitglieder', _startgeld_mitglieder,
        '_startgeld_junioren', _startgeld_junioren, '_aufschlag_nichtmitglieder', _aufschlag_nichtmitglieder,
        '_aufschlag_nichtmitglieder_junioren', _aufschlag_nichtmitglieder_junioren,
        'verantwortlicher', verantwortlicher, '_gestartet', _gestartet));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN false;
    END IF;
    -- The rebuilt copy starts empty.
    DELETE FROM spiele WHERE turnierid = _turnierid;
    DELETE FROM vorrunden WHERE turnierid = _turnierid;
    DELETE FROM korunden WHERE turnierid = _turnierid;
    DELETE FROM teams WHERE turnierid = _turnierid;
    DELETE FROM tische WHERE turnierid = _turnierid;
    DELETE FROM disziplinen WHERE turnierid = _turnierid;
    UPDATE turniere SET turniername = turnier_neu_initialisieren.turniername,
        turnierort = turnier_neu_initialisieren.turnierort, gestartet = _gestartet, beendet = _beendet,
        startgeld_mitglieder = _startgeld_mitglieder, verantwortlicher = turnier_neu_initialisieren.verantwortlicher
    WHERE id = _turnierid;
    RETURN true;
END;
$$;

CREATE FUNCTION reinit_add_disziplin(_turnierid bigint, _bezeichnung text, _bezeichnung_lang text,
    _disziplinid bigint, _einzel boolean, _kategorie bigint, _gestartet boolean, _beendet boolean,
    _freilosteam bigint, _rundensystem bigint, _vorzeitiges_losen boolean, _maxrunden bigint,
    _vorrunde_beendet boolean, _dyp_gelost boolean, _monsterdyp boolean, _frei1 bigint, _frei2 bigint,
    _frei3 bigint, dbtimest timestamp, _tischtyp bigint, _maxteilnehmer bigint) RETURNS bigint
LANGUAGE plpgsql AS $$
DECLARE
    neu bigint;
BEGIN
    PERFORM protokolliere('reinit_add_disziplin', jsonb_build_object('_turnierid', _turnierid,
        '_bezeichnung', _bezeichnung, '_bezeichnung_lang', _bezeichnung_lang, '_disziplinid', _disziplinid,
        '_freilosteam', _freilosteam, '_rundensystem', _rundensystem, '_gestartet', _gestartet,
        '_frei1', _frei1, '_frei2', _frei2, '_frei3', _frei3));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN -1;
    END IF;
    INSERT INTO disziplinen (turnierid, disziplinid, bezeichnung, gestartet, beendet, freilosteam,
        vorrunde_beendet, dyp_gelost, rundensystem)
    VALUES (_turnierid, _disziplinid, _bezeichnung, _gestartet, _beendet, _freilosteam, _vorrunde_beendet,
        _dyp_gelost, _rundensystem)
    RETURNING id INTO neu;
    RETURN neu;
END;
$$;

CREATE FUNCTION reinit_add_team(_turnierid bigint, _teamid bigint, _teamnr bigint, _disziplinid bigint,
    _einzel boolean, _kategorie bigint, _spieler1 bigint, _spieler2 bigint, _vorangemeldet boolean,
    _voranmeldungnr bigint, _gesetzt boolean, _angemeldet boolean, _abgereist boolean, _gesperrt boolean,
    _markiert boolean, _spiele bigint, _spielt_gerade boolean, _hatte_freilos boolean, _team_freilos boolean,
    _platzierung bigint, _platzierung_kategorie bigint, _vorrunden_platzierung bigint, _ausgeschieden boolean,
    zufall double precision, _bezahlt boolean, zeitpunkt timestamp, _tischtyp bigint, _topseed bigint)
    RETURNS bigint
LANGUAGE plpgsql AS $$
DECLARE
    neu bigint;
BEGIN
    PERFORM protokolliere('reinit_add_team', jsonb_build_object('_turnierid', _turnierid, '_teamid', _teamid,
        '_disziplinid', _disziplinid, '_spieler1', _spieler1, '_spieler2', _spieler2, 'zufall', zufall,
        '_topseed', _topseed));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN -1;
    END IF;
    INSERT INTO teams (turnierid, teamid, teamnr, disziplinid, einzel, kategorie, spieler1_id, spieler2_id,
        gesetzt, angemeldet, spiele, zufallswert, zeitpunkt_anmeldung)
    VALUES (_turnierid, _teamid, _teamnr, _disziplinid, _einzel, _kategorie, _spieler1, _spieler2, _gesetzt,
        _angemeldet, _spiele, zufall, zeitpunkt)
    RETURNING id INTO neu;
    RETURN neu;
END;
$$;

CREATE FUNCTION reinit_add_vorrunde(_disziplinid bigint, _rundensystem bigint, _rundenid bigint,
    _rundennummer bigint, _gestartet boolean, _beendet boolean, _erste_runde boolean, _turnierid bigint,
    dbtimest timestamp) RETURNS bigint
LANGUAGE plpgsql AS $$
DECLARE
    neu bigint;
BEGIN
    PERFORM protokolliere('reinit_add_vorrunde', jsonb_build_object('_turnierid', _turnierid,
        '_disziplinid', _disziplinid, '_rundenid', _rundenid, '_rundennummer', _rundennummer,
        '_gestartet', _gestartet));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN -1;
    END IF;
    INSERT INTO vorrunden (turnierid, disziplinid, rundensystem, rundenid)
    VALUES (_turnierid, _disziplinid, _rundensystem, _rundenid)
    RETURNING id INTO neu;
    RETURN neu;
END;
$$;

CREATE FUNCTION reinit_add_korunde(_turnierid bigint, _disziplinid bigint, _korundenid bigint, _ko_art bigint,
    _startplatzierung bigint, _gestartet boolean, _beendet boolean, _teamanzahl_turnier bigint,
    _nr_erste_runde bigint, _rundenanzahl bigint, dbtimest timestamp) RETURNS bigint
LANGUAGE plpgsql AS $$
DECLARE
    neu bigint;
BEGIN
    PERFORM protokolliere('reinit_add_korunde', jsonb_build_object('_turnierid', _turnierid,
        '_disziplinid', _disziplinid, '_korundenid', _korundenid, '_ko_art', _ko_art));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN -1;
    END IF;
    INSERT INTO korunden (turnierid, disziplinid, korundenid)
    VALUES (_turnierid, _disziplinid, _korundenid)
    RETURNING id INTO neu;
    RETURN neu;
END;
$$;

CREATE FUNCTION reinit_add_spiel(_turnierid bigint, _spielid bigint, _team1_id bigint, _team2_id bigint,
    _team1_dbid bigint, _team2_dbid bigint, _disziplinid bigint, _disziplin_dbid bigint, _spielnummer bigint,
    _rundennummer bigint, _disziplinbez text, _rundenbez text, _gestartet boolean, _aufgerufen boolean,
    _beendet boolean, _gewinner bigint, _ergebnis text, _tischid bigint, _tischnummer bigint,
    _bevorzugter_tisch bigint, _gesperrt boolean, _startzeit timestamp, _aufrufzeit timestamp,
    _stopzeit timestamp, _vorgezogen boolean, _spieltyp bigint, _spiel_gewinner bigint,
    _spiel_verlierer bigint, _korundenid bigint, _finale boolean, dbtimest timestamp) RETURNS bigint
LANGUAGE plpgsql AS $$
DECLARE
    neu bigint;
BEGIN
    PERFORM protokolliere('reinit_add_spiel', jsonb_build_object('_turnierid', _turnierid, '_spielid', _spielid,
        '_team1_id', _team1_id, '_team2_id', _team2_id, '_team1_dbid', _team1_dbid, '_team2_dbid', _team2_dbid,
        '_disziplin_dbid', _disziplin_dbid, '_ergebnis', _ergebnis, '_tischid', _tischid,
        '_bevorzugter_tisch', _bevorzugter_tisch, '_spiel_gewinner', _spiel_gewinner,
        '_spiel_verlierer', _spiel_verlierer, '_korundenid', _korundenid));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN -1;
    END IF;
    INSERT INTO spiele (turnierid, spielid) VALUES (_turnierid, _spielid) RETURNING id INTO neu;
    RETURN neu;
END;
$$;

CREATE FUNCTION reinit_add_tisch(_turnierid bigint, _tischid bigint, _tischnummer bigint, _tischtyp text,
    _aktiv boolean, _belegt boolean, _disziplinid bigint, _disziplin_dbid bigint, _spielid bigint,
    _spiel_dbid bigint, _position bigint, _bevorzugter_tisch boolean, dbtimest timestamp, _zuordnungen text)
    RETURNS bigint
LANGUAGE plpgsql AS $$
DECLARE
    neu bigint;
BEGIN
    PERFORM protokolliere('reinit_add_tisch', jsonb_build_object('_turnierid', _turnierid, '_tischid', _tischid,
        '_disziplinid', _disziplinid, '_disziplin_dbid', _disziplin_dbid, '_spielid', _spielid,
        '_spiel_dbid', _spiel_dbid));
    IF NOT turnier_vorhanden(_turnierid) THEN
        RETURN -1;
    END IF;
    INSERT INTO tische (turnierid, tischid, tischnummer, tischtyp, aktiv, belegt, disziplinid, spielid)
    VALUES (_turnierid, _tischid, _tischnummer, _tischtyp, _aktiv, _belegt, _disziplinid, _spielid)
    RETURNING id INTO neu;
    RETURN neu;
END;
$$;

-- Standings: the final table takes the discipline first, the running tables the tournament first.
CREATE FUNCTION tabelle_protokollieren(_funktion text, _turnierid bigint, _disziplinid bigint) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM protokolliere(_funktion, jsonb_build_object('_turnierid', _turnierid, '_disziplinid', _disziplinid));
    RETURN turnier_vorhanden(_turnierid);
END;
$$;

CREATE FUNCTION abschlusstabelle_berechnen(_disziplinid bigint, _turnierid bigint) RETURNS boolean
LANGUAGE sql AS $$ SELECT tabelle_protokollieren('abschlusstabelle_berechnen', _turnierid, _disziplinid) $$;
CREATE FUNCTION tabelle_berechnen(_turnierid bigint, _disziplinid bigint) RETURNS boolean
LANGUAGE sql AS $$ SELECT tabelle_protokollieren('tabelle_berechnen', _turnierid, _disziplinid) $$;
CREATE FUNCTION tabelle_berechnen_gruppe(_turnierid bigint, _disziplinid bigint) RETURNS boolean
LANGUAGE sql AS $$ SELECT tabelle_protokollieren('tabelle_berechnen_gruppe', _turnierid, _disziplinid) $$;
CREATE FUNCTION monsterdyptabelle_berechnen(_turnierid bigint, _disziplinid bigint) RETURNS boolean
LANGUAGE sql AS $$ SELECT tabelle_protokollieren('monsterdyptabelle_berechnen', _turnierid, _disziplinid) $$;
