// The tournament state file: round trips, hand-written golden files and damaged documents.

#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <set>

#include "support/recordingports.h"
#include "engines/tdisziplin.h"
#include "model/ports/idatenbankanbindung.h"
#include "model/ports/irueckfrageport.h"
#include "model/tdaten.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "engines/twiederherstellung_auswahl.h"
#include "model/xmlfunktionen.h"
#include "utility/delphidatetime.h"
#include "utility/textkatalog.h"
#include "utility/zahlentext.h"
#include "support/domaenenglobale.h"
#include "logmitschnitt.h"
#include "registerfake.h"

namespace {

QByteArray LeseDatei(const QString& aPfad)
{
    QFile datei(aPfad);
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    return datei.readAll();
}

QString Golden(const QString& aFall)
{
    return QStringLiteral(QUIB_TEST_DATA_DIR "/model/data/zustandsdatei/") + aFall + QStringLiteral("/erwartet.xml");
}

using registerfake::TAnbindungFake;

class ZustandsdateiTest : public DomaenenTest
{
protected:
    void SetUp() override
    {
        DomaenenTest::SetUp();
        SetDatenbankAnbindung(&fAnbindung);
        fDaten = TDaten::Create();
    }

    TSpieler* NeuerSpieler(qint64 aID, const QString& aVorname, const QString& aNachname, const QString& aNummer)
    {
        auto spieler = std::make_unique<TSpieler>();
        spieler->SetID(aID);
        spieler->SetVorname(aVorname);
        spieler->SetNachname(aNachname);
        spieler->SetSpielernummer(aNummer);
        spieler->SetLizenznummer(QStringLiteral("L-%1").arg(aID));
        spieler->SetGeschlecht(aID % 2 == 0);
        spieler->SetKategorie(1);
        spieler->SetVerein(QStringLiteral("TFC \"Blau-Weiß\" <e.V.>"));
        spieler->SetVereinssitz(QStringLiteral("Köln"));
        spieler->SetOrganisation(QStringLiteral("Verband Nordtal"));
        spieler->SetMitgliedsstatus(1);
        spieler->SetGeburtsjahr(1990);
        return fDaten->AddSpieler(std::move(spieler));
    }

    TDisziplin* NeueDisziplin(TTurnier& aTurnier, int aSlot, const QString& aKurz, const QString& aLang, bool aEinzel,
                              int aKategorie)
    {
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(aSlot);
        disziplin->SetBezeichnung(aKurz);
        disziplin->SetBezeichnungLang(aLang);
        disziplin->SetEinzel(aEinzel);
        disziplin->SetKategorie(aKategorie);
        disziplin->SetMaxTeilnehmer(32);
        TDisziplin* zeiger = disziplin.get();
        aTurnier.SetDisziplin(aSlot, std::move(disziplin));
        return zeiger;
    }

    TTeam* NeuesTeam(TTurnier& aTurnier, TDisziplin& aDisziplin, std::vector<TSpieler*> aSpieler)
    {
        TTeam* team = aDisziplin.AddTeam(std::make_unique<TTeam>(-1, aDisziplin.ID()));
        team->SetEinzel(aDisziplin.Einzel());
        team->SetKategorie(aDisziplin.Kategorie());
        team->SetVorangemeldet(true);
        team->SetAngemeldet(true);
        team->SetBezahlt(aSpieler.size() == 2);
        team->SetZeitpunkt_Anmeldung(QDateTime(QDate(2022, 7, 5), QTime(9, 3, 7, 45)));
        team->SetVoranmeldungNr(static_cast<int>(aDisziplin.Teams().size()));
        if (!aSpieler.empty())
            team->SetSpieler1(aSpieler[0]);
        if (aSpieler.size() > 1)
            team->SetSpieler2(aSpieler[1]);
        for (TSpieler* spieler : aSpieler) {
            spieler->AddTeam(team, &aDisziplin, false);
            aTurnier.AddTeilnehmer(spieler->Spielernummer(), spieler);
        }
        return team;
    }

    // Three disciplines (one with a name that is no file name), teams with players, a seeded
    // team, a top seed, a team-competition team, three tables.
    void BaueTurnier()
    {
        auto turnier = std::make_unique<TTurnier>();
        turnier->SetName(QStringLiteral("Stadtmeisterschaft"));
        turnier->SetOrt(QStringLiteral("Köln & Umgebung"));
        turnier->SetTurnierstart(QDateTime(QDate(2022, 7, 5), QTime(9, 0)));
        turnier->SetTurnierende(QDateTime(QDate(2022, 7, 7), QTime(0, 0)));
        turnier->SetID(5000000000LL);
        turnier->SetTurnierID(17);
        turnier->SetStartgeldMitglieder(12.125);
        turnier->SetStartgeldJunioren(12.375);
        turnier->SetAufschlagNichtMitglieder(12.5);
        turnier->SetAufschlagNichtMitgliederJunioren(0.0);
        turnier->SetVoranmeldungDatei(QStringLiteral("voranmeldung.xml"));
        turnier->SetITSFTurnier(true);
        TTurnier& t = *turnier;

        TSpieler* a = NeuerSpieler(101, QStringLiteral("Anna"), QStringLiteral("Adler"), QStringLiteral("D-101"));
        TSpieler* b = NeuerSpieler(102, QStringLiteral("Bernd"), QStringLiteral("Bauer"), QStringLiteral("D-102"));
        TSpieler* c = NeuerSpieler(103, QStringLiteral("Clara"), QStringLiteral("Czech"), QStringLiteral("D-103"));
        TSpieler* d = NeuerSpieler(104, QStringLiteral("Dieter"), QStringLiteral("Dorn"), QStringLiteral("D-104"));
        TSpieler* e = NeuerSpieler(5000000001LL, QStringLiteral("Eva"), QStringLiteral("Engel"), QStringLiteral("D-105"));

        TDisziplin* od = NeueDisziplin(t, 0, QStringLiteral("OD"), QStringLiteral("Offenes Doppel"), false, 0);
        TDisziplin* he = NeueDisziplin(t, 3, QStringLiteral("HE"), QStringLiteral("Herren Einzel"), true, 1);
        TDisziplin* b1 = NeueDisziplin(t, 13, QStringLiteral("B1"), QStringLiteral("../Spaß:Cup"), false, 9);
        b1->SetTeamWettbewerb(true);

        NeuesTeam(t, *od, {a, b});
        TTeam* gesetzt = NeuesTeam(t, *od, {c, d});
        gesetzt->SetGesetzt(true);
        gesetzt->SetZufallswert(0.375);
        od->AddTopSeed(gesetzt);
        NeuesTeam(t, *he, {b});
        NeuesTeam(t, *he, {e});
        TTeam* mannschaft = NeuesTeam(t, *b1, {});
        mannschaft->SetMannschaft(true);
        mannschaft->SetMannschaftsname(QStringLiteral("Die <Kicker>"));
        mannschaft->SetTeamMitglieder({a, c, e});
        mannschaft->SetSpieler1(a);
        for (TSpieler* s : {a, c, e}) {
            s->AddTeam(mannschaft, b1, false);
            t.AddTeilnehmer(s->Spielernummer(), s);
        }
        fDaten->SetTurnier(std::move(turnier));

        for (int nummer = 1; nummer <= 3; ++nummer) {
            TTisch* tisch = fDaten->AddTisch(std::make_unique<TTisch>(nummer));
            tisch->SetAktiv(true);
            tisch->SetZuordnung(0, 0, true);
            tisch->SetZuordnung(3, nummer % 4, true);
        }
        fDaten->TischListe()[1]->SetGesperrt(true);
        fDaten->TischListe()[2]->SetBevorzugterTisch(true);
        fDaten->SetBevorzugterTisch(fDaten->TischListe()[2].get(), true);
    }

