// The pre-registration sync against the test server when it fails half-way: the server refuses
// every removal, goes away after the 1st, 3rd or 6th write, refuses the registration of a moved
// row, or the program ends after the moves. The rows are the collisions of team ids (a local
// team's id, two rows sharing one, the counter's next id, none) with a local team's players
// under another id or sharing its key, or random ones. After a second sync with the server back
// every pair of players is one team, locally and centrally, each team's row is the one under
// its slot and id, a third sync changes nothing and the tournament file keeps every team. The
// registration dialog names what failed and takes no registration while its sync runs.

#include "anmeldehilfen.h"
#include "support/eigenetcpports.h"
#include "pghauptfenstertest.h"
#include "kindprogramm.h"
#include "voranmeldungsweg.h"

#include <QCheckBox>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <atomic>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "db/tdatenbankauftrag.h"
#include "db/tpostgresqldatenbank.h"
#include "db/tsqldatenbankmodul.h"
#include "engines/tdisziplin.h"
#include "model/ports/idatenbankteams.h"
#include "model/tdatenbankaktion.h"
#include "model/tdatendateien.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "model/tvoranmeldungsabgleich.h"
#include "support/bildschirmfoto.h"
#include "support/monitorkind.h"
#include "support/recordingports.h"
#include "support/voranmeldungsrunden.h"
#include "ui/main/tformturnier.h"
#include "ui/registration/tteamsdlg.h"
#include "ui/registration/tvoranmeldungsabgleichlauf.h"
#include "ui_tteamsdlg.h"
#include "utility/tdatamoduletranslation.h"

using namespace hauptfenstertest;

namespace {

// How the first sync fails.
enum class TStoerung {
    Keine,
    EntfernenVerweigert,      // the server refuses every removal (a rule on its table)
    WegNach1,                 // the server gone after the 1st write
    WegNach3,                 // ... after the 3rd
    WegNach6,                 // ... after the 6th
    UmzugVerweigert,          // the registration of the first moved row refused
    ProgrammendeNachUmzuegen, // the moved rows registered, then the program ended
};

// Passes the sync's calls to the central database until the failure it plays.
class TGestoerteDatenbank : public IDatenbankTeams
{
public:
    TGestoerteDatenbank(IDatenbankTeams& aDatenbank, TStoerung aStoerung) : FDatenbank(aDatenbank), FStoerung(aStoerung)
    {
        FGrenze = aStoerung == TStoerung::WegNach1   ? 1
                  : aStoerung == TStoerung::WegNach3 ? 3
                  : aStoerung == TStoerung::WegNach6 ? 6
                                                     : -1;
    }
    // The server (or the program) gone after aGrenze writes.
    TGestoerteDatenbank(IDatenbankTeams& aDatenbank, int aGrenze) : FDatenbank(aDatenbank), FStoerung(TStoerung::Keine), FGrenze(aGrenze) {}

    // Writes refused so far.
    [[nodiscard]] int Abgewiesen() const { return FAbgewiesen; }

    bool IsConnected() override { return FDatenbank.IsConnected(); }
    tl::expected<std::vector<std::unique_ptr<TTeam>>, QString> LadeVorangemeldeteTeams(int aTurnierID) override
    {
        return FDatenbank.LadeVorangemeldeteTeams(aTurnierID);
    }
    bool TeamAnmelden(TDatenbankAktion& aAktion) override
    {
        // A moved row is registered without a local team behind it.
        const bool umzug = aAktion.Source() == nullptr;
        if (Weg() || (FStoerung == TStoerung::ProgrammendeNachUmzuegen && !umzug)) {
            ++FAbgewiesen;
            return false;
        }
        if (FStoerung == TStoerung::UmzugVerweigert && umzug && !FVerweigert) {
            FVerweigert = true;
            return false;
        }
        ++FSchreibvorgaenge;
        return FDatenbank.TeamAnmelden(aAktion);
    }
    bool TeamEntfernen(TDatenbankAktion& aAktion) override
    {
        if (Weg() || FStoerung == TStoerung::ProgrammendeNachUmzuegen) {
            ++FAbgewiesen;
            return false;
        }
        ++FSchreibvorgaenge;
        return FDatenbank.TeamEntfernen(aAktion);
    }
    std::unique_ptr<TSpieler> GetSpielerByID(qint64 aSpielerID) override
    {
        return Weg() ? nullptr : FDatenbank.GetSpielerByID(aSpielerID);
    }

private:
    [[nodiscard]] bool Weg() const { return FGrenze >= 0 && FSchreibvorgaenge >= FGrenze; }

    IDatenbankTeams& FDatenbank;
    TStoerung FStoerung;
    int FGrenze = -1;
    int FSchreibvorgaenge = 0;
    int FAbgewiesen = 0;
    bool FVerweigert = false;
};

// A central row to write before the sync: team id (or one of the markers below), slot, players
// by their index (-1: none), pre-registration number and paid.
constexpr int kIDLokal1 = -101;
constexpr int kIDLokal2 = -102;
constexpr int kIDLokal3 = -103;
constexpr int kIDNaechste = -200;
struct TVorgabezeile {
    int TeamID;
    int Slot;
    int Spieler1;
    int Spieler2;
    int Nr = 0;
    bool Bezahlt = false;
};

// The collisions: a row under the first local team's id (another pair), two rows sharing an id,
// the counter's next id, two rows without id (the same pair in two slots), the second local
// team's players in the other order under another id (pre-registered as number 7, paid), a row
// sharing the third local team's key (whose own row is a pre-registration), the pair of the
// next-id row once more, a row without players, and the first local team's players under
// another id (number 5, paid).
const std::vector<TVorgabezeile> kKollisionen = {
    {kIDLokal1, 0, 6, 7},  {50, 0, 8, 9},      {50, 0, 10, 11},        {kIDNaechste, 0, 12, 13},
    {0, 0, 14, 15},        {0, 4, 14, 15},     {70, 0, 3, 2, 7, true}, {kIDLokal3, 0, 8, 10},
    {80, 0, 13, 12, 4, true}, {0, 0, -1, -1},    {71, 0, 0, 1, 5, true},
};

// Ids crossed: the three local teams were keyed in while the server was out of reach (they have
// no central row), in another order than they pre-registered online, so that each one's id holds
// the next one's pre-registration (a ring of three), and the first one's id holds a further pair,
// which moves.
constexpr quint32 kSeedKreuz = 1;
const std::vector<TVorgabezeile> kKreuz = {
    {kIDLokal1, 0, 2, 3, 4, true}, {kIDLokal2, 0, 4, 5, 5, false}, {kIDLokal3, 0, 0, 1, 6, true},
    {kIDLokal1, 0, 8, 9, 8, false},
};
// What each local team (by its index) holds afterwards: the number and paid of its players' row
// (the third was paid locally already).
const std::vector<std::pair<int, bool>> kKreuzDaten = {{6, true}, {4, true}, {5, true}};

// Rows drawn with a fixed seed: ids from the collisions, players mostly those of local teams.
std::vector<TVorgabezeile> Zufallszeilen(quint32 aSeed)
{
    QRandomGenerator zufall(aSeed);
    std::vector<TVorgabezeile> zeilen;
    const int ids[] = {0, kIDLokal1, kIDLokal2, kIDLokal3, 50, kIDNaechste, 60, 61, 62};
    for (int i = 0; i < 24; ++i) {
        TVorgabezeile zeile{ids[zufall.bounded(9)], zufall.bounded(5) == 0 ? 4 : 0, -1, -1,
                            static_cast<int>(zufall.bounded(6)), zufall.bounded(2) == 1};
        const int art = zufall.bounded(20);
        if (art >= 1) {
            zeile.Spieler1 = zufall.bounded(art < 10 ? 6 : 12);
            if (art >= 3)
                do
                    zeile.Spieler2 = zufall.bounded(art < 10 ? 6 : 12);
                while (zeile.Spieler2 == zeile.Spieler1);
        }
        zeilen.push_back(zeile);
    }
    return zeilen;
}

using namespace kindprogramm;

class VoranmeldungsabgleichPg : public PgHauptfensterTest
{
protected:
    // The parts this test program plays as a child program of a test (Kindprogramm).
    void KindProgrammende(const TKindkanal& aKanal);
    void KindGleichzeitig(const TKindkanal& aKanal);

    void TearDown() override
    {
        if (fTurnierID != -1)
            Sperre(false);
        PgHauptfensterTest::TearDown();
    }

    QSqlQuery Anfrage(const QString& aText, const std::map<QString, QVariant>& aWerte = {})
    {
        QSqlQuery query(QSqlDatabase::database(fPruefName));
        query.prepare(aText);
        for (const auto& [name, wert] : aWerte)
            query.bindValue(name, wert);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        return query;
    }

    // The server refuses (or takes again) the removal of the tournament's rows.
    void Sperre(bool aAn)
    {
        Anfrage(aAn ? QStringLiteral("INSERT INTO teams_loeschsperre VALUES (:t) ON CONFLICT DO NOTHING")
                    : QStringLiteral("DELETE FROM teams_loeschsperre WHERE turnierid = :t"),
                {{QStringLiteral(":t"), fTurnierID}});
    }

    // A tournament the central database knows with the doubles OD (slot 0) and DD (slot 4),
    // sixteen players and three local teams of OD registered centrally as the worker does it:
    // (0, 1), (2, 3) and (4, 5); with aVorangemeldet all three are pre-registrations (numbers
    // 1 to 3), else only the third (number 3, paid).
    void Aufbauen(bool aVorangemeldet, qint64 aSpielerBasis = 7730001)
    {
        auto turnier = std::make_unique<TTurnier>();
        turnier->SetName(QStringLiteral("Abgleich ") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        turnier->SetOrt(QStringLiteral("Ort"));
        turnier->SetTurnierstart(QDateTime(QDate(2024, 5, 4), QTime(10, 0)));
        for (const auto& [slot, name] : {std::pair{0, "OD"}, std::pair{4, "DD"}}) {
            auto disziplin = std::make_unique<TDisziplin>();
            disziplin->SetID(slot);
            disziplin->SetBezeichnung(QString::fromLatin1(name));
            turnier->SetDisziplin(slot, std::move(disziplin));
        }
        TTurnier* live = turnier.get();
        Daten()->SetTurnier(std::move(turnier));
        // Its tournament file, which the sync writes before rows go.
        const QString datei = Pfad(QStringLiteral("backup/") + live->Dateiname() + QStringLiteral(".xml"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(datei).absolutePath()));
        Daten()->SetXMLDatei(datei);
        TDatenbankAktion anlegen(live, AKTION_TURNIER_ERSTELLEN, 1);
        ASSERT_TRUE(GDatenbank()->FuehreAktionAus(anlegen).Erfolgreich());
        fTurnierID = anlegen.TurnierID();
        live->SetID(fTurnierID);

        fSpieler.clear();
        fSpielerBasis = aSpielerBasis;
        for (int i = 0; i < 16; ++i)
            fSpieler.push_back(ZentralerSpieler(aSpielerBasis + i, QStringLiteral("V%1").arg(i), QStringLiteral("Abgleich"),
                                                QStringLiteral("t-%1").arg(aSpielerBasis + i)));
        fLokal.clear();
        TDisziplin* od = live->Disziplin(0);
        for (int i = 0; i < 3; ++i) {
            TTeam* team = od->AddTeam(std::make_unique<TTeam>(-1, 0));
            team->SetSpieler1(fSpieler[static_cast<std::size_t>(2 * i)]);
            team->SetSpieler2(fSpieler[static_cast<std::size_t>(2 * i + 1)]);
            fSpieler[static_cast<std::size_t>(2 * i)]->AddTeam(team, od, false);
            fSpieler[static_cast<std::size_t>(2 * i + 1)]->AddTeam(team, od, false);
            if (aVorangemeldet || i == 2) {
                team->SetVorangemeldet(true);
                team->SetVoranmeldungNr(i + 1);
                team->SetBezahlt(!aVorangemeldet);
            }
            TDatenbankAktion anmelden(team, AKTION_TEAM_ANMELDEN);
            ASSERT_TRUE(GDatenbank()->FuehreAktionAus(anmelden).Erfolgreich());
            team->SetDBID(anmelden.Int_Param()[0]);
            fLokal.push_back(team);
        }
    }

    // Writes the rows as another program does and returns what the tournament must hold
    // afterwards: each pair of players (unordered) once per slot, and each row without players.
    std::multiset<std::tuple<int, qint64, qint64>> SchreibeZeilen(const std::vector<TVorgabezeile>& aZeilen)
    {
        const int naechste = IDCounter_Teams().load();
        const auto id = [&](int aSpieler) { return aSpieler < 0 ? qint64(-1) : fSpieler[static_cast<std::size_t>(aSpieler)]->ID(); };
        std::set<std::tuple<int, qint64, qint64>> paare;
        std::multiset<std::tuple<int, qint64, qint64>> soll;
        for (const TTeam* team : fLokal)
            paare.insert({0, std::min(team->Spieler1()->ID(), team->Spieler2()->ID()),
                          std::max(team->Spieler1()->ID(), team->Spieler2()->ID())});
        for (const TVorgabezeile& zeile : aZeilen) {
            int teamid = zeile.TeamID;
            if (teamid == kIDLokal1 || teamid == kIDLokal2 || teamid == kIDLokal3)
                teamid = fLokal[static_cast<std::size_t>(kIDLokal1 - teamid)]->TeamID();
            else if (teamid == kIDNaechste)
                teamid = naechste;
            const qint64 s1 = id(zeile.Spieler1);
            const qint64 s2 = id(zeile.Spieler2);
            Anfrage(QStringLiteral("INSERT INTO teams (turnierid, teamid, disziplinid, spieler1_id, spieler2_id, "
                                   "vorangemeldet, voranmeldung_nr, bezahlt) VALUES (:t, :id, :d, :s1, :s2, true, :nr, :b)"),
                    {{QStringLiteral(":t"), fTurnierID},
                     {QStringLiteral(":id"), teamid},
                     {QStringLiteral(":d"), zeile.Slot},
                     {QStringLiteral(":s1"), s1},
                     {QStringLiteral(":s2"), s2},
                     {QStringLiteral(":nr"), zeile.Nr},
                     {QStringLiteral(":b"), zeile.Bezahlt}});
            if (s1 == -1 && s2 == -1)
                soll.insert({zeile.Slot, -1, -1});
            else
                paare.insert({zeile.Slot, std::min(s1, s2), std::max(s1, s2)});
        }
        soll.insert(paare.begin(), paare.end());
        return soll;
    }

    // The tournament's teams as (slot, id, player 1, player 2).
    // (of aTurnier, else of the hub's current tournament)
    static std::multiset<std::tuple<int, int, qint64, qint64>> LokaleTeams(const TTurnier* aTurnier = nullptr)
    {
        std::multiset<std::tuple<int, int, qint64, qint64>> teams;
        const TTurnier& turnier = aTurnier ? *aTurnier : *Daten()->Turnier();
        for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot)
            if (const TDisziplin* disziplin = turnier.Disziplin(slot))
                for (const TTeam* team : disziplin->Teams())
                    teams.insert({slot, team->TeamID(), team->Spieler1() ? team->Spieler1()->ID() : -1,
                                  team->Spieler2() ? team->Spieler2()->ID() : -1});
        return teams;
    }
    std::multiset<std::tuple<int, int, qint64, qint64>> ZentraleZeilen()
    {
        std::multiset<std::tuple<int, int, qint64, qint64>> zeilen;
        QSqlQuery query = Anfrage(QStringLiteral("SELECT disziplinid, teamid, spieler1_id, spieler2_id FROM teams "
                                                 "WHERE turnierid = :t"),
                                  {{QStringLiteral(":t"), fTurnierID}});
        while (query.next())
            zeilen.insert({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toLongLong(),
                           query.value(3).toLongLong()});
        return zeilen;
    }
    // Every column the sync may change, row by row.
    QString ZeilenText()
    {
        QStringList text;
        QSqlQuery query = Anfrage(QStringLiteral("SELECT id, disziplinid, teamid, spieler1_id, spieler2_id, vorangemeldet, "
                                                 "voranmeldung_nr, bezahlt FROM teams WHERE turnierid = :t ORDER BY id"),
                                  {{QStringLiteral(":t"), fTurnierID}});
        while (query.next()) {
            QStringList spalten;
            for (int i = 0; i < 8; ++i)
                spalten << query.value(i).toString();
            text << spalten.join(QLatin1Char(','));
        }
        return text.join(QLatin1Char(' '));
    }

