// A live pre-registration saved while the server was away whose creation no longer waits anywhere
// (set aside at the program's end, or lost with a kill): the tournament made from it after the
// restart makes the one central tournament of both, which the pre-registration's later saves keep
// using; a cancelled set-up of such a tournament leaves the pre-registration as it was.

#include <QJsonArray>

#include <algorithm>

#include "kindprogramm.h"
#include "voranmeldungzentral.h"

#include "db/tdatenbankworker.h"

namespace {

using namespace hauptfenstertest;
using voranmeldungzentral::VoranmeldungZentral;

class VoranmeldungEventanlagePg : public VoranmeldungZentral
{
protected:
    // The child program of VoranmeldungsendePg: a live pre-registration named aName with two teams
    // saved before the server took it, then the program ended (aAbschuss false) or killed. Its
    // state (folder, players) in aStand.
    void VoranmeldungOhneAnlage(const QString& aName, bool aAbschuss, QJsonObject& aStand)
    {
        const qint64 ersterSpieler = FreieSpielerIDs();
        ASSERT_GT(ersterSpieler, 0);
        kindprogramm::TKindprogramm programm(QStringLiteral("VoranmeldungsendePg.Kindprogramm"),
                                             aAbschuss ? QStringLiteral("Gespeichert") : QStringLiteral("Beendet"),
                                             {{QStringLiteral("name"), aName}, {QStringLiteral("ersterSpieler"), ersterSpieler}});
        ASSERT_TRUE(programm.WarteAuf(QStringLiteral("gespeichert")));
        programm.Beenden();
        aStand = programm.Stand(QStringLiteral("gespeichert"));
    }

    // The first of ten player ids that no player of the central register has or had: the register
    // keeps the local ids of the players a case created there, and would give the same ids of a
    // later case that case's central players, in this run or in a later one on a server kept
    // between runs. The server's own sequence hands out the blocks, so that a test process beside
    // this one never takes the same (one that meets another creating it at the same moment takes
    // from the one that one made); a block the register already knows is passed over.
    qint64 FreieSpielerIDs()
    {
        QSqlQuery anlegen(QSqlDatabase::database(fPruefName));
        (void)anlegen.exec(QStringLiteral("CREATE SEQUENCE IF NOT EXISTS test_voranmeldung_spielerids START 8700001 INCREMENT 10"));
        for (int versuch = 0; versuch < 1000; ++versuch) {
            const qint64 erste = Spalte(QStringLiteral("SELECT nextval('test_voranmeldung_spielerids')")).value(0).toLongLong();
            if (erste <= 0)
                return -1;
            const int bekannt =
                Spalte(QStringLiteral("SELECT count(*) FROM spieler, LATERAL unnest(array_append(string_to_array(btrim("
                                      "coalesce(temporaere_ids, ''), '{}'), ','), quibid::text)) AS id(wert) "
                                      "WHERE id.wert ~ '^[0-9]+$' AND id.wert::bigint BETWEEN ? AND ?"),
                       {erste, erste + 9})
                    .value(0)
                    .toInt();
            if (bekannt == 0)
                return erste;
        }
        return -1;
    }

    // The central players of aID's teams, sorted.
    std::vector<qint64> ZentraleSpieler(qint64 aID)
    {
        std::vector<qint64> spieler;
        for (const QVariant& v : Teamspieler(aID))
            spieler.push_back(v.toLongLong());
        std::sort(spieler.begin(), spieler.end());
        return spieler;
    }

    // How often a team was registered in aID (each team once: as many as it has).
    int Anmeldungen(qint64 aID)
    {
        return Spalte(QStringLiteral("SELECT count(*) FROM aufrufprotokoll WHERE funktion = 'team_anmelden' "
                                     "AND argumente->>'_turnierid' = ?"),
                      {QString::number(aID)})
            .value(0)
            .toInt();
    }

    static bool AnlagenVermerkt()
    {
        return QFile::exists(Daten()->BackupVerz() + QStringLiteral("Voranmeldungsanlagen.xml"));
    }