    TAnbindungFake fAnbindung;
    TDaten* fDaten = nullptr;
};

// ---- Round trips -------------------------------------------------------------------------

TEST_F(ZustandsdateiTest, RundreiseIstByteGleichUeberMehrereZyklen)
{
    BaueTurnier();
    const QByteArray erste = fDaten->GetTurnierdateiXML();
    ASSERT_TRUE(erste.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n  <Turnier "));
    for (int zyklus = 0; zyklus < 3; ++zyklus) {
        const auto geladen = fDaten->LadeTurnierdatei(erste);
        ASSERT_TRUE(geladen) << geladen.error().toStdString();
        EXPECT_EQ(fDaten->GetTurnierdateiXML().toStdString(), erste.toStdString()) << "Zyklus " << zyklus;
    }

    const TTurnier* turnier = fDaten->Turnier();
    ASSERT_NE(turnier, nullptr);
    EXPECT_EQ(turnier->ID(), 5000000000LL); // 64-bit, not cut to 32
    EXPECT_DOUBLE_EQ(turnier->StartgeldMitglieder(), 12.12);
    EXPECT_DOUBLE_EQ(turnier->StartgeldJunioren(), 12.38);
    ASSERT_NE(turnier->Disziplin(0), nullptr);
    EXPECT_EQ(turnier->Disziplin(0)->Teams().size(), 2u);
    EXPECT_EQ(turnier->Disziplin(0)->TopSeedTeams().size(), 1u);
    EXPECT_EQ(turnier->Disziplin(3)->Teams().size(), 2u);
    const TTeam* mannschaft = turnier->Disziplin(13)->Teams().at(0);
    EXPECT_EQ(mannschaft->TeamMitglieder().size(), 3u);
    EXPECT_EQ(fDaten->TischListe().size(), 3u);
    EXPECT_EQ(fDaten->BevorzugteTische().size(), 1u);
    EXPECT_TRUE(fDaten->TischListe()[1]->Gesperrt());
    // Players point at the new teams, not at the ones of the tournament that was replaced.
    const TSpieler* anna = fDaten->GetSpielerByID(101);
    EXPECT_EQ(anna->GetTeam(0, false), turnier->Disziplin(0)->Teams().at(0));
    EXPECT_EQ(anna->GetTeam(13, false), mannschaft);
    EXPECT_EQ(turnier->Teilnehmer().size(), 5u);
}

// The state file is written straight into text; it must be the very document the element
// writers build as a tree, whatever the values hold: escapes, control characters (tab, LF and CR
// kept as references, the others dropped), U+FFFE and U+FFFF, a NUL, texts beyond the stack
// buffer, characters beyond the BMP and a lone surrogate; an empty discipline, a table without
// assignments, and the partner edition's attributes.
TEST_F(ZustandsdateiTest, DateitextGleichtDemDokumentbaum)
{
    const auto baum = [this](bool aMitOstrabel) {
        pugi::xml_document dokument;
        pugi::xml_node wurzel = NeuesXMLDokument(dokument);
        if (fDaten->Turnier())
            GetAsXML(wurzel, *fDaten->Turnier(), false, fDaten->TischListe(), aMitOstrabel);
        GetTischeAsXML(wurzel, fDaten->TischListe());
        return XMLDokumentAlsText(dokument).toStdString();
    };
    const auto strom = [this](bool aMitOstrabel) {
        return TurnierdateiText(fDaten->Turnier(), fDaten->TischListe(), aMitOstrabel).toStdString();
    };
    // Nothing at all: the root with an empty table list.
    EXPECT_EQ(strom(false), baum(false));

    BaueTurnier();
    EXPECT_EQ(strom(false), baum(false));
    EXPECT_EQ(strom(true), baum(true));

    QString steuerzeichen;
    for (char16_t c = 1; c < 0x80; ++c)
        steuerzeichen += QChar(c);
    QString lang = QString(300, QLatin1Char('a')) + QStringLiteral("<&>\"'\t\x0B");
    const QString nichtzeichen = QStringLiteral("A") + QChar(0xFFFE) + QStringLiteral("ä") + QChar(0xFFFF)
                                 + QChar(0xFFFD) + QStringLiteral("B");
    const QString mitNul = QStringLiteral("vor") + QChar(0) + QStringLiteral("nach");
    const QString einzeln = QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y");
    const QString jenseits = QString::fromUtf8("\xF0\x9F\x8F\x86 Pokal\r\n");
    TSpieler* anna = fDaten->GetSpielerByID(101);
    ASSERT_NE(anna, nullptr);
    anna->SetVorname(steuerzeichen);
    anna->SetNachname(lang);
    anna->SetVerein(nichtzeichen);
    anna->SetVereinssitz(mitNul);
    anna->SetOrganisation(einzeln);
    fDaten->Turnier()->SetName(jenseits);
    fDaten->Turnier()->SetOrt(steuerzeichen + nichtzeichen);
    fDaten->Turnier()->Disziplin(13)->Teams().at(0)->SetMannschaftsname(lang + nichtzeichen);
    NeueDisziplin(*fDaten->Turnier(), 20, QStringLiteral("L"), QString(), true, 0);
    fDaten->AddTisch(std::make_unique<TTisch>(9));
    EXPECT_EQ(strom(false), baum(false));
    EXPECT_EQ(strom(true), baum(true));
}

TEST_F(ZustandsdateiTest, SpeichernSchreibtAtomarUndMeldetFehler)
{
    BaueTurnier();
    const QString datei = fProgrammOrdner.filePath(QStringLiteral("turnier.xml"));
    fDaten->SetXMLDatei(datei);
    ASSERT_TRUE(fDaten->SaveAsXML());
    EXPECT_EQ(LeseDatei(datei), fDaten->GetTurnierdateiXML());
    EXPECT_TRUE(QDir(fProgrammOrdner.path()).entryList({QStringLiteral("turnier.xml.*")}, QDir::Files).isEmpty());

    const auto fehler = fDaten->SaveAsXML(fProgrammOrdner.filePath(QStringLiteral("fehlt/ordner/turnier.xml")));
    ASSERT_FALSE(fehler);
    EXPECT_TRUE(fehler.error().contains(QStringLiteral("turnier.xml")));

    const auto ohneTurnier = [this] {
        fDaten->SetTurnier(nullptr);
        return fDaten->SaveAsXML();
    }();
    EXPECT_FALSE(ohneTurnier);
}

// While the tournament files are kept, each path keeps what it held before its first write:
// put back, a file that was there has its old bytes again and one that was not is gone; let go,
// what was written stays. What cannot be put back is named.
TEST_F(ZustandsdateiTest, GemerkteTurnierdateienKommenZurueck)
{
    BaueTurnier();
    const QString alt = fProgrammOrdner.filePath(QStringLiteral("alt.xml"));
    const QString neu = fProgrammOrdner.filePath(QStringLiteral("neu.xml"));
    const QByteArray alterStand = "<root>alter Stand</root>\n";
    const auto altSchreiben = [&] {
        QFile datei(alt);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        datei.write(alterStand);
    };
    altSchreiben();

    fDaten->TurnierdateienMerken();
    ASSERT_TRUE(fDaten->SaveAsXML(alt));
    fDaten->Turnier()->SetStartgeldMitglieder(20.0);
    // Written twice, spelt another way: the state before the first write comes back.
    ASSERT_TRUE(fDaten->SaveAsXML(fProgrammOrdner.path() + QStringLiteral("/./alt.xml")));
    fDaten->SetXMLDatei(neu);
    ASSERT_TRUE(fDaten->SaveAsXML());
    ASSERT_NE(LeseDatei(alt), alterStand);
    ASSERT_TRUE(fDaten->TurnierdateienZuruecklegen());
    EXPECT_EQ(LeseDatei(alt), alterStand);
    EXPECT_FALSE(QFile::exists(neu));
    // Put back once: nothing is kept any more.
    ASSERT_TRUE(fDaten->SaveAsXML(alt));
    ASSERT_TRUE(fDaten->TurnierdateienZuruecklegen());
    EXPECT_EQ(LeseDatei(alt), fDaten->GetTurnierdateiXML());

    altSchreiben();
    fDaten->TurnierdateienMerken();
    ASSERT_TRUE(fDaten->SaveAsXML(alt));
    fDaten->TurnierdateienVergessen();
    ASSERT_TRUE(fDaten->TurnierdateienZuruecklegen());
    EXPECT_EQ(LeseDatei(alt), fDaten->GetTurnierdateiXML());

    // Both places taken by a folder with something in it after the writes.
    altSchreiben();
    fDaten->TurnierdateienMerken();
    ASSERT_TRUE(fDaten->SaveAsXML(alt));
    ASSERT_TRUE(fDaten->SaveAsXML(neu));
    for (const QString& pfad : {alt, neu}) {
        ASSERT_TRUE(QFile::remove(pfad));
        ASSERT_TRUE(QDir().mkpath(pfad + QStringLiteral("/inhalt")));
    }
    const auto zurueck = fDaten->TurnierdateienZuruecklegen();
    ASSERT_FALSE(zurueck);
    EXPECT_TRUE(zurueck.error().contains(alt)) << zurueck.error().toStdString();
    EXPECT_TRUE(zurueck.error().contains(neu)) << zurueck.error().toStdString();
}

// A team's stored random value stays the same however often a snapshot-form team is written
// and read; the seeded team's extra one is never stored.
TEST_F(ZustandsdateiTest, ZufallswertEinesGesetztenTeamsBleibtStabil)
{
    TTeam team(7, 0);
    team.SetGesetzt(true);
    team.SetZufallswert(0.1);
    double wert = team.GespeicherterZufallswert();
    for (int zyklus = 0; zyklus < 5; ++zyklus) {
        pugi::xml_document dokument;
        pugi::xml_node element = GetAsXML(NeuesXMLDokument(dokument), team, true);
        auto daten = LeseTeamXML(element);
        ASSERT_TRUE(daten) << daten.error().toStdString();
        TLeseKontext kontext;
        kontext.Modus = TLeseModus::Voranmeldung;
        TGelesenesTeam gelesen = SetTeamFromXML(*daten, kontext, true);
        ASSERT_TRUE(gelesen.Besitz);
        EXPECT_DOUBLE_EQ(gelesen.Team->GespeicherterZufallswert(), wert);
        EXPECT_DOUBLE_EQ(gelesen.Team->Zufallswert(), wert + 1.0);
        wert = gelesen.Team->GespeicherterZufallswert();
    }
}

TEST_F(ZustandsdateiTest, ZufallswertMitPunktOderKomma)
{
    for (const char* text : {"0.25", "0,25"}) {
        pugi::xml_document dokument;
        pugi::xml_node team = NeuesXMLDokument(dokument).append_child("Team");
        team.append_attribute("TeamID").set_value(3);
        team.append_attribute("Einzel").set_value("0");
        team.append_attribute("Kategorie").set_value(0);
        team.append_attribute("Vorangemeldet").set_value("0");
        team.append_attribute("Bezahlt").set_value("0");
        team.append_attribute("Zufallswert").set_value(text);
        auto daten = LeseTeamXML(team);
        ASSERT_TRUE(daten) << text;
        ASSERT_TRUE(daten->Zufallswert);
        EXPECT_DOUBLE_EQ(*daten->Zufallswert, 0.25) << text;
        EXPECT_EQ(daten->Slot, 0); // category 0 doubles without "DisziplinID"
    }
}

TEST(ZustandsdateiWerte, KategorieCodesUndBetraege)
{
    EXPECT_EQ(SlotAusKategorie(2, true), 5);
    EXPECT_EQ(SlotAusKategorie(6, false), 10);
    EXPECT_EQ(SlotAusKategorie(8, false), -1);
    EXPECT_EQ(XMLBetrag(12.125), 1212);
    EXPECT_EQ(XMLBetrag(12.375), 1238);
    EXPECT_EQ(XMLBetrag(12.50), 1250);
    EXPECT_EQ(XMLEreigniszeit(QDateTime(QDate(2022, 7, 5), QTime(9, 3, 7, 45))),
              QStringLiteral("05.07.2022 09:03:07.045"));
}

// The time forms are written straight from the date and time fields; they must give what
// the general formatter gives, attribute and text alike, for every kind of time.
TEST(ZustandsdateiWerte, ZeitformenWieDerAllgemeineFormatierer)
{
    const QDateTime nullpunkt = DelphiZuDateTime(0.0);
    const QDateTime zeiten[] = {
        QDateTime(),
        QDateTime(QDate(2022, 7, 5), QTime(9, 3, 7, 45)),
        QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)),
        QDateTime(QDate(1, 1, 1), QTime(0, 0)),
        QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC),
        QDateTime(QDate(2024, 5, 4), QTime(9, 0), QTimeZone(3600)),
        QDateTime(QDate(12345, 1, 2), QTime(3, 4, 5, 6)),
    };
    struct TForm {
        QStringView Muster;
        QString (*Text)(const QDateTime&);
        void (*Attribut)(pugi::xml_node&, const char*, const QDateTime&);
    };
    const TForm formen[] = {{u"dd.mm.yyyy hh:nn:ss", XMLStartzeit, XMLAttrStartzeit},
                            {u"dd.mm.yyyy", XMLTag, XMLAttrTag},
                            {FormatEreigniszeit, XMLEreigniszeit, XMLAttrEreigniszeit}};
    for (const TForm& form : formen) {
        for (const QDateTime& zeit : zeiten) {
            const QString erwartet = FormatDateTimeDelphi(form.Muster, zeit.isValid() ? zeit : nullpunkt);
            SCOPED_TRACE(erwartet.toStdString());
            EXPECT_EQ(form.Text(zeit), erwartet);
            pugi::xml_document dokument;
            pugi::xml_node e = dokument.append_child("E");
            form.Attribut(e, "Zeit", zeit);
            EXPECT_EQ(QString::fromUtf8(e.attribute("Zeit").value()), erwartet);
        }
    }
}

