// The import of a federation player file into the central register on the test server: which
// players are written under which ids, the conflicts and their resolution, the corrections of
// the register list and the take-over of a temporary player.

#include "pgspielerimportfixture.h"

#include "model/spielerregisterliste.h"

using spielerimporttest::kDateiDatum;

TEST_F(PgSpielerImport, ImportSchreibtAbgleichUndNeueSpieler)
{
    FortschrittAufzeichnung fortschritt(fModul);
    const auto bilanz = fImport->Importiere(TSpielerdateiArt::Velmo, fDatei, &fortschritt);
    ASSERT_TRUE(bilanz.has_value()) << qPrintable(bilanz.error());
    EXPECT_EQ(bilanz->Geladen, 29);
    EXPECT_EQ(bilanz->Aktualisiert, 4);
    EXPECT_EQ(bilanz->Neu, 19);
    EXPECT_EQ(bilanz->Konflikte, 4);
    EXPECT_EQ(bilanz->Unveraendert, 2);
    EXPECT_EQ(bilanz->Fehlgeschlagen, 0);

    // Written under the register id: more data, a newer club, a newer status, a name match.
    struct Fall {
        const char* Nachname;
        std::vector<qint64> Ids; // {-1}: written as new
    };
    const Fall faelle[] = {
        {"Gleich", {}},       {"M\u00fc\u00dfig", {}},  {"Verein", {1002}}, {"Umzug", {1003}},
        {"Namensgleich", {1009}}, {"Status", {1012}},  {"Name", {}},       {"Sex", {}},
        {"Gesperrt", {}},     {"Fremd", {}},          {"Opfer", {}},     {"Neu", {-1}},
        // A file id that names nobody is not used: the player is new.
        {"Erfunden", {-1}},   {"Duplikat", {-1}},     {"Spieler07", {-1}},
    };
    for (const Fall& fall : faelle)
        EXPECT_EQ(GeschriebenAls(fall.Nachname), fall.Ids) << fall.Nachname;

    // The duplicate number kept the active member.
    EXPECT_EQ(Wert(QStringLiteral("SELECT vorname FROM %1 WHERE nachname = :a").arg(Tabelle(QStringLiteral("spieler"))),
                   {Name("Duplikat")})
                  .toString(),
              QStringLiteral("Jung"));
    EXPECT_FALSE(Wert(QStringLiteral("SELECT 1 FROM %1 WHERE quibid = 999999").arg(Tabelle(QStringLiteral("spieler")))).isValid());
    // The player the crafted id named is untouched.
    EXPECT_EQ(Wert(QStringLiteral("SELECT nachname FROM %1 WHERE quibid = 1010").arg(Tabelle(QStringLiteral("spieler")))).toString(),
              Name("Opfer"));
    // A newer file's club and status, the register's nationality kept.
    QSqlQuery umzug = Ausfuehren(QStringLiteral("SELECT verein, vereinssitz, nationalitaet_kurz, erstelldatum FROM %1 "
                                                "WHERE quibid = 1003").arg(Tabelle(QStringLiteral("spieler"))));
    ASSERT_TRUE(umzug.next());
    EXPECT_EQ(umzug.value(0).toString(), QStringLiteral("KSV K\u00f6ln"));
    EXPECT_EQ(umzug.value(2).toString(), QStringLiteral("GER"));
    EXPECT_EQ(umzug.value(3).toDateTime(), kDateiDatum);
    EXPECT_EQ(Wert(QStringLiteral("SELECT mitgliedsstatus FROM %1 WHERE quibid = 1012").arg(Tabelle(QStringLiteral("spieler")))).toInt(), 2);
    // The register in memory follows the writes.
    EXPECT_EQ(Registerspieler(1003)->Verein(), QStringLiteral("KSV K\u00f6ln"));

    EXPECT_EQ(KonfliktNamen(), QStringList({QStringLiteral("Name"), QStringLiteral("Sex"), QStringLiteral("Gesperrt"),
                                            QStringLiteral("Fremd")}));
    EXPECT_EQ(Konflikt("Fremd")->spieler_db->ID(), 1010);
    EXPECT_EQ(fortschritt.Status.last(), QStringLiteral("29 von 29 Spielern importiert/aktualisiert"));
    EXPECT_EQ(fortschritt.Position, 29);
    EXPECT_TRUE(fortschritt.Memo.contains(QStringLiteral("29 gemeldete Spieler aus der Spielerdatei geladen.")));

    // A second import of the same file writes nobody again and adds the open conflicts again.
    const auto zweite = fImport->Importiere(TSpielerdateiArt::Velmo, fDatei, nullptr);
    ASSERT_TRUE(zweite.has_value());
    EXPECT_EQ(zweite->Neu, 0);
    EXPECT_EQ(GeschriebenAls("Neu"), std::vector<qint64>({-1}));
    EXPECT_EQ(zweite->Konflikte, 4);
    EXPECT_EQ(fImport->Konflikte().size(), 8u);
}

