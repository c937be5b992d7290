// The live-ticker reset from the main window's menu against the test server: a tournament
// without database id is created first, every object follows with the new id in the order that
// lets later objects name earlier ones, the pane shows a line per object, and the second click
// closes.

#include "hauptfenstertest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

#include "db/tpostgresqldatenbank.h"
#include "engines/tdisziplin.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "support/pgtestserver.h"
#include "ui/dialogs/tlivetickerzuruecksetzendlg.h"
#include "ui_tlivetickerzuruecksetzendlg.h"

using namespace hauptfenstertest;

namespace {

class SupportPg : public HauptfensterTest
{
protected:
    void SetUp() override
    {
        HauptfensterTest::SetUp();
        if (HasFatalFailure())
            return;
        QString fehler;
        const auto server = LiesPgTestServer(&fehler);
        ASSERT_TRUE(server.has_value()) << fehler.toStdString();
        SchreibeEinstellungen();
        SchreibeZugangsdaten(server->Host, server->Port, server->Datenbank, server->Benutzer, server->Passwort);
        fPruefName = QStringLiteral("pruefung_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), fPruefName);
        db.setHostName(server->Host);
        db.setPort(server->Port);
        db.setDatabaseName(server->Datenbank);
        db.setUserName(server->Benutzer);
        db.setPassword(server->Passwort);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery marke(db);
        ASSERT_TRUE(marke.exec(QStringLiteral("SELECT coalesce(max(nr), 0) FROM aufrufprotokoll")) && marke.next());
        fMarke = marke.value(0).toLongLong();
    }
    void TearDown() override
    {
        HauptfensterTest::TearDown();
        QSqlDatabase::removeDatabase(fPruefName);
    }

    // The functions called for the tournament since the test began, in order.
    std::vector<QString> Aufrufe(qint64 aTurnierID, const QString& aName)
    {
        std::vector<QString> aufrufe;
        QSqlQuery query(QSqlDatabase::database(fPruefName));
        query.prepare(QStringLiteral("SELECT funktion FROM aufrufprotokoll WHERE nr > :m AND "
                                     "(argumente->>'_turnierid' = :t OR argumente->>'turniername' = :n) ORDER BY nr"));
        query.bindValue(QStringLiteral(":m"), fMarke);
        query.bindValue(QStringLiteral(":t"), QString::number(aTurnierID));
        query.bindValue(QStringLiteral(":n"), aName);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        while (query.next())
            aufrufe.push_back(query.value(0).toString());
        return aufrufe;
    }

    QString fPruefName;
    qint64 fMarke = 0;
};

TEST_F(SupportPg, LivetickerNeuInitialisierenAusDemMenue)
{
    TFormTurnier& fenster = Starte();
    ASSERT_NE(GDatenbank(), nullptr);
    ASSERT_TRUE(Daten()->MultiuserServer());

    // A tournament the central database has never seen: a common doubles preliminary (its teams
    // belong to other disciplines) and an open doubles that has not started, one table.
    auto turnier = std::make_unique<TTurnier>();
    const QString name = QStringLiteral("Reset ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    turnier->SetName(name);
    turnier->SetOrt(QStringLiteral("Ort"));
    turnier->SetTurnierstart(QDateTime(QDate(2024, 5, 4), QTime(10, 0)));
    turnier->SetID(-1);
    for (const int slot : {0, 11}) {
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(slot);
        disziplin->SetBezeichnung(slot == 0 ? QStringLiteral("OD") : QStringLiteral("GD"));
        disziplin->SetTurnierID(-1);
        disziplin->AddTeam(std::make_unique<TTeam>(100 + slot, slot));
        turnier->SetDisziplin(slot, std::move(disziplin));
    }
    Daten()->SetTurnier(std::move(turnier));
    Daten()->AddTisch(std::make_unique<TTisch>(1, 1));

    QStringList zeilen;
    int schliessen = -1;
    fenster.SetLivetickerZuruecksetzenOeffnen([&](TLivetickerZuruecksetzenDlg& aDlg) {
        aDlg.show();
        QPushButton* knopf = aDlg.ui->BtnReinitLiveticker;
        QTest::mouseClick(knopf, Qt::LeftButton);
        zeilen = aDlg.ui->RichEditZuruecksetzen->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(knopf->text(), QStringLiteral("Schließen"));
        QTest::mouseClick(knopf, Qt::LeftButton);
        schliessen = aDlg.result();
    });
    fenster.MenuItemReinitLiveticker()->trigger();

    const qint64 id = Daten()->Turnier()->ID();
    ASSERT_GT(id, 0);
    EXPECT_EQ(schliessen, QDialog::Accepted);
    // Not started: no placings or standings; the common preliminary sends no team.
    const std::vector<QString> soll = {QStringLiteral("add_turnier"),          QStringLiteral("turnier_neu_initialisieren"),
                                       QStringLiteral("reinit_add_disziplin"), QStringLiteral("reinit_add_team"),
                                       QStringLiteral("reinit_add_disziplin"), QStringLiteral("reinit_add_tisch")};
    EXPECT_EQ(Aufrufe(id, name), soll);
    // One line per tournament, discipline and team (tables go to the log only), the new ids
    // written back.
    ASSERT_EQ(zeilen.size(), 4) << zeilen.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(zeilen[0], QStringLiteral("Liveticker für Turnier mit ID %1 neu initialisiert").arg(id));
    EXPECT_TRUE(zeilen[2].startsWith(QStringLiteral("Team neu initialisiert mit ID ")));
    EXPECT_GT(Daten()->Turnier()->Disziplin(0)->DBID(), 0);
    EXPECT_GT(Daten()->TischListe().front()->GetDBID(), 0);
}

} // namespace