// Texts reach the attribute unchanged, whether short ASCII, long or beyond ASCII.
TEST(ZustandsdateiWerte, TextattributeInUtf8)
{
    const QString texte[] = {QString(), QStringLiteral("Halle 3"), QString(300, QLatin1Char('x')),
                             QStringLiteral("Müller-Lüdenscheidt"), QString(255, QLatin1Char('y')),
                             QString::fromUtf8("\xF0\x9F\x8F\x86 Pokal")};
    for (const QString& text : texte) {
        pugi::xml_document dokument;
        pugi::xml_node e = dokument.append_child("E");
        XMLAttr(e, "Text", text);
        EXPECT_EQ(QString::fromUtf8(e.attribute("Text").value()), text);
    }
}

// The attribute reader gives the same values in any order of asking: in the document's order,
// backwards, again, for names the element lacks, and for an element with more attributes than
// it indexes; numbers in their plain form and in the forms only the general conversion reads.
TEST(ZustandsdateiWerte, AttributleserInJederReihenfolge)
{
    QByteArray text = "<root><E a=\"1\" b=\"-22\" c=\"x\" d=\" 3\" e=\"007\" f=\"+4\" g=\"true\" h=\"0\" "
                      "i=\"2147483648\" j=\"-9000000000\"/><V";
    for (int i = 0; i < 70; ++i)
        text += " v" + QByteArray::number(i) + "=\"" + QByteArray::number(i * 10) + "\"";
    text += "/></root>";
    pugi::xml_document dokument;
    const auto wurzel = LeseXMLWurzel(dokument, text);
    ASSERT_TRUE(wurzel);
    const pugi::xml_node e = wurzel->child("E");

    const auto pruefe = [&e](const std::vector<const char*>& aReihenfolge) {
        TXMLElementLeser l(e);
        for (const char* name : aReihenfolge) {
            SCOPED_TRACE(name);
            const std::string n = name;
            if (n == "a") {
                EXPECT_EQ(l.Zahl("a"), 1);
            } else if (n == "b") {
                EXPECT_EQ(l.ZahlOpt("b"), -22);
            } else if (n == "c") {
                EXPECT_EQ(l.Text("c"), QStringLiteral("x"));
            } else if (n == "d") {
                EXPECT_EQ(l.Zahl("d"), 3);
            } else if (n == "e") {
                EXPECT_EQ(l.Zahl64("e"), 7);
            } else if (n == "f") {
                EXPECT_EQ(l.Zahl("f"), 4);
            } else if (n == "g") {
                EXPECT_EQ(l.BoolOpt("g"), true);
            } else if (n == "h") {
                EXPECT_EQ(l.Bool("h"), false);
            } else if (n == "j") {
                EXPECT_EQ(l.Zahl64("j"), -9000000000LL);
            } else {
                EXPECT_FALSE(l.Hat(name));
                EXPECT_EQ(l.ZahlOpt(name), std::nullopt);
            }
        }
        EXPECT_TRUE(l.Ok()) << l.Fehler().toStdString();
    };
    pruefe({"a", "b", "c", "d", "e", "f", "g", "h", "j"});
    pruefe({"j", "h", "g", "f", "e", "d", "c", "b", "a"});
    pruefe({"a", "z", "b", "a", "y", "c", "e", "d", "b", "h", "g", "f", "j"});

    // Beyond the int range: refused, as the general conversion refuses it.
    TXMLElementLeser gross(e);
    (void)gross.Zahl("i");
    EXPECT_FALSE(gross.Ok());

    TXMLElementLeser viele(wurzel->child("V"));
    EXPECT_EQ(viele.Zahl("v69"), 690);
    EXPECT_EQ(viele.Zahl("v0"), 0);
    EXPECT_EQ(viele.Zahl("v65"), 650);
    EXPECT_FALSE(viele.Hat("v70"));
    EXPECT_TRUE(viele.Ok());
}

// Decimal numbers read straight from the document give the very double the general conversion
// gives (and the same refusals): both separators, signs, zeros, long fractions, the limits of
// the plain form and forms only the general conversion reads.
TEST(ZustandsdateiWerte, GleitkommaWieDieAllgemeineUmwandlung)
{
    const char* werte[] = {"0,32404", "0.32404", "0", "-0", "-0,0", "5", "-17,25", "100000", "0,1",
                           "0,30000000000000004", "0,1000000000000000055511151231257827", "123456789012345678",
                           "12345678901234567890123", "1234567890123456789012345", "9007199254740993",
                           "0,000001", "2,5e3", "007", "00,5", " 1,5", "1,5 ", "+1", ",5", "5,", "1,2,3", "1,2.3",
                           "1.7976931348623157e308", "1e400", "ä", "", "-", "0x10"};
    for (const char* wert : werte) {
        SCOPED_TRACE(wert);
        pugi::xml_document dokument;
        pugi::xml_node e = dokument.append_child("E");
        e.append_attribute("Wert").set_value(wert);
        TXMLElementLeser l(e);
        const std::optional<double> gelesen = l.GleitkommaOpt("Wert");
        bool ok = false;
        const double erwartet = TextZuFloat(QString::fromUtf8(wert), &ok);
        ASSERT_TRUE(gelesen.has_value());
        EXPECT_EQ(l.Ok(), ok);
        EXPECT_EQ(std::memcmp(&*gelesen, &erwartet, sizeof(double)), 0) << *gelesen << " != " << erwartet;
    }
}

// Times read the same whether short plain text (read on the stack) or not: surrounding spaces,
// the zero point as "not set", values too long or not ASCII, and damaged ones with their text
// in the message.
TEST(ZustandsdateiWerte, ZeitenInJederForm)
{
    const QString lang = QStringLiteral("04.05.2024 12:00:01") + QString(40, QLatin1Char(' '));
    struct TFall {
        QString Wert;
        QDateTime Erwartet;
        bool Ok;
    };
    const QDateTime mittag(QDate(2024, 5, 4), QTime(12, 0, 1, 250));
    const std::vector<TFall> faelle = {
        {QStringLiteral("04.05.2024 12:00:01.250"), mittag, true},
        {QStringLiteral("  04.05.2024 12:00:01,250 "), mittag, true},
        {QStringLiteral("4.5.2024"), QDateTime(QDate(2024, 5, 4), QTime(0, 0)), true},
        {QStringLiteral("30.12.1899 00:00:00.000"), QDateTime(), true},
        {QStringLiteral("30.12.1899 00:00:00"), QDateTime(), true},
        {QStringLiteral("30.12.1899"), QDateTime(), true},
        {QStringLiteral(" 30.12.1899 00:00:00.000"), QDateTime(), true},
        {QStringLiteral("30.12.1899 00:00:00.001"), QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0, 1)), true},
        {QStringLiteral("30.12.1899 00:00:01"), QDateTime(QDate(1899, 12, 30), QTime(0, 0, 1)), true},
        {QStringLiteral("30.12.1899 00:00:00.0000"), QDateTime(), false},
        {QStringLiteral("30.12.1899 00:00"), QDateTime(), true},
        {QStringLiteral("30.12.18990"), QDateTime(), false},
        {lang, QDateTime(QDate(2024, 5, 4), QTime(12, 0, 1)), true},
        {QStringLiteral("04.05.2024 25:00"), QDateTime(), false},
        {QStringLiteral("04.05.2024 12:00ä"), QDateTime(), false},
        {QString(), QDateTime(), false},
    };
    for (const TFall& fall : faelle) {
        SCOPED_TRACE(fall.Wert.toStdString());
        pugi::xml_document dokument;
        pugi::xml_node e = dokument.append_child("E");
        XMLAttr(e, "Zeit", fall.Wert);
        TXMLElementLeser l(e);
        const std::optional<QDateTime> zeit = l.ZeitOpt("Zeit");
        ASSERT_TRUE(zeit.has_value());
        EXPECT_EQ(*zeit, fall.Erwartet);
        EXPECT_EQ(l.Ok(), fall.Ok);
        if (!fall.Ok) {
            EXPECT_TRUE(l.Fehler().contains(QLatin1Char('\'') + fall.Wert + QLatin1Char('\''))) << l.Fehler().toStdString();
        }
        EXPECT_EQ(l.ZeitOpt("Fehlt"), std::nullopt);
    }
}

// ---- Loading: what the loader mends ------------------------------------------------------

// The hand-written minimal file with ids above its counters; see the golden case.
QByteArray MinimaleDatei()
{
    return LeseDatei(Golden(QStringLiteral("minimal")));
}

TEST_F(ZustandsdateiTest, ZaehlerLiegenNachDemLadenUeberAllenIds)
{
    QByteArray datei = MinimaleDatei();
    ASSERT_FALSE(datei.isEmpty());
    datei.replace("IDCounter_Teams=\"41\"", "IDCounter_Teams=\"2\"");
    datei.replace("IDCounter_Tische=\"8\"", "IDCounter_Tische=\"0\"");
    ASSERT_TRUE(fDaten->LadeTurnierdatei(datei));
    EXPECT_EQ(IDCounter_Teams().load(), 41);
    EXPECT_EQ(IDCounter_Tische().load(), 8);
    EXPECT_EQ(TTeam::NewTeamID(), 41);
}

TEST_F(ZustandsdateiTest, EinTeamZweimalInDerDateiWirdWiederverwendet)
{
    QByteArray datei = MinimaleDatei();
    const qsizetype anfang = datei.indexOf("<Team ");
    const qsizetype ende = datei.indexOf("</Team>") + 8;
    datei.insert(ende, datei.mid(anfang, ende - anfang) + "        ");
    const auto geladen = fDaten->LadeTurnierdatei(datei);
    ASSERT_TRUE(geladen) << geladen.error().toStdString();
    EXPECT_EQ(fDaten->Turnier()->Disziplin(0)->Teams().size(), 1u);
}

