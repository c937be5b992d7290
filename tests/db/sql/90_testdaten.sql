-- A player and a tournament, so that the probe queries find a row.
INSERT INTO spieler (quibid, nachname, vorname, velmonummer, itsfnummer, geschlecht, kategorie,
                     mitgliedsstatus, geburtsjahr, nationalitaet, nationalitaet_kurz, erstelldatum)
VALUES (1, 'Muster', 'Max', 'de10001', '100001', true, 1, 1, 1980, 'Deutschland', 'GER', now());

INSERT INTO turniere (turniername, turnierort, turnierstart, turnierende, verantwortlicher)
VALUES ('Testturnier', 'Teststadt', '2024-05-04 10:00', '2024-05-05 00:00', 'Test');