    template <class T>
    static std::string Text(const std::multiset<T>& aMenge)
    {
        std::string text;
        for (const T& eintrag : aMenge) {
            text += "(";
            std::apply([&](const auto&... aTeil) { ((text += std::to_string(aTeil) + " "), ...); }, eintrag);
            text += ") ";
        }
        return text;
    }
    // Each team's pair (unordered) within its slot.
    static std::multiset<std::tuple<int, qint64, qint64>> Paare(const std::multiset<std::tuple<int, int, qint64, qint64>>& aTeams)
    {
        std::multiset<std::tuple<int, qint64, qint64>> paare;
        for (const auto& [slot, id, s1, s2] : aTeams)
            paare.insert({slot, std::min(s1, s2), std::max(s1, s2)});
        return paare;
    }

    // Every pair once locally and centrally, each team's row under its slot and id, every id
    // given once.
    void PruefeEndstand(const std::string& aWann, const std::multiset<std::tuple<int, qint64, qint64>>& aSoll)
    {
        const auto lokal = LokaleTeams();
        EXPECT_EQ(Text(ZentraleZeilen()), Text(lokal)) << aWann;
        EXPECT_EQ(Text(Paare(lokal)), Text(aSoll)) << aWann;
        std::set<int> ids;
        for (const auto& [slot, id, s1, s2] : lokal) {
            EXPECT_TRUE(ids.insert(id).second) << aWann << ": TeamID " << id << " twice";
            EXPECT_GT(id, 0) << aWann;
        }
    }

    // No pair twice in a slot (rows without players are no pair).
    static void KeinPaarDoppelt(const std::string& aWann, const std::multiset<std::tuple<int, int, qint64, qint64>>& aTeams)
    {
        const auto paare = Paare(aTeams);
        for (const auto& paar : std::set<std::tuple<int, qint64, qint64>>(paare.begin(), paare.end())) {
            if (std::get<1>(paar) != -1 || std::get<2>(paar) != -1) {
                EXPECT_EQ(paare.count(paar), 1u) << aWann << ": pair " << std::get<1>(paar) << "/" << std::get<2>(paar)
                                                 << " in slot " << std::get<0>(paar);
            }
        }
    }

    // The local teams' central rows are gone: they were keyed in while the server was away.
    void OhneZentraleZeilen()
    {
        Anfrage(QStringLiteral("DELETE FROM teams WHERE turnierid = :t"), {{QStringLiteral(":t"), fTurnierID}});
    }

    // Each local team of the set-up (found by its players, since a reload makes new objects)
    // holds aDaten (number, paid) and pre-registered, and so does its central row.
    void PruefeDaten(const std::string& aWann, const std::vector<std::pair<int, bool>>& aDaten)
    {
        const TDisziplin* od = Daten()->Turnier()->Disziplin(0);
        for (std::size_t i = 0; i < aDaten.size(); ++i) {
            const TSpieler* erster = fSpieler[2 * i];
            const auto team = std::find_if(od->Teams().begin(), od->Teams().end(), [&](const TTeam* t) {
                return (t->Spieler1() && t->Spieler1()->ID() == erster->ID()) || (t->Spieler2() && t->Spieler2()->ID() == erster->ID());
            });
            ASSERT_NE(team, od->Teams().end()) << aWann << ": team " << i;
            const auto [nr, bezahlt] = aDaten[i];
            EXPECT_TRUE((*team)->Vorangemeldet()) << aWann << ": team " << i;
            EXPECT_EQ((*team)->VoranmeldungNr(), nr) << aWann << ": team " << i;
            EXPECT_EQ((*team)->Bezahlt(), bezahlt) << aWann << ": team " << i;
            QSqlQuery zeile = Anfrage(QStringLiteral("SELECT vorangemeldet, voranmeldung_nr, bezahlt FROM teams "
                                                     "WHERE turnierid = :t AND disziplinid = 0 AND teamid = :id"),
                                      {{QStringLiteral(":t"), fTurnierID}, {QStringLiteral(":id"), (*team)->TeamID()}});
            ASSERT_TRUE(zeile.next()) << aWann << ": team " << i;
            EXPECT_TRUE(zeile.value(0).toBool()) << aWann << ": team " << i;
            EXPECT_EQ(zeile.value(1).toInt(), nr) << aWann << ": team " << i;
            EXPECT_EQ(zeile.value(2).toBool(), bezahlt) << aWann << ": team " << i;
        }
    }

    // "Onlineliste abgleichen" for the loaded tournament as the program runs it: the main
    // window's sync, its database part on a thread of its own, to its end. Its message.
    QString ImProgrammAbgleichen()
    {
        TVoranmeldungsabgleichLauf* lauf = fFenster ? fFenster->AnmeldungAnbindung().Abgleich : nullptr;
        if (!lauf) {
            ADD_FAILURE() << "no main window";
            return {};
        }
        TNotizRueckfrage hinweise;
        IRueckfragePort* vorher = Daten()->Rueckfrage();
        Daten()->SetRueckfrage(&hinweise);
        const QString fehler = lauf->Starte(*Daten()->Turnier());
        EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !lauf->Laeuft(); }, 60000));
        Daten()->SetRueckfrage(vorher);
        return hinweise.Texte.join(QLatin1Char('|'));
    }

    // The server takes statements again after a refused one.
    static void ServerWiederDa()
    {
        if (GDatenbank()->GetDBError() || GDatenbank()->Unterbrochen()) {
            ASSERT_TRUE(Daten()->ResetDBConnection());
        }
        ASSERT_FALSE(GDatenbank()->GetDBError());
    }

    // The tournament of Aufbauen (its three local teams with their central rows) kept as the
    // file of a live pre-registration a month ahead, with aZeilen written centrally (aSoll: as
    // SchreibeZeilen); the start screen has no tournament, so the hub lets it go. Returns the file.
    QString VoranmeldungAnlegen(const std::vector<TVorgabezeile>& aZeilen,
                                std::multiset<std::tuple<int, qint64, qint64>>* aSoll = nullptr)
    {
        Aufbauen(false);
        if (HasFatalFailure())
            return {};
        const auto soll = SchreibeZeilen(aZeilen);
        if (aSoll)
            *aSoll = soll;
        fLokal.clear();
        return voranmeldungsweg::AlsVoranmeldungSpeichern();
    }

    // The way into "Voranmeldungen bearbeiten" of the pre-registration of Aufbauen whose first
    // team's players have a second central row (number 555, paid) and whose pair (6, 7) is
    // pre-registered centrally only; the hub's questions and notes go to aHinweise.
    void ZweiZeilenBearbeiten(voranmeldungsweg::TVoranmeldungsweg& aWeg, TNotizRueckfrage& aHinweise)
    {
        aWeg.VorDerWahl = [this, &aWeg, &aHinweise] {
            Daten()->SetRueckfrage(&aHinweise);
            aWeg.Datei = VoranmeldungAnlegen({{71, 0, 0, 1, 555, true}, {72, 0, 6, 7}});
        };
    }
    // The file aDatei holds what a complete sync of ZweiZeilenBearbeiten brings: the first team
    // with the second row's data and the centrally pre-registered pair, four teams.
    void PruefeZweiZeilenImSpeicherstand(const QString& aDatei) const
    {
        const auto frisch = voranmeldungsweg::LiesVoranmeldung(aDatei);
        ASSERT_NE(frisch, nullptr) << aDatei.toStdString();
        EXPECT_EQ(frisch->Disziplin(0)->Teams().size(), 4u);
        EXPECT_TRUE(HatTeam(*frisch, 0, 555, true));
        EXPECT_TRUE(HatTeam(*frisch, 6, -1, false));
    }

    // In aTurnier (read from a file) the team of the players aErster and aErster + 1 in OD with
    // aNr and aBezahlt, pre-registered; false when there is none.
    bool HatTeam(const TTurnier& aTurnier, int aErster, int aNr, bool aBezahlt) const
    {
        const TDisziplin* od = aTurnier.Disziplin(0);
        if (!od)
            return false;
        // The players of this process, else (a child program's) by their ids.
        const auto id = [&](int aIndex) {
            return aIndex < static_cast<int>(fSpieler.size()) ? fSpieler[static_cast<std::size_t>(aIndex)]->ID()
                                                               : fSpielerBasis + aIndex;
        };
        const qint64 s1 = id(aErster);
        const qint64 s2 = id(aErster + 1);
        return std::any_of(od->Teams().begin(), od->Teams().end(), [&](const TTeam* t) {
            const qint64 a = t->Spieler1() ? t->Spieler1()->ID() : -1;
            const qint64 b = t->Spieler2() ? t->Spieler2()->ID() : -1;
            return std::min(a, b) == std::min(s1, s2) && std::max(a, b) == std::max(s1, s2)
                   && (aNr < 0 || (t->Vorangemeldet() && t->VoranmeldungNr() == aNr && t->Bezahlt() == aBezahlt));
        });
    }

    qint64 fTurnierID = -1;
    // The central id of the first player of Aufbauen (the others follow), for a test that has
    // not made them itself.
    qint64 fSpielerBasis = 7730001;
    std::vector<TSpieler*> fSpieler;
    std::vector<TTeam*> fLokal;
};

struct TStoerfall {
    TStoerung Stoerung;
    // 0: the collisions; else the seed of random rows.
    quint32 Seed;
};

void PrintTo(const TStoerfall& aFall, std::ostream* aAus)
{
    *aAus << static_cast<int>(aFall.Stoerung) << "/" << aFall.Seed;
}

std::string StoerfallName(const ::testing::TestParamInfo<TStoerfall>& aInfo)
{
    static const char* const namen[] = {"Keine",    "EntfernenVerweigert", "WegNach1",
                                        "WegNach3", "WegNach6",            "UmzugVerweigert",
                                        "ProgrammendeNachUmzuegen"};
    return std::string(namen[static_cast<int>(aInfo.param.Stoerung)])
           + (aInfo.param.Seed == 0            ? std::string("_Kollisionen")
              : aInfo.param.Seed == kSeedKreuz ? std::string("_Kreuz")
                                               : "_Zufall" + std::to_string(aInfo.param.Seed));
}

class VoranmeldungsabgleichStoerung : public VoranmeldungsabgleichPg, public ::testing::WithParamInterface<TStoerfall>
{
};