TEST_F(ZustandsdateiTest, ErgebnisdateienBleibenImErgebnisordner)
{
    QByteArray datei = MinimaleDatei();
    datei.replace("BezeichnungLang=\"Offenes Doppel\"", "BezeichnungLang=\"../../x:y\"");
    ASSERT_TRUE(fDaten->LadeTurnierdatei(datei));
    const QString ordner = fDaten->Turnier()->ErgebnisVerz();
    ASSERT_FALSE(ordner.isEmpty());
    // The cleaned name inside the results folder is found; nothing outside of it is named.
    QFile innen(ordner + QStringLiteral("..-..-xy_Vorrunde.xml"));
    ASSERT_TRUE(innen.open(QIODevice::WriteOnly));
    innen.close();
    ASSERT_TRUE(fDaten->LadeTurnierdatei(datei));
    const QString pfad = fDaten->Turnier()->Disziplin(0)->ErgebnisseVorrunde();
    EXPECT_EQ(pfad, innen.fileName());
    EXPECT_TRUE(QFileInfo(pfad).absolutePath() + QLatin1Char('/') == ordner);
}

// Loading never waits for the central database: a player the dictionaries do not know shows
// the file's data, and the central answer, which comes later, goes into the same object (its
// number into both indexes and the participant list); a player adjusted for the tournament
// keeps the file's names. A second load of the same file before the answer asks nobody twice.
// Table rows found for a tournament loaded before are dropped.
TEST_F(ZustandsdateiTest, UnbekannteSpielerUndTischeKommenNachDemLadenAusDerZentrale)
{
    fDaten->SetMitDatenbank(true);
    fDaten->SetDBServerOnline(true);
    fDaten->SetDatenbankAktiv(true);
    fAnbindung.Zurueckhalten = true;
    fAnbindung.Zentral.Bekannt[101] = {QStringLiteral("D-9101"), QStringLiteral("Zentral-Adler")};
    fAnbindung.Zentral.Bekannt[102] = {QStringLiteral("D-9102"), QStringLiteral("Zentral-Bauer")};
    QByteArray datei = MinimaleDatei();
    datei.replace("Geburtsjahr=\"1980\" Angepasst=\"0\"", "Geburtsjahr=\"1980\" Angepasst=\"-1\"");

    ASSERT_TRUE(fDaten->LadeTurnierdatei(datei));
    EXPECT_EQ(fAnbindung.Zentral.Abfragen, 0) << "the load asks the central database nothing";
    TSpieler* anna = fDaten->BekannterSpieler(101);
    TSpieler* bernd = fDaten->BekannterSpieler(102);
    ASSERT_NE(anna, nullptr);
    ASSERT_NE(bernd, nullptr);
    EXPECT_EQ(anna->Nachname(), QStringLiteral("Adler"));
    EXPECT_TRUE(anna->Temporaer());
    ASSERT_EQ(fAnbindung.Wartend.size(), 1u);

    // Loaded again before the answer: the players are the same objects and asked for once.
    ASSERT_TRUE(fDaten->LadeTurnierdatei(datei));
    EXPECT_EQ(fDaten->BekannterSpieler(101), anna);
    ASSERT_EQ(fAnbindung.Wartend.size(), 2u) << "the second load asks for its tables only";
    ASSERT_EQ(fDaten->TischListe().size(), 1u);
    const TTisch* tisch = fDaten->TischListe().front().get();

    // The first answer: its table row belongs to the tournament loaded first.
    ASSERT_TRUE(fAnbindung.EineAbarbeiten());
    EXPECT_EQ(fAnbindung.Zentral.Abfragen, 2);
    EXPECT_EQ(tisch->GetDBID(), 0);
    EXPECT_EQ(anna->Nachname(), QStringLiteral("Zentral-Adler"));
    EXPECT_EQ(anna->Spielernummer(), QStringLiteral("D-9101"));
    EXPECT_EQ(anna->NationKurz(), QStringLiteral("AUT"));
    EXPECT_FALSE(anna->Temporaer());
    EXPECT_EQ(fDaten->GetSpielerBySpielerNr(QStringLiteral("D-9101")), anna);
    EXPECT_EQ(fDaten->GetSpielerBySpielerNr(QStringLiteral("D-101")), nullptr);
    EXPECT_TRUE(fDaten->Turnier()->HatTeilnehmernummer(QStringLiteral("D-9101")));
    EXPECT_FALSE(fDaten->Turnier()->HatTeilnehmernummer(QStringLiteral("D-101")));
    EXPECT_EQ(fDaten->Turnier()->Disziplin(0)->Teams().front()->Spieler1(), anna);
    // Adjusted: the file's names over the central ones, the rest from the central database.
    EXPECT_EQ(bernd->Nachname(), QStringLiteral("Bauer"));
    EXPECT_EQ(bernd->Vorname(), QStringLiteral("Bernd"));
    EXPECT_EQ(bernd->NationKurz(), QStringLiteral("AUT"));
    EXPECT_EQ(bernd->Spielernummer(), QStringLiteral("D-9102"));

    // The second answer: the loaded tournament's table learns its row.
    ASSERT_TRUE(fAnbindung.EineAbarbeiten());
    EXPECT_EQ(tisch->GetDBID(), 502);
    EXPECT_EQ(fAnbindung.Zentral.Abfragen, 2);
}

TEST_F(ZustandsdateiTest, UnbekannteSpielerNurImLokalenRegister)
{
    fDaten->SetMitDatenbank(true);
    fDaten->SetDBServerOnline(true);
    fAnbindung.Lokal.Register[QStringLiteral("ne-0017")] = {QStringLiteral("Adler"), QStringLiteral("Anna")};
    QByteArray datei = MinimaleDatei();
    // Anna without a valid id: found in the register under her "ne-" number.
    datei.replace("QuibID=\"101\"", "QuibID=\"-1\"");
    const auto geladen = fDaten->LadeTurnierdatei(datei);
    ASSERT_TRUE(geladen) << geladen.error().toStdString();
    EXPECT_TRUE(fAnbindung.Zentral.Angelegt.empty());
    // Bernd (id 102, unknown) was created in the local register only.
    EXPECT_EQ(fAnbindung.Lokal.Angelegt, std::vector<qint64>{102});
    // ... inside one batch of the register, which the load has closed again.
    EXPECT_EQ(fAnbindung.Lokal.AngelegtImStapel, std::vector<bool>{true});
    EXPECT_EQ(fAnbindung.Lokal.Stapeltiefe, 0);
    const TTeam* team = fDaten->Turnier()->Disziplin(0)->Teams().at(0);
    EXPECT_EQ(team->Spieler1()->Spielernummer(), QStringLiteral("ne-0017"));
    EXPECT_EQ(team->Spieler2()->ID(), 102);
}

// A file an earlier version wrote with table number 1 twice loads: the later table takes the
// next free number, the director is told, and the file written next holds each number once.
TEST_F(ZustandsdateiTest, DoppelteTischnummerWirdUmnummeriertUndGemeldet)
{
    TNotizRueckfrage notiz;
    fDaten->SetRueckfrage(&notiz);
    QByteArray datei = MinimaleDatei();
    const qsizetype anfang = datei.indexOf("<Tisch ");
    const qsizetype ende = datei.indexOf("</Tisch>") + 8;
    QByteArray zweiter = datei.mid(anfang, ende - anfang);
    zweiter.replace("TischID=\"7\"", "TischID=\"9\"");
    datei.insert(ende, "\n    " + zweiter);
    const auto geladen = fDaten->LadeTurnierdatei(datei);
    fDaten->SetRueckfrage(nullptr);
    ASSERT_TRUE(geladen) << geladen.error().toStdString();
    ASSERT_EQ(fDaten->TischListe().size(), 2u);
    EXPECT_EQ(fDaten->GetTischByID(7)->Tischnummer(), 1);
    EXPECT_EQ(fDaten->GetTischByID(9)->Tischnummer(), 2);
    ASSERT_EQ(notiz.Texte.size(), 1);
    EXPECT_TRUE(notiz.Texte.front().contains(QStringLiteral("Tischnummer 1 kommt mehrfach vor"))) << notiz.Texte.front().toStdString();
    EXPECT_TRUE(fDaten->LadeTurnierdatei(fDaten->GetTurnierdateiXML()));
    EXPECT_EQ(fDaten->GetTischByID(9)->Tischnummer(), 2);
}

// A table the file calls taken ("Belegt" in any form other than false) under a discipline holds
// no match: read, it is free under no discipline, and the file written from it reads back to the
// same file.
TEST_F(ZustandsdateiTest, BelegterTischAusDerDateiIstFreiUndBleibtEsBeimNaechstenLesen)
{
    for (const char* belegt : {"true", "TRUE", "-1", "1"}) {
        QByteArray datei = MinimaleDatei();
        ASSERT_TRUE(datei.contains("Belegt=\"false\" Gesperrt=\"true\" SpielID=\"-1\" DisziplinID=\"-1\""));
        datei.replace("Belegt=\"false\" Gesperrt=\"true\" SpielID=\"-1\" DisziplinID=\"-1\"",
                      "Belegt=\"" + QByteArray(belegt) + "\" Gesperrt=\"true\" SpielID=\"-1\" DisziplinID=\"0\"");
        ASSERT_TRUE(fDaten->LadeTurnierdatei(datei)) << belegt;
        const TTisch* tisch = fDaten->GetTischByID(7);
        ASSERT_NE(tisch, nullptr);
        EXPECT_FALSE(tisch->Belegt()) << belegt;
        EXPECT_EQ(tisch->DisziplinID(), -1) << belegt;
        const QByteArray erste = fDaten->GetTurnierdateiXML();
        ASSERT_TRUE(fDaten->LadeTurnierdatei(erste)) << belegt;
        EXPECT_EQ(fDaten->GetTurnierdateiXML().toStdString(), erste.toStdString()) << belegt;
    }
}

// ---- Damaged documents -------------------------------------------------------------------

struct TSchadenFall {
    const char* name;
    const char* suche;
    const char* ersatz;
    const char* meldung;
};

class ZustandsdateiSchaden : public ZustandsdateiTest, public ::testing::WithParamInterface<TSchadenFall>
{
};