    // The part this test program plays as a child program of the case below (Kindprogramm).
    void KindBearbeitet(const kindprogramm::TKindkanal& aKanal);
};

class VoranmeldungEventanlageArt : public VoranmeldungEventanlagePg, public ::testing::WithParamInterface<const char*>
{
};

// The pre-registration saved with two teams, the program ended or killed. The next start on its
// folder, server up: "Neues Turnier" from it, tables, a team of the event's own; the worker's
// ticks. The event and the pre-registration have one central tournament with the discipline, the
// two pre-registered teams and the event's team, each registered once; the tournament and the
// pre-registration's file name it, nothing went aside. Then a program of its own on that folder:
// "Voranmeldungen bearbeiten", one more team, "Speichern": still that one central tournament, with
// the fourth team.
TEST_P(VoranmeldungEventanlageArt, TurnierUndVoranmeldungHabenEinZentralesTurnier)
{
    const bool abschuss = std::string_view(GetParam()) == "Abschuss";
    const QString name = QStringLiteral("Vorpokal ") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    QJsonObject stand;
    ASSERT_NO_FATAL_FAILURE(VoranmeldungOhneAnlage(name, abschuss, stand));
    EXPECT_TRUE(TurniereNamens(name).isEmpty()) << "the child sent nothing";
    const QJsonArray kindspieler = stand.value(QStringLiteral("spieler")).toArray();
    ASSERT_EQ(kindspieler.size(), 2);

    kindprogramm::TKindordner ordner(stand.value(QStringLiteral("ordner")).toString(), fFenster);
    int anmeldungen = 0;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8990001, QStringLiteral("31"), QStringLiteral("Eventanlage"));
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
    ASSERT_EQ(anmeldungen, 1);
    ASSERT_FALSE(fFenster->Beenden());
    TTurnier* turnier = Daten()->Turnier();
    ASSERT_NE(turnier, nullptr);
    Oeffnen();
    Abarbeiten();

    const QVariantList ids = TurniereNamens(name);
    ASSERT_EQ(ids.size(), 1) << "central tournaments of the pre-registration and its event";
    const qint64 id = ids.front().toLongLong();
    EXPECT_EQ(turnier->ID(), id);
    EXPECT_EQ(Spalte(QStringLiteral("SELECT disziplinid FROM disziplinen WHERE turnierid = ?"), {id}), QVariantList{1});
    std::vector<qint64> erwartet{kindspieler[0].toInteger(), kindspieler[1].toInteger(), fSpieler[0]->ID()};
    std::sort(erwartet.begin(), erwartet.end());
    EXPECT_EQ(ZentraleSpieler(id), erwartet) << "the pre-registered teams and the event's";
    EXPECT_EQ(Anmeldungen(id), 3);
    auto dateien = DateiIDs();
    ASSERT_EQ(dateien.size(), 1u);
    EXPECT_EQ(dateien.begin()->second, id) << "the pre-registration's file";
    EXPECT_TRUE(NichtsBeiseite());
    EXPECT_FALSE(AnlagenVermerkt());

    {
        kindprogramm::TKindprogramm programm(QStringLiteral("VoranmeldungEventanlagePg.Kindprogramm"), QStringLiteral("Bearbeiten"),
                                             QJsonObject{{QStringLiteral("ordner"), ProgrammVerzeichnis()}});
        ASSERT_TRUE(programm.WarteAuf(QStringLiteral("gespeichert")));
        EXPECT_TRUE(programm.Bestanden()) << programm.Ausgabe().toStdString();
        programm.Beenden();
    }
    ASSERT_EQ(TurniereNamens(name), QVariantList{id}) << "the edit's save made no second central tournament";
    erwartet.push_back(8990002);
    std::sort(erwartet.begin(), erwartet.end());
    EXPECT_EQ(ZentraleSpieler(id), erwartet) << "the edit's team joined";
    EXPECT_EQ(Anmeldungen(id), 4);
    dateien = DateiIDs();
    ASSERT_EQ(dateien.size(), 1u);
    EXPECT_EQ(dateien.begin()->second, id);
}

INSTANTIATE_TEST_SUITE_P(Programmende, VoranmeldungEventanlageArt, ::testing::Values("Ende", "Abschuss"),
                         [](const ::testing::TestParamInfo<const char*>& aInfo) { return std::string(aInfo.param); });