TEST_P(VoranmeldungsabgleichStoerung, NachDemZweitenAbgleichIstJedesPaarEinTeam)
{
    const TStoerfall& fall = GetParam();
    Starte();
    ASSERT_NE(GDatenbank(), nullptr);
    const bool kreuz = fall.Seed == kSeedKreuz;
    Aufbauen(fall.Seed != 0 && !kreuz);
    ASSERT_FALSE(HasFatalFailure());
    if (kreuz)
        OhneZentraleZeilen();
    const auto soll = SchreibeZeilen(fall.Seed == 0 ? kKollisionen : kreuz ? kKreuz : Zufallszeilen(fall.Seed));
    TTurnier* turnier = Daten()->Turnier();

    // The first sync fails half-way; the teams it took in are still one per pair.
    if (fall.Stoerung == TStoerung::EntfernenVerweigert)
        Sperre(true);
    TGestoerteDatenbank gestoert(*GDatenbank(), fall.Stoerung);
    if (fall.Stoerung == TStoerung::ProgrammendeNachUmzuegen) {
        std::optional<TVoranmeldungsAbgleich> abgleich = turnier->VoranmeldungenPlanen();
        ASSERT_TRUE(abgleich.has_value());
        abgleich->Laden(gestoert);
    } else {
        (void)voranmeldungsrunden::Abgleichen(*turnier, gestoert);
    }
    KeinPaarDoppelt("after the failed sync", LokaleTeams());
    // A sync in which nothing fails gets there by itself, whatever the ids.
    if (fall.Stoerung == TStoerung::Keine) {
        PruefeEndstand("after the first sync", soll);
        if (kreuz)
            PruefeDaten("after the first sync", kKreuzDaten);
    }

    // The server is back: the second sync completes what the first left.
    Sperre(false);
    ServerWiederDa();
    ASSERT_FALSE(HasFatalFailure());
    ImProgrammAbgleichen();
    PruefeEndstand("after the second sync", soll);
    KeinPaarDoppelt("central rows", ZentraleZeilen());

    if (kreuz)
        PruefeDaten("after the second sync", kKreuzDaten);
    if (fall.Seed == 0) {
        // The first and second team's pre-registrations under another id and the third's row
        // that shared its key: each keeps pre-registered, number and paid, locally and centrally.
        for (const auto& [team, nr] : {std::pair{fLokal[0], 5}, std::pair{fLokal[1], 7}, std::pair{fLokal[2], 3}}) {
            EXPECT_TRUE(team->Vorangemeldet()) << nr;
            EXPECT_EQ(team->VoranmeldungNr(), nr);
            EXPECT_TRUE(team->Bezahlt()) << nr;
            QSqlQuery zeile = Anfrage(QStringLiteral("SELECT vorangemeldet, voranmeldung_nr, bezahlt FROM teams "
                                                     "WHERE turnierid = :t AND disziplinid = 0 AND teamid = :id"),
                                      {{QStringLiteral(":t"), fTurnierID}, {QStringLiteral(":id"), team->TeamID()}});
            ASSERT_TRUE(zeile.next()) << nr;
            EXPECT_TRUE(zeile.value(0).toBool()) << nr;
            EXPECT_EQ(zeile.value(1).toInt(), nr);
            EXPECT_TRUE(zeile.value(2).toBool()) << nr;
        }
    }

    // A third sync changes nothing.
    const QString zeilen = ZeilenText();
    const auto teams = LokaleTeams();
    ImProgrammAbgleichen();
    EXPECT_EQ(ZeilenText().toStdString(), zeilen.toStdString());
    EXPECT_EQ(Text(LokaleTeams()), Text(teams));

    // The tournament file keeps every team.
    const QString datei = Pfad(QStringLiteral("backup/abgleich_stoerung.xml"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(datei).absolutePath()));
    ASSERT_TRUE(Daten()->SaveAsXML(datei));
    const auto geladen = Daten()->LadeTurnierdateiAusDatei(datei);
    ASSERT_TRUE(geladen) << geladen.error().toStdString();
    EXPECT_EQ(Text(LokaleTeams()), Text(teams));
}

INSTANTIATE_TEST_SUITE_P(
    Fehlerstellen, VoranmeldungsabgleichStoerung,
    ::testing::Values(TStoerfall{TStoerung::Keine, 0}, TStoerfall{TStoerung::EntfernenVerweigert, 0},
                      TStoerfall{TStoerung::WegNach1, 0}, TStoerfall{TStoerung::WegNach3, 0},
                      TStoerfall{TStoerung::WegNach6, 0}, TStoerfall{TStoerung::UmzugVerweigert, 0},
                      TStoerfall{TStoerung::ProgrammendeNachUmzuegen, 0}, TStoerfall{TStoerung::EntfernenVerweigert, 11},
                      TStoerfall{TStoerung::WegNach3, 12}, TStoerfall{TStoerung::WegNach6, 13},
                      TStoerfall{TStoerung::UmzugVerweigert, 14}, TStoerfall{TStoerung::ProgrammendeNachUmzuegen, 15},
                      TStoerfall{TStoerung::WegNach1, 16}, TStoerfall{TStoerung::Keine, 17},
                      TStoerfall{TStoerung::Keine, kSeedKreuz}, TStoerfall{TStoerung::EntfernenVerweigert, kSeedKreuz},
                      TStoerfall{TStoerung::WegNach1, kSeedKreuz}, TStoerfall{TStoerung::WegNach3, kSeedKreuz},
                      TStoerfall{TStoerung::UmzugVerweigert, kSeedKreuz},
                      TStoerfall{TStoerung::ProgrammendeNachUmzuegen, kSeedKreuz}),
    StoerfallName);

// The sync of crossed ids cut off after every write in turn, as when the program ends there: the
// tournament file keeps what the sync's first round gave the teams before it wrote, the answer
// of its writes never comes. Started again from its file, the program's next sync makes every
// pair one team, locally and centrally, and each keeps the data of its players' row.
TEST_F(VoranmeldungsabgleichPg, KreuzungUeberstehtJedesProgrammende)
{
    Starte();
    ASSERT_NE(GDatenbank(), nullptr);
    const QString datei = Pfad(QStringLiteral("backup/kreuz.xml"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(datei).absolutePath()));
    for (int grenze = 0;; ++grenze) {
        SCOPED_TRACE("program ended after write " + std::to_string(grenze));
        Aufbauen(false, 7740001 + 100 * grenze);
        ASSERT_FALSE(HasFatalFailure());
        OhneZentraleZeilen();
        const auto soll = SchreibeZeilen(kKreuz);
        ASSERT_TRUE(Daten()->SaveAsXML(datei));

        TTurnier* turnier = Daten()->Turnier();
        TGestoerteDatenbank gestoert(*GDatenbank(), grenze);
        std::optional<TVoranmeldungsAbgleich> abgleich = turnier->VoranmeldungenPlanen();
        ASSERT_TRUE(abgleich.has_value());
        abgleich->DatenZuerst = true;
        abgleich->Laden(gestoert);
        if (abgleich->DatenVorab) {
            // As the main window does before the sync writes: the data taken, the file saved.
            turnier->VoranmeldungenUebernehmen(*abgleich);
            ASSERT_TRUE(Daten()->SaveAsXML(datei));
            abgleich = turnier->VoranmeldungenPlanen();
            ASSERT_TRUE(abgleich.has_value());
            abgleich->Laden(gestoert);
        }
        const bool ganz = gestoert.Abgewiesen() == 0;

        const auto geladen = Daten()->LadeTurnierdateiAusDatei(datei);
        ASSERT_TRUE(geladen) << geladen.error().toStdString();
        ServerWiederDa();
        ASSERT_FALSE(HasFatalFailure());
        ImProgrammAbgleichen();
        PruefeEndstand("after the next sync", soll);
        KeinPaarDoppelt("central rows", ZentraleZeilen());
        PruefeDaten("after the next sync", kKreuzDaten);
        if (ganz || HasFailure())
            break;
    }
}

// How the registration dialog is reached: from the main window's menu (the sync's menu is
// hidden there; its action is triggered), or as a director reaches the sync, from the start
// screen through "Voranmeldungen bearbeiten" into the pre-registration mode.
enum class TDialogweg { Hauptfenster, Voranmeldung };

std::string DialogwegName(TDialogweg aWeg)
{
    return aWeg == TDialogweg::Hauptfenster ? "Hauptfenster" : "Voranmeldung";
}

void PrintTo(TDialogweg aWeg, std::ostream* aAus)
{
    *aAus << DialogwegName(aWeg);
}

class VoranmeldungsabgleichDialog : public VoranmeldungsabgleichPg, public ::testing::WithParamInterface<TDialogweg>
{
protected:
    // The tournament of Aufbauen with aZeilen centrally (aSoll: each pair it must hold after a
    // complete sync), the registration dialog opened on this case's way; its messages go to
    // aMeldungen, aImDialog runs in it, then it closes.
    void ImAbgleichsdialog(const std::vector<TVorgabezeile>& aZeilen, std::multiset<std::tuple<int, qint64, qint64>>& aSoll,
                           std::vector<QString>& aMeldungen, const std::function<void(TTeamsDlg&)>& aImDialog)
    {
        if (GetParam() == TDialogweg::Hauptfenster) {
            TFormTurnier& fenster = Starte();
            ASSERT_NE(GDatenbank(), nullptr);
            Aufbauen(false);
            ASSERT_FALSE(HasFatalFailure());
            aSoll = SchreibeZeilen(aZeilen);
            EXPECT_TRUE(ImAnmeldedialog(fenster, aMeldungen, aImDialog));
            return;
        }
        voranmeldungsweg::TVoranmeldungsweg weg;
        weg.VorDerWahl = [&] { weg.Datei = VoranmeldungAnlegen(aZeilen, &aSoll); };
        bool gelaufen = false;
        std::multiset<std::tuple<int, int, qint64, qint64>> amEnde;
        weg.ImDialog = [&](TTeamsDlg& aDlg) {
            gelaufen = true;
            EXPECT_EQ(aDlg.Oberflaeche().BtnWeiter->text(), QStringLiteral("Speichern"));
            aImDialog(aDlg);
            amEnde = LokaleTeams();
        };
        voranmeldungsweg::StarteVoranmeldungsweg(fFenster, weg);
        EXPECT_TRUE(gelaufen);
        aMeldungen.assign(weg.Dialogmeldungen.begin(), weg.Dialogmeldungen.end());
        // The chain's save keeps every team the dialog ended with.
        const auto gespeichert = voranmeldungsweg::LiesVoranmeldung(weg.Datei);
        ASSERT_NE(gespeichert, nullptr);
        EXPECT_EQ(Text(LokaleTeams(gespeichert.get())), Text(amEnde));
    }

    // "Liveticker" > "Onlineliste abgleichen" where the dialog shows it, else its action.
    static void Abgleichen(TTeamsDlg& aDlg)
    {
        if (GetParam() == TDialogweg::Voranmeldung)
            voranmeldungsweg::OnlinelisteAbgleichen(aDlg);
        else
            aDlg.findChild<QAction*>(QStringLiteral("MenuItemOnlineAbgleichen"))->trigger();
    }
};

// "Onlineliste abgleichen" in the registration dialog while the server refuses every removal:
// no pair becomes two teams, the message names the teams whose surplus rows stay; once the
// server takes removals again the next sync in the dialog completes it.
TEST_P(VoranmeldungsabgleichDialog, DialogNenntNichtEntfernteZeilenUndDerNaechsteAbgleichHoltSieNach)
{
    std::multiset<std::tuple<int, qint64, qint64>> soll;
    std::vector<QString> meldungen;
    ImAbgleichsdialog(kKollisionen, soll, meldungen, [&](TTeamsDlg& aDlg) {
        Sperre(true);
        Abgleichen(aDlg);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !aDlg.OnlineAbgleichLaeuft(); }, 20000));
        KeinPaarDoppelt("after the refused removals", LokaleTeams());

        Sperre(false);
        ServerWiederDa();
        Abgleichen(aDlg);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !aDlg.OnlineAbgleichLaeuft(); }, 20000));
        PruefeEndstand("after the second sync", soll);
        KeinPaarDoppelt("central rows", ZentraleZeilen());
    });

    ASSERT_EQ(meldungen.size(), 2u);
    const QStringList erste = meldungen[0].split(QLatin1Char('\n'));
    ASSERT_EQ(erste.size(), 3) << meldungen[0].toStdString();
    EXPECT_TRUE(erste[0].startsWith(QStringLiteral("Online-Voranmeldungen abgeglichen: "))) << meldungen[0].toStdString();
    EXPECT_TRUE(erste[1].contains(QStringLiteral(" Teams konnten nicht online angemeldet werden ("))) << meldungen[0].toStdString();
    EXPECT_TRUE(erste[2].startsWith(QStringLiteral("Überzählige Einträge der Online-Liste konnten nicht entfernt werden (")))
        << meldungen[0].toStdString();
    // The teams are named by their players and discipline.
    EXPECT_TRUE(erste[2].contains(QStringLiteral("(OD)"))) << meldungen[0].toStdString();
    EXPECT_TRUE(erste[2].endsWith(QStringLiteral("); der nächste Abgleich holt das nach."))) << meldungen[0].toStdString();
    EXPECT_FALSE(meldungen[1].contains(QLatin1Char('\n'))) << meldungen[1].toStdString();
}

// While its sync runs the dialog takes no registration, removal or player exchange (the sync
// works from the teams as they were when it began); once it has ended the same click registers
// the pair, whose row is then its only one.
TEST_P(VoranmeldungsabgleichDialog, DialogNimmtWaehrendDesAbgleichsKeineAnmeldung)
{
    std::size_t waehrend = 0;
    bool gesperrt = false;
    std::multiset<std::tuple<int, qint64, qint64>> soll;
    std::vector<QString> meldungen;
    // A pre-registration under the id the counter hands out next: the team registered in the
    // dialog would take it.
    ImAbgleichsdialog({{kIDNaechste, 0, 6, 7}}, soll, meldungen, [&](TTeamsDlg& aDlg) {
        TDisziplin* od = Daten()->Turnier()->Disziplin(0);
        const auto erstesTeam = std::find_if(od->Teams().begin(), od->Teams().end(),
                                             [&](const TTeam* t) { return t->Spieler1() == fSpieler[0]; });
        ASSERT_NE(erstesTeam, od->Teams().end());
        TTeam* erstes = *erstesTeam;
        aDlg.Oberflaeche().EdtSpielernr1->setText(QStringLiteral("t-7730009"));
        aDlg.Oberflaeche().EdtSpielernr2->setText(QStringLiteral("t-7730010"));
        ASSERT_EQ(aDlg.Spieler1(), fSpieler[8]);
        ASSERT_EQ(aDlg.Spieler2(), fSpieler[9]);
        QPushButton* knopf = anmeldehilfen::PaarKnopf(aDlg, QStringLiteral("OD"));
        ASSERT_NE(knopf, nullptr);
        ASSERT_TRUE(knopf->isEnabled());

        Abgleichen(aDlg);
        ASSERT_TRUE(aDlg.OnlineAbgleichLaeuft());
        gesperrt = !knopf->isEnabled() && !aDlg.TeamGrid(0)->isEnabled();
        QTest::mouseClick(knopf, Qt::LeftButton);
        knopf->click();
        aDlg.TeamEntfernen(erstes);
        waehrend = od->Teams().size();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !aDlg.OnlineAbgleichLaeuft(); }, 20000));

        ASSERT_TRUE(knopf->isEnabled());
        knopf->click();

        // The three local teams, the pre-registration and the pair registered after the sync,
        // which took an id no central row has.
        ASSERT_EQ(od->Teams().size(), 5u);
        TTeam* neu = od->Teams().back();
        ASSERT_EQ(neu->Spieler1(), fSpieler[8]);
        for (const auto& [slot, id, s1, s2] : ZentraleZeilen())
            EXPECT_NE(id, neu->TeamID());
        // Its registration as the worker sends it (the live pre-registration's own worker does):
        // then every team has its one row.
        if (GetParam() == TDialogweg::Hauptfenster) {
            TDatenbankAktion anmelden(neu, AKTION_TEAM_ANMELDEN);
            EXPECT_TRUE(GDatenbank()->FuehreAktionAus(anmelden).Erfolgreich());
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return Text(ZentraleZeilen()) == Text(LokaleTeams()); }, 20000))
            << Text(ZentraleZeilen()) << " / " << Text(LokaleTeams());
        KeinPaarDoppelt("central rows", ZentraleZeilen());
    });

    EXPECT_TRUE(gesperrt);
    EXPECT_EQ(waehrend, 3u);
}