TEST_P(ZustandsdateiSchaden, WirdAbgelehntUndLaesstDasLaufendeTurnierUnberuehrt)
{
    BaueTurnier();
    const QByteArray vorher = fDaten->GetTurnierdateiXML();
    const TTurnier* turnier = fDaten->Turnier();
    const int teamZaehler = IDCounter_Teams().load();
    const int tischZaehler = IDCounter_Tische().load();
    const TSpieler* anna = fDaten->GetSpielerByID(101);
    const TTeam* annasTeam = anna->GetTeam(0, false);

    const TSchadenFall& fall = GetParam();
    QByteArray datei = MinimaleDatei();
    ASSERT_FALSE(datei.isEmpty());
    if (std::string_view(fall.suche) == "ABSCHNEIDEN") {
        datei.truncate(datei.size() / 2);
    } else {
        ASSERT_TRUE(datei.contains(fall.suche)) << fall.suche;
        datei.replace(fall.suche, fall.ersatz);
    }
    const auto geladen = fDaten->LadeTurnierdatei(datei);
    ASSERT_FALSE(geladen);
    EXPECT_TRUE(geladen.error().contains(QString::fromUtf8(fall.meldung))) << geladen.error().toStdString();

    EXPECT_EQ(fDaten->Turnier(), turnier);
    EXPECT_EQ(fDaten->GetTurnierdateiXML().toStdString(), vorher.toStdString());
    EXPECT_EQ(IDCounter_Teams().load(), teamZaehler);
    EXPECT_EQ(IDCounter_Tische().load(), tischZaehler);
    EXPECT_EQ(anna->GetTeam(0, false), annasTeam);
    EXPECT_EQ(fDaten->TischListe().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, ZustandsdateiSchaden,
    ::testing::Values(
        TSchadenFall{"abgeschnitten", "ABSCHNEIDEN", "", "Position"},
        TSchadenFall{"fehlendeDisziplin", "DisziplinID=\"0\" Einzel", "DisziplinID=\"5\" Einzel", "Disziplin 5"},
        TSchadenFall{"keineZahl", "TeamID=\"40\"", "TeamID=\"vierzig\"", "TeamID"},
        TSchadenFall{"fehlendesPflichtattribut", "IDCounter_Spiele=\"0\"", "", "IDCounter_Spiele"},
        TSchadenFall{"tischplatzAusserhalb", ">0</Disziplin>", ">99</Disziplin>", "99"},
        TSchadenFall{"disziplinAusserhalb", "ID=\"0\" Einzel", "ID=\"27\" Einzel", "27"},
        TSchadenFall{"falscheZeit", "05.07.2022 09:00:00", "35.13.2022 09:00:00", "Turnierstart"},
        TSchadenFall{"angemeldetesTeamAlsFreilos", "<Team TeamID=\"40\"", "<Team TeamFreilos=\"-1\" TeamID=\"40\"",
                     "Team mit Spielern ist als Freilos"},
        TSchadenFall{"freilosMitDerIDEinesTeams", "</Team>",
                     "</Team><Team TeamID=\"40\" DisziplinID=\"0\" Einzel=\"0\" Kategorie=\"0\" "
                     "Vorangemeldet=\"0\" Bezahlt=\"0\" TeamFreilos=\"-1\"/>",
                     "angemeldetes Team ist als Freilos"},
        TSchadenFall{"zweiFreilosTeams", "</Team>",
                     "</Team><Team TeamID=\"-1\" DisziplinID=\"0\" Einzel=\"0\" Kategorie=\"0\" Vorangemeldet=\"0\" "
                     "Bezahlt=\"0\" TeamFreilos=\"-1\"/><Team TeamID=\"-2\" DisziplinID=\"0\" Einzel=\"0\" "
                     "Kategorie=\"0\" Vorangemeldet=\"0\" Bezahlt=\"0\" TeamFreilos=\"-1\"/>",
                     "zweites Freilos"}),
    [](const ::testing::TestParamInfo<TSchadenFall>& aInfo) { return std::string(aInfo.param.name); });

// ---- Hand-written golden files -----------------------------------------------------------

// Each case's file was written by hand from the element and attribute lists; reading it and
// writing it again gives the same bytes.
class ZustandsdateiGolden : public ZustandsdateiTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(ZustandsdateiGolden, LesenUndSchreibenGibtDieDateiWieder)
{
    const QByteArray golden = LeseDatei(Golden(QString::fromUtf8(GetParam())));
    ASSERT_FALSE(golden.isEmpty());
    const auto geladen = fDaten->LadeTurnierdatei(golden);
    ASSERT_TRUE(geladen) << geladen.error().toStdString();
    EXPECT_EQ(fDaten->GetTurnierdateiXML().toStdString(), golden.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Faelle, ZustandsdateiGolden, ::testing::Values("minimal", "leer"));

TEST_F(ZustandsdateiTest, GoldenMinimalLiefertDieWerte)
{
    ASSERT_TRUE(fDaten->LadeTurnierdatei(MinimaleDatei()));
    const TTurnier* t = fDaten->Turnier();
    EXPECT_EQ(t->Name(), QStringLiteral("Sommer & Sonne"));
    EXPECT_EQ(t->Turnierstart(), QDateTime(QDate(2022, 7, 5), QTime(9, 0)));
    EXPECT_EQ(t->Turnierende().date(), QDate(2022, 7, 7));
    EXPECT_EQ(t->ID(), 4294967296LL + 5);
    EXPECT_DOUBLE_EQ(t->StartgeldMitglieder(), 12.5);
    EXPECT_TRUE(t->Liveturnier());
    const TDisziplin* od = t->Disziplin(0);
    ASSERT_NE(od, nullptr);
    EXPECT_EQ(od->BezeichnungLang(), QStringLiteral("Offenes Doppel"));
    const TTeam* team = od->Teams().at(0);
    EXPECT_EQ(team->TeamID(), 40);
    EXPECT_EQ(team->Zeitpunkt_Anmeldung(), QDateTime(QDate(2022, 7, 5), QTime(9, 3, 7, 45)));
    EXPECT_TRUE(team->Gesetzt());
    ASSERT_NE(team->Spieler2(), nullptr);
    EXPECT_EQ(team->Spieler2()->Verein(), QStringLiteral("TFC \"Blau-Weiß\""));
    const TTisch* tisch = fDaten->TischListe().at(0).get();
    EXPECT_EQ(tisch->TischID(), 7);
    EXPECT_TRUE(tisch->Gesperrt());
    EXPECT_TRUE(tisch->Zuordnung(0, 0));
    EXPECT_TRUE(tisch->Zuordnung(0, 1));
    EXPECT_FALSE(tisch->Zuordnung(0, 2));
}

// The full form of a discipline (what its snapshots carry), with play mode, opponents, the bye
// team and the table list, in the partner edition; the golden file was written by hand.
TEST_F(ZustandsdateiTest, GoldenDisziplinVollstaendig)
{
    fDaten->SetTurnier(std::make_unique<TTurnier>());
    TTurnier& turnier = *fDaten->Turnier();
    TDisziplin* he = NeueDisziplin(turnier, 3, QStringLiteral("HE"), QStringLiteral("Herren Einzel"), true, 1);
    he->SetMaxTeilnehmer(24);
    he->SetOnlineDisziplinID(77);
    he->SetKategorieDYPGrp_1(1);
    he->SetKategorieDYPGrp_2(2);
    he->SetGestartet(true);
    he->SetVorzeitigesLosen(false);
    he->SetMaxRunden(5);
    he->SetErgebnisEingabe(true);
    he->SetTischtyp(4);
    he->SetAnzahlTeamsEndrundeHerren(8);
    he->SetSpielModusVorrunde(fDaten->SpielModi().Spielmodus(1));

    TSpieler* franz = fDaten->AddSpieler([] {
        auto s = std::make_unique<TSpieler>();
        s->SetID(201);
        s->SetVorname(QStringLiteral("Franz"));
        s->SetNachname(QStringLiteral("Fuchs"));
        s->SetSpielernummer(QStringLiteral("D-201"));
        s->SetGeschlecht(true);
        s->SetKategorie(1);
        return s;
    }());
    TSpieler* georg = fDaten->AddSpieler([] {
        auto s = std::make_unique<TSpieler>();
        s->SetID(202);
        s->SetVorname(QStringLiteral("Georg"));
        s->SetNachname(QStringLiteral("Graf"));
        s->SetSpielernummer(QStringLiteral("D-202"));
        s->SetGeschlecht(true);
        s->SetKategorie(1);
        s->SetAngepasst(true);
        s->SetMDYPFreilose(2);
        return s;
    }());

    const auto einzel = [&](int aID, int aNr, TSpieler* aSpieler, double aZufall) {
        TTeam* team = he->AddTeam(std::make_unique<TTeam>(aID, 3));
        team->SetTeamnr(aNr);
        team->SetEinzel(true);
        team->SetKategorie(1);
        team->SetAngemeldet(true);
        team->SetSpieler1(aSpieler);
        team->SetSpiele(1);
        team->SetPlatzierung(aNr);
        team->SetZufallswert(aZufall);
        return team;
    };
    TTeam* a = einzel(11, 1, franz, 0.5);
    TTeam* b = einzel(12, 2, georg, 0.25);
    a->SetGesetzt(true);
    a->SetMarkiert(true);
    a->SetBezahlt(true);
    b->SetZeitpunkt_Anmeldung(QDateTime(QDate(2022, 7, 5), QTime(10, 0, 0, 500)));
    a->AddGegner(1, b);
    a->SetErgebnis(1, 1);
    b->AddGegner(1, a);
    b->SetErgebnis(1, -1);
    auto freilos = std::make_unique<TTeam>();
    freilos->SetTeamID(-1);
    freilos->SetDisziplinID(3);
    freilos->SetEinzel(true);
    freilos->SetKategorie(1);
    freilos->SetTeamFreilos(true);
    freilos->SetZufallswert(0.75);
    he->SetTeamFreilos(std::move(freilos));

    TTisch* eins = fDaten->AddTisch(std::make_unique<TTisch>(1));
    eins->SetZuordnung(3, 0, true);
    TTisch* zwei = fDaten->AddTisch(std::make_unique<TTisch>(2));
    zwei->SetZuordnung(3, 1, true); // no professional bracket yet: no list for it

    pugi::xml_document dokument;
    GetAsXML(NeuesXMLDokument(dokument), *he, true, fDaten->TischListe(), true);
    EXPECT_EQ(XMLDokumentAlsText(dokument).toStdString(),
              LeseDatei(Golden(QStringLiteral("disziplin_voll"))).toStdString());

    // Read back in status mode into a new discipline of the same slot.
    pugi::xml_document golden;
    const QByteArray text = LeseDatei(Golden(QStringLiteral("disziplin_voll")));
    ASSERT_TRUE(golden.load_buffer(text.constData(), static_cast<size_t>(text.size())));
    auto daten = LeseDisziplinXML(golden.document_element().child("Disziplin"));
    ASSERT_TRUE(daten) << daten.error().toStdString();
    auto neu = std::make_unique<TDisziplin>();
    TDisziplin* ziel = neu.get();
    turnier.SetDisziplin(3, std::move(neu));
    TLeseKontext kontext;
    kontext.Modus = TLeseModus::Status;
    kontext.Turnier = &turnier;
    UpdateDisziplinFromXML(*daten, *ziel, kontext);
    VerbindeSpielerTeams(kontext);
    EXPECT_TRUE(ziel->Gestartet());
    EXPECT_EQ(ziel->MaxRunden(), 5);
    ASSERT_NE(ziel->SpielModusVorrunde(), nullptr);
    EXPECT_EQ(ziel->SpielModusVorrunde(), fDaten->SpielModi().Spielmodus(1));
    ASSERT_EQ(ziel->Teams().size(), 2u);
    ASSERT_NE(ziel->TeamFreilos(), nullptr);
    EXPECT_EQ(ziel->TeamFreilos()->TeamID(), -1);
    EXPECT_DOUBLE_EQ(ziel->Teams()[0]->GespeicherterZufallswert(), 0.5);
    EXPECT_DOUBLE_EQ(ziel->Teams()[0]->Zufallswert(), 1.5);
    EXPECT_EQ(ziel->Teams()[1]->Zeitpunkt_Anmeldung(), QDateTime(QDate(2022, 7, 5), QTime(10, 0, 0, 500)));
    EXPECT_EQ(georg->MDYPFreilose(), 2);
    EXPECT_EQ(georg->GetTeam(3, false), ziel->Teams()[1]);
}

// Player matching by id, player number and the local register.
TEST_F(ZustandsdateiTest, SpielerZuordnung)
{
    struct TFall {
        const char* name;
        const char* element;
        // Expected: player number and surname of the player read; whether it is the known one.
        const char* nummer;
        const char* nachname;
        bool bekannt;
        bool fehlerzeile;
    };
    const TFall faelle[] = {
        {"idBekanntNichtAngepasst",
         R"(<Spieler QuibID="301" Vorname="X" Nachname="Neu" Spielernummer="D-301" Geschlecht="0" Kategorie="2" Mitgliedsstatus="1" Geburtsjahr="1999" Angepasst="0" />)",
         "D-301", "Alt", true, false},
        {"idBekanntAngepasst",
         R"(<Spieler QuibID="301" Vorname="X" Nachname="Neu" Spielernummer="D-301" Geschlecht="0" Kategorie="2" Mitgliedsstatus="1" Geburtsjahr="1999" Angepasst="-1" />)",
         "D-301", "Neu", true, false},
        {"ohneIdNummerBekannt",
         R"(<Spieler Vorname="X" Nachname="Y" Spielernummer="D-301" Geschlecht="0" Kategorie="2" Mitgliedsstatus="1" Geburtsjahr="1999" Angepasst="0" />)",
         "D-301", "Neu", true, true},
        {"ohneIdImRegisterMitNe",
         R"(<Spieler Vorname="Anna" Nachname="Adler" Spielernummer="D-999" Geschlecht="0" Kategorie="2" Mitgliedsstatus="1" Geburtsjahr="1999" Angepasst="0" />)",
         "ne-17", "Adler", false, true},
        {"ohneIdNurVerbandsnummer",
         R"(<Spieler Vorname="Bert" Nachname="Berg" Spielernummer="D-998" Geschlecht="0" Kategorie="2" Mitgliedsstatus="1" Geburtsjahr="1999" Angepasst="0" />)",
         "ne-0001", "Berg", false, true},
    };
    TSpieler* bekannt = NeuerSpieler(301, QStringLiteral("Alt"), QStringLiteral("Alt"), QStringLiteral("D-301"));
    fAnbindung.Lokal.Register[QStringLiteral("ne-17")] = {QStringLiteral("Adler"), QStringLiteral("Anna")};
    fAnbindung.Lokal.Register[QStringLiteral("D-9")] = {QStringLiteral("Berg"), QStringLiteral("Bert")};
    TTurnier turnier;
    for (const TFall& fall : faelle) {
        pugi::xml_document dokument;
        ASSERT_TRUE(dokument.load_string(fall.element)) << fall.name;
        auto daten = LeseSpielerXML(dokument.first_child());
        ASSERT_TRUE(daten) << fall.name;
        TLeseKontext kontext;
        kontext.Turnier = &turnier;
        const TSpieler* spieler = SetSpielerFromXML(*daten, kontext);
        ASSERT_NE(spieler, nullptr) << fall.name;
        EXPECT_EQ(spieler->Spielernummer(), QString::fromUtf8(fall.nummer)) << fall.name;
        EXPECT_EQ(spieler->Nachname(), QString::fromUtf8(fall.nachname)) << fall.name;
        EXPECT_EQ(spieler == bekannt, fall.bekannt) << fall.name;
        EXPECT_TRUE(std::any_of(turnier.Teilnehmer().begin(), turnier.Teilnehmer().end(),
                                [spieler](const TTeilnehmer& aT) { return aT.Spieler == spieler; }))
            << fall.name;
    }
    EXPECT_TRUE(fAnbindung.Zentral.Angelegt.empty());
}

TEST_F(ZustandsdateiTest, DatumSetztStartUndEnde)
{
    pugi::xml_document dokument;
    ASSERT_TRUE(dokument.load_string(R"(<Turnier Name="A" Ort="B" Datum="03.03.2023 08:15:00" IDCounter_Teams="1" IDCounter_Spiele="0" IDCounter_Tische="0" IDCounter_Vorrunden="0" />)"));
    auto daten = LeseTurnierXML(dokument.first_child());
    ASSERT_TRUE(daten) << daten.error().toStdString();
    EXPECT_EQ(daten->Turnierstart, QDateTime(QDate(2023, 3, 3), QTime(8, 15)));
    EXPECT_EQ(daten->Turnierende, daten->Turnierstart);
}

// The pre-registration element: versions below 2549 (or none) are refused untouched; a
// written element reads back with its teams, a reversed end becomes the end of the start day.
TEST_F(ZustandsdateiTest, VoranmeldungenVersionenUndRundreise)
{
    BaueTurnier();
    pugi::xml_document dokument;
    GetVoranmeldungenAsXML(NeuesXMLDokument(dokument), *fDaten->Turnier());
    const pugi::xml_node wurzel = dokument.document_element();
    pugi::xml_attribute version = wurzel.child("Voranmeldungen").attribute("Quib-Version");
    ASSERT_EQ(version.as_int(), 2600);

    struct TFall {
        int version;
        bool entfernen;
        bool gelesen;
    };
    for (const TFall fall : {TFall{2548, false, false}, TFall{0, true, false}, TFall{2549, false, true}}) {
        pugi::xml_document kopie;
        kopie.reset(dokument);
        pugi::xml_node v = kopie.document_element().child("Voranmeldungen");
        if (fall.entfernen)
            v.remove_attribute("Quib-Version");
        else
            v.attribute("Quib-Version").set_value(fall.version);
        v.attribute("Turnierende").set_value("04.07.2022");
        TTurnier ziel;
        const auto ergebnis = SetVoranmeldungenFromXML(kopie.document_element(), ziel, true);
        ASSERT_TRUE(ergebnis) << ergebnis.error().toStdString();
        EXPECT_EQ(*ergebnis, fall.gelesen) << fall.version;
        if (!fall.gelesen) {
            EXPECT_TRUE(ziel.Name().isEmpty());
            continue;
        }
        EXPECT_EQ(ziel.Name(), QStringLiteral("Stadtmeisterschaft"));
        EXPECT_EQ(ziel.ID(), 5000000000LL);
        EXPECT_EQ(ziel.Turnierende(), QDateTime(QDate(2022, 7, 5), QTime(23, 59, 59)));
        ASSERT_NE(ziel.Disziplin(0), nullptr);
        ASSERT_EQ(ziel.Disziplin(0)->Teams().size(), 2u);
        EXPECT_EQ(ziel.Disziplin(0)->Teams()[1]->Spieler2()->ID(), 104);
        // The running tournament's players keep their own teams.
        EXPECT_EQ(fDaten->GetSpielerByID(104)->GetTeam(0, false), fDaten->Turnier()->Disziplin(0)->Teams()[1]);
    }
}

// Files of earlier versions hold two teams under one id (the online sync took each row's team
// id as it came). Reading keeps both: the second takes a new id from above every id in use, a
// common preliminary that lists both finds each, every player is linked to the team that names
// it, and a save and a second load change nothing more.
struct TDoppelteIDFall {
    const char* Name;
    // The slot of the discipline with the doubled id and the id both teams get.
    int Slot;
    int ID;
    bool MonsterDYP;
    // A common doubles preliminary (slot 11) lists the teams of slot 0 too.
    bool GemeinsameVorrunde;
    int Teams;
};

void PrintTo(const TDoppelteIDFall& aFall, std::ostream* aAusgabe)
{
    *aAusgabe << aFall.Name;
}

class ZustandsdateiDoppelteID : public ZustandsdateiTest, public ::testing::WithParamInterface<TDoppelteIDFall>
{
protected:
    // The teams of every slot, each as its players' ids.
    using TBelegung = std::map<int, std::multiset<std::pair<qint64, qint64>>>;

    TBelegung Belegung() const
    {
        TBelegung belegung;
        for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
            if (const TDisziplin* disziplin = fDaten->Turnier()->Disziplin(slot)) {
                for (const TTeam* team : disziplin->Teams())
                    belegung[slot].insert({team->Spieler1() ? team->Spieler1()->ID() : -1,
                                           team->Spieler2() ? team->Spieler2()->ID() : -1});
            }
        }
        return belegung;
    }

    // Every id once in the tournament, below the counter; every player's team of a slot is a
    // team of that slot that names the player.
    void PruefeEindeutigUndVerbunden() const
    {
        std::set<int> ids;
        const TTurnier& turnier = *fDaten->Turnier();
        for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
            const TDisziplin* disziplin = turnier.Disziplin(slot);
            if (!disziplin)
                continue;
            for (const TTeam* team : disziplin->Teams()) {
                if (team->DisziplinID() == slot) {
                    EXPECT_TRUE(ids.insert(team->TeamID()).second) << "TeamID " << team->TeamID();
                }
                EXPECT_LT(team->TeamID(), IDCounter_Teams().load());
                for (TSpieler* spieler : {team->Spieler1(), team->Spieler2()}) {
                    if (spieler && slot != TDisziplin::SlotGD) {
                        EXPECT_EQ(spieler->GetTeam(slot, false), team) << spieler->Vorname().toStdString();
                    }
                }
            }
        }
        for (const auto& [id, spieler] : fDaten->SpielerListe()) {
            for (int slot = 0; slot < TSpieler::AnzahlSlots; ++slot) {
                const TTeam* team = spieler->GetTeam(slot, false);
                if (!team)
                    continue;
                const TDisziplin* disziplin = turnier.Disziplin(slot);
                ASSERT_NE(disziplin, nullptr);
                const auto& teams = disziplin->Teams();
                ASSERT_NE(std::find(teams.begin(), teams.end(), team), teams.end()) << spieler->Vorname().toStdString();
                EXPECT_TRUE(team->Spieler1() == spieler.get() || team->Spieler2() == spieler.get())
                    << spieler->Vorname().toStdString() << " in " << team->TeamID();
            }
        }
    }
};