TEST_F(PgSpielerImport, EinFehlgeschlagenerSchreibvorgangHaeltDenImportNichtAuf)
{
    Vorgabe(QStringLiteral("update_spieler_neu"), Name("Verein"), QVariant(), true);
    const auto bilanz = fImport->Importiere(TSpielerdateiArt::Velmo, fDatei, nullptr);
    ASSERT_TRUE(bilanz.has_value());
    EXPECT_EQ(bilanz->Fehlgeschlagen, 1);
    EXPECT_EQ(bilanz->Aktualisiert, 3);
    EXPECT_EQ(bilanz->Neu, 19);
    // The register in memory keeps what the register has.
    EXPECT_EQ(Registerspieler(1002)->Verein(), QString());
    EXPECT_EQ(GeschriebenAls("Status"), std::vector<qint64>({1012}));
}

TEST_F(PgSpielerImport, KonflikteAufloesen)
{
    ASSERT_TRUE(fImport->Importiere(TSpielerdateiArt::Velmo, fDatei, nullptr).has_value());
    TSpieler* sex = Registerspieler(1005);

    // Nothing ticked: nothing written, the conflict stays.
    const TUpdateKonflikt* name = Konflikt("Name");
    EXPECT_EQ(fImport->LoeseKonflikt(name, *name->spieler_datei, TKonfliktAuswahl{}), TSchreibErgebnis::Unveraendert);
    EXPECT_NE(Konflikt("Name"), nullptr);

    // A write that fails: the conflict stays, the register player is as before.
    const TUpdateKonflikt* konflikt = Konflikt("Sex");
    TKonfliktAuswahl auswahl{};
    auswahl[KonfliktGeschlecht] = true;
    auswahl[KonfliktKategorie] = true;
    Vorgabe(QStringLiteral("update_spieler_neu"), Name("Sex"), QVariant(), true);
    EXPECT_EQ(fImport->LoeseKonflikt(konflikt, *konflikt->spieler_datei, auswahl), TSchreibErgebnis::Fehlgeschlagen);
    EXPECT_EQ(Konflikt("Sex"), konflikt);
    EXPECT_TRUE(sex->Geschlecht());
    EXPECT_EQ(sex->Kategorie(), 1);

    // Again once the server takes it: written with the file's sex and category, a new last
    // change, and the conflict leaves the list.
    Ausfuehren(QStringLiteral("DELETE FROM antwortvorgabe WHERE kennung = :k"), {Name("Sex")});
    const QDateTime vorher = QDateTime::currentDateTime().addSecs(-2);
    EXPECT_EQ(fImport->LoeseKonflikt(konflikt, *konflikt->spieler_datei, auswahl), TSchreibErgebnis::Geschrieben);
    EXPECT_EQ(Konflikt("Sex"), nullptr);
    EXPECT_FALSE(sex->Geschlecht());
    EXPECT_EQ(sex->Kategorie(), 2);
    EXPECT_GE(sex->DBTimestamp(), vorher);
    const auto aufrufe = Protokoll(QStringLiteral("update_spieler_neu"), Name("Sex"));
    ASSERT_EQ(aufrufe.size(), 1u);
    EXPECT_EQ(aufrufe[0].value(QStringLiteral("_quibid")).toInteger(), 1005);
    EXPECT_FALSE(aufrufe[0].value(QStringLiteral("_geschlecht")).toBool());
    EXPECT_EQ(aufrufe[0].value(QStringLiteral("_kategorie")).toInt(), 2);

    // The locked player: the file's club taken, the lock kept.
    const TUpdateKonflikt* gesperrt = Konflikt("Gesperrt");
    TKonfliktAuswahl verein{};
    verein[KonfliktVerein] = true;
    EXPECT_EQ(fImport->LoeseKonflikt(gesperrt, *gesperrt->spieler_datei, verein), TSchreibErgebnis::Geschrieben);
    EXPECT_EQ(Wert(QStringLiteral("SELECT verein || bearbeitung_gesperrt::text FROM %1 WHERE quibid = 1006")
                       .arg(Tabelle(QStringLiteral("spieler"))))
                  .toString(),
              QStringLiteral("TFCtrue"));

    // A further import lists only what is still open, and the still-open ones once more.
    ASSERT_TRUE(fImport->Importiere(TSpielerdateiArt::Velmo, fDatei, nullptr).has_value());
    EXPECT_EQ(KonfliktNamen(), QStringList({QStringLiteral("Name"), QStringLiteral("Fremd"), QStringLiteral("Name"),
                                            QStringLiteral("Fremd")}));
}