INSTANTIATE_TEST_SUITE_P(Wege, VoranmeldungsabgleichDialog, ::testing::Values(TDialogweg::Hauptfenster, TDialogweg::Voranmeldung),
                         [](const ::testing::TestParamInfo<TDialogweg>& aInfo) { return DialogwegName(aInfo.param); });

// "Voranmeldungen bearbeiten", "Onlineliste abgleichen": a local team's pair pre-registered
// twice (one row paid without a number, one with number 9 unpaid) and a pair without a local
// team the same way. Each team keeps the data of both rows (number 9, paid), in the saved
// pre-registration and on its one central row.
TEST_F(VoranmeldungsabgleichPg, DoppeltVorangemeldetesPaarBehaeltDieDatenBeiderZeilen)
{
    voranmeldungsweg::TVoranmeldungsweg weg;
    weg.VorDerWahl = [&] {
        weg.Datei = VoranmeldungAnlegen({{71, 0, 0, 1, 0, true}, {72, 0, 1, 0, 9, false}, {80, 0, 6, 7, 0, true},
                                         {81, 0, 7, 6, 9, false}});
    };
    weg.ImDialog = [&](TTeamsDlg& aDlg) {
        voranmeldungsweg::OnlinelisteAbgleichen(aDlg);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !aDlg.OnlineAbgleichLaeuft(); }, 20000));
    };
    voranmeldungsweg::StarteVoranmeldungsweg(fFenster, weg);

    ASSERT_EQ(weg.Dialogmeldungen.size(), 1) << weg.Dialogmeldungen.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(weg.Dialogmeldungen[0].startsWith(QStringLiteral("Online-Voranmeldungen abgeglichen: ")))
        << weg.Dialogmeldungen[0].toStdString();
    const auto gespeichert = voranmeldungsweg::LiesVoranmeldung(weg.Datei);
    ASSERT_NE(gespeichert, nullptr);
    EXPECT_EQ(gespeichert->Disziplin(0)->Teams().size(), 4u);
    EXPECT_TRUE(HatTeam(*gespeichert, 0, 9, true));
    EXPECT_TRUE(HatTeam(*gespeichert, 6, 9, true));
    KeinPaarDoppelt("central rows", ZentraleZeilen());
    for (const int erster : {0, 6}) {
        QSqlQuery zeile = Anfrage(QStringLiteral("SELECT voranmeldung_nr, bezahlt FROM teams WHERE turnierid = :t "
                                                 "AND disziplinid = 0 AND (spieler1_id = :s OR spieler2_id = :s)"),
                                  {{QStringLiteral(":t"), fTurnierID}, {QStringLiteral(":s"), fSpieler[static_cast<std::size_t>(erster)]->ID()}});
        ASSERT_TRUE(zeile.next()) << erster;
        EXPECT_EQ(zeile.value(0).toInt(), 9) << erster;
        EXPECT_TRUE(zeile.value(1).toBool()) << erster;
        EXPECT_FALSE(zeile.next()) << erster;
    }
}

// One program's sync, on a thread of its own as the sync runs: its calls go to the central
// database; Halten keeps it after it has read the rows until Weiter.
class TProgrammAbgleich : public IDatenbankTeams
{
public:
    TProgrammAbgleich(TTurnier& aTurnier, bool aHalten)
    {
        std::optional<TVoranmeldungsAbgleich> plan = aTurnier.VoranmeldungenPlanen();
        EXPECT_TRUE(plan.has_value());
        if (plan)
            FAbgleich = std::move(*plan);
        if (!aHalten)
            FWeiter.release();
    }
    ~TProgrammAbgleich() override { Warten(); }
    TProgrammAbgleich(const TProgrammAbgleich&) = delete;
    TProgrammAbgleich& operator=(const TProgrammAbgleich&) = delete;

    void Starten()
    {
        FThread.reset(QThread::create([this] { FAbgleich.Laden(*this); }));
        FThread->start();
    }
    void Weiter() { FWeiter.release(); }
    void Warten()
    {
        if (FThread) {
            FWeiter.release();
            FThread->wait();
            FThread.reset();
        }
    }
    [[nodiscard]] bool Geladen() const { return FGeladen.load(); }
    [[nodiscard]] TVoranmeldungsAbgleich& Abgleich() { return FAbgleich; }

    bool IsConnected() override { return GDatenbank()->IsConnected(); }
    tl::expected<std::vector<std::unique_ptr<TTeam>>, QString> LadeVorangemeldeteTeams(int aTurnierID) override
    {
        auto zeilen = GDatenbank()->LadeVorangemeldeteTeams(aTurnierID);
        FGeladen.store(true);
        FWeiter.acquire();
        return zeilen;
    }
    bool TeamAnmelden(TDatenbankAktion& aAktion) override { return GDatenbank()->TeamAnmelden(aAktion); }
    bool TeamEntfernen(TDatenbankAktion& aAktion) override { return GDatenbank()->TeamEntfernen(aAktion); }
    std::unique_ptr<TSpieler> GetSpielerByID(qint64 aSpielerID) override { return GDatenbank()->GetSpielerByID(aSpielerID); }
    tl::expected<void, QString> AbgleichSperren(int aTurnierID) override { return GDatenbank()->AbgleichSperren(aTurnierID); }
    void AbgleichFreigeben(int aTurnierID) override { GDatenbank()->AbgleichFreigeben(aTurnierID); }

private:
    TVoranmeldungsAbgleich FAbgleich;
    std::unique_ptr<QThread> FThread;
    QSemaphore FWeiter;
    std::atomic<bool> FGeladen{false};
};

// Two programs sync the same tournament at once: the first has read the rows when the second
// starts. The second waits for the first to end and reads what it left, so that no pair gets a
// second central row (the pre-registrations under a local team's id and without an id each
// move to a new id: two syncs from the same rows would each make a copy).
TEST_F(VoranmeldungsabgleichPg, ZweiProgrammeGleichzeitigDoppelnKeineZeile)
{
    Starte();
    ASSERT_NE(GDatenbank(), nullptr);
    Aufbauen(false);
    ASSERT_FALSE(HasFatalFailure());
    SchreibeZeilen({{kIDLokal1, 0, 6, 7, 4, true}, {0, 0, 8, 9}, {50, 0, 10, 11}, {50, 0, 12, 13}});
    TTurnier* turnier = Daten()->Turnier();

    TProgrammAbgleich erstes(*turnier, true);
    TProgrammAbgleich zweites(*turnier, false);
    erstes.Starten();
    ASSERT_TRUE(QTest::qWaitFor([&] { return erstes.Geladen(); }, 20000));
    zweites.Starten();
    // The second has read the rows too, or waits for the first one's lock.
    const auto wartet = [&] {
        QSqlQuery query = Anfrage(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted"));
        return query.next() && query.value(0).toInt() > 0;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return zweites.Geladen() || wartet(); }, 20000));
    erstes.Weiter();
    erstes.Warten();
    zweites.Warten();
    EXPECT_TRUE(erstes.Abgleich().Fehler.isEmpty()) << erstes.Abgleich().Fehler.toStdString();
    EXPECT_TRUE(zweites.Abgleich().Fehler.isEmpty()) << zweites.Abgleich().Fehler.toStdString();

    KeinPaarDoppelt("central rows", ZentraleZeilen());
    // Each pre-registration has one row under its slot and id.
    const auto zeilen = ZentraleZeilen();
    std::set<std::pair<int, int>> schluessel;
    for (const auto& [slot, id, s1, s2] : zeilen)
        EXPECT_TRUE(schluessel.insert({slot, id}).second) << "team " << id << " twice in slot " << slot;
    EXPECT_EQ(zeilen.size(), 3u + 4u);
}

// A program that took the lock and went away without giving it back (ended, or its connection
// dropped) holds up no later sync: the server frees the lock with its session.
TEST_F(VoranmeldungsabgleichPg, SperreEinesBeendetenProgrammsHaeltKeinenAbgleichAuf)
{
    Starte();
    ASSERT_NE(GDatenbank(), nullptr);
    Aufbauen(false);
    ASSERT_FALSE(HasFatalFailure());
    const auto soll = SchreibeZeilen({{kIDLokal1, 0, 6, 7, 4, true}});
    TTurnier* turnier = Daten()->Turnier();

    bool gesperrt = false;
    std::unique_ptr<QThread> weg(
        QThread::create([&] { gesperrt = GDatenbank()->AbgleichSperren(static_cast<int>(fTurnierID)).has_value(); }));
    weg->start();
    weg->wait();
    ASSERT_TRUE(gesperrt);

    TProgrammAbgleich danach(*turnier, false);
    danach.Starten();
    danach.Warten();
    EXPECT_TRUE(danach.Abgleich().Fehler.isEmpty()) << danach.Abgleich().Fehler.toStdString();
    turnier->VoranmeldungenUebernehmen(danach.Abgleich());
    PruefeEndstand("after the sync", soll);
}

// Until Frei, the test's own connection holds the central table of teams, so that a sync
// started meanwhile waits at its first statement and a dialog can be closed or opened while it
// runs. In SHARE mode it holds only the writes: rows are read, every insert, update and removal
// waits.
class TTabellenSperre
{
public:
    explicit TTabellenSperre(const QString& aVerbindung, bool aNurSchreiben = false) : FDb(QSqlDatabase::database(aVerbindung))
    {
        EXPECT_TRUE(FDb.transaction());
        QSqlQuery sperre(FDb);
        EXPECT_TRUE(sperre.exec(aNurSchreiben ? QStringLiteral("LOCK TABLE teams IN SHARE MODE")
                                              : QStringLiteral("LOCK TABLE teams IN ACCESS EXCLUSIVE MODE")))
            << sperre.lastError().text().toStdString();
    }
    ~TTabellenSperre() { Frei(); }
    TTabellenSperre(const TTabellenSperre&) = delete;
    TTabellenSperre& operator=(const TTabellenSperre&) = delete;
    void Frei()
    {
        if (std::exchange(FGesperrt, false)) {
            EXPECT_TRUE(FDb.commit());
        }
    }

private:
    QSqlDatabase FDb;
    bool FGesperrt = true;
};

// In the pre-registration dialog aDlg: the sync started while the server holds it, then
// "Speichern" clicked. Whether the dialog stayed open, and the text of its wait row then; the
// server lets go on return.
struct TSpeichernImAbgleich {
    bool Offen = false;
    QString Warten;
};
TSpeichernImAbgleich SpeichernImAbgleich(TTeamsDlg& aDlg, const QString& aVerbindung)
{
    TTabellenSperre sperre(aVerbindung);
    TSpeichernImAbgleich stand;
    voranmeldungsweg::OnlinelisteAbgleichen(aDlg);
    EXPECT_TRUE(aDlg.OnlineAbgleichLaeuft());
    QTest::mouseClick(aDlg.Oberflaeche().BtnWeiter, Qt::LeftButton);
    stand.Offen = aDlg.isVisible();
    if (const auto* zeile = aDlg.findChild<QLabel*>(QStringLiteral("LblWarten")); zeile && zeile->isVisible())
        stand.Warten = zeile->text();
    return stand;
}

// The main window's sync has ended (after the way returned).
void AbgleichBeendet(TFormTurnier& aFenster)
{
    TVoranmeldungsabgleichLauf* lauf = aFenster.AnmeldungAnbindung().Abgleich;
    ASSERT_NE(lauf, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lauf->Laeuft(); }, 20000));
}

// The registration dialog closed while its sync runs drops nothing: the answer reaches the
// tournament (the first team takes the pre-registration data of its players' row, the other
// pair joins), the main window tells the outcome and writes the tournament file, and the team's
// next update keeps the data on its central row.
TEST_F(VoranmeldungsabgleichPg, GeschlossenerDialogVerliertDieAntwortNicht)
{
    TFormTurnier& fenster = Starte();
    ASSERT_NE(GDatenbank(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return TDatenbankAuftrag::AnzahlArbeitend() == 0; }, 10000));
    Aufbauen(false);
    ASSERT_FALSE(HasFatalFailure());
    SchreibeZeilen({{71, 0, 0, 1, 555, true}, {72, 0, 6, 7}});
    const QString datei = Pfad(QStringLiteral("backup/geschlossen.xml"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(datei).absolutePath()));
    Daten()->SetXMLDatei(datei);
    TNotizRueckfrage hinweise;
    Daten()->SetRueckfrage(&hinweise);
    TVoranmeldungsabgleichLauf* lauf = fenster.AnmeldungAnbindung().Abgleich;
    ASSERT_NE(lauf, nullptr);

    TTabellenSperre sperre(fPruefName);
    std::vector<QString> meldungen;
    EXPECT_TRUE(ImAnmeldedialog(fenster, meldungen, [&](TTeamsDlg& aDlg) {
        aDlg.findChild<QAction*>(QStringLiteral("MenuItemOnlineAbgleichen"))->trigger();
        EXPECT_TRUE(aDlg.OnlineAbgleichLaeuft());
    }));
    EXPECT_EQ(fenster.TeamsDlg(), nullptr);
    EXPECT_TRUE(lauf->Laeuft());
    sperre.Frei();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lauf->Laeuft(); }, 20000));

    EXPECT_TRUE(meldungen.empty()) << "the closed dialog shows nothing";
    ASSERT_EQ(hinweise.Texte.size(), 1) << hinweise.Texte.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(hinweise.Texte[0].startsWith(QStringLiteral("Online-Voranmeldungen abgeglichen: ")))
        << hinweise.Texte[0].toStdString();
    EXPECT_EQ(Daten()->Turnier()->Disziplin(0)->Teams().size(), 4u);
    PruefeDaten("after the sync", {{555, true}});

    TDatenbankAktion update(fLokal[0], AKTION_TEAM_AKTUALISIEREN);
    ASSERT_TRUE(GDatenbank()->FuehreAktionAus(update).Erfolgreich());
    PruefeDaten("after the team's update", {{555, true}});

    const auto geladen = Daten()->LadeTurnierdateiAusDatei(datei);
    ASSERT_TRUE(geladen) << geladen.error().toStdString();
    EXPECT_EQ(Daten()->Turnier()->Disziplin(0)->Teams().size(), 4u);
    PruefeDaten("in the tournament file", {{555, true}});
    Daten()->SetRueckfrage(nullptr);
}

