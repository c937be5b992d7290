// A pre-registration saved while the server is away and a tournament made from it, the program
// ended: the tournament's folder carries the pre-registration's creation. The next run edits the
// pre-registration before that tournament is loaded again; however the edit's creation and the
// load meet, the pre-registration and the event have one central tournament with the
// pre-registered team and the edit's.

#include <QJsonArray>

#include "kindprogramm.h"
#include "voranmeldungzentral.h"

#include "db/tdatenbankworker.h"

namespace {

using namespace hauptfenstertest;
using voranmeldungzentral::VoranmeldungZentral;

class VoranmeldungsanlageBearbeitetPg : public VoranmeldungZentral
{
protected:
    // The part this test program plays as a child program of the cases below (Kindprogramm).
    void KindTurnierGemacht(const kindprogramm::TKindkanal& aKanal, bool aAbschuss);
};

// How the next run meets the edit.
struct BearbeitetFall {
    const char* Name;
    // The child program killed (SIGKILL) with its files as it leaves them, else ended.
    bool Abschuss;
    // The edit's creation reaches the server before the tournament is loaded; else it still
    // waits in the worker when the tournament is loaded, and both are sent after.
    bool VorDemLadenGesendet;
};

void PrintTo(const BearbeitetFall& aFall, std::ostream* aAusgabe)
{
    *aAusgabe << aFall.Name;
}

class VoranmeldungsanlageBearbeitetFall : public VoranmeldungsanlageBearbeitetPg,
                                          public ::testing::WithParamInterface<BearbeitetFall>
{
};

// The program (a process of its own) with the server stopped: "Neue Voranmeldungen" with
// "Liveticker", a team, "Speichern"; "Neues Turnier" from that pre-registration, tables, the
// registrations as they are; the tournament shown, then the program ended or killed. The server up again,
// the next start on that folder: "Voranmeldungen bearbeiten", one more team, "Speichern"; then the
// tournament restored ("Turnierstand laden", the restore screen, its set-up dialogs as they are).
// The event has one central tournament, with its discipline once and both teams once each;
// the tournament, its file and the pre-registration's file name its id; nothing went aside or
// waits, and another tournament's central rows are as they were.
TEST_P(VoranmeldungsanlageBearbeitetFall, EinZentralesTurnierFuerVoranmeldungUndTurnier)
{
    const BearbeitetFall& fall = GetParam();
    ASSERT_NO_FATAL_FAILURE(EigenenServerStarten());
    const QString kennung = QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString name = QStringLiteral("Vorpokal ") + kennung;
    const QStringList vorher = FremdesTurnierAnlegen(kennung);
    QJsonObject stand;
    {
        kindprogramm::TKindprogramm programm(QStringLiteral("VoranmeldungsanlageBearbeitetPg.Kindprogramm"),
                                             fall.Abschuss ? QStringLiteral("Abschuss") : QStringLiteral("Ende"),
                                             AuftragMitEigenemServer(name));
        ASSERT_TRUE(programm.WarteAuf(QStringLiteral("bereit")));
        fEigener->Anhalten();
        programm.Melde(QStringLiteral("angehalten"));
        ASSERT_TRUE(programm.WarteAuf(QStringLiteral("beendet")));
        programm.Beenden();
        stand = programm.Stand(QStringLiteral("beendet"));
    }
    ASSERT_NO_FATAL_FAILURE(ServerZurueck());
    EXPECT_TRUE(TurniereNamens(name).isEmpty()) << "the child sent nothing";
    const QJsonArray kindspieler = stand.value(QStringLiteral("spieler")).toArray();
    ASSERT_EQ(kindspieler.size(), 1);

    kindprogramm::TKindordner ordner(stand.value(QStringLiteral("ordner")).toString(), fFenster);
    int starts = 0;
    int turnierdialoge = 0;
    int anmeldungen = 0;
    int wiederherstellen = 0;
    fWiederherstellen = [&](TTurnierWiederherstellenDlg& aDlg) {
        ++wiederherstellen;
        aDlg.show();
        // The tournament's folder (the only one), then "Turnier laden" for its last state.
        Klick(aDlg.ui->BtnTurnierLaden);
        Klick(aDlg.ui->BtnTurnierLaden);
    };
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            if (starts == 1) {
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8970001, QStringLiteral("19"), QStringLiteral("Nachtrag"));
                Klick(start->ui->BtnVoranmeldungenBearbeiten);
                return;
            }
            if (fall.VorDemLadenGesendet) {
                Oeffnen();
                Abarbeiten();
                const QStringList dateien = Voranmeldungsdateien();
                ASSERT_EQ(dateien.size(), 1);
                EXPECT_GT(DatenbankIDDerDatei(dateien.front()), 0) << "the edit reached the server";
            }
            Klick(start->ui->BtnLaden);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            // The pre-registration's edit, then the loaded tournament's set-up, each as it is.
            ++turnierdialoge;
            EXPECT_EQ(turnier->ui->CBxName->currentText(), name);
            Klick(turnier->ui->BtnWeiter);
        } else if (auto* tische = qobject_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            Klick(tische->ui->BtnWeiter);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ++anmeldungen;
            if (anmeldungen == 1)
                Registrieren(*teams, 0, 1, QStringLiteral("Voranmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_EQ(starts, 2);
    ASSERT_EQ(turnierdialoge, 2);
    ASSERT_EQ(anmeldungen, 2);
    ASSERT_EQ(wiederherstellen, 1);
    ASSERT_FALSE(fFenster->Beenden());
    TTurnier* turnier = Daten()->Turnier();
    ASSERT_NE(turnier, nullptr);
    EXPECT_EQ(turnier->Name(), name);

    // The server answers everything now.
    Oeffnen();
    Abarbeiten();
    const QVariantList ids = TurniereNamens(name);
    ASSERT_EQ(ids.size(), 1) << "central tournaments of the pre-registration and its event";
    const qint64 id = ids.front().toLongLong();
    EXPECT_EQ(turnier->ID(), id);
    EXPECT_EQ(Spalte(QStringLiteral("SELECT disziplinid FROM disziplinen WHERE turnierid = ?"), {id}), QVariantList{1});
    std::vector<qint64> teams;
    for (const QVariant& v : Teamspieler(id))
        teams.push_back(v.toLongLong());
    std::sort(teams.begin(), teams.end());
    EXPECT_EQ(teams, (std::vector<qint64>{kindspieler[0].toInteger(), fSpieler[0]->ID()}))
        << "the pre-registered team and the edit's, each once";

    pugi::xml_document dokument;
    ASSERT_TRUE(dokument.load_file(QFile::encodeName(Daten()->XMLDatei()).constData())) << Daten()->XMLDatei().toStdString();
    const pugi::xml_node kopf =
        dokument.find_node([](const pugi::xml_node& aKnoten) { return std::string_view(aKnoten.name()) == "Turnier"; });
    EXPECT_EQ(kopf.attribute("DatenbankID").as_llong(-2), id) << "the tournament's file";
    const auto dateien = DateiIDs();
    ASSERT_EQ(dateien.size(), 1u);
    EXPECT_EQ(dateien.begin()->second, id) << "the pre-registration's file";

    EXPECT_TRUE(NichtsBeiseite());
    EXPECT_FALSE(QFile::exists(Daten()->BackupVerz() + TDatenbankWorker::DateiOffen));
    for (const QString& datei : {TDatenbankWorker::DateiUnzustellbar, TDatenbankWorker::DateiOffen, TDatenbankWorker::DateiLiveTicker})
        EXPECT_FALSE(QFile::exists(turnier->BackupVerz() + datei)) << datei.toStdString();
    EXPECT_FALSE(QFile::exists(Daten()->BackupVerz() + QStringLiteral("Voranmeldungsanlagen.xml")));
    EXPECT_EQ(AndereZeilen(id).join(QLatin1Char('\n')).toStdString(), vorher.join(QLatin1Char('\n')).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Reihenfolgen, VoranmeldungsanlageBearbeitetFall,
                         ::testing::Values(BearbeitetFall{"EndeGesendet", false, true},
                                           BearbeitetFall{"AbschussGesendet", true, true},
                                           BearbeitetFall{"EndeBeimLadenWartend", false, false}),
                         [](const ::testing::TestParamInfo<BearbeitetFall>& aInfo) { return std::string(aInfo.param.Name); });

// The program of the cases above: on the test's own server, stopped by the test once the start
// screen shows; the worker's tick never comes.
void VoranmeldungsanlageBearbeitetPg::KindTurnierGemacht(const kindprogramm::TKindkanal& aKanal, bool aAbschuss)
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
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8960001, QStringLiteral("18"), QStringLiteral("Anlage"));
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
            VoranmeldungWaehlen(*turnier, name);
            Klick(turnier->ui->BtnWeiter);
        } else if (auto* tische = qobject_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            TischeBestaetigen(*tische);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            // The event's own teams would be numbered apart from the edit's: none here.
            ++anmeldungen;
            if (anmeldungen == 1)
                Registrieren(*teams, 0, 1, QStringLiteral("Voranmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_EQ(anmeldungen, 2);
    ASSERT_FALSE(fFenster->Beenden());
    ASSERT_NE(Daten()->Turnier(), nullptr);
    const QJsonArray spieler{fSpieler[0]->ID()};
    ASSERT_NO_FATAL_FAILURE(ProgrammEnde(aAbschuss));
    aKanal.Melde(QStringLiteral("beendet"), {{QStringLiteral("ordner"), fDir.path()}, {QStringLiteral("spieler"), spieler}});
    kindprogramm::TKindkanal::LaeuftBisZumEnde();
}

// This test program as a child program of another case; skipped in a run of its own.
TEST_F(VoranmeldungsanlageBearbeitetPg, Kindprogramm)
{
    if (!qEnvironmentVariableIsSet(kindprogramm::kKindRolle))
        GTEST_SKIP() << "runs as a child program of another case";
    const kindprogramm::TKindkanal kanal(qEnvironmentVariable(kindprogramm::kKindOrdner));
    const QString rolle = qEnvironmentVariable(kindprogramm::kKindRolle);
    if (rolle == QStringLiteral("Ende") || rolle == QStringLiteral("Abschuss"))
        KindTurnierGemacht(kanal, rolle == QStringLiteral("Abschuss"));
    else
        ADD_FAILURE() << rolle.toStdString();
}

} // namespace
