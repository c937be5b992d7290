-- The local player register (db/spieler.sqlite beside the program). The program creates no
-- table: scripts/start.sh makes an empty register from this file when there is none.
-- Boolean columns hold 'Y' and 'N'; dates and times are text ('yyyy-MM-dd',
-- 'yyyy-MM-dd HH:mm:ss.zzz', local time).

CREATE TABLE spieler (
    quibid               INTEGER,
    nachname             TEXT,
    vorname              TEXT,
    velmonummer          TEXT,
    itsfnummer           TEXT,
    geschlecht           CHAR(1),
    kategorie            INTEGER,
    verein               TEXT,
    vereinssitz          TEXT,
    organisation         TEXT,
    mitgliedsstatus      INTEGER,
    geburtsjahr          INTEGER,
    geburtsdatum         TEXT,
    nationalitaet        TEXT,
    nationalitaet_kurz   TEXT,
    bearbeitung_gesperrt CHAR(1),
    gesperrt             CHAR(1),
    lokaleid             INTEGER,
    datum_spielerdatei   TEXT,
    last_change          TEXT,
    temporaer            CHAR(1),
    online               CHAR(1),
    lizenz               CHAR(1) NOT NULL DEFAULT 'Z'
);
CREATE INDEX spieler_quibid ON spieler (quibid);
CREATE INDEX spieler_lokaleid ON spieler (lokaleid);
CREATE INDEX spieler_velmonummer ON spieler (velmonummer);

CREATE TABLE laendercodes (
    itsf_laendercode TEXT,
    land             TEXT,
    land_kurz        TEXT
);

CREATE TABLE metadaten (
    schluessel TEXT,
    wert       TEXT
);

INSERT INTO metadaten (schluessel, wert) VALUES ('LizenzUpdate', 'Vorhanden');