// The dialog opened again while the sync of a closed one still runs takes no team change and
// starts no second sync; the sync's end unlocks it and shows the outcome there, and every pair
// has one central row.
TEST_F(VoranmeldungsabgleichPg, WiedergeoeffneterDialogWartetAufDenLaufendenAbgleich)
{
    TFormTurnier& fenster = Starte();
    ASSERT_NE(GDatenbank(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return TDatenbankAuftrag::AnzahlArbeitend() == 0; }, 10000));
    Aufbauen(false);
    ASSERT_FALSE(HasFatalFailure());
    const auto soll = SchreibeZeilen(kKollisionen);
    TNotizRueckfrage hinweise;
    Daten()->SetRueckfrage(&hinweise);
    TDisziplin* od = Daten()->Turnier()->Disziplin(0);

    TTabellenSperre sperre(fPruefName);
    std::vector<QString> erste;
    EXPECT_TRUE(ImAnmeldedialog(fenster, erste, [&](TTeamsDlg& aDlg) {
        aDlg.findChild<QAction*>(QStringLiteral("MenuItemOnlineAbgleichen"))->trigger();
        EXPECT_TRUE(aDlg.OnlineAbgleichLaeuft());
    }));

    bool gesperrt = false;
    int arbeitend = 0;
    std::size_t waehrend = 0;
    bool frei = false;
    std::vector<QString> zweite;
    EXPECT_TRUE(ImAnmeldedialog(fenster, zweite, [&](TTeamsDlg& aDlg) {
        QAction* abgleichen = aDlg.findChild<QAction*>(QStringLiteral("MenuItemOnlineAbgleichen"));
        EXPECT_TRUE(aDlg.OnlineAbgleichLaeuft());
        gesperrt = !abgleichen->isEnabled() && !aDlg.TeamGrid(0)->isEnabled() && !aDlg.Oberflaeche().GBxSpieler1->isEnabled();
        abgleichen->trigger();
        arbeitend = TDatenbankAuftrag::AnzahlArbeitend();
        aDlg.Oberflaeche().EdtSpielernr1->setText(QStringLiteral("t-7730013"));
        aDlg.Oberflaeche().EdtSpielernr2->setText(QStringLiteral("t-7730014"));
        for (int i = 1; i <= 6; ++i)
            if (QPushButton* k = aDlg.PaarKnopf(i); k && k->isVisible() && k->text().endsWith(QStringLiteral("OD")))
                k->click();
        aDlg.TeamEntfernen(fLokal[0]);
        waehrend = od->Teams().size();

        sperre.Frei();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !aDlg.OnlineAbgleichLaeuft(); }, 20000));
        frei = abgleichen->isEnabled() && aDlg.TeamGrid(0)->isEnabled() && aDlg.Oberflaeche().GBxSpieler1->isEnabled();
    }));

    EXPECT_TRUE(gesperrt);
    EXPECT_EQ(arbeitend, 1) << "no second sync";
    EXPECT_EQ(waehrend, 3u);
    EXPECT_TRUE(frei);
    EXPECT_TRUE(erste.empty());
    ASSERT_EQ(zweite.size(), 1u);
    EXPECT_TRUE(zweite[0].startsWith(QStringLiteral("Online-Voranmeldungen abgeglichen: "))) << zweite[0].toStdString();
    EXPECT_TRUE(hinweise.Texte.isEmpty());
    PruefeEndstand("after the sync", soll);
    KeinPaarDoppelt("central rows", ZentraleZeilen());
    Daten()->SetRueckfrage(nullptr);
}

// ---- The same syncs on the way a director takes: the start screen, "Voranmeldungen
// bearbeiten", the registration dialog in its pre-registration mode --------------------------

// Two programs, each a process of its own with its own folder and its copy of the
// pre-registration, sync it at once through "Voranmeldungen bearbeiten" and "Onlineliste
// abgleichen": both syncs start while the server holds the central table of teams, so that both
// are waiting when it lets go. No pair gets a second central row, no key is given twice.
TEST_F(VoranmeldungsabgleichPg, ZweiLaufendeProgrammeDoppelnKeineZeile)
{
    Starte();
    ASSERT_NE(GDatenbank(), nullptr);
    Aufbauen(false);
    ASSERT_FALSE(HasFatalFailure());
    SchreibeZeilen({{kIDLokal1, 0, 6, 7, 4, true}, {0, 0, 8, 9}, {50, 0, 10, 11}, {50, 0, 12, 13}});
    const QString datei = voranmeldungsweg::AlsVoranmeldungSpeichern();
    ASSERT_FALSE(datei.isEmpty());
    const QJsonObject auftrag{{QStringLiteral("datei"), datei}, {QStringLiteral("spieler"), fSpielerBasis}};
    TKindprogramm erstes(QStringLiteral("VoranmeldungsabgleichPg.Kindprogramm"), QStringLiteral("Gleichzeitig"), auftrag);
    TKindprogramm zweites(QStringLiteral("VoranmeldungsabgleichPg.Kindprogramm"), QStringLiteral("Gleichzeitig"), auftrag);
    ASSERT_TRUE(erstes.WarteAuf(QStringLiteral("imdialog")));
    ASSERT_TRUE(zweites.WarteAuf(QStringLiteral("imdialog")));
    {
        TTabellenSperre sperre(fPruefName);
        erstes.Melde(QStringLiteral("abgleichen"));
        zweites.Melde(QStringLiteral("abgleichen"));
        // Both wait: for the table, or one of them for the other's lock of the tournament.
        const auto wartend = [&] {
            QSqlQuery query = Anfrage(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted AND "
                                                     "(locktype = 'advisory' OR relation = 'teams'::regclass)"));
            return query.next() ? query.value(0).toInt() : 0;
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return wartend() >= 2; }, 120000)) << wartend();
    }
    EXPECT_TRUE(erstes.Bestanden());
    EXPECT_TRUE(zweites.Bestanden());

    const auto zeilen = ZentraleZeilen();
    KeinPaarDoppelt("central rows", zeilen);
    std::set<std::pair<int, int>> schluessel;
    for (const auto& [slot, id, s1, s2] : zeilen)
        EXPECT_TRUE(schluessel.insert({slot, id}).second) << "team " << id << " twice in slot " << slot;
    EXPECT_EQ(zeilen.size(), 3u + 4u) << Text(zeilen);
}

// A program of ZweiLaufendeProgrammeDoppelnKeineZeile: its register knows the tournament's
// players; it keeps the pre-registration in its own folder, opens it with "Voranmeldungen
// bearbeiten" and, on the test's word, runs "Onlineliste abgleichen" to its end and saves.
void VoranmeldungsabgleichPg::KindGleichzeitig(const TKindkanal& aKanal)
{
    const QJsonObject auftrag = aKanal.Auftrag();
    const qint64 basis = auftrag.value(QStringLiteral("spieler")).toInteger();
    voranmeldungsweg::TVoranmeldungsweg weg;
    weg.VorDerWahl = [&] {
        for (int i = 0; i < 16; ++i)
            ZentralerSpieler(basis + i, QStringLiteral("V%1").arg(i), QStringLiteral("Abgleich"), QStringLiteral("t-%1").arg(basis + i));
        const QString quelle = auftrag.value(QStringLiteral("datei")).toString();
        weg.Datei = Daten()->VoranmeldungenVerz() + QFileInfo(quelle).fileName();
        ASSERT_TRUE(QDir().mkpath(Daten()->VoranmeldungenVerz()));
        ASSERT_TRUE(QFile::copy(quelle, weg.Datei));
    };
    weg.ImDialog = [&](TTeamsDlg& aDlg) {
        aKanal.Melde(QStringLiteral("imdialog"));
        ASSERT_TRUE(aKanal.WarteAuf(QStringLiteral("abgleichen")));
        voranmeldungsweg::OnlinelisteAbgleichen(aDlg);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !aDlg.OnlineAbgleichLaeuft(); }, 120000));
    };
    voranmeldungsweg::StarteVoranmeldungsweg(fFenster, weg);
    EXPECT_EQ(weg.Ablauf, (QStringList{QStringLiteral("Start"), QStringLiteral("Turnier"), QStringLiteral("Anmeldung"),
                                       QStringLiteral("Start")}));
    ASSERT_EQ(weg.Dialogmeldungen.size(), 1) << weg.Dialogmeldungen.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(weg.Dialogmeldungen[0].startsWith(QStringLiteral("Online-Voranmeldungen abgeglichen: ")))
        << weg.Dialogmeldungen[0].toStdString();
}

// A player pre-registered in the open singles only centrally: once "Onlineliste abgleichen" has
// brought his entry into the pre-registration dialog, his row offers no "Voranmelden OE" any
// more, as for a player the file names; another player's row still does. The file names him
// once, and the players are free again once the chain is over.
TEST_F(VoranmeldungsabgleichPg, AbgeglichenerSpielerWirdNichtNochEinmalAngeboten)
{
    std::vector<TSpieler*> spieler;
    voranmeldungsweg::TVoranmeldungsweg weg;
    weg.VorDerWahl = [&] {
        auto turnier = std::make_unique<TTurnier>();
        turnier->SetName(QStringLiteral("Einzel ") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        turnier->SetOrt(QStringLiteral("Ort"));
        turnier->SetTurnierstart(QDateTime(QDate(2024, 5, 4), QTime(10, 0)));
        auto oe = std::make_unique<TDisziplin>();
        oe->SetID(1);
        oe->SetBezeichnung(QStringLiteral("OE"));
        oe->SetEinzel(true);
        oe->SetMaxTeilnehmer(-1);
        turnier->SetDisziplin(1, std::move(oe));
        TTurnier* live = turnier.get();
        Daten()->SetTurnier(std::move(turnier));
        TDatenbankAktion anlegen(live, AKTION_TURNIER_ERSTELLEN, 1);
        ASSERT_TRUE(GDatenbank()->FuehreAktionAus(anlegen).Erfolgreich());
        fTurnierID = anlegen.TurnierID();
        live->SetID(fTurnierID);
        anmeldehilfen::VierSpielerAnlegen(*Daten(), spieler, 7750001, QStringLiteral("75"), QStringLiteral("Einzel"));
        Anfrage(QStringLiteral("INSERT INTO teams (turnierid, teamid, disziplinid, spieler1_id, spieler2_id, vorangemeldet) "
                               "VALUES (:t, 0, 1, :s, -1, true)"),
                {{QStringLiteral(":t"), fTurnierID}, {QStringLiteral(":s"), spieler[0]->ID()}});
        weg.Datei = voranmeldungsweg::AlsVoranmeldungSpeichern();
    };
    const auto knoepfe = [](TTeamsDlg& aDlg, TSpieler* aSpieler) {
        return anmeldehilfen::EinzelKnopftexte(aDlg, aSpieler).join(QLatin1Char('|')).toStdString();
    };
    std::string vorher;
    std::string nachher;
    std::string andererNachher;
    weg.ImDialog = [&](TTeamsDlg& aDlg) {
        aDlg.resize(1264, 782);
        vorher = knoepfe(aDlg, spieler[0]);
        voranmeldungsweg::OnlinelisteAbgleichen(aDlg);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !aDlg.OnlineAbgleichLaeuft(); }, 20000));
        nachher = knoepfe(aDlg, spieler[0]);
        andererNachher = knoepfe(aDlg, spieler[1]);
    };
    voranmeldungsweg::StarteVoranmeldungsweg(fFenster, weg);

    ASSERT_EQ(weg.Dialogmeldungen.size(), 1) << weg.Dialogmeldungen.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(weg.Dialogmeldungen[0],
              QStringLiteral("Online-Voranmeldungen abgeglichen: 0 Teams online angemeldet, 1 Voranmeldung übernommen."));
    EXPECT_EQ(vorher, "Voranmelden OE");
    EXPECT_EQ(nachher, "");
    EXPECT_EQ(andererNachher, "Voranmelden OE");
    const auto gespeichert = voranmeldungsweg::LiesVoranmeldung(weg.Datei);
    ASSERT_NE(gespeichert, nullptr);
    ASSERT_EQ(gespeichert->Disziplin(1)->Teams().size(), 1u);
    const TTeam* team = gespeichert->Disziplin(1)->Teams().front();
    ASSERT_NE(team->Spieler1(), nullptr);
    EXPECT_EQ(team->Spieler1()->ID(), spieler[0]->ID());
    for (const TSpieler* s : spieler)
        EXPECT_EQ(s->AnzahlDiszip(), 0) << s->Spielernummer().toStdString();
}

// This test program as a child program of another case (kKindRolle names its part);
// skipped in a run of its own.
TEST_F(VoranmeldungsabgleichPg, Kindprogramm)
{
    if (!qEnvironmentVariableIsSet(kKindRolle))
        GTEST_SKIP() << "runs as a child program of another case";
    const TKindkanal kanal(qEnvironmentVariable(kKindOrdner));
    const QString rolle = qEnvironmentVariable(kKindRolle);
    if (rolle == QStringLiteral("Programmende"))
        KindProgrammende(kanal);
    else if (rolle == QStringLiteral("Gleichzeitig"))
        KindGleichzeitig(kanal);
    else
        ADD_FAILURE() << rolle.toStdString();
}