TEST_P(ZustandsdateiDoppelteID, BeideTeamsKommenMitIhrenSpielernWieder)
{
    const TDoppelteIDFall& fall = GetParam();
    auto neu = std::make_unique<TTurnier>();
    neu->SetName(QStringLiteral("Doppelt"));
    neu->SetOrt(QStringLiteral("Ort"));
    neu->SetTurnierstart(QDateTime(QDate(2024, 5, 4), QTime(10, 0)));
    neu->SetTurnierende(QDateTime(QDate(2024, 5, 4), QTime(0, 0)));
    TTurnier& t = *neu;
    const bool einzel = fall.MonsterDYP;
    TDisziplin* disziplin = NeueDisziplin(t, fall.Slot, QStringLiteral("X"), QStringLiteral("Disziplin X"), einzel, 0);
    disziplin->SetMonsterDYP(fall.MonsterDYP);
    std::vector<TTeam*> teams;
    for (int i = 0; i < fall.Teams; ++i) {
        std::vector<TSpieler*> spieler{NeuerSpieler(200 + 2 * i, QStringLiteral("V%1").arg(2 * i), QStringLiteral("N"),
                                                    QStringLiteral("D-%1").arg(200 + 2 * i))};
        if (!einzel)
            spieler.push_back(NeuerSpieler(201 + 2 * i, QStringLiteral("V%1").arg(2 * i + 1), QStringLiteral("N"),
                                           QStringLiteral("D-%1").arg(201 + 2 * i)));
        teams.push_back(NeuesTeam(t, *disziplin, spieler));
    }
    if (fall.GemeinsameVorrunde) {
        TDisziplin* gd = NeueDisziplin(t, TDisziplin::SlotGD, QStringLiteral("GD"), QStringLiteral("Vorrunde Doppel"),
                                       false, 5);
        t.SetGemeinsameVorrundeDoppel(true);
        for (TTeam* team : teams)
            gd->AddFremdesTeam(team);
    }
    // Two teams under one id, as the sync left them.
    teams[0]->SetTeamID(fall.ID);
    teams[fall.Teams - 1]->SetTeamID(fall.ID);
    fDaten->SetTurnier(std::move(neu));
    const TBelegung vorher = Belegung();

    const QByteArray erste = fDaten->GetTurnierdateiXML();
    ASSERT_EQ(erste.count(QByteArray("<Team TeamID=\"") + QByteArray::number(fall.ID) + "\" "),
              fall.GemeinsameVorrunde ? 4 : 2);
    TLogMitschnitt mitschnitt;
    const auto geladen = fDaten->LadeTurnierdatei(erste);
    ASSERT_TRUE(geladen) << geladen.error().toStdString();
    EXPECT_TRUE(mitschnitt.Enthaelt(NXLL_WARN, QStringLiteral("Doppelte TeamID %1 gefunden").arg(fall.ID)));
    EXPECT_EQ(Belegung(), vorher);
    PruefeEindeutigUndVerbunden();
    if (fall.GemeinsameVorrunde) {
        // The preliminary lists the very teams of their discipline, the renumbered one too.
        const auto& eigene = fDaten->Turnier()->Disziplin(fall.Slot)->Teams();
        const auto& gd = fDaten->Turnier()->Disziplin(TDisziplin::SlotGD)->Teams();
        EXPECT_EQ(std::set<TTeam*>(gd.begin(), gd.end()), std::set<TTeam*>(eigene.begin(), eigene.end()));
    }
    // A team made now takes an id nobody holds.
    std::set<int> ids;
    for (const TTeam* team : fDaten->Turnier()->Disziplin(fall.Slot)->Teams())
        ids.insert(team->TeamID());
    EXPECT_EQ(ids.count(TTeam::NewTeamID()), 0u);

    // The mended file is read as it is written.
    const QByteArray zweite = fDaten->GetTurnierdateiXML();
    ASSERT_TRUE(fDaten->LadeTurnierdatei(zweite));
    EXPECT_EQ(fDaten->GetTurnierdateiXML(), zweite);
    EXPECT_EQ(Belegung(), vorher);
    PruefeEindeutigUndVerbunden();
}