TEST_F(PgSpielerImport, RegisterlisteKorrigiertEinmalUndNurBeiAenderung)
{
    TSpieler* spieler = Registerspieler(1001);
    const auto verein = [](const QString& aWert) {
        return [aWert](TSpieler& s) { return SetzeRegisterZelle(s, RegSpalteVerein, aWert); };
    };
    EXPECT_EQ(fImport->AendereSpieler(*spieler, verein(QStringLiteral(" Neuer Club "))), TSchreibErgebnis::Geschrieben);
    EXPECT_EQ(fImport->AendereSpieler(*spieler, verein(QStringLiteral("Neuer Club"))), TSchreibErgebnis::Unveraendert);
    EXPECT_EQ(GeschriebenAls("Gleich"), std::vector<qint64>({1001}));
    EXPECT_EQ(spieler->Verein(), QStringLiteral("Neuer Club"));
    EXPECT_TRUE(spieler->DBTimestamp().isValid());

    // A failed write leaves the old value in memory.
    Vorgabe(QStringLiteral("update_spieler_neu"), Name("Gleich"), QVariant(), true);
    EXPECT_EQ(fImport->AendereSpieler(*spieler, verein(QStringLiteral("Dritter"))), TSchreibErgebnis::Fehlgeschlagen);
    EXPECT_EQ(spieler->Verein(), QStringLiteral("Neuer Club"));
    EXPECT_EQ(Wert(QStringLiteral("SELECT verein FROM %1 WHERE quibid = 1001").arg(Tabelle(QStringLiteral("spieler")))).toString(),
              QStringLiteral("Neuer Club"));

    // The lock column toggles and writes.
    TSpieler* status = Registerspieler(1012);
    EXPECT_EQ(fImport->AendereSpieler(*status, [](TSpieler& s) { s.SetGesperrt(!s.Gesperrt()); return true; }),
              TSchreibErgebnis::Geschrieben);
    EXPECT_TRUE(Wert(QStringLiteral("SELECT gesperrt FROM %1 WHERE quibid = 1012").arg(Tabelle(QStringLiteral("spieler")))).toBool());
}

TEST_F(PgSpielerImport, TemporaerenSpielerUebernehmen)
{
    TSpieler* temp = Registerspieler(1020);
    ASSERT_TRUE(temp->Temporaer());
    EXPECT_FALSE(fImport->UebernimmTemporaerenSpieler(*Registerspieler(1001)));
    EXPECT_TRUE(fImport->UebernimmTemporaerenSpieler(*temp));
    EXPECT_GE(temp->ID(), 100000);
    EXPECT_EQ(temp->TemporaerIDs(), std::vector<qint64>({1020}));
    EXPECT_FALSE(temp->Temporaer());
    EXPECT_EQ(Wert(QStringLiteral("SELECT temporaer::text || temporaere_ids FROM %1 WHERE quibid = :a")
                       .arg(Tabelle(QStringLiteral("spieler"))),
                   {temp->ID()})
                  .toString(),
              QStringLiteral("false1020"));
}