// The central row of the first team's players under another id carries a number and paid: the
// sync brings that data into the team before the row goes, and with it on disk. With
// "Anmeldungen sofort speichern" off nothing else writes the file until the dialog closes. The
// program (a process of its own) is killed there, its dialog open; the next start on its folder
// lists the pre-registration in the start screen, and "Voranmeldungen bearbeiten" opens it with
// every team and that data.
TEST_F(VoranmeldungsabgleichPg, VoranmeldungUeberstehtProgrammendeNachDemAbgleich)
{
    TKindprogramm programm(QStringLiteral("VoranmeldungsabgleichPg.Kindprogramm"), QStringLiteral("Programmende"));
    ASSERT_TRUE(programm.WarteAuf(QStringLiteral("abgeglichen")));
    programm.Beenden();
    const QJsonObject stand = programm.Stand(QStringLiteral("abgeglichen"));
    fTurnierID = stand.value(QStringLiteral("turnier")).toInteger();
    fSpielerBasis = stand.value(QStringLiteral("spieler")).toInteger();
    const QString datei = stand.value(QStringLiteral("datei")).toString();
    EXPECT_NE(ZeilenText(), stand.value(QStringLiteral("zeilen")).toString()) << "the sync wrote";

    // The next start of the program on its folder.
    TKindordner ordner(stand.value(QStringLiteral("ordner")).toString(), fFenster);
    voranmeldungsweg::TVoranmeldungsweg weg;
    weg.Datei = datei;
    // Its start screen lists the pre-registration, and its file (read as the edit chain reads
    // it) holds every team with its number and paid flag.
    bool gelistet = false;
    std::unique_ptr<TTurnier> frisch;
    weg.VorDerWahl = [&] {
        for (const TVoranmeldung& v : Daten()->Voranmeldungen())
            gelistet = gelistet || (v.Turnier && QFileInfo(datei).fileName() == v.Turnier->VoranmeldungDatei());
        frisch = voranmeldungsweg::LiesVoranmeldung(datei);
    };
    // The dialog numbers the pre-registrations afresh when it opens: there the teams keep paid
    // and pre-registered.
    QStringList imDialog;
    weg.ImDialog = [&](TTeamsDlg& aDlg) {
        for (const TTeam* t : Daten()->Turnier()->Disziplin(0)->Teams())
            imDialog << QStringLiteral("%1/%2 %3 %4")
                            .arg(t->Spieler1() ? t->Spieler1()->ID() - fSpielerBasis : -1)
                            .arg(t->Spieler2() ? t->Spieler2()->ID() - fSpielerBasis : -1)
                            .arg(t->Vorangemeldet() ? QStringLiteral("vorangemeldet") : QStringLiteral("-"))
                            .arg(t->Bezahlt() ? QStringLiteral("bezahlt") : QStringLiteral("offen"));
        aDlg.reject();
    };
    voranmeldungsweg::StarteVoranmeldungsweg(fFenster, weg);
    EXPECT_TRUE(gelistet) << "the start screen's list lacks the pre-registration";
    ASSERT_NE(frisch, nullptr) << "no pre-registration in " << datei.toStdString();
    EXPECT_EQ(frisch->Disziplin(0)->Teams().size(), 3u);
    EXPECT_TRUE(HatTeam(*frisch, 0, 555, true));
    EXPECT_TRUE(HatTeam(*frisch, 2, -1, false));
    EXPECT_TRUE(HatTeam(*frisch, 4, 3, true));
    EXPECT_EQ(weg.Ablauf, (QStringList{QStringLiteral("Start"), QStringLiteral("Turnier"), QStringLiteral("Anmeldung"),
                                       QStringLiteral("Start")}))
        << weg.Meldungen.join(QLatin1Char('|')).toStdString();
    imDialog.sort();
    EXPECT_EQ(imDialog.join(QStringLiteral(", ")).toStdString(),
              "0/1 vorangemeldet bezahlt, 2/3 - offen, 4/5 vorangemeldet bezahlt");
}

// The program of VoranmeldungUeberstehtProgrammendeNachDemAbgleich: "Voranmeldungen bearbeiten",
// "Anmeldungen sofort speichern" unticked, "Onlineliste abgleichen"; once the sync has answered
// it tells the test and runs on with the dialog open until it is killed.
void VoranmeldungsabgleichPg::KindProgrammende(const TKindkanal& aKanal)
{
    TNotizRueckfrage hinweise;
    voranmeldungsweg::TVoranmeldungsweg weg;
    ZweiZeilenBearbeiten(weg, hinweise);
    weg.ImDialog = [&](TTeamsDlg& aDlg) {
        QCheckBox* sofort = aDlg.Oberflaeche().CheckBoxSofortSpeichern;
        ASSERT_TRUE(sofort->isChecked());
        QTest::mouseClick(sofort, Qt::LeftButton, {}, QPoint(6, sofort->height() / 2));
        ASSERT_FALSE(sofort->isChecked());
        const QString zeilenVorher = ZeilenText();
        voranmeldungsweg::OnlinelisteAbgleichen(aDlg);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !aDlg.OnlineAbgleichLaeuft(); }, 20000));
        ASSERT_EQ(weg.Dialogmeldungen.size(), 1) << weg.Dialogmeldungen.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(weg.Dialogmeldungen[0].startsWith(QStringLiteral("Online-Voranmeldungen abgeglichen: ")))
            << weg.Dialogmeldungen[0].toStdString();
        aKanal.Melde(QStringLiteral("abgeglichen"), {{QStringLiteral("turnier"), fTurnierID},
                                                     {QStringLiteral("spieler"), fSpielerBasis},
                                                     {QStringLiteral("datei"), weg.Datei},
                                                     {QStringLiteral("zeilen"), zeilenVorher},
                                                     {QStringLiteral("ordner"), fDir.path()}});
        aKanal.LaeuftBisZumEnde();
    };
    voranmeldungsweg::StarteVoranmeldungsweg(fFenster, weg);
}

// The file the tournament lives in cannot be written (its place is taken by a folder): the
// pre-registration's file in the pre-registration mode, the tournament file in the main window.
// The sync touches no central row and names the failure instead of reporting a done sync; with
// the place free again the next sync completes and writes the file.
TEST_P(VoranmeldungsabgleichDialog, NichtGeschriebeneDateiLaesstDieOnlineListeWieSieIst)
{
    TNotizRueckfrage hinweise;
    std::multiset<std::tuple<int, qint64, qint64>> soll;
    std::vector<QString> meldungen;
    QString datei;
    QString zeilenVorher;
    QString zeilenNachDemFehler;
    ImAbgleichsdialog({{71, 0, 0, 1, 555, true}, {72, 0, 6, 7}}, soll, meldungen, [&](TTeamsDlg& aDlg) {
        Daten()->SetRueckfrage(&hinweise);
        datei = Daten()->XMLDatei();
        zeilenVorher = ZeilenText();
        QFile::remove(datei);
        ASSERT_TRUE(QDir().mkdir(datei));
        Abgleichen(aDlg);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !aDlg.OnlineAbgleichLaeuft(); }, 20000));
        zeilenNachDemFehler = ZeilenText();

        ASSERT_TRUE(QDir().rmdir(datei));
        Abgleichen(aDlg);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !aDlg.OnlineAbgleichLaeuft(); }, 20000));
        EXPECT_TRUE(QFileInfo(datei).isFile());
        EXPECT_TRUE(HatTeam(*Daten()->Turnier(), 0, 555, true));
        EXPECT_TRUE(HatTeam(*Daten()->Turnier(), 6, -1, false));
    });

    EXPECT_EQ(zeilenNachDemFehler.toStdString(), zeilenVorher.toStdString()) << "a central row changed";
    EXPECT_NE(ZeilenText(), zeilenVorher) << "the second sync wrote";
    ASSERT_EQ(meldungen.size(), 2u);
    EXPECT_FALSE(meldungen[0].startsWith(QStringLiteral("Online-Voranmeldungen abgeglichen: "))) << meldungen[0].toStdString();
    EXPECT_TRUE(meldungen[0].contains(QStringLiteral("nicht gespeichert werden"))) << meldungen[0].toStdString();
    EXPECT_TRUE(meldungen[0].contains(QFileInfo(datei).fileName())) << meldungen[0].toStdString();
    EXPECT_TRUE(meldungen[1].startsWith(QStringLiteral("Online-Voranmeldungen abgeglichen: "))) << meldungen[1].toStdString();
    Daten()->SetRueckfrage(nullptr);
}

// "Speichern" while the server holds the sync: the dialog stays, shows that it waits and for
// how long at most, shows the sync's message once it ends and then closes; the chain's save
// keeps what the sync brought (the data of the first team's other row, the pair pre-registered
// centrally only).
TEST_F(VoranmeldungsabgleichPg, SpeichernDerVoranmeldungWartetAufDenLaufendenAbgleich)
{
    TNotizRueckfrage hinweise;
    voranmeldungsweg::TVoranmeldungsweg weg;
    ZweiZeilenBearbeiten(weg, hinweise);
    TSpeichernImAbgleich stand;
    weg.ImDialog = [&](TTeamsDlg& aDlg) { stand = SpeichernImAbgleich(aDlg, fPruefName); };
    AbgleichBeendet(voranmeldungsweg::StarteVoranmeldungsweg(fFenster, weg));

    EXPECT_TRUE(stand.Offen) << "closed while the sync ran";
    // At most the server's bound on one statement, which ends a sync the server holds.
    EXPECT_TRUE(stand.Warten.contains(QStringLiteral("höchstens noch 30 s"))) << stand.Warten.toStdString();
    PruefeZweiZeilenImSpeicherstand(weg.Datei);
    EXPECT_TRUE(hinweise.Texte.isEmpty()) << hinweise.Texte.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(weg.Meldungen.size(), 1) << weg.Meldungen.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(weg.Meldungen[0].startsWith(QStringLiteral("Voranmeldungen wurden in der Datei"))) << weg.Meldungen[0].toStdString();
    ASSERT_EQ(weg.Dialogmeldungen.size(), 1) << weg.Dialogmeldungen.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(weg.Dialogmeldungen[0].startsWith(QStringLiteral("Online-Voranmeldungen abgeglichen: ")))
        << weg.Dialogmeldungen[0].toStdString();
    Daten()->SetRueckfrage(nullptr);
}

// The server holds the sync past the bound: the director is asked, waits on once, then saves
// without the sync's answer. Nothing central changes meanwhile, the file keeps the teams it
// had, and the answer that comes later is named as not taken. The pre-registration opened
// again while that sync still ran takes no change until it ends; its own sync then completes.
TEST_F(VoranmeldungsabgleichPg, SpeichernNachDerFristOhneDenAbgleichUndDerNaechsteHoltIhnNach)
{
    TNotizRueckfrage hinweise;
    voranmeldungsweg::TVoranmeldungsweg weg;
    weg.Durchgaenge = 2;
    ZweiZeilenBearbeiten(weg, hinweise);
    int fristfragen = 0;
    weg.Antwort = [&](const QString& aText) {
        if (!aText.startsWith(QStringLiteral("Der Abgleich der Online-Voranmeldungen wartet")))
            return true;
        return ++fristfragen == 1;
    };
    std::optional<TTabellenSperre> sperre;
    QString zeilenVorher;
    QString zeilenBeimSchliessen;
    std::unique_ptr<TTurnier> gespeichert;
    bool gesperrt = false;
    bool frei = false;
    int dialoge = 0;
    weg.ImDialog = [&](TTeamsDlg& aDlg) {
        if (++dialoge == 1) {
            aDlg.SetAbgleichFrist(1);
            zeilenVorher = ZeilenText();
            sperre.emplace(fPruefName);
            voranmeldungsweg::OnlinelisteAbgleichen(aDlg);
            QTest::mouseClick(aDlg.Oberflaeche().BtnWeiter, Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !aDlg.isVisible(); }, 20000));
            zeilenBeimSchliessen = ZeilenText();
            return;
        }
        // Opened again: the first sync still runs.
        gespeichert = voranmeldungsweg::LiesVoranmeldung(weg.Datei);
        QAction* abgleichen = aDlg.findChild<QAction*>(QStringLiteral("MenuItemOnlineAbgleichen"));
        gesperrt = aDlg.OnlineAbgleichLaeuft() && !abgleichen->isEnabled() && !aDlg.Oberflaeche().GBxSpieler1->isEnabled();
        sperre->Frei();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !aDlg.OnlineAbgleichLaeuft(); }, 20000));
        frei = abgleichen->isEnabled() && aDlg.Oberflaeche().GBxSpieler1->isEnabled();
        voranmeldungsweg::OnlinelisteAbgleichen(aDlg);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !aDlg.OnlineAbgleichLaeuft(); }, 20000));
    };
    voranmeldungsweg::StarteVoranmeldungsweg(fFenster, weg);

    EXPECT_EQ(weg.Ablauf, (QStringList{QStringLiteral("Start"), QStringLiteral("Turnier"), QStringLiteral("Anmeldung"), QStringLiteral("Start"),
                                       QStringLiteral("Turnier"), QStringLiteral("Anmeldung"), QStringLiteral("Start")}));
    EXPECT_EQ(fristfragen, 2);
    EXPECT_EQ(zeilenBeimSchliessen.toStdString(), zeilenVorher.toStdString());
    ASSERT_NE(gespeichert, nullptr);
    EXPECT_EQ(gespeichert->Disziplin(0)->Teams().size(), 3u);
    EXPECT_TRUE(gesperrt);
    EXPECT_TRUE(frei);
    // The late answer, then the second sync, both in the dialog open then.
    ASSERT_EQ(weg.Dialogmeldungen.size(), 2) << weg.Dialogmeldungen.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(weg.Dialogmeldungen[0].contains(QStringLiteral("nicht übernommen"))) << weg.Dialogmeldungen[0].toStdString();
    EXPECT_TRUE(weg.Dialogmeldungen[1].startsWith(QStringLiteral("Online-Voranmeldungen abgeglichen: ")))
        << weg.Dialogmeldungen[1].toStdString();
    PruefeZweiZeilenImSpeicherstand(weg.Datei);
    Daten()->SetRueckfrage(nullptr);
}

// "Speichern" without the sync's answer after the bound; the answer comes while the chain's
// message "Voranmeldungen wurden in der Datei … gespeichert" is still open, before the chain lets
// the pre-registration go: it is taken, and the pre-registration file is written again in its
// own format with it, and the director is told the sync's outcome.
TEST_F(VoranmeldungsabgleichPg, SpaeteAntwortWaehrendDerSpeichermeldungErreichtDieVoranmeldungsdatei)
{
    TNotizRueckfrage hinweise;
    voranmeldungsweg::TVoranmeldungsweg weg;
    ZweiZeilenBearbeiten(weg, hinweise);
    weg.Antwort = [](const QString& aText) {
        return !aText.startsWith(QStringLiteral("Der Abgleich der Online-Voranmeldungen wartet"));
    };
    std::optional<TTabellenSperre> sperre;
    weg.ImDialog = [&](TTeamsDlg& aDlg) {
        aDlg.SetAbgleichFrist(1);
        sperre.emplace(fPruefName);
        voranmeldungsweg::OnlinelisteAbgleichen(aDlg);
        QTest::mouseClick(aDlg.Oberflaeche().BtnWeiter, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !aDlg.isVisible(); }, 20000));
    };
    bool beendet = false;
    weg.BeiMeldung = [&](const QString& aText) {
        if (!aText.startsWith(QStringLiteral("Voranmeldungen wurden in der Datei")) || !sperre)
            return;
        sperre->Frei();
        beendet = QTest::qWaitFor([&] { return !fFenster->AnmeldungAnbindung().Abgleich->Laeuft(); }, 20000);
    };
    voranmeldungsweg::StarteVoranmeldungsweg(fFenster, weg);

    EXPECT_TRUE(beendet);
    PruefeZweiZeilenImSpeicherstand(weg.Datei);
    ASSERT_EQ(hinweise.Texte.size(), 1) << hinweise.Texte.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(hinweise.Texte[0].startsWith(QStringLiteral("Online-Voranmeldungen abgeglichen: "))) << hinweise.Texte[0].toStdString();
    Daten()->SetRueckfrage(nullptr);
}