INSTANTIATE_TEST_SUITE_P(Faelle, ZustandsdateiDoppelteID,
                         ::testing::Values(TDoppelteIDFall{"Doppel", 0, 1, false, false, 3},
                                           TDoppelteIDFall{"IDNull", 2, 0, false, false, 3},
                                           TDoppelteIDFall{"MonsterDYP", 10, 1, true, false, 10},
                                           TDoppelteIDFall{"GemeinsameVorrunde", 0, 1000, false, true, 4}),
                         [](const ::testing::TestParamInfo<TDoppelteIDFall>& aInfo) { return std::string(aInfo.param.Name); });

// A file whose team counter stands at the end of the range (2147483646 is the last id a reader
// takes) and that names two teams under one id: the second needs a new id. With one left it gets
// it; with none, or with a team under the largest int, the file is refused and the running
// tournament stays as it was (no id handed out, no counter turned round).
struct TTeamZaehlerEndeFall {
    const char* Name;
    int Zaehler;
    // The id of the doubled teams.
    int ID;
    bool Geladen;
};

class ZustandsdateiTeamZaehlerAmEnde : public ZustandsdateiTest,
                                       public ::testing::WithParamInterface<TTeamZaehlerEndeFall>
{
};

TEST_P(ZustandsdateiTeamZaehlerAmEnde, NeueIDNurWoEineFreiIst)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    const TTeamZaehlerEndeFall& fall = GetParam();
    auto neu = std::make_unique<TTurnier>();
    neu->SetName(QStringLiteral("Ende"));
    neu->SetOrt(QStringLiteral("Ort"));
    neu->SetTurnierstart(QDateTime(QDate(2024, 5, 4), QTime(10, 0)));
    neu->SetTurnierende(QDateTime(QDate(2024, 5, 4), QTime(0, 0)));
    TDisziplin* disziplin = NeueDisziplin(*neu, 0, QStringLiteral("OD"), QStringLiteral("Offenes Doppel"), false, 0);
    std::vector<TTeam*> teams;
    for (int i = 0; i < 3; ++i)
        teams.push_back(NeuesTeam(*neu, *disziplin,
                                  {NeuerSpieler(300 + 2 * i, QStringLiteral("A%1").arg(i), QStringLiteral("N"),
                                                QStringLiteral("E-%1").arg(300 + 2 * i)),
                                   NeuerSpieler(301 + 2 * i, QStringLiteral("B%1").arg(i), QStringLiteral("N"),
                                                QStringLiteral("E-%1").arg(301 + 2 * i))}));
    teams[0]->SetTeamID(fall.ID);
    teams[2]->SetTeamID(fall.ID);
    const int andere = teams[1]->TeamID();
    fDaten->SetTurnier(std::move(neu));
    IDCounter_Teams().store(fall.Zaehler);
    const QByteArray datei = fDaten->GetTurnierdateiXML();
    ASSERT_TRUE(datei.contains(QByteArray("IDCounter_Teams=\"") + QByteArray::number(fall.Zaehler) + "\""));

    // What runs meanwhile: another tournament, its counter well inside the range.
    auto laufend = std::make_unique<TTurnier>();
    laufend->SetName(QStringLiteral("Laufend"));
    NeueDisziplin(*laufend, 1, QStringLiteral("OE"), QStringLiteral("Offenes Einzel"), true, 0);
    const TTurnier* vorher = laufend.get();
    fDaten->SetTurnier(std::move(laufend));
    IDCounter_Teams().store(50);

    const auto geladen = fDaten->LadeTurnierdatei(datei);
    if (!fall.Geladen) {
        ASSERT_FALSE(geladen);
        EXPECT_EQ(fDaten->Turnier(), vorher);
        EXPECT_EQ(IDCounter_Teams().load(), 50);
        if (fall.ID != kMax) {
            // The director reads why in the program's language.
            EXPECT_EQ(MeldungUebersetzen(geladen.error(), TSprache::Englisch).toStdString(),
                      "The tournament file cannot be loaded: The tournament has no free team IDs left for the teams "
                      "whose team ID occurs twice.");
            EXPECT_EQ(MeldungUebersetzen(geladen.error(), TSprache::Franzoesisch).toStdString(),
                      "Le fichier de tournoi ne peut pas être chargé\u00a0: Le tournoi n'a plus d'identifiants "
                      "d'équipe libres pour les équipes dont l'identifiant apparaît deux fois.");
        }
        return;
    }
    ASSERT_TRUE(geladen) << geladen.error().toStdString();
    std::multiset<int> ids;
    for (const TTeam* team : fDaten->Turnier()->Disziplin(0)->Teams())
        ids.insert(team->TeamID());
    EXPECT_EQ(ids, (std::multiset<int>{fall.ID, andere, kMax - 1}));
    EXPECT_EQ(IDCounter_Teams().load(), kMax);
    // No id is left for a team made now.
    EXPECT_EQ(TTeam::NewTeamID(), -1);
    EXPECT_EQ(IDCounter_Teams().load(), kMax);
    // The file written then is read again as it is.
    const QByteArray zweite = fDaten->GetTurnierdateiXML();
    ASSERT_TRUE(fDaten->LadeTurnierdatei(zweite));
    EXPECT_EQ(fDaten->GetTurnierdateiXML(), zweite);
}