// The pre-registration saved with two teams, the program ended. The next start, server up:
// "Neues Turnier" from it, the table dialog cancelled: no folder is left to carry its creation.
// "Voranmeldungen bearbeiten", one more team, "Speichern": its save makes its central tournament
// with its three teams, and its file names it.
TEST_F(VoranmeldungEventanlagePg, AbgebrochenesTurnierLaesstDieVoranmeldungIhreAnlageSenden)
{
    const QString name = QStringLiteral("Vorpokal ") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    QJsonObject stand;
    ASSERT_NO_FATAL_FAILURE(VoranmeldungOhneAnlage(name, false, stand));
    const QJsonArray kindspieler = stand.value(QStringLiteral("spieler")).toArray();
    ASSERT_EQ(kindspieler.size(), 2);

    kindprogramm::TKindordner ordner(stand.value(QStringLiteral("ordner")).toString(), fFenster);
    int starts = 0;
    int anmeldungen = 0;
    bool nachAbbruchVermerkt = true;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            if (starts == 1) {
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8990101, QStringLiteral("32"), QStringLiteral("Abbruch"));
                Klick(start->ui->BtnChallenger);
            } else if (starts == 2) {
                nachAbbruchVermerkt = AnlagenVermerkt();
                Klick(start->ui->BtnVoranmeldungenBearbeiten);
            } else {
                Oeffnen();
                Abarbeiten();
                Klick(start->ui->BtnBeenden);
            }
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            if (starts == 1)
                VoranmeldungWaehlen(*turnier, name);
            Klick(turnier->ui->BtnWeiter);
        } else if (auto* tische = qobject_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            QTest::keyClick(tische, Qt::Key_Escape);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ++anmeldungen;
            Registrieren(*teams, 0, 1, QStringLiteral("Voranmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_EQ(starts, 3);
    ASSERT_EQ(anmeldungen, 1);
    EXPECT_FALSE(nachAbbruchVermerkt) << "the cancelled set-up's folder is still noted as carrying the creation";

    const QVariantList ids = TurniereNamens(name);
    ASSERT_EQ(ids.size(), 1);
    const qint64 id = ids.front().toLongLong();
    std::vector<qint64> erwartet{kindspieler[0].toInteger(), kindspieler[1].toInteger(), fSpieler[0]->ID()};
    std::sort(erwartet.begin(), erwartet.end());
    EXPECT_EQ(ZentraleSpieler(id), erwartet);
    EXPECT_EQ(Anmeldungen(id), 3);
    const auto dateien = DateiIDs();
    ASSERT_EQ(dateien.size(), 1u);
    EXPECT_EQ(dateien.begin()->second, id);
    EXPECT_TRUE(NichtsBeiseite());
    EXPECT_FALSE(AnlagenVermerkt());
}

// The program of TurnierUndVoranmeldungHabenEinZentralesTurnier's edit, on the folder of the
// case: "Voranmeldungen bearbeiten", one more team, "Speichern", the worker's ticks, "Beenden"; then
// the child ends.
void VoranmeldungEventanlagePg::KindBearbeitet(const kindprogramm::TKindkanal& aKanal)
{
    SetzeProgrammVerzeichnis(aKanal.Auftrag().value(QStringLiteral("ordner")).toString());
    int starts = 0;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            if (starts == 1) {
                Oeffnen();
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8990001, QStringLiteral("31"), QStringLiteral("Eventanlage"));
                Klick(start->ui->BtnVoranmeldungenBearbeiten);
                return;
            }
            Abarbeiten();
            Klick(start->ui->BtnBeenden);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            Klick(turnier->ui->BtnWeiter);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            Registrieren(*teams, 1, 1, QStringLiteral("Voranmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    EXPECT_EQ(starts, 2);
    ASSERT_TRUE(fFenster->Beenden());
    ASSERT_NO_FATAL_FAILURE(ProgrammEnde(false));
    // The case ends by itself, so that the test reads whether it passed.
    aKanal.Melde(QStringLiteral("gespeichert"));
}

// This test program as a child program of another case; skipped in a run of its own.
TEST_F(VoranmeldungEventanlagePg, Kindprogramm)
{
    if (!qEnvironmentVariableIsSet(kindprogramm::kKindRolle))
        GTEST_SKIP() << "runs as a child program of another case";
    const kindprogramm::TKindkanal kanal(qEnvironmentVariable(kindprogramm::kKindOrdner));
    const QString rolle = qEnvironmentVariable(kindprogramm::kKindRolle);
    if (rolle == QStringLiteral("Bearbeiten"))
        KindBearbeitet(kanal);
    else
        ADD_FAILURE() << rolle.toStdString();
}

} // namespace