// The same through "Neue Voranmeldungen": a live pre-registration with the open doubles. Once
// the central database has created it, another program pre-registers a pair there; the sync
// runs held by the server and "Speichern" waits for it, so the saved file has the pair.
TEST_F(VoranmeldungsabgleichPg, NeueVoranmeldungSpeichernWartetAufDenLaufendenAbgleich)
{
    TNotizRueckfrage hinweise;
    voranmeldungsweg::TVoranmeldungsweg weg;
    const QString name = QStringLiteral("Neu ") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    const QDate tag = QDate::currentDate().addDays(30);
    weg.VorDerWahl = [&] {
        Daten()->SetRueckfrage(&hinweise);
        for (int i = 0; i < 8; ++i)
            fSpieler.push_back(ZentralerSpieler(7750001 + i, QStringLiteral("N%1").arg(i), QStringLiteral("Neu"),
                                                QStringLiteral("n-%1").arg(7750001 + i)));
    };
    weg.NeueVoranmeldung = [&](TNeuesTurnierDlgV2& aDlg) {
        Ui::TNeuesTurnierDlgV2& ui = *aDlg.ui;
        ui.CBxName->setEditText(name);
        QTest::keyClicks(ui.EdtOrt, QStringLiteral("Halle"));
        ui.DtpTurnierstart->setDate(tag);
        ui.DtpTurnierende->setDate(tag);
        ASSERT_TRUE(ui.CheckBoxOffenesDoppel->isChecked());
        ASSERT_TRUE(ui.CheckBoxOeffentlich->isVisible() && ui.CheckBoxOeffentlich->isEnabled());
        if (!ui.CheckBoxOeffentlich->isChecked())
            QTest::mouseClick(ui.CheckBoxOeffentlich, Qt::LeftButton, {}, QPoint(6, ui.CheckBoxOeffentlich->height() / 2));
        ASSERT_TRUE(ui.CheckBoxOeffentlich->isChecked());
    };
    TSpeichernImAbgleich stand;
    weg.ImDialog = [&](TTeamsDlg& aDlg) {
        // The worker creates the tournament centrally on one of its ticks.
        ASSERT_TRUE(QTest::qWaitFor([] { return Daten()->Turnier() && Daten()->Turnier()->ID() > 0; }, 30000));
        fTurnierID = Daten()->Turnier()->ID();
        SchreibeZeilen({{72, 0, 6, 7, 4, true}});
        stand = SpeichernImAbgleich(aDlg, fPruefName);
    };
    AbgleichBeendet(voranmeldungsweg::StarteVoranmeldungsweg(fFenster, weg));

    EXPECT_TRUE(stand.Offen) << "closed while the sync ran";
    const QString datei = Daten()->VoranmeldungenVerz() + VoranmeldungsdateiName(name, QDateTime(tag, QTime(0, 0)));
    const auto frisch = voranmeldungsweg::LiesVoranmeldung(datei);
    ASSERT_NE(frisch, nullptr) << datei.toStdString();
    EXPECT_TRUE(HatTeam(*frisch, 6, 4, true));
    ASSERT_EQ(weg.Dialogmeldungen.size(), 1) << weg.Dialogmeldungen.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(weg.Dialogmeldungen[0].startsWith(QStringLiteral("Online-Voranmeldungen abgeglichen: ")))
        << weg.Dialogmeldungen[0].toStdString();
    Daten()->SetRueckfrage(nullptr);
}

// ---- The pre-registration dialog on a laptop's 1024 x 768 screen in three languages ---------

// The case below runs as a child on that screen (VoranmeldungsabgleichAufLaptop).
const char* const kAbgleichLaptopKind = "QUIB_TEST_ABGLEICH_LAPTOP";

struct TAbgleichSprache {
    const char* Kurz;
    int Sprache; // as the settings file names it
    const char* Ja;
    const char* Nein;
    // The message of a sync that registered one team online and took one pre-registration over.
    const char* Fertig;
    // The start of the question at the bound of a close that waits for the sync.
    const char* Frist;
    // The wait row while that question is open.
    const char* WartetAufAntwort;
};

const TAbgleichSprache kAbgleichSprachen[] = {
    {"de", 1, "Ja", "Nein", "Online-Voranmeldungen abgeglichen: 1 Team online angemeldet, 1 Voranmeldung übernommen.",
     "Der Abgleich der Online-Voranmeldungen wartet", "Speichern, sobald der Abgleich endet (wartet auf Ihre Antwort)"},
    {"en", 2, "Yes", "No", "Online pre-registrations checked: 1 team registered online, 1 pre-registration taken over.",
     "Checking the online pre-registrations is still waiting", "Saving once the comparison ends (waiting for your answer)"},
    {"fr", 3, "Oui", "Non",
     "Pré-inscriptions en ligne vérifiées\u00a0: 1 équipe inscrite en ligne, 1 pré-inscription reprise.",
     "La vérification des pré-inscriptions en ligne attend encore",
     "Enregistrement dès la fin de la comparaison (en attente de votre réponse)"},
};

// A message box of the registration dialog as it showed.
struct TGezeigteBox {
    QString Titel;
    QString Text;
    QStringList Knoepfe;
};

class VoranmeldungsabgleichLaptop : public VoranmeldungsabgleichPg, public ::testing::WithParamInterface<std::size_t>
{
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(kAbgleichLaptopKind))
            GTEST_SKIP() << "runs as a child on a 1024 x 768 screen";
        VoranmeldungsabgleichPg::SetUp();
    }

    // The wait row shows its whole text (on as many lines as it needs) inside the dialog.
    static void WartezeileGanz(const TTeamsDlg& aDlg, const std::string& aWann)
    {
        const auto* zeile = aDlg.findChild<QLabel*>(QStringLiteral("LblWarten"));
        ASSERT_NE(zeile, nullptr) << aWann;
        ASSERT_TRUE(zeile->isVisible()) << aWann;
        const QString text = zeile->text();
        const int breite = zeile->contentsRect().width();
        if (zeile->wordWrap()) {
            EXPECT_GE(zeile->contentsRect().height(), zeile->heightForWidth(zeile->width())) << aWann << ": " << text.toStdString();
        } else {
            EXPECT_GE(breite, zeile->fontMetrics().horizontalAdvance(text))
                << aWann << ": \"" << text.toStdString() << "\" in " << breite << " px";
        }
        const QRect imDialog(zeile->mapTo(&aDlg, QPoint(0, 0)), zeile->size());
        EXPECT_TRUE(aDlg.rect().contains(imDialog)) << aWann;
    }
};

// Through the start screen and "Voranmeldungen bearbeiten" into the registration dialog, which
// fills the laptop's screen: "Onlineliste abgleichen" asks with the program's buttons in its
// language, the sync tells in the singular that one team was registered online and one
// pre-registration taken over. Then the server holds a second sync and "Speichern" waits for it:
// the wait row shows its countdown whole, and at the bound the question has the program's
// buttons and the dialog's own title, no countdown standing still; "No" closes without the
// sync's answer.
TEST_P(VoranmeldungsabgleichLaptop, FragenWartezeileUndMeldungInDerSpracheDesProgramms)
{
    const TAbgleichSprache& sprache = kAbgleichSprachen[GetParam()];
    const QRect flaeche = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(flaeche.size(), QSize(1024, 768));
    SchreibeEinstellungen("[LANGUAGE]\r\nLanguage=" + QByteArray::number(sprache.Sprache) + "\r\n");
    TNotizRueckfrage hinweise;
    voranmeldungsweg::TVoranmeldungsweg weg;
    weg.EigeneBoxen = true;
    weg.VorDerWahl = [&] {
        Daten()->SetRueckfrage(&hinweise);
        Aufbauen(true);
        ASSERT_FALSE(HasFatalFailure());
        // A fourth pre-registration keyed in while the server was out of reach: the sync
        // registers it online.
        TDisziplin* od = Daten()->Turnier()->Disziplin(0);
        TTeam* offline = od->AddTeam(std::make_unique<TTeam>(-1, 0));
        offline->SetSpieler1(fSpieler[8]);
        offline->SetSpieler2(fSpieler[9]);
        offline->SetVorangemeldet(true);
        offline->SetVoranmeldungNr(4);
        fSpieler[8]->AddTeam(offline, od, false);
        fSpieler[9]->AddTeam(offline, od, false);
        // A pair pre-registered online only: the sync takes it over.
        SchreibeZeilen({{72, 0, 6, 7}});
        fLokal.clear();
        weg.Datei = voranmeldungsweg::AlsVoranmeldungSpeichern();
    };

    // The dialog's boxes, read and answered as soon as they are up: every question Yes but the
    // one at the bound, every message OK.
    std::vector<TGezeigteBox> boxen;
    // The wait row as it stood while the question at the bound was open.
    QString warteBeiDerFrage;
    QTimer waechter;
    QObject::connect(&waechter, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("gelesen").toBool())
            return;
        box->setProperty("gelesen", true);
        TGezeigteBox gezeigt{box->windowTitle(), box->text(), {}};
        for (QAbstractButton* knopf : box->buttons())
            gezeigt.Knoepfe << knopf->text().remove(QLatin1Char('&'));
        gezeigt.Knoepfe.sort();
        boxen.push_back(gezeigt);
        if (gezeigt.Text.startsWith(QString::fromUtf8(sprache.Frist))) {
            for (QWidget* fenster : QApplication::topLevelWidgets()) {
                if (auto* dlg = qobject_cast<TTeamsDlg*>(fenster); dlg && dlg->isVisible()) {
                    WartezeileGanz(*dlg, std::string(sprache.Kurz) + ", asked at the bound");
                    if (const auto* zeile = dlg->findChild<QLabel*>(QStringLiteral("LblWarten")))
                        warteBeiDerFrage = zeile->text();
                    Bildschirmfoto(*dlg, QStringLiteral("anmeldung_frage_laptop_%1.png").arg(QLatin1String(sprache.Kurz)));
                }
            }
        }
        QAbstractButton* antwort = box->button(QMessageBox::Ok);
        if (!antwort)
            antwort = box->button(gezeigt.Text.startsWith(QString::fromUtf8(sprache.Frist)) ? QMessageBox::No : QMessageBox::Yes);
        ASSERT_NE(antwort, nullptr) << gezeigt.Text.toStdString();
        QTest::mouseClick(antwort, Qt::LeftButton);
    });
    waechter.start(20);

    QString titel;
    bool ganzImBild = false;
    std::size_t boxenNachErstemAbgleich = 0;
    std::size_t boxenBeimSchliessen = 0;
    bool geschlossen = false;
    weg.ImDialog = [&](TTeamsDlg& aDlg) {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        titel = aDlg.windowTitle();
        ganzImBild = flaeche.contains(aDlg.frameGeometry());
        voranmeldungsweg::OnlinelisteAbgleichen(aDlg);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !aDlg.OnlineAbgleichLaeuft() && boxen.size() >= 2; }, 20000));
        boxenNachErstemAbgleich = boxen.size();

        aDlg.SetAbgleichFrist(2);
        TTabellenSperre sperre(fPruefName);
        voranmeldungsweg::OnlinelisteAbgleichen(aDlg);
        ASSERT_TRUE(QTest::qWaitFor([&] { return aDlg.OnlineAbgleichLaeuft(); }, 5000));
        QTest::mouseClick(aDlg.Oberflaeche().BtnWeiter, Qt::LeftButton);
        ASSERT_TRUE(aDlg.isVisible()) << "closed while the sync ran";
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        WartezeileGanz(aDlg, std::string(sprache.Kurz) + ", waiting to save");
        Bildschirmfoto(aDlg, QStringLiteral("anmeldung_warten_laptop_%1.png").arg(QLatin1String(sprache.Kurz)));
        boxenBeimSchliessen = boxen.size();
        geschlossen = QTest::qWaitFor([&] { return !aDlg.isVisible(); }, 20000);
        sperre.Frei();
    };
    AbgleichBeendet(voranmeldungsweg::StarteVoranmeldungsweg(fFenster, weg));
    waechter.stop();

    EXPECT_TRUE(ganzImBild);
    EXPECT_TRUE(geschlossen);
    const QStringList jaNein = [&] {
        QStringList k{QString::fromUtf8(sprache.Ja), QString::fromUtf8(sprache.Nein)};
        k.sort();
        return k;
    }();
    const auto alle = [&] {
        std::string text;
        for (const TGezeigteBox& b : boxen)
            text += "[" + b.Titel.toStdString() + "] " + b.Text.toStdString() + " {" + b.Knoepfe.join(QLatin1Char('/')).toStdString() + "}\n";
        return text;
    }();
    // The question, the sync's message; the second sync's question; the question at the bound.
    ASSERT_EQ(boxenNachErstemAbgleich, 2u) << alle;
    ASSERT_EQ(boxenBeimSchliessen, 3u) << alle;
    ASSERT_EQ(boxen.size(), 4u) << alle;
    for (const std::size_t frage : {std::size_t{0}, std::size_t{2}, std::size_t{3}}) {
        EXPECT_EQ(boxen[frage].Knoepfe, jaNein) << alle;
        EXPECT_EQ(boxen[frage].Titel.toStdString(), titel.toStdString()) << alle;
    }
    EXPECT_EQ(boxen[1].Text.toStdString(), sprache.Fertig) << alle;
    EXPECT_TRUE(boxen[3].Text.startsWith(QString::fromUtf8(sprache.Frist))) << alle;
    // No countdown stands still above the question: the row says that it waits for the answer.
    EXPECT_EQ(warteBeiDerFrage.split(QLatin1Char('\n')).last().toStdString(), sprache.WartetAufAntwort)
        << warteBeiDerFrage.toStdString();
    Daten()->SetRueckfrage(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sprachen, VoranmeldungsabgleichLaptop, ::testing::Range(std::size_t{0}, std::size(kAbgleichSprachen)),
                         [](const auto& aInfo) { return std::string(kAbgleichSprachen[aInfo.param].Kurz); });