INSTANTIATE_TEST_SUITE_P(Faelle, ZustandsdateiTeamZaehlerAmEnde,
                         ::testing::Values(TTeamZaehlerEndeFall{"EineFrei", std::numeric_limits<int>::max() - 1, 5, true},
                                           TTeamZaehlerEndeFall{"KeineFrei", std::numeric_limits<int>::max(), 5, false},
                                           TTeamZaehlerEndeFall{"HoechsteIDLaesstKeine", 7,
                                                                std::numeric_limits<int>::max() - 1, false},
                                           TTeamZaehlerEndeFall{"GroessteZahl", 7, std::numeric_limits<int>::max(), false}),
                         [](const ::testing::TestParamInfo<TTeamZaehlerEndeFall>& aInfo) {
                             return std::string(aInfo.param.Name);
                         });

// The pre-registration file, where the sync's teams go while a pre-registration is edited:
// two teams under one id are read as two teams with their players, under two ids.
TEST_F(ZustandsdateiTest, VoranmeldungsdateiMitDoppelterTeamIDGibtZweiTeams)
{
    BaueTurnier();
    TDisziplin* od = fDaten->Turnier()->Disziplin(0);
    od->Teams()[1]->SetTeamID(od->Teams()[0]->TeamID());
    pugi::xml_document dokument;
    GetVoranmeldungenAsXML(NeuesXMLDokument(dokument), *fDaten->Turnier());
    TTurnier ziel;
    const auto gelesen = SetVoranmeldungenFromXML(dokument.document_element(), ziel, true);
    ASSERT_TRUE(gelesen && *gelesen);
    ASSERT_NE(ziel.Disziplin(0), nullptr);
    const auto& teams = ziel.Disziplin(0)->Teams();
    ASSERT_EQ(teams.size(), 2u);
    EXPECT_EQ(teams[0]->TeamID(), od->Teams()[0]->TeamID());
    EXPECT_NE(teams[1]->TeamID(), teams[0]->TeamID());
    EXPECT_LT(teams[1]->TeamID(), IDCounter_Teams().load());
    EXPECT_EQ(teams[0]->Spieler1()->ID(), 101);
    EXPECT_EQ(teams[1]->Spieler1()->ID(), 103);
}

// A player may name a team that no longer names it (the link is one-way). When its tournament
// goes, by loading another one or by dropping it, no player keeps a team of it, the drawn pair
// of a Monster-DYP bracket included.
TEST_F(ZustandsdateiTest, SpielerBehaltKeinTeamEinesVerworfenenTurniers)
{
    TSpieler* fremd = NeuerSpieler(300, QStringLiteral("Fritz"), QStringLiteral("Fremd"), QStringLiteral("D-300"));
    TSpieler* paar = NeuerSpieler(301, QStringLiteral("Paula"), QStringLiteral("Paar"), QStringLiteral("D-301"));
    // Links to a team that names others and to a drawn pair of the discipline.
    const auto verbinde = [&] {
        TDisziplin* od = fDaten->Turnier()->Disziplin(0);
        ASSERT_NE(od, nullptr);
        ASSERT_FALSE(od->Teams().empty());
        fremd->AddTeam(od->Teams()[0], od, false);
        auto gelost = std::make_unique<TTeam>(-1, 0);
        gelost->SetKategorie(7);
        paar->AddTeam(od->AddMDYPKOTeam(std::move(gelost)), od, true);
        ASSERT_NE(fremd->GetTeam(0, false), nullptr);
        ASSERT_NE(paar->MDYPKOTeam(), nullptr);
    };
    const auto losgeloest = [&](const char* aWie) {
        EXPECT_EQ(fremd->GetTeam(0, false), nullptr) << aWie;
        EXPECT_EQ(fremd->AnzahlDiszip(), 0) << aWie;
        EXPECT_EQ(paar->MDYPKOTeam(), nullptr) << aWie;
    };
    BaueTurnier();
    verbinde();
    ASSERT_TRUE(fDaten->LadeTurnierdatei(MinimaleDatei()));
    losgeloest("geladen");
    verbinde();
    fDaten->SetTurnier(nullptr);
    losgeloest("verworfen");
}

// Writing only reads: a duplicate team id (which the readers never produce) is reported and
// both teams keep their ids, so nothing that refers to them by id goes astray.
TEST_F(ZustandsdateiTest, DoppelteTeamIDWirdGemeldetNichtGeaendert)
{
    BaueTurnier();
    TDisziplin* od = fDaten->Turnier()->Disziplin(0);
    od->Teams()[1]->SetTeamID(od->Teams()[0]->TeamID());
    TLogMitschnitt mitschnitt;
    const QByteArray text = fDaten->GetTurnierdateiXML();
    EXPECT_TRUE(mitschnitt.Enthaelt(NXLL_ERROR, QStringLiteral("Doppelte TeamID 1 gefunden")));
    EXPECT_EQ(od->Teams()[1]->TeamID(), 1);
    EXPECT_EQ(text.count("<Team TeamID=\"1\" "), 2);
}

} // namespace

namespace {

// A tournament name of aBytes UTF-8 bytes, umlauts (two bytes each) among plain letters; aEnde
// is its last character.
QString NameMitBytes(qsizetype aBytes, QChar aEnde = QLatin1Char('z'))
{
    static const QString muster = QStringLiteral("Große Überraschung Öl Ärger ");
    QString name;
    qsizetype bytes = 0;
    while (bytes + 4 < aBytes) {
        const QChar c = muster.at(name.size() % muster.size());
        name += c;
        bytes += c.unicode() < 0x80 ? 1 : 2;
    }
    name += QString(aBytes - 1 - bytes, QLatin1Char('x'));
    return name + aEnde;
}

qsizetype Utf8Bytes(const QString& aText)
{
    return aText.toUtf8().size();
}

// A tournament's name of any length gives folders and files the file system takes: names that
// fit keep today's names exactly, longer ones are shortened readably and stay distinct; the
// name itself stays whole. The tournament file, a table snapshot and a discipline snapshot are
// written into them.
TEST_F(ZustandsdateiTest, LangeNamenGebenOrdnerDieDasDateisystemNimmt)
{
    std::set<QString> ordnernamen;
    for (const qsizetype bytes : {200, 250, 300, 5000}) {
        SCOPED_TRACE(bytes);
        for (const QChar ende : {QLatin1Char('a'), QLatin1Char('b')}) {
            const QString name = NameMitBytes(bytes, ende);
            ASSERT_EQ(Utf8Bytes(name), bytes);
            QByteArray datei = MinimaleDatei();
            datei.replace("Name=\"Sommer &amp; Sonne\"", "Name=\"" + name.toUtf8() + "\"");
            const auto geladen = fDaten->LadeTurnierdatei(datei);
            ASSERT_TRUE(geladen) << geladen.error().toStdString();
            TTurnier* turnier = fDaten->Turnier();
            EXPECT_EQ(turnier->Name(), name);
            const QString erwartet = name + QStringLiteral("_Bonn_05_07_2022");
            if (Utf8Bytes(erwartet) <= 244)
                EXPECT_EQ(turnier->Dateiname(), erwartet) << "a name that fits is kept as it is";
            else
                EXPECT_TRUE(turnier->Dateiname().startsWith(name.left(40)));
            EXPECT_LE(Utf8Bytes(turnier->Dateiname() + QStringLiteral(".xml")), 255);
            ASSERT_TRUE(QFileInfo(turnier->BackupVerz()).isDir()) << turnier->BackupVerz().left(300).toStdString();
            ASSERT_TRUE(QFileInfo(turnier->ErgebnisVerz()).isDir());
            EXPECT_EQ(QDir(turnier->BackupVerz()).dirName(), turnier->Dateiname());
            EXPECT_LE(Utf8Bytes(QDir(turnier->ErgebnisVerz()).dirName()), 255);
            // The restore dialog still reads place and date from the folder's name.
            const auto verzeichnis = TurnierVerzeichnisAusOrdnername(turnier->Dateiname());
            ASSERT_TRUE(verzeichnis.has_value());
            EXPECT_EQ(verzeichnis->Turnierdatum().date(), QDate(2022, 7, 5));
            ordnernamen.insert(turnier->Dateiname());

            fDaten->SetXMLDatei(fDaten->BackupVerz() + turnier->Dateiname() + QStringLiteral(".xml"));
            const auto gespeichert = fDaten->SaveAsXML();
            EXPECT_TRUE(gespeichert) << gespeichert.error().toStdString();
            const auto tische = fDaten->SaveTischeAsXML(QStringLiteral("Test"));
            EXPECT_TRUE(tische) << tische.error().toStdString();
            TDisziplin* disziplin = turnier->Disziplin(0);
            ASSERT_NE(disziplin, nullptr);
            disziplin->SetBackupVerz();
            const auto status = disziplin->SaveStatusAsXML(QStringLiteral("Test"), false);
            EXPECT_TRUE(status) << status.error().toStdString();
            // Read back, the file gives the same tournament and the same folders.
            const QString backup = turnier->BackupVerz();
            const auto wieder = fDaten->LadeTurnierdateiAusDatei(fDaten->XMLDatei());
            ASSERT_TRUE(wieder) << wieder.error().toStdString();
            EXPECT_EQ(fDaten->Turnier()->Name(), name);
            EXPECT_EQ(fDaten->Turnier()->BackupVerz(), backup);
        }
    }
    EXPECT_EQ(ordnernamen.size(), 8u) << "names that differ only at their end keep apart";
}

// The sanitizers slow every step down several times.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kZeitfaktorZustandsdatei = 5.0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr double kZeitfaktorZustandsdatei = 5.0;
#else
constexpr double kZeitfaktorZustandsdatei = 1.0;
#endif
#else
constexpr double kZeitfaktorZustandsdatei = 1.0;
#endif

// A name of many megabytes loads in time linear in the file, without copying the name for every
// folder built from it (today about 0.1 s of the thread's time per megabyte).
TEST_F(ZustandsdateiTest, RiesigerNameLaedtLinear)
{
    const QString name = NameMitBytes(8 * 1024 * 1024);
    QByteArray datei = MinimaleDatei();
    datei.replace("Name=\"Sommer &amp; Sonne\"", "Name=\"" + name.toUtf8() + "\"");
    const auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
    };
    const double anfang = cpu();
    const auto geladen = fDaten->LadeTurnierdatei(datei);
    const double sekunden = cpu() - anfang;
    ASSERT_TRUE(geladen) << geladen.error().toStdString();
    EXPECT_EQ(fDaten->Turnier()->Name().size(), name.size());
    EXPECT_TRUE(QFileInfo(fDaten->Turnier()->BackupVerz()).isDir());
    EXPECT_LT(sekunden, 2.0 * kZeitfaktorZustandsdatei) << sekunden;
}

} // namespace
