// What a pre-registration's "Speichern" could not send, as the director meets it: the message
// after saving one that has its central id while the server is away says when its changes go
// out, and the lines a program end set aside for one without its id leave the program's
// dead-letter file once a later save has brought it to the central database, while every other
// line stays.

#include "voranmeldungzentral.h"

#include "support/domaenenglobale.h"

namespace {

using namespace hauptfenstertest;
using voranmeldungzentral::VoranmeldungZentral;

// ---- The message after saving a pre-registration that has its central id ---------------------

struct MeldungMitIDFall {
    const char* Name;
    // The server stopped before the edit, and the worker's try of the edit failed.
    bool ServerWeg;
    TSprache Sprache;
    // The message's last line; empty: the message is the plain one.
    const char* Hinweis;
};

void PrintTo(const MeldungMitIDFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class VoranmeldungMitIDGespeichertPg : public VoranmeldungZentral, public ::testing::WithParamInterface<MeldungMitIDFall>
{
};

// A new live pre-registration with a team, saved and sent (its file gets the central id). Then
// "Voranmeldungen bearbeiten", one more team, and the worker tries what the edit posted before
// "Speichern". The message names the wait when the server is away, in the program's language;
// with the server up it is the plain one. The server back, the pre-registration's central
// tournament holds both teams once.
TEST_P(VoranmeldungMitIDGespeichertPg, DieMeldungSagtWannDieAenderungenGesendetWerden)
{
    const MeldungMitIDFall fall = GetParam();
    ASSERT_NO_FATAL_FAILURE(EigenenServerStarten());
    const QString name = QStringLiteral("Vorpokal ") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    int starts = 0;
    int turnierdialoge = 0;
    int anmeldungen = 0;
    int ausstehendBeimSpeichern = -1;
    qint64 id = -2;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            if (starts == 1) {
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8950001, QStringLiteral("19"), QStringLiteral("Meldung"));
                Klick(start->ui->BtnNeueVoranmeldungen);
                return;
            }
            if (starts == 2) {
                Oeffnen();
                Abarbeiten();
                const QStringList dateien = Voranmeldungsdateien();
                ASSERT_EQ(dateien.size(), 1);
                ASSERT_TRUE(QTest::qWaitFor([&] { return DatenbankIDDerDatei(dateien.front()) > 0; }, 20000));
                id = DatenbankIDDerDatei(dateien.front());
                if (fall.ServerWeg)
                    fEigener->Anhalten();
                Klick(start->ui->BtnVoranmeldungenBearbeiten);
                return;
            }
            if (fall.ServerWeg)
                ServerZurueck();
            Abarbeiten();
            Klick(start->ui->BtnBeenden);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            ++turnierdialoge;
            if (turnierdialoge == 1)
                TurnierdialogAusfuellen(*turnier, name, true);
            else
                Klick(turnier->ui->BtnWeiter);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ++anmeldungen;
            Registrieren(*teams, anmeldungen - 1, 1, QStringLiteral("Voranmelden OE"));
            if (anmeldungen == 2) {
                // The worker's tick before "Speichern": it sends the edit, or fails on it.
                TDatenbankWorker* worker = Worker();
                QMetaObject::invokeMethod(worker, [worker, &ausstehendBeimSpeichern] {
                    worker->Tick();
                    ausstehendBeimSpeichern = worker->AnzahlAusstehend();
                }, Qt::BlockingQueuedConnection);
                DataModuleTranslation()->SetSprache(fall.Sprache);
            }
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_EQ(starts, 3);
    ASSERT_EQ(anmeldungen, 2);
    ASSERT_GT(id, 0);
    // The edit waited in the worker when the server was away, and was sent when it was up.
    EXPECT_EQ(ausstehendBeimSpeichern > 0, fall.ServerWeg) << ausstehendBeimSpeichern;

    ASSERT_EQ(fMeldungen.size(), 2) << fMeldungen.join(QLatin1Char('|')).toStdString();
    const QString meldung = fMeldungen.back();
    const QString hinweis = QString::fromUtf8(fall.Hinweis);
    if (hinweis.isEmpty())
        EXPECT_FALSE(meldung.contains(QLatin1Char('\n'))) << meldung.toStdString();
    else
        EXPECT_TRUE(meldung.endsWith(QLatin1Char('\n') + hinweis)) << meldung.toStdString();
    EXPECT_FALSE(meldung.contains(TDatenbankWorker::DateiUnzustellbar)) << meldung.toStdString();

    EXPECT_EQ(TurniereNamens(name), QVariantList{id}) << "central tournaments of the pre-registration";
    EXPECT_EQ(Teamspieler(id), SpielerIDs({0, 1})) << "the first team, then the edit's, once";
    EXPECT_TRUE(NichtsBeiseite());
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, VoranmeldungMitIDGespeichertPg,
    ::testing::Values(
        MeldungMitIDFall{"ServerWeg", true, TSprache::Deutsch,
                         "Die zentrale Datenbank antwortet zurzeit nicht: die Änderungen der Voranmeldung werden gesendet, "
                         "sobald der Server antwortet. Wird das Programm vorher beendet, werden sie beim nächsten Start "
                         "gesendet."},
        MeldungMitIDFall{"ServerWegEnglisch", true, TSprache::Englisch,
                         "The central database does not answer at the moment: the changes to the pre-registration will be "
                         "sent as soon as the server answers. If the program is closed before then, they are sent at the "
                         "next start."},
        MeldungMitIDFall{"ServerWegFranzoesisch", true, TSprache::Franzoesisch,
                         "La base de données centrale ne répond pas pour le moment\u00a0: les modifications de la "
                         "pré-inscription seront envoyées dès que le serveur répondra. Si le programme est fermé avant, "
                         "elles seront envoyées au prochain démarrage."},
        MeldungMitIDFall{"ServerDa", false, TSprache::Deutsch, ""}),
    [](const ::testing::TestParamInfo<MeldungMitIDFall>& aInfo) { return std::string(aInfo.param.Name); });

// ---- Lines set aside at a program end for a pre-registration without its central id ----------

class VoranmeldungszeilenBeiseitePg : public VoranmeldungZentral
{
protected:
    // The lines of a file as bytes, without their line ends.
    static QList<QByteArray> Zeilen(const QString& aDatei)
    {
        QFile datei(aDatei);
        if (!datei.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> zeilen;
        for (const QByteArray& zeile : datei.readAll().split('\n'))
            if (!zeile.trimmed().isEmpty())
                zeilen.append(zeile.trimmed());
        return zeilen;
    }
    // The action number and the central tournament id of each line.
    static QList<std::pair<int, int>> Aktionen(const QList<QByteArray>& aZeilen)
    {
        QList<std::pair<int, int>> aktionen;
        for (const QByteArray& zeile : aZeilen) {
            const auto aktion = TDatenbankAktion::AusAktionszeileOhneQuelle(QString::fromUtf8(zeile));
            EXPECT_TRUE(aktion.has_value()) << zeile.toStdString();
            if (aktion)
                aktionen.append({aktion->Aktion(), aktion->TurnierID()});
        }
        return aktionen;
    }
    static QString DateiMit(const QString& aName)
    {
        for (const QString& datei : Voranmeldungsdateien())
            if (QFileInfo(datei).fileName().contains(aName))
                return datei;
        return QString();
    }
    // The program's end as at a quit: what the next process would not know is forgotten.
    void ProgrammEndeUndNeustart()
    {
        fFenster.reset();
        SetzeDomaenenGlobaleZurueck();
        fSpieler.clear();
        fZu->store(true);
    }
};

// The server stops at the start screen; two new live pre-registrations, each with a team, saved
// ("Vorpokal" first, then "Herbstcup"), and the program ended (in this process: the window and
// the data hub go, as at a quit): the creation, discipline and team of each, without a central
// id, go aside into the program's dead-letter file. The server back, the next start: "Vorpokal"
// opened and saved as it is. Once its file has its central id, its three lines have left the
// file, and "Herbstcup"'s stand there byte for byte; its own save later takes them out too.
TEST_F(VoranmeldungszeilenBeiseitePg, VerlassenDieDateiWennDieVoranmeldungZentralAngekommenIst)
{
    ASSERT_NO_FATAL_FAILURE(EigenenServerStarten());
    const QString kennung = QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString erste = QStringLiteral("Vorpokal ") + kennung;
    const QString zweite = QStringLiteral("Herbstcup ") + kennung;
    int starts = 0;
    int turnierdialoge = 0;
    int anmeldungen = 0;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            if (starts == 1) {
                fEigener->Anhalten();
                anmeldehilfen::VierSpielerAnlegen(*Daten(), fSpieler, 8960001, QStringLiteral("20"), QStringLiteral("Beiseite"));
            }
            Klick(starts <= 2 ? start->ui->BtnNeueVoranmeldungen : start->ui->BtnBeenden);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            ++turnierdialoge;
            TurnierdialogAusfuellen(*turnier, turnierdialoge == 1 ? erste : zweite, true);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ++anmeldungen;
            Registrieren(*teams, anmeldungen - 1, 1, QStringLiteral("Voranmelden OE"));
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_EQ(starts, 3);
    ASSERT_TRUE(fFenster->Beenden());
    const QVariantList ersterSpieler = SpielerIDs({0});
    const QString ersteDatei = DateiMit(erste);
    const QString zweiteDatei = DateiMit(zweite);
    ASSERT_FALSE(ersteDatei.isEmpty());
    ASSERT_FALSE(zweiteDatei.isEmpty());
    const QString beiseite = QDir(Daten()->BackupVerz()).filePath(TDatenbankWorker::DateiUnzustellbar);
    ASSERT_NO_FATAL_FAILURE(ProgrammEndeUndNeustart());

    const QList<QByteArray> amEnde = Zeilen(beiseite);
    const QList<std::pair<int, int>> ohneID{{AKTION_TURNIER_ERSTELLEN, -1}, {AKTION_DISZIPLIN_ERSTELLEN, -1}, {AKTION_TEAM_ANMELDEN, -1}};
    ASSERT_EQ(Aktionen(amEnde), ohneID + ohneID) << "each pre-registration's creation, discipline and team, in order";
    QFile datei(beiseite);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QByteArray inhalt = datei.readAll();
    datei.close();
    // The second pre-registration's lines as the file holds them (line ends included).
    const QByteArray zweiteZeilen = inhalt.mid(inhalt.indexOf(amEnde[3]));
    ASSERT_EQ(zweiteZeilen.count('\n'), 3);

    ASSERT_NO_FATAL_FAILURE(ServerZurueck());
    starts = 0;
    QByteArray nachDerErsten;
    bool ersteBeiseite = true;
    fNaechsteDatei = ersteDatei;
    Starten([&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ++starts;
            if (starts == 1) {
                Oeffnen();
                Klick(start->ui->BtnVoranmeldungenBearbeiten);
                return;
            }
            Abarbeiten();
            const QString gesendet = starts == 2 ? ersteDatei : zweiteDatei;
            EXPECT_TRUE(QTest::qWaitFor([&] { return DatenbankIDDerDatei(gesendet) > 0; }, 20000)) << gesendet.toStdString();
            if (starts == 2) {
                // The worker takes the lines out after the id has reached the file.
                ersteBeiseite = !QTest::qWaitFor([&] { return Zeilen(beiseite).size() == 3; }, 10000);
                QFile nachher(beiseite);
                if (nachher.open(QIODevice::ReadOnly))
                    nachDerErsten = nachher.readAll();
                fNaechsteDatei = zweiteDatei;
                Klick(start->ui->BtnVoranmeldungenBearbeiten);
                return;
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(beiseite); }, 10000))
                << "the second pre-registration's lines stay after its own save";
            Klick(start->ui->BtnBeenden);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            Klick(turnier->ui->BtnWeiter);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    });
    ASSERT_EQ(starts, 3);
    EXPECT_FALSE(ersteBeiseite) << "the first pre-registration's lines stay after its save brought it to the server";
    EXPECT_EQ(QString::fromUtf8(nachDerErsten), QString::fromUtf8(zweiteZeilen))
        << "the second pre-registration's lines, untouched";

    // Each pre-registration is one central tournament with its team.
    const QVariantList ersteIDs = TurniereNamens(erste);
    const QVariantList zweiteIDs = TurniereNamens(zweite);
    ASSERT_EQ(ersteIDs.size(), 1);
    ASSERT_EQ(zweiteIDs.size(), 1);
    EXPECT_EQ(Teamspieler(ersteIDs.front().toLongLong()), ersterSpieler);
    EXPECT_EQ(Teamspieler(zweiteIDs.front().toLongLong()).size(), 1);
    EXPECT_FALSE(QFile::exists(QDir(Daten()->BackupVerz()).filePath(TDatenbankWorker::DateiVoranmeldungszeilen)));
}

} // namespace