// Each language in a child of its own, so that a slow start leaves the others their time.
class VoranmeldungsabgleichAufLaptop : public ::testing::TestWithParam<std::size_t>
{
};

TEST_P(VoranmeldungsabgleichAufLaptop, FragenWartezeileUndMeldungInDerSpracheDesProgramms)
{
    const monitorkind::TKindErgebnis kind = monitorkind::AufMonitorenAusfuehren(
        QStringLiteral("Sprachen/VoranmeldungsabgleichLaptop.*/") + QLatin1String(kAbgleichSprachen[GetParam()].Kurz),
        {QRect(0, 0, 1024, 768)}, kAbgleichLaptopKind, QStringLiteral("1"));
    const std::string ausgabe = kind.Ausgabe.toStdString();
    EXPECT_EQ(kind.ExitCode, 0) << ausgabe;
    EXPECT_TRUE(monitorkind::AlleFaelleBestanden(kind.Ausgabe)) << ausgabe;
    EXPECT_FALSE(kind.Ausgabe.contains("[  FAILED  ]")) << ausgabe;
}

INSTANTIATE_TEST_SUITE_P(Sprachen, VoranmeldungsabgleichAufLaptop, ::testing::Range(std::size_t{0}, std::size(kAbgleichSprachen)),
                         [](const auto& aInfo) { return std::string(kAbgleichSprachen[aInfo.param].Kurz); });


// ---- A team keyed in while the sync runs, the server's statement bound, the file's id --------

// How the director meets the sync after keying in a team: waits for it at "Speichern", or
// answers "Nein" at the wait's bound (one second here) and saves without its answer.
enum class TNachDemEintippen { Abwarten, NeinBeiDerFrist };

class EingetipptesTeamImAbgleich : public VoranmeldungsabgleichPg, public ::testing::WithParamInterface<TNachDemEintippen>
{
protected:
    // Statements of this program's other connections that wait for the test's lock of the teams;
    // those of other test programs on the server, which may wait for it too, do not count.
    int WartendeSchreiber()
    {
        // The activity seen afresh: inside the lock's transaction the server shows its first look again.
        Anfrage(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
        QSqlQuery query = Anfrage(QStringLiteral("SELECT a.client_port FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
                                                 "WHERE NOT l.granted AND l.relation = 'teams'::regclass"));
        const QSet<int> eigene = EigeneTcpPorts();
        int wartende = 0;
        while (query.next())
            wartende += eigene.contains(query.value(0).toInt()) ? 1 : 0;
        return wartende;
    }
};

// "Voranmeldungen bearbeiten", a pair keyed in (the database worker carries its registration),
// then "Onlineliste abgleichen" while the server holds every write to the teams (the table
// locked in SHARE mode). The sync leaves the pair to the worker: once the server lets go, the
// pair has one central row, registered once, and the dialog reports the sync done.
TEST_P(EingetipptesTeamImAbgleich, WirdEinmalZentralAngemeldet)
{
    const bool nein = GetParam() == TNachDemEintippen::NeinBeiDerFrist;
    TNotizRueckfrage hinweise;
    voranmeldungsweg::TVoranmeldungsweg weg;
    weg.VorDerWahl = [&] {
        Daten()->SetRueckfrage(&hinweise);
        // A pair pre-registered centrally as well: the sync takes it in without writing.
        weg.Datei = VoranmeldungAnlegen({{72, 0, 6, 7, 4, true}});
    };
    weg.Antwort = [&](const QString& aText) {
        return !aText.startsWith(QStringLiteral("Der Abgleich der Online-Voranmeldungen wartet"));
    };
    int teamID = 0;
    bool gespeichertOhneAbgleich = false;
    weg.ImDialog = [&](TTeamsDlg& aDlg) {
        TTabellenSperre sperre(fPruefName, true);
        aDlg.Oberflaeche().EdtSpielernr1->setText(QStringLiteral("t-%1").arg(fSpielerBasis + 8));
        aDlg.Oberflaeche().EdtSpielernr2->setText(QStringLiteral("t-%1").arg(fSpielerBasis + 9));
        ASSERT_EQ(aDlg.Spieler1(), fSpieler[8]);
        ASSERT_EQ(aDlg.Spieler2(), fSpieler[9]);
        QPushButton* knopf = anmeldehilfen::PaarKnopf(aDlg, QStringLiteral("OD"));
        ASSERT_NE(knopf, nullptr);
        QTest::mouseClick(knopf, Qt::LeftButton);
        const TTeam* neu = fSpieler[8]->GetTeam(0, false);
        ASSERT_NE(neu, nullptr);
        teamID = neu->TeamID();

        voranmeldungsweg::OnlinelisteAbgleichen(aDlg);
        // The worker's registration (on its next tick) and the sync's first write (the local
        // teams without a pre-registered row are registered again) wait in the server side by
        // side.
        ASSERT_TRUE(QTest::qWaitFor([&] { return WartendeSchreiber() >= 2; }, 30000)) << WartendeSchreiber();
        ASSERT_TRUE(aDlg.OnlineAbgleichLaeuft());
        if (nein) {
            aDlg.SetAbgleichFrist(1);
            QTest::mouseClick(aDlg.Oberflaeche().BtnWeiter, Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !aDlg.isVisible(); }, 20000));
            gespeichertOhneAbgleich = !aDlg.isVisible();
        }
        sperre.Frei();
        TVoranmeldungsabgleichLauf* lauf = fFenster->AnmeldungAnbindung().Abgleich;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !lauf->Laeuft() && WartendeSchreiber() == 0; }, 30000));
    };
    voranmeldungsweg::StarteVoranmeldungsweg(fFenster, weg);
    ASSERT_NE(teamID, 0);
    Daten()->SetRueckfrage(nullptr);

    // The pair's central rows under its key, and the server's registrations of it.
    QSqlQuery zeilen = Anfrage(QStringLiteral("SELECT count(*) FROM teams WHERE turnierid = :t AND disziplinid = 0 "
                                              "AND teamid = :id"),
                               {{QStringLiteral(":t"), fTurnierID}, {QStringLiteral(":id"), teamID}});
    ASSERT_TRUE(zeilen.next());
    EXPECT_EQ(zeilen.value(0).toInt(), 1) << "central rows of the pair keyed in";
    QSqlQuery aufrufe = Anfrage(QStringLiteral("SELECT count(*) FROM aufrufprotokoll WHERE funktion = 'team_anmelden' "
                                               "AND (argumente->>'_turnierid')::bigint = :t AND (argumente->>'_teamid')::bigint = :id"),
                                {{QStringLiteral(":t"), fTurnierID}, {QStringLiteral(":id"), teamID}});
    ASSERT_TRUE(aufrufe.next());
    EXPECT_EQ(aufrufe.value(0).toInt(), 1) << "registrations of the pair keyed in";
    KeinPaarDoppelt("central rows", ZentraleZeilen());
    if (nein) {
        EXPECT_TRUE(gespeichertOhneAbgleich);
    } else {
        ASSERT_EQ(weg.Dialogmeldungen.size(), 1) << weg.Dialogmeldungen.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(weg.Dialogmeldungen[0].startsWith(QStringLiteral("Online-Voranmeldungen abgeglichen: ")))
            << weg.Dialogmeldungen[0].toStdString();
    }
    // The saved pre-registration has the pair and the centrally pre-registered one.
    const auto gespeichert = voranmeldungsweg::LiesVoranmeldung(weg.Datei);
    ASSERT_NE(gespeichert, nullptr);
    EXPECT_TRUE(HatTeam(*gespeichert, 8, -1, false));
}

INSTANTIATE_TEST_SUITE_P(Wege, EingetipptesTeamImAbgleich,
                         ::testing::Values(TNachDemEintippen::Abwarten, TNachDemEintippen::NeinBeiDerFrist),
                         [](const ::testing::TestParamInfo<TNachDemEintippen>& aInfo) {
                             return aInfo.param == TNachDemEintippen::Abwarten ? std::string("Abwarten")
                                                                              : std::string("NeinBeiDerFrist");
                         });

// The server holds the sync's read past its own bound on a statement (two seconds here): the
// director reads why in the program's language, not the server's text, and the wait at
// "Speichern" counts down from that bound, which ends the held sync, not from more.
struct TServerabbruchFall {
    const char* Name;
    TSprache Sprache;
    const char* Meldung;
    const char* Warten;
};

class ServerabbruchImAbgleich : public VoranmeldungsabgleichPg, public ::testing::WithParamInterface<TServerabbruchFall>
{
};

TEST_P(ServerabbruchImAbgleich, WirdBenanntUndDieWartezeitReichtNichtDarueber)
{
    const TServerabbruchFall& fall = GetParam();
    TSQLDatenbankModul::SetzeFristen(PgTestUiFristMs, TSQLDatenbankModul::WorkerFristMs, PgTestVerbindungSek, 2000);
    TNotizRueckfrage hinweise;
    voranmeldungsweg::TVoranmeldungsweg weg;
    ZweiZeilenBearbeiten(weg, hinweise);
    // The director works in the case's language from the start screen on.
    weg.VorDerWahl = [&, anlegen = weg.VorDerWahl] {
        anlegen();
        DataModuleTranslation()->SetSprache(fall.Sprache);
    };
    QString warten;
    bool geschlossen = false;
    weg.ImDialog = [&](TTeamsDlg& aDlg) {
        TTabellenSperre sperre(fPruefName);
        voranmeldungsweg::OnlinelisteAbgleichen(aDlg);
        EXPECT_TRUE(aDlg.OnlineAbgleichLaeuft());
        QTest::mouseClick(aDlg.Oberflaeche().BtnWeiter, Qt::LeftButton);
        if (const auto* zeile = aDlg.findChild<QLabel*>(QStringLiteral("LblWarten")); zeile && zeile->isVisible())
            warten = zeile->text();
        geschlossen = QTest::qWaitFor([&] { return !aDlg.isVisible(); }, 20000);
        sperre.Frei();
    };
    voranmeldungsweg::StarteVoranmeldungsweg(fFenster, weg);
    DataModuleTranslation()->SetSprache(TSprache::Deutsch);
    Daten()->SetRueckfrage(nullptr);

    EXPECT_TRUE(geschlossen);
    EXPECT_TRUE(warten.contains(QString::fromUtf8(fall.Warten))) << warten.toStdString();
    ASSERT_EQ(weg.Dialogmeldungen.size(), 1) << weg.Dialogmeldungen.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(weg.Dialogmeldungen[0].toStdString(), fall.Meldung);
}

INSTANTIATE_TEST_SUITE_P(
    Sprachen, ServerabbruchImAbgleich,
    ::testing::Values(
        TServerabbruchFall{"Deutsch", TSprache::Deutsch,
                           "Die Online-Voranmeldungen konnten nicht abgeglichen werden: Der Datenbankserver hat die "
                           "Anweisung nach seiner Frist von 2 s abgebrochen.",
                           "höchstens noch 2 s"},
        TServerabbruchFall{"Englisch", TSprache::Englisch,
                           "The online pre-registrations could not be checked: The database server cancelled the "
                           "statement after its limit of 2 s.",
                           "at most 2 s more"},
        TServerabbruchFall{"Franzoesisch", TSprache::Franzoesisch,
                           "Les pré-inscriptions en ligne n'ont pas pu être vérifiées\u00a0: Le serveur de base de "
                           "données a annulé l'instruction après son délai de 2 s.",
                           "encore 2 s au plus"}),
    [](const ::testing::TestParamInfo<TServerabbruchFall>& aInfo) { return std::string(aInfo.param.Name); });

// "Neue Voranmeldungen" with "Liveticker": the central id the creation brings is written into
// the pre-registration's file while its registration dialog is open. Only the attribute
// changes: the file is what the program writes for the pre-registration with that id, its
// declaration naming the encoding.
TEST_F(VoranmeldungsabgleichPg, ZentraleIDAendertInDerDateiNurIhrAttribut)
{
    voranmeldungsweg::TVoranmeldungsweg weg;
    const QString name = QStringLiteral("Kopf ") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    const QDate tag = QDate::currentDate().addDays(30);
    weg.NeueVoranmeldung = [&](TNeuesTurnierDlgV2& aDlg) {
        Ui::TNeuesTurnierDlgV2& ui = *aDlg.ui;
        ui.CBxName->setEditText(name);
        QTest::keyClicks(ui.EdtOrt, QStringLiteral("Halle"));
        ui.DtpTurnierstart->setDate(tag);
        ui.DtpTurnierende->setDate(tag);
        if (!ui.CheckBoxOeffentlich->isChecked())
            QTest::mouseClick(ui.CheckBoxOeffentlich, Qt::LeftButton, {}, QPoint(6, ui.CheckBoxOeffentlich->height() / 2));
        ASSERT_TRUE(ui.CheckBoxOeffentlich->isChecked());
    };
    QByteArray datei;
    QByteArray geschrieben;
    weg.ImDialog = [&](TTeamsDlg&) {
        const QString pfad = Daten()->XMLDatei();
        ASSERT_FALSE(pfad.isEmpty());
        // The worker creates the tournament centrally on one of its ticks; its answer goes into
        // the file.
        const auto liesDatei = [&] {
            QFile f(pfad);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const TTurnier* turnier = Daten()->Turnier();
            return turnier && turnier->ID() > 0
                   && liesDatei().contains(QStringLiteral("DatenbankID=\"%1\"").arg(turnier->ID()).toUtf8());
        }, 30000));
        datei = liesDatei();
        const auto soll = Daten()->ErstelleVoranmeldungsdatei();
        ASSERT_TRUE(soll.has_value()) << soll.error().toStdString();
        geschrieben = soll->Inhalt;
    };
    voranmeldungsweg::StarteVoranmeldungsweg(fFenster, weg);

    EXPECT_TRUE(datei.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << datei.left(80).toStdString();
    EXPECT_EQ(datei.toStdString(), geschrieben.toStdString());
}

} // namespace
