// A pre-registration whose creation has not answered yet meets the rest of the evening through
// the start screen's chains: a tournament made from it, the same pre-registration opened again,
// renamed, replaced after "Ja" or edited after the program was ended. Each file's central id
// names its own tournament, with its name and teams, and one event has one central tournament.

#include <QDirIterator>
#include <QRandomGenerator>
#include <QTableView>

#include <iostream>

#include "kindprogramm.h"
#include "voranmeldungzentral.h"

#include "db/tdatenbankworker.h"
#include "db/tdatenbankworkerbus.h"
#include "net/tworkerverbund.h"
#include "ui/main/tformladenprogrammstart.h"

namespace {

using namespace hauptfenstertest;
using voranmeldungzentral::VoranmeldungZentral;

// ---- A tournament made from a pre-registration saved moments before -------------------------

// How the server meets "Neues Turnier" made from the pre-registration just saved.
enum class TServerBeimTurnier {
    // It answered the pre-registration's creation while the start screen showed.
    Geantwortet,
    // The table of tournaments held by the test's connection: the creation waits in the server.
    Gehalten,
    // Stopped since before the pre-registration; started again once the tournament is shown.
    Angehalten,
};

struct NeuesTurnierFall {
    const char* Name;
    TServerBeimTurnier Server;
};

void PrintTo(const NeuesTurnierFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class NeuesTurnierAusVoranmeldungPg : public VoranmeldungZentral, public ::testing::WithParamInterface<NeuesTurnierFall>
{
};

// "Neue Voranmeldungen" with "Liveticker", two teams, "Speichern" before the worker's tick; back
// at the start screen "Neues Turnier" from that pre-registration, tables, a team of the event's
// own. However the server meets it, the event ends up with one central tournament: the
// pre-registration's, with its discipline once, its pre-registered teams and the event's team;
// the tournament, the start screen's entry and the pre-registration's file name its id.
TEST_P(NeuesTurnierAusVoranmeldungPg, EinZentralesTurnierFuerVoranmeldungUndEvent)
{
    const NeuesTurnierFall fall = GetParam();
    const QString name = QStringLiteral("Vorpokal ") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    const bool angehalten = fall.Server == TServerBeimTurnier::Angehalten;
    if (angehalten) {
        ASSERT_NO_FATAL_FAILURE(EigenenServerStarten());
    }
    int starts = 0;
    int turnierdialoge = 0;
    int anmeldungen = 0;
    qint64 idDerAuswahl = -2;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            if (starts == 1) {
                if (angehalten)
                    fEigener->Anhalten();
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8820001, QStringLiteral("09"), QStringLiteral("Event"));
                Klick(start->ui->BtnNeueVoranmeldungen);
                return;
            }
            if (fall.Server == TServerBeimTurnier::Geantwortet) {
                Oeffnen();
                Abarbeiten();
            } else if (fall.Server == TServerBeimTurnier::Gehalten) {
                Sperren();
                Oeffnen();
                QMetaObject::invokeMethod(Worker(), &TDatenbankWorker::Tick, Qt::QueuedConnection);
                EXPECT_TRUE(QTest::qWaitFor([this] { return Wartende() > 0; }, 20000));
            }
            Klick(start->ui->BtnChallenger);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            ++turnierdialoge;
            if (turnierdialoge == 1) {
                TurnierdialogAusfuellen(*turnier, name, true);
                return;
            }
            // The pre-registration chosen in the choice box.
            QComboBox* auswahl = turnier->ui->CBxAuswahl;
            const int index = auswahl->findText(name, Qt::MatchStartsWith);
            ASSERT_GT(index, 0) << "the start screen's list lacks the pre-registration";
            auswahl->setCurrentIndex(index);
            for (const TVoranmeldung& v : Daten()->Voranmeldungen())
                if (v.Turnier && v.Turnier->Name() == name)
                    idDerAuswahl = v.Turnier->ID();
            Klick(turnier->ui->BtnWeiter);
        } else if (auto* tische = qobject_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            tische->ui->EdtAnzahlTische->setValue(2);
            Klick(tische->ui->BtnAddTable);
            Klick(tische->ui->BtnWeiter);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ++anmeldungen;
            if (anmeldungen == 1)
                Registrieren(*teams, 0, 2, QStringLiteral("Voranmelden OE"));
            else
                Registrieren(*teams, 2, 1, QStringLiteral("Anmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_EQ(anmeldungen, 2);
    ASSERT_FALSE(fFenster->Beenden());
    ASSERT_NE(Daten()->Turnier(), nullptr);
    // The server answers now.
    if (angehalten) {
        ASSERT_NO_FATAL_FAILURE(ServerZurueck());
    }
    SperreFrei();
    Oeffnen();
    Abarbeiten();

    const QVariantList ids = TurniereNamens(name);
    ASSERT_EQ(ids.size(), 1) << "central tournaments of the event";
    const qint64 id = ids.front().toLongLong();
    EXPECT_EQ(Daten()->Turnier()->ID(), id);
    if (fall.Server == TServerBeimTurnier::Geantwortet) {
        EXPECT_EQ(idDerAuswahl, id) << "the start screen's entry";
    }
    EXPECT_EQ(Spalte(QStringLiteral("SELECT disziplinid FROM disziplinen WHERE turnierid = ?"), {id}), QVariantList{1});
    const QVariantList teams = Teamspieler(id);
    EXPECT_EQ(teams.mid(0, 2), SpielerIDs({0, 1})) << "the pre-registered teams first";
    EXPECT_TRUE(teams.contains(fSpieler[2]->ID())) << "the event's team";
    const auto dateien = DateiIDs();
    ASSERT_EQ(dateien.size(), 1u);
    EXPECT_EQ(dateien.begin()->second, id);
    EXPECT_TRUE(NichtsBeiseite());
}

INSTANTIATE_TEST_SUITE_P(Faelle, NeuesTurnierAusVoranmeldungPg,
                         ::testing::Values(NeuesTurnierFall{"Geantwortet", TServerBeimTurnier::Geantwortet},
                                           NeuesTurnierFall{"AnlageGehalten", TServerBeimTurnier::Gehalten},
                                           NeuesTurnierFall{"ServerAngehalten", TServerBeimTurnier::Angehalten}),
                         [](const ::testing::TestParamInfo<NeuesTurnierFall>& aInfo) { return std::string(aInfo.param.Name); });

// ---- A late creation's answer and the pre-registrations saved meanwhile ---------------------

// How the server meets the evening.
enum class TServerAmAbend {
    Angehalten,
    Gehalten,
};

struct AbendFall {
    const char* Name;
    TServerAmAbend Server;
    // The new pre-registration under the old name replaces a file after "Ja" (the edit kept the
    // name) instead of taking the place the rename left.
    bool Ersetzt;
};

void PrintTo(const AbendFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class VoranmeldungsabendPg : public VoranmeldungZentral, public ::testing::WithParamInterface<AbendFall>
{
};

// The tournament dialog's question before a pre-registration's file is replaced: "Ja".
struct TJaZumErsetzen : IRueckfragePort {
    TRueckfrageAntwort Bestaetigen(const QString& aText, TRueckfrageKnoepfe) override
    {
        Texte << aText;
        return TRueckfrageAntwort::Ja;
    }
    QStringList Texte;
};

// While the server does not answer: "Neue Voranmeldungen" A (live, one team); "Voranmeldungen
// bearbeiten" A, one more team, renamed to B (or, when the case replaces, kept as it is); "Neue
// Voranmeldungen" A' under A's name and date with a team of its own (after "Ja" at the replace
// question when A's file is still there). Then the server answers: A's creation, edit and teams
// reach A's own central tournament under B's name (or the one whose file was replaced: none of
// its answer reaches A''s file), A' has a central tournament of its own with its own team, each
// file names its own tournament and no two files one id; nothing goes aside.
TEST_P(VoranmeldungsabendPg, JedeAntwortErreichtIhreVoranmeldung)
{
    const AbendFall fall = GetParam();
    const QString kennung = QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString nameA = QStringLiteral("Abend ") + kennung;
    const QString nameB = QStringLiteral("Umbenannt ") + kennung;
    const bool angehalten = fall.Server == TServerAmAbend::Angehalten;
    if (angehalten) {
        ASSERT_NO_FATAL_FAILURE(EigenenServerStarten());
    }
    TJaZumErsetzen fragen;
    int starts = 0;
    int turnierdialoge = 0;
    int anmeldungen = 0;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            switch (starts) {
            case 1:
                if (angehalten)
                    fEigener->Anhalten();
                Daten()->SetRueckfrage(&fragen);
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8850001, QStringLiteral("11"), QStringLiteral("Abend"));
                Klick(start->ui->BtnNeueVoranmeldungen);
                return;
            case 2:
                if (!angehalten) {
                    // A's creation is under way and waits in the server.
                    Sperren();
                    Oeffnen();
                    QMetaObject::invokeMethod(Worker(), &TDatenbankWorker::Tick, Qt::QueuedConnection);
                    EXPECT_TRUE(QTest::qWaitFor([this] { return Wartende() > 0; }, 20000));
                }
                Klick(start->ui->BtnVoranmeldungenBearbeiten);
                return;
            case 3:
                Klick(start->ui->BtnNeueVoranmeldungen);
                return;
            default:
                if (angehalten) {
                    ServerZurueck();
                }
                SperreFrei();
                Oeffnen();
                Abarbeiten();
                Klick(start->ui->BtnBeenden);
                return;
            }
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            ++turnierdialoge;
            if (turnierdialoge == 2) {
                if (!fall.Ersetzt)
                    turnier->ui->CBxName->setEditText(nameB);
                Klick(turnier->ui->BtnWeiter);
                return;
            }
            TurnierdialogAusfuellen(*turnier, nameA, true);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ++anmeldungen;
            Registrieren(*teams, anmeldungen - 1, 1, QStringLiteral("Voranmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    Daten()->SetRueckfrage(nullptr);
    ASSERT_EQ(anmeldungen, 3);
    EXPECT_EQ(fragen.Texte.size(), fall.Ersetzt ? 1 : 0) << fragen.Texte.join(QLatin1Char('|')).toStdString();

    const auto dateien = DateiIDs();
    const QVariantList a = TurniereNamens(nameA);
    const QVariantList b = TurniereNamens(nameB);
    if (fall.Ersetzt) {
        // A and A' share name and date: A''s file is the folder's only one and names A''s
        // tournament, the one that holds A''s team; A's tournament holds A's two teams.
        ASSERT_EQ(a.size(), 2);
        ASSERT_EQ(dateien.size(), 1u);
        const qint64 eigene = dateien.begin()->second;
        const qint64 ersetzte = a.front().toLongLong() == eigene ? a.back().toLongLong() : a.front().toLongLong();
        EXPECT_TRUE(a.contains(eigene)) << "A''s file names " << eigene;
        EXPECT_EQ(Teamspieler(eigene), SpielerIDs({2}));
        EXPECT_EQ(Teamspieler(ersetzte), SpielerIDs({0, 1}));
    } else {
        ASSERT_EQ(a.size(), 1);
        ASSERT_EQ(b.size(), 1) << "A's central tournament renamed";
        ASSERT_EQ(dateien.size(), 2u);
        std::set<qint64> ids;
        for (const auto& [datei, id] : dateien)
            ids.insert(id);
        EXPECT_EQ(ids, (std::set<qint64>{a.front().toLongLong(), b.front().toLongLong()}));
        for (const auto& [datei, id] : dateien)
            EXPECT_EQ(datei.contains(QStringLiteral("Umbenannt")), id == b.front().toLongLong()) << datei.toStdString();
        EXPECT_EQ(Teamspieler(b.front().toLongLong()), SpielerIDs({0, 1}));
        EXPECT_EQ(Teamspieler(a.front().toLongLong()), SpielerIDs({2}));
    }
    EXPECT_TRUE(NichtsBeiseite());
}

INSTANTIATE_TEST_SUITE_P(Faelle, VoranmeldungsabendPg,
                         ::testing::Values(AbendFall{"ServerAngehalten", TServerAmAbend::Angehalten, false},
                                           AbendFall{"AnlageGehalten", TServerAmAbend::Gehalten, false},
                                           AbendFall{"ErsetztNachJa", TServerAmAbend::Angehalten, true}),
                         [](const ::testing::TestParamInfo<AbendFall>& aInfo) { return std::string(aInfo.param.Name); });

// ---- A pre-registration saved before the server answered, the program ended ------------------

class VoranmeldungsendePg : public VoranmeldungZentral
{
protected:
    // The part this test program plays as a child program of a case (Kindprogramm); with
    // aBeenden the program is ended at the start screen before it tells the test.
    void KindGespeichert(const kindprogramm::TKindkanal& aKanal, bool aBeenden);
};

// The program (a process of its own) saves a new live pre-registration with two teams before the
// server has taken it and is killed at the start screen. The next start on its folder, with the
// server answering: "Voranmeldungen bearbeiten", one more team, "Speichern": the pre-registration
// reaches the server once, its creation, discipline and teams in order, and its file names it.
TEST_F(VoranmeldungsendePg, NachDemProgrammendeSendetDasNaechsteSpeichernDieVoranmeldung)
{
    const QString name = QStringLiteral("Vorpokal ") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    kindprogramm::TKindprogramm programm(QStringLiteral("VoranmeldungsendePg.Kindprogramm"), QStringLiteral("Gespeichert"),
                                         {{QStringLiteral("name"), name}});
    ASSERT_TRUE(programm.WarteAuf(QStringLiteral("gespeichert")));
    programm.Beenden();
    const QJsonObject stand = programm.Stand(QStringLiteral("gespeichert"));
    EXPECT_TRUE(TurniereNamens(name).isEmpty()) << "the child sent nothing";
    const QString meldung = stand.value(QStringLiteral("meldung")).toString();
    EXPECT_TRUE(meldung.contains(QStringLiteral("noch nicht angenommen"))) << meldung.toStdString();
    EXPECT_FALSE(meldung.contains(TDatenbankWorker::DateiUnzustellbar)) << meldung.toStdString();

    kindprogramm::TKindordner ordner(stand.value(QStringLiteral("ordner")).toString(), fFenster);
    int starts = 0;
    int anmeldungen = 0;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            if (starts == 1) {
                Oeffnen();
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8870001, QStringLiteral("13"), QStringLiteral("Neustart"));
                Klick(start->ui->BtnVoranmeldungenBearbeiten);
                return;
            }
            Abarbeiten();
            Klick(start->ui->BtnBeenden);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            Klick(turnier->ui->BtnWeiter);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ++anmeldungen;
            Registrieren(*teams, 0, 1, QStringLiteral("Voranmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_EQ(anmeldungen, 1);
    ASSERT_EQ(starts, 2);

    const QVariantList ids = TurniereNamens(name);
    ASSERT_EQ(ids.size(), 1);
    const qint64 id = ids.front().toLongLong();
    EXPECT_EQ(Spalte(QStringLiteral("SELECT disziplinid FROM disziplinen WHERE turnierid = ?"), {id}), QVariantList{1});
    const QJsonArray kindspieler = stand.value(QStringLiteral("spieler")).toArray();
    ASSERT_EQ(kindspieler.size(), 2);
    EXPECT_EQ(Teamspieler(id), (QVariantList{kindspieler[0].toInteger(), kindspieler[1].toInteger(), fSpieler[0]->ID()}));
    const auto dateien = DateiIDs();
    ASSERT_EQ(dateien.size(), 1u);
    EXPECT_EQ(dateien.begin()->second, id);
    ASSERT_EQ(fMeldungen.size(), 1) << fMeldungen.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(fMeldungen.front().contains(TDatenbankWorker::DateiUnzustellbar)) << fMeldungen.front().toStdString();
    EXPECT_TRUE(NichtsBeiseite());
}

// The program (a process of its own) saves a new live pre-registration with two teams before the
// server has taken it and is ended at the start screen: the pre-registration has no central id,
// and nothing of this run posts its creation any more. The next start on its folder, with the
// server answering: "Neues Turnier" from that pre-registration, tables, a team of the event's own.
// The tournament makes the central tournament of the event and the pre-registration: it holds the
// pre-registration's discipline, its pre-registered teams and the tournament's team, each
// registered once; the tournament and the pre-registration's file carry its id, and the lines the
// end set aside for the pre-registration are gone.
TEST_F(VoranmeldungsendePg, NachDemProgrammendeKuendigtDasTurnierDieDisziplinDerVoranmeldungAn)
{
    const QString name = QStringLiteral("Vorpokal ") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    kindprogramm::TKindprogramm programm(QStringLiteral("VoranmeldungsendePg.Kindprogramm"), QStringLiteral("Beendet"),
                                         {{QStringLiteral("name"), name}});
    ASSERT_TRUE(programm.WarteAuf(QStringLiteral("gespeichert")));
    programm.Beenden();
    const QJsonObject stand = programm.Stand(QStringLiteral("gespeichert"));
    EXPECT_TRUE(TurniereNamens(name).isEmpty()) << "the child sent nothing";

    kindprogramm::TKindordner ordner(stand.value(QStringLiteral("ordner")).toString(), fFenster);
    int starts = 0;
    int anmeldungen = 0;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8930001, QStringLiteral("17"), QStringLiteral("Neubeginn"));
            Klick(start->ui->BtnChallenger);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            VoranmeldungWaehlen(*turnier, name);
            Klick(turnier->ui->BtnWeiter);
        } else if (auto* tische = qobject_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            TischeBestaetigen(*tische);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ++anmeldungen;
            Registrieren(*teams, 0, 1, QStringLiteral("Anmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_EQ(starts, 1);
    ASSERT_EQ(anmeldungen, 1);
    ASSERT_FALSE(fFenster->Beenden());
    TTurnier* turnier = Daten()->Turnier();
    ASSERT_NE(turnier, nullptr);
    Oeffnen();
    Abarbeiten();

    const QVariantList ids = TurniereNamens(name);
    ASSERT_EQ(ids.size(), 1) << "central tournaments of the event";
    const qint64 id = ids.front().toLongLong();
    EXPECT_EQ(turnier->ID(), id);
    EXPECT_EQ(Spalte(QStringLiteral("SELECT disziplinid FROM disziplinen WHERE turnierid = ?"), {id}), QVariantList{1})
        << "the pre-registration's discipline";
    // The pre-registered players are offered for check-in, not registered in the tournament; the
    // central tournament, which is the pre-registration's too, holds them beside the event's team.
    const TDisziplin* offenesEinzel = turnier->Disziplin(1);
    ASSERT_NE(offenesEinzel, nullptr);
    QVariantList lokal;
    for (const TTeam* t : offenesEinzel->Teams())
        lokal.append(t->Spieler1() ? t->Spieler1()->ID() : -1);
    EXPECT_EQ(lokal, SpielerIDs({0}));
    const QJsonArray kindspieler = stand.value(QStringLiteral("spieler")).toArray();
    ASSERT_EQ(kindspieler.size(), 2);
    std::vector<qint64> zentral;
    for (const QVariant& v : Teamspieler(id))
        zentral.push_back(v.toLongLong());
    std::sort(zentral.begin(), zentral.end());
    std::vector<qint64> erwartet{kindspieler[0].toInteger(), kindspieler[1].toInteger(), lokal.front().toLongLong()};
    std::sort(erwartet.begin(), erwartet.end());
    EXPECT_EQ(zentral, erwartet) << "the pre-registered teams and the event's";
    EXPECT_EQ(Spalte(QStringLiteral("SELECT count(*) FROM aufrufprotokoll WHERE funktion = 'team_anmelden' "
                                    "AND argumente->>'_turnierid' = ?"),
                     {QString::number(id)}),
              QVariantList{3})
        << "each team registered once";
    const auto dateien = DateiIDs();
    ASSERT_EQ(dateien.size(), 1u);
    EXPECT_EQ(dateien.begin()->second, id) << "the pre-registration's file";
    EXPECT_TRUE(NichtsBeiseite());
    EXPECT_FALSE(QFile::exists(Daten()->BackupVerz() + QStringLiteral("Voranmeldungsanlagen.xml")));
}

// The program of NachDemProgrammendeSendetDasNaechsteSpeichernDieVoranmeldung and
// NachDemProgrammendeKuendigtDasTurnierDieDisziplinDerVoranmeldungAn: "Neue Voranmeldungen" with
// "Liveticker", two teams, "Speichern" (its players' ids from the order's "ersterSpieler" on, else
// 8860001); the worker's tick never comes. At the start screen it
// tells the test (with aBeenden once "Beenden" has ended it) and runs on until it is killed.
void VoranmeldungsendePg::KindGespeichert(const kindprogramm::TKindkanal& aKanal, bool aBeenden)
{
    const QString name = aKanal.Auftrag().value(QStringLiteral("name")).toString();
    int starts = 0;
    QJsonObject stand;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            if (starts == 1) {
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler,
                                                  aKanal.Auftrag().value(QStringLiteral("ersterSpieler")).toInteger(8860001),
                                                  QStringLiteral("12"), QStringLiteral("Kind"));
                Klick(start->ui->BtnNeueVoranmeldungen);
                return;
            }
            const QStringList dateien = Voranmeldungsdateien();
            stand = {{QStringLiteral("ordner"), fDir.path()},
                     {QStringLiteral("datei"), dateien.value(0)},
                     {QStringLiteral("meldung"), fMeldungen.join(QLatin1Char('|'))},
                     {QStringLiteral("spieler"), QJsonArray{fSpieler[0]->ID(), fSpieler[1]->ID()}}};
            if (aBeenden) {
                Klick(start->ui->BtnBeenden);
                return;
            }
            aKanal.Melde(QStringLiteral("gespeichert"), stand);
            kindprogramm::TKindkanal::LaeuftBisZumEnde();
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            TurnierdialogAusfuellen(*turnier, name, true);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            Registrieren(*teams, 0, 2, QStringLiteral("Voranmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_EQ(starts, 2);
    ASSERT_TRUE(fFenster->Beenden());
    ASSERT_NO_FATAL_FAILURE(ProgrammEnde(false));
    aKanal.Melde(QStringLiteral("gespeichert"), stand);
    kindprogramm::TKindkanal::LaeuftBisZumEnde();
}

// This test program as a child program of another case; skipped in a run of its own.
TEST_F(VoranmeldungsendePg, Kindprogramm)
{
    if (!qEnvironmentVariableIsSet(kindprogramm::kKindRolle))
        GTEST_SKIP() << "runs as a child program of another case";
    const kindprogramm::TKindkanal kanal(qEnvironmentVariable(kindprogramm::kKindOrdner));
    const QString rolle = qEnvironmentVariable(kindprogramm::kKindRolle);
    if (rolle == QStringLiteral("Gespeichert") || rolle == QStringLiteral("Beendet"))
        KindGespeichert(kanal, rolle == QStringLiteral("Beendet"));
    else
        ADD_FAILURE() << rolle.toStdString();
}

// ---- A tournament made from a pending pre-registration, the program ended -------------------

class TurnierAusVoranmeldungEndePg : public VoranmeldungZentral
{
protected:
    // The part this test program plays as a child program of the cases below (Kindprogramm).
    void KindTurnierGezeigt(const kindprogramm::TKindkanal& aKanal, bool aAbschuss);

    // Nothing went aside or waits any more in the program's backup folder or in aOrdner.
    static void NichtsWartet(const QString& aOrdner)
    {
        EXPECT_TRUE(NichtsBeiseite());
        EXPECT_FALSE(QFile::exists(Daten()->BackupVerz() + TDatenbankWorker::DateiOffen));
        for (const QString& datei : {TDatenbankWorker::DateiUnzustellbar, TDatenbankWorker::DateiOffen, TDatenbankWorker::DateiLiveTicker})
            EXPECT_FALSE(QFile::exists(aOrdner + datei)) << datei.toStdString();
    }
};

// The program (a process of its own) with the server stopped: "Neue Voranmeldungen" with
// "Liveticker", a team, "Speichern"; "Neues Turnier" choosing that pre-registration, tables, a
// team of the event's own; the tournament shown, then the program ended. The server up again,
// the tournament restored on that program's folder ("Turnierstand laden", the restore screen):
// the event has exactly one central tournament, the pre-registration's creation with its
// discipline, the pre-registered team and the event's team, whose id the restored tournament and
// its file carry; nothing went aside, and another tournament's central rows (same slot and team
// id) are as they were.
class TurnierAusVoranmeldungEndeArt : public TurnierAusVoranmeldungEndePg, public ::testing::WithParamInterface<const char*>
{
protected:
    // The case's own server with another tournament (its rows in fVorher) and the child program
    // of the case's part for the event fName on it; the server stops once the child's start
    // screen shows. The child's word at its end in fStand, the child killed, the server back.
    void KindZeigtTurnier()
    {
        ASSERT_NO_FATAL_FAILURE(EigenenServerStarten());
        const QString kennung = QUuid::createUuid().toString(QUuid::Id128).left(8);
        fName = QStringLiteral("Vorpokal ") + kennung;
        fVorher = FremdesTurnierAnlegen(kennung);
        ASSERT_GE(fVorher.size(), 3);
        const PgTestServerDaten& d = fEigener->Daten();
        kindprogramm::TKindprogramm programm(QStringLiteral("TurnierAusVoranmeldungEndePg.Kindprogramm"), QString::fromLatin1(GetParam()),
                                             {{QStringLiteral("name"), fName},
                                              {QStringLiteral("host"), d.Host},
                                              {QStringLiteral("port"), d.Port},
                                              {QStringLiteral("datenbank"), d.Datenbank},
                                              {QStringLiteral("benutzer"), d.Benutzer},
                                              {QStringLiteral("passwort"), d.Passwort}});
        ASSERT_TRUE(programm.WarteAuf(QStringLiteral("bereit")));
        fEigener->Anhalten();
        programm.Melde(QStringLiteral("angehalten"));
        ASSERT_TRUE(programm.WarteAuf(QStringLiteral("beendet")));
        programm.Beenden();
        fStand = programm.Stand(QStringLiteral("beendet"));
        ASSERT_NO_FATAL_FAILURE(ServerZurueck());
        EXPECT_TRUE(TurniereNamens(fName).isEmpty()) << "the child sent nothing";
    }

    // The server answers, the worker sends all: the event has one central tournament, the one
    // aTurnier carries the id of, with the open singles once; its id (-1 when not so).
    qint64 EinZentralesTurnier(const TTurnier& aTurnier)
    {
        Oeffnen();
        Abarbeiten();
        const QVariantList ids = TurniereNamens(fName);
        EXPECT_EQ(ids.size(), 1) << "central tournaments of the event";
        if (ids.size() != 1)
            return -1;
        const qint64 id = ids.front().toLongLong();
        EXPECT_EQ(aTurnier.ID(), id);
        EXPECT_EQ(Spalte(QStringLiteral("SELECT disziplinid FROM disziplinen WHERE turnierid = ?"), {id}), QVariantList{1});
        return id;
    }
    // The pre-registration's file names aID, nothing went aside or waits in the program's
    // backup folder or in aTurnier's, and the other tournament's rows are as they were.
    void AllesBeiAID(const TTurnier& aTurnier, qint64 aID)
    {
        const QStringList voranmeldungen = Voranmeldungsdateien();
        ASSERT_EQ(voranmeldungen.size(), 1);
        EXPECT_EQ(DatenbankIDDerDatei(voranmeldungen.front()), aID) << "the pre-registration's file";
        NichtsWartet(aTurnier.BackupVerz());
        EXPECT_EQ(AndereZeilen(aID).join(QLatin1Char('\n')).toStdString(), fVorher.join(QLatin1Char('\n')).toStdString());
    }

    QString fName;
    QStringList fVorher;
    QJsonObject fStand;
};

TEST_P(TurnierAusVoranmeldungEndeArt, WiederhergestelltErreichtDasEventDieZentrale)
{
    ASSERT_NO_FATAL_FAILURE(KindZeigtTurnier());
    const QString& name = fName;
    const QJsonObject& stand = fStand;

    kindprogramm::TKindordner ordner(stand.value(QStringLiteral("ordner")).toString(), fFenster);
    int starts = 0;
    int wiederherstellen = 0;
    fWiederherstellen = [&](TTurnierWiederherstellenDlg& aDlg) {
        ++wiederherstellen;
        aDlg.show();
        // The tournament's folder (the only one), then "Turnier laden" for its last state.
        Klick(aDlg.ui->BtnTurnierLaden);
        Klick(aDlg.ui->BtnTurnierLaden);
    };
    int dialoge = 0;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            Klick(starts == 1 ? start->ui->BtnLaden : start->ui->BtnBeenden);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            // The set-up was not started yet: the loaded tournament's dialogs, each as it is.
            ++dialoge;
            EXPECT_EQ(turnier->ui->CBxName->currentText(), name);
            Klick(turnier->ui->BtnWeiter);
        } else if (auto* tische = qobject_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            ++dialoge;
            Klick(tische->ui->BtnWeiter);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ++dialoge;
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_EQ(wiederherstellen, 1);
    ASSERT_EQ(starts, 1);
    ASSERT_FALSE(fFenster->Beenden());
    TTurnier* turnier = Daten()->Turnier();
    ASSERT_NE(turnier, nullptr);
    EXPECT_EQ(turnier->Name(), name);
    // The server answers now.
    const qint64 id = EinZentralesTurnier(*turnier);
    ASSERT_GT(id, 0);
    const QJsonArray spieler = stand.value(QStringLiteral("spieler")).toArray();
    ASSERT_EQ(spieler.size(), 2);
    EXPECT_EQ(Teamspieler(id), (QVariantList{spieler[0].toInteger(), spieler[1].toInteger()}))
        << "the pre-registered team, then the event's";
    EXPECT_EQ(Spalte(QStringLiteral("SELECT turnierort FROM turniere WHERE id = ?"), {id}), QVariantList{QStringLiteral("Halle")});
    // The tournament's file names the id.
    pugi::xml_document dokument;
    ASSERT_TRUE(dokument.load_file(QFile::encodeName(Daten()->XMLDatei()).constData())) << Daten()->XMLDatei().toStdString();
    const pugi::xml_node kopf =
        dokument.find_node([](const pugi::xml_node& aKnoten) { return std::string_view(aKnoten.name()) == "Turnier"; });
    EXPECT_EQ(kopf.attribute("DatenbankID").as_llong(-2), id);
    // The pre-registration's own file names it too, although its creation answered in this later
    // run: a later edit and save of it updates this tournament instead of making another.
    // Nothing went aside or waits any more; the other tournament's rows are as they were.
    AllesBeiAID(*turnier, id);
    EXPECT_FALSE(QFile::exists(Daten()->BackupVerz() + QStringLiteral("Voranmeldungsanlagen.xml")));
}

// The program as above, the tournament shown, then ended or killed: its folder's pending file
// carries the pre-registration's creation. The server up again, the next start on that program's
// folder: "Neues Turnier" from the same pre-registration again, as it is (the same name, place and
// date: the same folder), tables, the registrations as they are. The tournament continues the
// creation its folder carries: the event has exactly one central tournament, with the
// pre-registration's discipline once and the pre-registered team first, whose id the tournament
// and the pre-registration's file carry; nothing went aside or waits, and another tournament's
// central rows are as they were.
TEST_P(TurnierAusVoranmeldungEndeArt, ZweitesTurnierImOrdnerSetztDieAnlageFort)
{
    ASSERT_NO_FATAL_FAILURE(KindZeigtTurnier());
    const QString& name = fName;

    kindprogramm::TKindordner ordner(fStand.value(QStringLiteral("ordner")).toString(), fFenster);
    int starts = 0;
    int anmeldungen = 0;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            Klick(start->ui->BtnChallenger);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            VoranmeldungWaehlen(*turnier, name);
            EXPECT_EQ(turnier->ui->CBxName->currentText(), name);
            Klick(turnier->ui->BtnWeiter);
        } else if (auto* tische = qobject_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            TischeBestaetigen(*tische);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ++anmeldungen;
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_EQ(starts, 1);
    ASSERT_EQ(anmeldungen, 1);
    ASSERT_FALSE(fFenster->Beenden());
    TTurnier* turnier = Daten()->Turnier();
    ASSERT_NE(turnier, nullptr);
    const QStringList turnierordner = QDir(Daten()->BackupVerz()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(turnierordner.size(), 1) << "the child's tournament's folder is the new one's: " << turnierordner.join(QLatin1Char('|')).toStdString();
    const qint64 id = EinZentralesTurnier(*turnier);
    ASSERT_GT(id, 0);
    const QJsonArray spieler = fStand.value(QStringLiteral("spieler")).toArray();
    ASSERT_EQ(spieler.size(), 2);
    const QVariantList teams = Teamspieler(id);
    ASSERT_FALSE(teams.isEmpty());
    EXPECT_EQ(teams.front(), QVariant(spieler[0].toInteger())) << "the pre-registered team";
    EXPECT_EQ(teams.count(QVariant(spieler[0].toInteger())), 1);
    AllesBeiAID(*turnier, id);
}

// "Gezeigt": the program ended; "Abgeschossen": killed (SIGKILL) with its files as it leaves them.
INSTANTIATE_TEST_SUITE_P(Programmende, TurnierAusVoranmeldungEndeArt, ::testing::Values("Gezeigt", "Abgeschossen"),
                         [](const ::testing::TestParamInfo<const char*>& aInfo) { return std::string(aInfo.param); });

// The program of WiederhergestelltErreichtDasEventDieZentrale: on the test's own server, stopped
// by the test once the start screen shows; the worker's tick never comes.
void TurnierAusVoranmeldungEndePg::KindTurnierGezeigt(const kindprogramm::TKindkanal& aKanal, bool aAbschuss)
{
    const QJsonObject auftrag = aKanal.Auftrag();
    ServerDesAuftrags(auftrag);
    const QString name = auftrag.value(QStringLiteral("name")).toString();
    int starts = 0;
    int turnierdialoge = 0;
    int anmeldungen = 0;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            if (starts == 1) {
                aKanal.Melde(QStringLiteral("bereit"));
                ASSERT_TRUE(aKanal.WarteAuf(QStringLiteral("angehalten")));
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8890001, QStringLiteral("14"), QStringLiteral("Erbe"));
                Klick(start->ui->BtnNeueVoranmeldungen);
                return;
            }
            Klick(start->ui->BtnChallenger);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            ++turnierdialoge;
            if (turnierdialoge == 1) {
                TurnierdialogAusfuellen(*turnier, name, true);
                return;
            }
            QComboBox* auswahl = turnier->ui->CBxAuswahl;
            const int index = auswahl->findText(name, Qt::MatchStartsWith);
            ASSERT_GT(index, 0) << "the start screen's list lacks the pre-registration";
            auswahl->setCurrentIndex(index);
            Klick(turnier->ui->BtnWeiter);
        } else if (auto* tische = qobject_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            tische->ui->EdtAnzahlTische->setValue(2);
            Klick(tische->ui->BtnAddTable);
            Klick(tische->ui->BtnWeiter);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ++anmeldungen;
            Registrieren(*teams, anmeldungen - 1, 1, anmeldungen == 1 ? QStringLiteral("Voranmelden OE") : QStringLiteral("Anmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_EQ(anmeldungen, 2);
    ASSERT_FALSE(fFenster->Beenden());
    ASSERT_NE(Daten()->Turnier(), nullptr);
    const QJsonArray spieler{fSpieler[0]->ID(), fSpieler[1]->ID()};
    ASSERT_NO_FATAL_FAILURE(ProgrammEnde(aAbschuss));
    aKanal.Melde(QStringLiteral("beendet"), {{QStringLiteral("ordner"), fDir.path()}, {QStringLiteral("spieler"), spieler}});
    kindprogramm::TKindkanal::LaeuftBisZumEnde();
}

// This test program as a child program of another case; skipped in a run of its own.
TEST_F(TurnierAusVoranmeldungEndePg, Kindprogramm)
{
    if (!qEnvironmentVariableIsSet(kindprogramm::kKindRolle))
        GTEST_SKIP() << "runs as a child program of another case";
    const kindprogramm::TKindkanal kanal(qEnvironmentVariable(kindprogramm::kKindOrdner));
    const QString rolle = qEnvironmentVariable(kindprogramm::kKindRolle);
    if (rolle == QStringLiteral("Gezeigt") || rolle == QStringLiteral("Abgeschossen"))
        KindTurnierGezeigt(kanal, rolle == QStringLiteral("Abgeschossen"));
    else
        ADD_FAILURE() << rolle.toStdString();
}

// ---- A pre-registration edited while the server is away, the program ended -----------------

class VoranmeldungBearbeitetEndePg : public VoranmeldungZentral
{
protected:
    // The part this test program plays as a child program of the case below (Kindprogramm).
    void KindBearbeitet(const kindprogramm::TKindkanal& aKanal, bool aAbschuss);
};

// The program (a process of its own) on the test's own server: "Neue Voranmeldungen" with
// "Liveticker", a team, "Speichern", and the worker sends it (the file gets its central id). The
// server stops; "Voranmeldungen bearbeiten" of that file, one more team, "Speichern"; then the
// program is ended or killed. The server back, the next start on that program's folder sends
// the edit with nothing done but the worker's ticks at the start screen: the pre-registration's
// central tournament (the event's only one) holds both teams, the second once; nothing went
// aside and nothing waits any more.
class VoranmeldungBearbeitetEndeArt : public VoranmeldungBearbeitetEndePg, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(VoranmeldungBearbeitetEndeArt, NaechsterStartSendetDieBearbeitung)
{
    ASSERT_NO_FATAL_FAILURE(EigenenServerStarten());
    const QString name = QStringLiteral("Vorpokal ") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    kindprogramm::TKindprogramm programm(QStringLiteral("VoranmeldungBearbeitetEndePg.Kindprogramm"), QString::fromLatin1(GetParam()),
                                         AuftragMitEigenemServer(name));
    ASSERT_TRUE(programm.WarteAuf(QStringLiteral("gesendet")));
    const qint64 id = programm.Stand(QStringLiteral("gesendet")).value(QStringLiteral("id")).toInteger(-2);
    ASSERT_GT(id, 0);
    fEigener->Anhalten();
    programm.Melde(QStringLiteral("angehalten"));
    ASSERT_TRUE(programm.WarteAuf(QStringLiteral("beendet")));
    programm.Beenden();
    const QJsonObject stand = programm.Stand(QStringLiteral("beendet"));
    const QJsonArray spieler = stand.value(QStringLiteral("spieler")).toArray();
    ASSERT_EQ(spieler.size(), 2);
    ASSERT_NO_FATAL_FAILURE(ServerZurueck());
    // The ids as numbers, so that a failure names the players.
    const auto teamspieler = [this](qint64 aID) {
        std::vector<qint64> ids;
        for (const QVariant& v : Teamspieler(aID))
            ids.push_back(v.toLongLong());
        return ids;
    };
    EXPECT_EQ(TurniereNamens(name), QVariantList{id});
    EXPECT_EQ(teamspieler(id), std::vector<qint64>{spieler[0].toInteger()}) << "the child sent its edit";

    kindprogramm::TKindordner ordner(stand.value(QStringLiteral("ordner")).toString(), fFenster);
    int starts = 0;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            Oeffnen();
            Abarbeiten();
            Klick(start->ui->BtnBeenden);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_EQ(starts, 1);
    ASSERT_TRUE(fFenster->Beenden());

    EXPECT_EQ(TurniereNamens(name), QVariantList{id}) << "central tournaments of the event";
    EXPECT_EQ(teamspieler(id), (std::vector<qint64>{spieler[0].toInteger(), spieler[1].toInteger()}))
        << "the pre-registered team, then the edit's, once";
    EXPECT_EQ(Spalte(QStringLiteral("SELECT disziplinid FROM disziplinen WHERE turnierid = ?"), {id}), QVariantList{1});
    const auto dateien = DateiIDs();
    ASSERT_EQ(dateien.size(), 1u);
    EXPECT_EQ(dateien.begin()->second, id);
    EXPECT_TRUE(NichtsBeiseite());
    EXPECT_FALSE(QFile::exists(QDir(Daten()->BackupVerz()).filePath(TDatenbankWorker::DateiOffen)));
}

// "Ende": the program ended; "Abschuss": killed (SIGKILL) with its files as it leaves them.
INSTANTIATE_TEST_SUITE_P(Programmende, VoranmeldungBearbeitetEndeArt, ::testing::Values("Ende", "Abschuss"),
                         [](const ::testing::TestParamInfo<const char*>& aInfo) { return std::string(aInfo.param); });

// The program of NaechsterStartSendetDieBearbeitung: on the test's own server, whose worker sends
// the new pre-registration and is held from then on; the server is stopped by the test before the
// edit.
void VoranmeldungBearbeitetEndePg::KindBearbeitet(const kindprogramm::TKindkanal& aKanal, bool aAbschuss)
{
    const QJsonObject auftrag = aKanal.Auftrag();
    ServerDesAuftrags(auftrag);
    const QString name = auftrag.value(QStringLiteral("name")).toString();
    // The word to the test once the program is ended or about to be killed.
    const auto beendet = [this] {
        return QJsonObject{{QStringLiteral("ordner"), fDir.path()},
                           {QStringLiteral("spieler"), QJsonArray{fSpieler[0]->ID(), fSpieler[1]->ID()}}};
    };
    int starts = 0;
    int anmeldungen = 0;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            if (starts == 1) {
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8930001, QStringLiteral("17"), QStringLiteral("Bearbeitet"));
                Klick(start->ui->BtnNeueVoranmeldungen);
                return;
            }
            if (starts == 2) {
                // The creation reaches the server, and its answer the file.
                Oeffnen();
                Abarbeiten();
                const QStringList dateien = Voranmeldungsdateien();
                ASSERT_EQ(dateien.size(), 1);
                ASSERT_TRUE(QTest::qWaitFor([&] { return DatenbankIDDerDatei(dateien.front()) > 0; }, 20000));
                // The worker is held while the server is away: its ticks would only fail.
                fZu->store(true);
                aKanal.Melde(QStringLiteral("gesendet"), {{QStringLiteral("id"), DatenbankIDDerDatei(dateien.front())}});
                ASSERT_TRUE(aKanal.WarteAuf(QStringLiteral("angehalten")));
                Klick(start->ui->BtnVoranmeldungenBearbeiten);
                return;
            }
            if (aAbschuss) {
                // Killed as it runs: the worker has taken what was posted (its queued calls are
                // through), and nothing ends it.
                QMetaObject::invokeMethod(Worker(), [] {}, Qt::BlockingQueuedConnection);
                aKanal.Melde(QStringLiteral("beendet"), beendet());
                kindprogramm::TKindkanal::LaeuftBisZumEnde();
            }
            Klick(start->ui->BtnBeenden);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            if (starts == 1)
                TurnierdialogAusfuellen(*turnier, name, true);
            else
                Klick(turnier->ui->BtnWeiter);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ++anmeldungen;
            Registrieren(*teams, anmeldungen - 1, 1, QStringLiteral("Voranmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_EQ(anmeldungen, 2);
    ASSERT_TRUE(fFenster->Beenden());
    // Read while the data hub, which owns the players, still lives.
    const QJsonObject stand = beendet();
    // The program's end: its window goes, the data hub with it, and the database worker ends.
    fFenster.reset();
    SetzeDomaenenGlobaleZurueck();
    aKanal.Melde(QStringLiteral("beendet"), stand);
    kindprogramm::TKindkanal::LaeuftBisZumEnde();
}

// This test program as a child program of another case; skipped in a run of its own.
TEST_F(VoranmeldungBearbeitetEndePg, Kindprogramm)
{
    if (!qEnvironmentVariableIsSet(kindprogramm::kKindRolle))
        GTEST_SKIP() << "runs as a child program of another case";
    const kindprogramm::TKindkanal kanal(qEnvironmentVariable(kindprogramm::kKindOrdner));
    const QString rolle = qEnvironmentVariable(kindprogramm::kKindRolle);
    if (rolle == QStringLiteral("Ende") || rolle == QStringLiteral("Abschuss"))
        KindBearbeitet(kanal, rolle == QStringLiteral("Abschuss"));
    else
        ADD_FAILURE() << rolle.toStdString();
}

// ---- A seeded random evening ----------------------------------------------------------------

// What the director does next.
enum class TAbendschritt {
    // "Neue Voranmeldungen" under one of two names (same day), a team of its own; "Ja" when the
    // place is taken.
    Neu,
    // "Voranmeldungen bearbeiten" of one of the files, a team more, renamed to one of the two
    // names (or kept); "Ja" when the new place is taken.
    Bearbeiten,
    // The server answers and the worker sends what waits.
    Antworten,
    // The server stops.
    Anhalten,
    // "Neues Turnier" from one of the files, its live ticker on or off, tables, a team of the
    // event's own: the tournament shown.
    Turnier,
    // "Neues Turnier" from one of the files, the table dialog cancelled (Escape).
    TurnierAbgebrochen,
    // The program ended; the next step runs in a new program on its folder.
    Ende,
    // "Liveticker" on the tournament shown (nothing when none is shown or it is live already).
    Liveticker,
    // The program killed (SIGKILL) with its files as it leaves them, at once or after the
    // worker's ticks; the next step runs in a new program on its folder.
    Abschuss,
    // The event's own team withdrawn in the registration dialog of the tournament shown (nothing
    // when none is shown or its team is withdrawn already).
    Abmelden,
};

// The first four steps are the evening of the old seeds; the kill and the withdrawal came last.
constexpr int kAlteSchrittarten = 4;
constexpr int kSchrittartenOhneAbschuss = 8;
constexpr int kSchrittarten = 10;

struct TAbendSchritt {
    TAbendschritt Art;
    int Wahl;
    int Name;
};

// aAnzahl steps of the first aArten kinds drawn from aSaat; aNotiz names them.
std::vector<TAbendSchritt> AbendPlan(int aSaat, int aArten, int aAnzahl, QStringList* aNotiz = nullptr)
{
    static const char* const kNamen[] = {"Neu",     "Bearbeiten", "Antworten",  "Anhalten", "Turnier",
                                         "Abbruch", "Ende",       "Liveticker", "Abschuss", "Abmelden"};
    QRandomGenerator zufall(static_cast<quint32>(aSaat));
    std::vector<TAbendSchritt> plan;
    for (int i = 0; i < aAnzahl; ++i) {
        const auto art = static_cast<TAbendschritt>(zufall.bounded(aArten));
        const int wahl = zufall.bounded(2);
        plan.push_back({art, wahl, zufall.bounded(3)});
        if (aNotiz)
            *aNotiz << QStringLiteral("%1/%2/%3").arg(QLatin1String(kNamen[static_cast<int>(art)])).arg(wahl).arg(plan.back().Name);
    }
    return plan;
}

// An event made from a pre-registration: the player of its own team, whether its actions went
// to the server (live) and its file.
struct TAbendEvent {
    qint64 Spieler;
    bool Live;
    QString Datei;
    bool Abgemeldet = false;
};

// What one program of the evening leaves the next: where the plan stands, what was made and the
// program's folder.
struct TAbendstand {
    int Naechster = 0;
    int Spieler = 0;
    int Neue = 0;
    // Pre-registrations made without the live ticker (the server away at the program's start).
    int Lokale = 0;
    // Files replaced ("Ja" when a save's place was taken).
    int Ersetzt = 0;
    bool ServerDa = true;
    std::vector<TAbendEvent> Events;
    // Files without a central id whose creation may have gone aside or been lost at an end or a
    // kill with the server away (the program's known limit: the next "Speichern" sends it anew).
    std::set<QString> OhneAntwort;
    QString Ordner;

    [[nodiscard]] QJsonObject Json() const
    {
        QJsonArray events;
        for (const TAbendEvent& e : Events)
            events.append(QJsonObject{{QStringLiteral("spieler"), e.Spieler},
                                      {QStringLiteral("live"), e.Live},
                                      {QStringLiteral("datei"), e.Datei},
                                      {QStringLiteral("abgemeldet"), e.Abgemeldet}});
        QJsonArray ohneAntwort;
        for (const QString& datei : OhneAntwort)
            ohneAntwort.append(datei);
        return {{QStringLiteral("naechster"), Naechster}, {QStringLiteral("spieler"), Spieler},
                {QStringLiteral("neue"), Neue},           {QStringLiteral("lokale"), Lokale},
                {QStringLiteral("ersetzt"), Ersetzt},
                {QStringLiteral("serverDa"), ServerDa},
                {QStringLiteral("events"), events},       {QStringLiteral("ohneAntwort"), ohneAntwort},
                {QStringLiteral("ordner"), Ordner}};
    }
    static TAbendstand Aus(const QJsonObject& aJson)
    {
        TAbendstand stand;
        stand.Naechster = aJson.value(QStringLiteral("naechster")).toInt();
        stand.Spieler = aJson.value(QStringLiteral("spieler")).toInt();
        stand.Neue = aJson.value(QStringLiteral("neue")).toInt();
        stand.Lokale = aJson.value(QStringLiteral("lokale")).toInt();
        stand.Ersetzt = aJson.value(QStringLiteral("ersetzt")).toInt();
        stand.ServerDa = aJson.value(QStringLiteral("serverDa")).toBool(true);
        for (const QJsonValue& v : aJson.value(QStringLiteral("events")).toArray()) {
            const QJsonObject e = v.toObject();
            stand.Events.push_back({e.value(QStringLiteral("spieler")).toInteger(), e.value(QStringLiteral("live")).toBool(),
                                    e.value(QStringLiteral("datei")).toString(), e.value(QStringLiteral("abgemeldet")).toBool()});
        }
        for (const QJsonValue& v : aJson.value(QStringLiteral("ohneAntwort")).toArray())
            stand.OhneAntwort.insert(v.toString());
        stand.Ordner = aJson.value(QStringLiteral("ordner")).toString();
        return stand;
    }
};

// The evening runs as the director's programs one after the other, each a process of its own
// (this test program as a child, case Kindprogramm) on the first one's folder: an end or a kill
// ends one, and the next starts with nothing but the folder and the plan. The test keeps the
// server and stops or starts it when a program asks; the last program compares the files with
// the central rows.
class ZufallsabendPg : public VoranmeldungZentral
{
protected:
    // aAnzahl steps of aArten kinds drawn from aSaat, then the server answers; see the cases.
    void Abend(int aSaat, int aArten, int aAnzahl);
    // One program of the evening (in the child).
    void AbendKind(const kindprogramm::TKindkanal& aKanal);

private:
    // Plays aPlan from aStand on; returns when the plan is through, else ends or kills the
    // program and does not return.
    void AbendSpielen(const std::vector<TAbendSchritt>& aPlan, TAbendstand& aStand, const kindprogramm::TKindkanal& aKanal);
    void AbendPruefen(const QString& aKennung, const TAbendstand& aStand);
};

void ZufallsabendPg::Abend(int aSaat, int aArten, int aAnzahl)
{
    const QString kennung = QUuid::createUuid().toString(QUuid::Id128).left(8);
    ASSERT_NO_FATAL_FAILURE(EigenenServerStarten());
    QStringList notiz;
    AbendPlan(aSaat, aArten, aAnzahl, &notiz);
    SCOPED_TRACE(QStringLiteral("Saat %1: %2").arg(aSaat).arg(notiz.join(QLatin1Char(' '))).toStdString());
    RecordProperty("Schritte", notiz.join(QLatin1Char(' ')).toStdString());
    std::cout << "[ SCHRITTE ] Saat " << aSaat << ": " << notiz.join(QLatin1Char(' ')).toStdString() << std::endl;
    QJsonObject stand;
    QString ordner;
    for (int lauf = 1;; ++lauf) {
        QJsonObject auftrag = AuftragMitEigenemServer(kennung);
        auftrag.insert(QStringLiteral("saat"), aSaat);
        auftrag.insert(QStringLiteral("arten"), aArten);
        auftrag.insert(QStringLiteral("anzahl"), aAnzahl);
        auftrag.insert(QStringLiteral("stand"), stand);
        kindprogramm::TKindprogramm programm(QStringLiteral("ZufallsabendPg.Kindprogramm"), QStringLiteral("Abend"), auftrag);
        // The program's wishes for the server, until its word that it ended.
        QString wort;
        for (int k = 0;; ++k) {
            const QString server = QStringLiteral("server%1").arg(k);
            wort = programm.WarteAufEines({server, QStringLiteral("phase")});
            if (wort != server)
                break;
            if (programm.Stand(server).value(QStringLiteral("art")).toString() == QStringLiteral("anhalten"))
                ASSERT_NO_FATAL_FAILURE(fEigener->Anhalten());
            else
                ASSERT_NO_FATAL_FAILURE(ServerZurueck());
            programm.Melde(server + QStringLiteral("ok"));
        }
        if (wort.isEmpty())
            break;
        const QJsonObject phase = programm.Stand(wort);
        stand = phase.value(QStringLiteral("stand")).toObject();
        ordner = stand.value(QStringLiteral("ordner")).toString();
        if (phase.value(QStringLiteral("fertig")).toBool()) {
            EXPECT_TRUE(programm.Bestanden()) << "the evening's last program (" << lauf << ")";
            break;
        }
        programm.Beenden();
        if (phase.value(QStringLiteral("fehler")).toBool()) {
            ADD_FAILURE() << "program " << lauf << " of the evening:\n" << programm.Ausgabe().toStdString();
            break;
        }
    }
    if (!ordner.isEmpty())
        QDir(ordner).removeRecursively();
}

void ZufallsabendPg::AbendKind(const kindprogramm::TKindkanal& aKanal)
{
    const QJsonObject auftrag = aKanal.Auftrag();
    TAbendstand stand = TAbendstand::Aus(auftrag.value(QStringLiteral("stand")).toObject());
    if (stand.Ordner.isEmpty())
        stand.Ordner = fDir.path();
    else
        SetzeProgrammVerzeichnis(stand.Ordner);
    ServerDesAuftrags(auftrag);
    const std::vector<TAbendSchritt> plan = AbendPlan(auftrag.value(QStringLiteral("saat")).toInt(),
                                                      auftrag.value(QStringLiteral("arten")).toInt(),
                                                      auftrag.value(QStringLiteral("anzahl")).toInt());
    AbendSpielen(plan, stand, aKanal);
    if (!HasFatalFailure()) {
        VerbindungDesAuftrags(auftrag);
        if (!HasFatalFailure())
            AbendPruefen(auftrag.value(QStringLiteral("name")).toString(), stand);
    }
    aKanal.Melde(QStringLiteral("phase"), {{QStringLiteral("stand"), stand.Json()},
                                          {QStringLiteral("fertig"), true},
                                          {QStringLiteral("fehler"), HasFailure()}});
}

void ZufallsabendPg::AbendSpielen(const std::vector<TAbendSchritt>& aPlan, TAbendstand& aStand,
                                  const kindprogramm::TKindkanal& aKanal)
{
    TAbendstand& s = aStand;
    const QString kennung = aKanal.Auftrag().value(QStringLiteral("name")).toString();
    const QStringList namen{QStringLiteral("Zufall A ") + kennung, QStringLiteral("Zufall B ") + kennung};
    TJaZumErsetzen fragen;
    auto naechster = static_cast<size_t>(s.Naechster);
    QString name;
    bool umbenennen = false;
    // The chain the start screen runs now.
    enum class TKette { Voranmeldung, Bearbeiten, Turnier, Abbruch } kette = TKette::Voranmeldung;
    bool live = true;
    bool planEnde = false;
    int wunsch = 0;
    // The files before the last save and how many more it makes when it takes no other's place.
    qsizetype dateienVorher = -1;
    int dateienMehr = 0;
    const auto ersetzteZaehlen = [&] {
        if (dateienVorher >= 0)
            s.Ersetzt += static_cast<int>(std::max<qsizetype>(0, dateienVorher + dateienMehr - Voranmeldungsdateien().size()));
        dateienVorher = -1;
    };
    // The test stops or starts the server.
    const auto server = [&](const char* aArt) {
        const QString wort = QStringLiteral("server%1").arg(wunsch++);
        aKanal.Melde(wort, {{QStringLiteral("art"), QLatin1String(aArt)}});
        EXPECT_TRUE(aKanal.WarteAuf(wort + QStringLiteral("ok")));
    };
    const auto antworten = [&](TAbendschritt aArt) {
        if (aArt == TAbendschritt::Antworten && !s.ServerDa) {
            server("antworten");
            s.ServerDa = true;
        } else if (aArt == TAbendschritt::Anhalten && s.ServerDa) {
            fZu->store(true);
            server("anhalten");
            s.ServerDa = false;
        }
        if (s.ServerDa) {
            Oeffnen();
            Abarbeiten();
        }
    };
    const auto letzteAntwort = [&] {
        if (!s.ServerDa) {
            server("antworten");
            s.ServerDa = true;
        }
        Oeffnen();
        Abarbeiten();
    };
    // This program's end (aAbschuss: killed, aWahl 1: after the worker's ticks): the next
    // program takes over from the state of the files.
    const auto programmEnde = [&](bool aAbschuss, int aWahl) {
        if (s.ServerDa && (!aAbschuss || aWahl == 1)) {
            // The worker's ticks of the seconds before the end.
            Oeffnen();
            Abarbeiten();
        }
        ersetzteZaehlen();
        for (const auto& [datei, id] : DateiIDs())
            if (id <= 0)
                s.OhneAntwort.insert(datei);
        s.Naechster = static_cast<int>(naechster);
        if (aAbschuss) {
            // Killed as it runs: the worker has taken what was posted, and nothing ends it.
            QMetaObject::invokeMethod(Worker(), [] {}, Qt::BlockingQueuedConnection);
        } else {
            Daten()->SetRueckfrage(nullptr);
            fFenster.reset();
            SetzeDomaenenGlobaleZurueck();
        }
        aKanal.Melde(QStringLiteral("phase"), {{QStringLiteral("stand"), s.Json()}, {QStringLiteral("fehler"), HasFailure()}});
        kindprogramm::TKindkanal::LaeuftBisZumEnde();
    };
    const auto dialoge = [&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            if (fSpieler.empty()) {
                // A start of the program: the register's players, as the director's register has them.
                Daten()->SetRueckfrage(&fragen);
                for (int i = 0; i < 3; ++i)
                    anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8880001 + 10 * i, QStringLiteral("2%1").arg(i),
                                                      QStringLiteral("Zufall"));
            }
            ersetzteZaehlen();
            for (; naechster < aPlan.size(); ++naechster) {
                const TAbendSchritt schritt = aPlan[naechster];
                const QStringList dateien = Voranmeldungsdateien();
                if (schritt.Art == TAbendschritt::Antworten || schritt.Art == TAbendschritt::Anhalten) {
                    antworten(schritt.Art);
                    continue;
                }
                if (schritt.Art == TAbendschritt::Liveticker || schritt.Art == TAbendschritt::Abmelden)
                    continue;
                ++naechster;
                fWahl.clear();
                umbenennen = false;
                if (schritt.Art == TAbendschritt::Abschuss) {
                    programmEnde(true, schritt.Wahl);
                } else if (schritt.Art == TAbendschritt::Ende) {
                    Klick(start->ui->BtnBeenden);
                } else if (schritt.Art == TAbendschritt::Bearbeiten && !dateien.isEmpty()) {
                    kette = TKette::Bearbeiten;
                    fWahl = dateien.value(schritt.Wahl % dateien.size());
                    s.OhneAntwort.erase(QFileInfo(fWahl).fileName());
                    umbenennen = schritt.Name < 2;
                    name = namen.value(schritt.Name);
                    dateienVorher = dateien.size();
                    dateienMehr = 0;
                    Klick(start->ui->BtnVoranmeldungenBearbeiten);
                } else if ((schritt.Art == TAbendschritt::Turnier || schritt.Art == TAbendschritt::TurnierAbgebrochen)
                           && !dateien.isEmpty()) {
                    kette = schritt.Art == TAbendschritt::Turnier ? TKette::Turnier : TKette::Abbruch;
                    const auto voranmeldung = voranmeldungsweg::LiesVoranmeldung(dateien.value(schritt.Wahl % dateien.size()));
                    ASSERT_NE(voranmeldung, nullptr);
                    name = voranmeldung->Name();
                    live = schritt.Name != 0;
                    Klick(start->ui->BtnChallenger);
                } else {
                    kette = TKette::Voranmeldung;
                    ++s.Neue;
                    name = namen.value(schritt.Wahl);
                    dateienVorher = dateien.size();
                    dateienMehr = 1;
                    Klick(start->ui->BtnNeueVoranmeldungen);
                }
                return;
            }
            letzteAntwort();
            planEnde = true;
            Klick(start->ui->BtnBeenden);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            if (kette == TKette::Bearbeiten) {
                if (umbenennen)
                    turnier->ui->CBxName->setEditText(name);
                Klick(turnier->ui->BtnWeiter);
                return;
            }
            if (kette == TKette::Voranmeldung) {
                // A program that has not seen the server answer offers the live ticker after
                // its connection test; with the server away the pre-registration stays local.
                if (!turnier->ui->CheckBoxOeffentlich->isEnabled() && s.ServerDa)
                    Klick(turnier->ui->LblVerbindungstest);
                const bool live = turnier->ui->CheckBoxOeffentlich->isEnabled();
                if (!live) {
                    --s.Neue;
                    ++s.Lokale;
                }
                TurnierdialogAusfuellen(*turnier, name, live);
                return;
            }
            QComboBox* auswahl = turnier->ui->CBxAuswahl;
            const int index = auswahl->findText(name, Qt::MatchStartsWith);
            ASSERT_GT(index, 0) << "the start screen's list lacks " << name.toStdString();
            auswahl->setCurrentIndex(index);
            if (turnier->ui->CheckBoxOeffentlich->isChecked() != live)
                Klick(turnier->ui->CheckBoxOeffentlich);
            Klick(turnier->ui->BtnWeiter);
        } else if (auto* tische = qobject_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            if (kette == TKette::Abbruch) {
                QTest::keyClick(tische, Qt::Key_Escape);
                EXPECT_FALSE(tische->isVisible()) << "the table dialog stayed open";
                return;
            }
            tische->ui->EdtAnzahlTische->setValue(2);
            Klick(tische->ui->BtnAddTable);
            Klick(tische->ui->BtnWeiter);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            const bool event = kette == TKette::Turnier;
            if (event)
                s.Events.push_back({fSpieler[static_cast<size_t>(s.Spieler)]->ID(), live, QString()});
            Registrieren(*teams, s.Spieler++, 1, event ? QStringLiteral("Anmelden OE") : QStringLiteral("Voranmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else if (qobject_cast<TFormLadenProgrammstart*>(&aDialog) == nullptr) {
            // The connection test before the live ticker goes on runs and closes by itself.
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    };
    Starten(dialoge);
    if (HasFatalFailure())
        return;
    if (fFenster->Beenden()) {
        // "Beenden" at the start screen: the plan's end or its step "Ende".
        if (!planEnde)
            programmEnde(false, 0);
        Daten()->SetRueckfrage(nullptr);
        return;
    }
    // A tournament shown: the steps on it, until one wants the start screen again.
    TTurnier* turnier = Daten()->Turnier();
    ASSERT_NE(turnier, nullptr);
    if (!s.Events.empty() && s.Events.back().Datei.isEmpty()) {
        // The live ticker as the program made it (none while the server was away at its start).
        s.Events.back().Datei = Daten()->XMLDatei();
        s.Events.back().Live = turnier->Liveturnier();
    }
    for (; naechster < aPlan.size(); ++naechster) {
        const TAbendSchritt schritt = aPlan[naechster];
        if (schritt.Art == TAbendschritt::Antworten || schritt.Art == TAbendschritt::Anhalten) {
            antworten(schritt.Art);
        } else if (schritt.Art == TAbendschritt::Liveticker) {
            if (!turnier->Liveturnier()) {
                // A program that has not seen the server answer tests the connection first: the
                // live ticker may stay off while the server is away.
                Kind<QAction>("MenuItemLiveticker")->trigger();
                EXPECT_TRUE(turnier->Liveturnier() || !s.ServerDa);
                s.Events.back().Live = turnier->Liveturnier();
            }
        } else if (schritt.Art == TAbendschritt::Abmelden) {
            TAbendEvent& event = s.Events.back();
            if (!event.Abgemeldet) {
                // A double click on the event's team (the dialog's only one), "Ja" at the question.
                std::vector<QString> meldungen;
                EXPECT_TRUE(ImAnmeldedialog(*fFenster, meldungen, [](TTeamsDlg& aDialog) {
                    QTableView* grid = aDialog.TeamGrid(1);
                    ASSERT_NE(grid, nullptr);
                    ASSERT_EQ(grid->model()->rowCount(), 1);
                    const QPoint zelle = grid->visualRect(grid->model()->index(0, 1)).center();
                    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, zelle);
                    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, zelle);
                    EXPECT_EQ(grid->model()->rowCount(), 0);
                }));
                event.Abgemeldet = true;
                for (const TTeam* team : turnier->Disziplin(1)->Teams())
                    EXPECT_FALSE(team->Spieler1() && team->Spieler1()->ID() == event.Spieler) << "the event's team stayed";
            }
        } else if (schritt.Art == TAbendschritt::Ende || schritt.Art == TAbendschritt::Abschuss) {
            ++naechster;
            programmEnde(schritt.Art == TAbendschritt::Abschuss, schritt.Wahl);
        } else {
            // Any other step starts at the start screen after an end.
            programmEnde(false, 0);
        }
    }
    letzteAntwort();
    Daten()->SetRueckfrage(nullptr);
}

void ZufallsabendPg::AbendPruefen(const QString& aKennung, const TAbendstand& aStand)
{
    const std::vector<TAbendEvent>& events = aStand.Events;
    // Each pre-registration file names a tournament of its own, with the file's name, the file's
    // teams and those of the events made from it.
    int verloren = 0;
    int mitID = 0;
    std::set<qint64> eventspieler;
    for (const TAbendEvent& e : events)
        eventspieler.insert(e.Spieler);
    for (const auto& [datei, id] : DateiIDs()) {
        const auto voranmeldung = voranmeldungsweg::LiesVoranmeldung(Daten()->VoranmeldungenVerz() + datei);
        ASSERT_NE(voranmeldung, nullptr) << datei.toStdString();
        if (id <= 0 && !voranmeldung->Liveturnier())
            continue;
        if (id <= 0) {
            EXPECT_TRUE(aStand.OhneAntwort.count(datei)) << datei.toStdString() << " has no central id";
            ++verloren;
            continue;
        }
        ++mitID;
        EXPECT_EQ(Spalte(QStringLiteral("SELECT turniername FROM turniere WHERE id = ?"), {id}),
                  QVariantList{voranmeldung->Name()})
            << datei.toStdString();
        std::multiset<qint64> lokal;
        if (const TDisziplin* oe = voranmeldung->Disziplin(1))
            for (const TTeam* t : oe->Teams())
                lokal.insert(t->Spieler1() ? t->Spieler1()->ID() : -1);
        std::multiset<qint64> zentral;
        for (const QVariant& v : Teamspieler(id))
            zentral.insert(v.toLongLong());
        for (const qint64 s : zentral)
            EXPECT_EQ(zentral.count(s), 1u) << datei.toStdString() << ": central player " << s << " stands twice";
        for (const qint64 s : lokal)
            EXPECT_TRUE(zentral.count(s)) << datei.toStdString() << ": the pre-registered player " << s << " is not central";
        for (const qint64 s : zentral)
            EXPECT_TRUE(lokal.count(s) || eventspieler.count(s)) << datei.toStdString() << ": central player " << s << " of no file";
    }
    // One central tournament per pre-registration made: an event from one makes none of its own.
    // A file replaced may leave the central tournament it had.
    const QString muster = QStringLiteral("%") + aKennung;
    const int zentral = Spalte(QStringLiteral("SELECT count(*) FROM turniere WHERE turniername LIKE ?"), {muster}).value(0).toInt();
    if (aStand.Ersetzt == 0)
        EXPECT_EQ(zentral, aStand.Neue - verloren) << "central tournaments of the evening";
    else
        EXPECT_LE(zentral, mitID + aStand.Ersetzt) << "central tournaments of the evening, " << aStand.Ersetzt << " files replaced";
    // A live event's team stands once in one central tournament, the one its file names. An event
    // made again under the same name, place and day has the same file and replaced the earlier
    // one there: the earlier one's team may have given its place (its team id) to the later one's.
    std::map<QString, size_t> letztesEvent;
    for (size_t i = 0; i < events.size(); ++i)
        letztesEvent[events[i].Datei] = i;
    for (size_t i = 0; i < events.size(); ++i) {
        const TAbendEvent& e = events[i];
        if (letztesEvent[e.Datei] != i)
            continue;
        const QVariantList ids = Spalte(QStringLiteral("SELECT t.turnierid FROM teams t JOIN turniere x ON x.id = t.turnierid "
                                                       "WHERE x.turniername LIKE ? AND t.spieler1_id = ?"),
                                        {muster, e.Spieler});
        EXPECT_LE(ids.size(), 1) << "the event's team " << e.Spieler;
        const QString ordner = e.Datei.chopped(4) + QLatin1Char('/');
        if (e.Abgemeldet) {
            // A withdrawn team stands nowhere, unless its withdrawal still waits in its folder.
            EXPECT_TRUE(ids.isEmpty() || QFileInfo(ordner + TDatenbankWorker::DateiOffen).size() > 0
                        || QFileInfo(ordner + TDatenbankWorker::DateiLiveTicker).size() > 0)
                << "the withdrawn team " << e.Spieler << " stands centrally";
            continue;
        }
        if (!e.Live)
            continue;
        if (ids.isEmpty()) {
            // Not central yet: it waits in its tournament's folder (beside the tournament file, named
            // like it), sent when that tournament is loaded again.
            QFile offen(ordner + TDatenbankWorker::DateiOffen);
            EXPECT_TRUE(offen.open(QIODevice::ReadOnly)
                        && offen.readAll().contains(QStringLiteral("***%1***").arg(e.Spieler).toUtf8()))
                << "the live event's team " << e.Spieler << " is neither central nor waits in " << offen.fileName().toStdString();
            continue;
        }
        ASSERT_EQ(ids.size(), 1) << "the live event's team " << e.Spieler;
        pugi::xml_document dokument;
        ASSERT_TRUE(dokument.load_file(QFile::encodeName(e.Datei).constData())) << e.Datei.toStdString();
        const pugi::xml_node kopf =
            dokument.find_node([](const pugi::xml_node& aKnoten) { return std::string_view(aKnoten.name()) == "Turnier"; });
        const qint64 id = kopf.attribute("DatenbankID").as_llong(-2);
        EXPECT_TRUE(id <= 0 || id == ids.front().toLongLong()) << e.Datei.toStdString() << " names " << id;
    }
    // Nothing was sent twice: the server registered each team of a tournament once.
    const QVariantList doppelt = Spalte(
        QStringLiteral("SELECT (argumente->>'_turnierid') || '/' || (argumente->>'_spieler1_id') FROM aufrufprotokoll a "
                       "JOIN turniere x ON x.id = (a.argumente->>'_turnierid')::bigint WHERE a.funktion = 'team_anmelden' "
                       "AND x.turniername LIKE ? GROUP BY 1 HAVING count(*) > 1"),
        {muster});
    QStringList doppeltText;
    for (const QVariant& v : doppelt)
        doppeltText << v.toString();
    EXPECT_TRUE(doppelt.isEmpty()) << "registered twice (tournament/player): " << doppeltText.join(QLatin1Char(' ')).toStdString();
    // Nothing went aside, in the program's backup folder or a tournament's. A local
    // pre-registration's actions, held back, go aside when it is let go, and those a replaced one
    // had not sent at an end stay aside.
    if (verloren > 0 || aStand.Lokale > 0 || aStand.Ersetzt > 0)
        return;
    QDirIterator beiseite(Daten()->BackupVerz(), {TDatenbankWorker::DateiUnzustellbar}, QDir::Files, QDirIterator::Subdirectories);
    while (beiseite.hasNext()) {
        QFile datei(beiseite.next());
        EXPECT_FALSE(datei.open(QIODevice::ReadOnly)) << datei.fileName().toStdString() << ":\n" << datei.readAll().toStdString();
    }
}

// One program of an evening, as a child program of the cases below.
TEST_F(ZufallsabendPg, Kindprogramm)
{
    if (!qEnvironmentVariableIsSet(kindprogramm::kKindRolle))
        GTEST_SKIP() << "runs as a child program of another case";
    AbendKind(kindprogramm::TKindkanal(qEnvironmentVariable(kindprogramm::kKindOrdner)));
}

class VoranmeldungsZufallPg : public ZufallsabendPg, public ::testing::WithParamInterface<int>
{
};

// Seven steps of the first four kinds drawn from the seed (the note names them), then the server
// answers: every file names a central tournament of its own (no two files one id), whose name is
// the file's and whose teams are the file's teams, and nothing went aside.
TEST_P(VoranmeldungsZufallPg, DateienUndZentraleTurniereStimmenUeberein)
{
    Abend(GetParam(), kAlteSchrittarten, 7);
}

INSTANTIATE_TEST_SUITE_P(Saaten, VoranmeldungsZufallPg, ::testing::Values(1, 2, 3, 4, 5, 6));

// The evening with tournaments made from the files (through or cancelled at the tables), the live
// ticker switched on and the program ended and started again on its folder as a new process: nine
// steps of the first eight kinds. Besides the files' agreement: one central tournament per
// pre-registration made, a live event's team once in one of them, no team registered twice,
// nothing aside.
class VoranmeldungsZufallMitTurnierPg : public VoranmeldungsZufallPg
{
};

TEST_P(VoranmeldungsZufallMitTurnierPg, DateienTurniereUndZentraleStimmenUeberein)
{
    Abend(GetParam(), kSchrittartenOhneAbschuss, 9);
}

INSTANTIATE_TEST_SUITE_P(Saaten, VoranmeldungsZufallMitTurnierPg, ::testing::Range(1, 13));

// The same evening with kills among its steps (the program killed (SIGKILL) at once or after the
// worker's ticks, the next one started on its folder) and the event's team withdrawn: a withdrawn
// team stands in no central tournament.
class VoranmeldungsZufallMitAbschussPg : public VoranmeldungsZufallPg
{
};

TEST_P(VoranmeldungsZufallMitAbschussPg, DateienTurniereUndZentraleStimmenUeberein)
{
    Abend(GetParam(), kSchrittarten, 9);
}

INSTANTIATE_TEST_SUITE_P(Saaten, VoranmeldungsZufallMitAbschussPg,
                         ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                           24, 25, 38, 39));

} // namespace
