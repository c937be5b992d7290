-- The central database's tables as the program reads them, and the log of every call that a
-- test-side stored function receives.

CREATE TABLE spieler (
    quibid               bigint PRIMARY KEY,
    nachname             text,
    vorname              text,
    velmonummer          text,
    itsfnummer           text,
    lizenz               char(1) DEFAULT 'Z',
    ntvbnummer           text,
    geschlecht           boolean,
    kategorie            integer,
    verein               text,
    vereinssitz          text,
    organisation         text,
    mitgliedsstatus      integer,
    geburtsjahr          integer,
    geburtsdatum         date,
    nationalitaet        text,
    nationalitaet_kurz   text,
    bearbeitung_gesperrt boolean DEFAULT false,
    gesperrt             boolean DEFAULT false,
    temporaer            boolean DEFAULT false,
    temporaere_ids       text,
    erstelldatum         timestamp,
    last_change          timestamp DEFAULT now()
);
CREATE SEQUENCE spieler_quibid_seq START 100000 OWNED BY spieler.quibid;
CREATE INDEX spieler_velmonummer ON spieler (velmonummer);
CREATE INDEX spieler_last_change ON spieler (last_change);

CREATE TABLE turniere (
    id                                  bigserial PRIMARY KEY,
    turniername                         text NOT NULL,
    turnierort                          text,
    turnierstart                        timestamp,
    turnierende                         timestamp,
    gestartet                           boolean NOT NULL DEFAULT false,
    beendet                             boolean NOT NULL DEFAULT false,
    oeffentlich                         boolean NOT NULL DEFAULT false,
    startgeld_mitglieder                integer NOT NULL DEFAULT 0,
    startgeld_junioren                  integer NOT NULL DEFAULT 0,
    aufschlag_nichtmitglieder           integer NOT NULL DEFAULT 0,
    aufschlag_nichtmitglieder_junioren  integer NOT NULL DEFAULT 0,
    gemeinsame_vorrunde_einzel          boolean NOT NULL DEFAULT false,
    gemeinsame_vorrunde_doppel          boolean NOT NULL DEFAULT false,
    max_teilnehmer_einzel               integer NOT NULL DEFAULT 0,
    max_teilnehmer_doppel               integer NOT NULL DEFAULT 0,
    verantwortlicher                    text,
    voranmeldung_laeuft                 boolean NOT NULL DEFAULT false,
    itsf_turnier                        boolean NOT NULL DEFAULT false,
    multitable_turnier                  boolean NOT NULL DEFAULT false,
    benutzername                        text,
    pcname                              text,
    versionsnr                          integer NOT NULL DEFAULT 1,
    dbtimestamp                         timestamp NOT NULL DEFAULT now()
);

CREATE TABLE tische (
    id                 bigserial PRIMARY KEY,
    turnierid          bigint NOT NULL REFERENCES turniere (id),
    tischid            integer NOT NULL,
    tischnummer        integer NOT NULL,
    tischtyp           text,
    aktiv              boolean NOT NULL DEFAULT true,
    belegt             boolean NOT NULL DEFAULT false,
    disziplinid        integer NOT NULL DEFAULT -1,
    spielid            bigint NOT NULL DEFAULT -1,
    position           integer NOT NULL DEFAULT 0,
    bevorzugter_tisch  boolean NOT NULL DEFAULT false,
    dbtimestamp        timestamp NOT NULL DEFAULT now(),
    UNIQUE (turnierid, tischid)
);

CREATE TABLE teams (
    id                    bigserial PRIMARY KEY,
    turnierid             bigint NOT NULL REFERENCES turniere (id),
    teamid                integer NOT NULL,
    teamnr                integer NOT NULL DEFAULT 0,
    disziplinid           integer NOT NULL,
    einzel                boolean NOT NULL DEFAULT false,
    kategorie             integer NOT NULL DEFAULT 1,
    spieler1_id           bigint NOT NULL DEFAULT -1,
    spieler2_id           bigint NOT NULL DEFAULT -1,
    vorangemeldet         boolean NOT NULL DEFAULT false,
    voranmeldung_nr       integer NOT NULL DEFAULT 0,
    gesetzt               boolean NOT NULL DEFAULT false,
    angemeldet            boolean NOT NULL DEFAULT false,
    abgereist             boolean NOT NULL DEFAULT false,
    gesperrt              boolean NOT NULL DEFAULT false,
    markiert              boolean NOT NULL DEFAULT false,
    spiele                integer NOT NULL DEFAULT 0,
    spieltgerade          boolean NOT NULL DEFAULT false,
    hattefreilos          boolean NOT NULL DEFAULT false,
    teamfreilos           boolean NOT NULL DEFAULT false,
    platzierung           integer NOT NULL DEFAULT -1,
    platzierungkategorie  integer NOT NULL DEFAULT -1,
    vorrundenplatzierung  integer NOT NULL DEFAULT -1,
    ausgeschieden         boolean NOT NULL DEFAULT false,
    zufallswert           double precision NOT NULL DEFAULT 0,
    bezahlt               boolean NOT NULL DEFAULT false,
    zeitpunkt_anmeldung   timestamp,
    tischtyp              integer NOT NULL DEFAULT 0,
    dbtimestamp           timestamp NOT NULL DEFAULT now()
);

CREATE TABLE benutzer (
    id                   bigserial PRIMARY KEY,
    benutzername         text NOT NULL UNIQUE,
    pass                 text NOT NULL,
    anzeigename          text NOT NULL,
    admin                boolean NOT NULL DEFAULT false,
    turnier_anlegen      boolean NOT NULL DEFAULT true,
    turnier_ausblenden   boolean NOT NULL DEFAULT true,
    spieler_importieren  boolean NOT NULL DEFAULT false,
    erstellt             timestamp NOT NULL DEFAULT now(),
    dbtimestamp          timestamp NOT NULL DEFAULT now()
);

-- One row per call of a test-side stored function, in call order.
CREATE TABLE aufrufprotokoll (
    nr         bigserial PRIMARY KEY,
    funktion   text NOT NULL,
    argumente  jsonb NOT NULL,
    zeitpunkt  timestamptz NOT NULL DEFAULT clock_timestamp()
);
CREATE INDEX aufrufprotokoll_funktion ON aufrufprotokoll (funktion);
