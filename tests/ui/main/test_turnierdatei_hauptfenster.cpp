// The tournament file in the backup folder through the start screen's chains, offscreen with the
// real dialogs: "Turnierstand laden" with Shift and Ctrl held loads a copy of the tournament from
// another folder; a chain cancelled after the tournament dialog's confirm leaves the program's
// own file as it was, and one that goes through writes the loaded tournament there.

#include "hauptfenstertest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <map>
#include <ostream>

#include "engines/tturniercontroller.h"
#include "model/tturnier.h"
#include "ui/dialogs/tneuesturnierdlgv2.h"
#include "ui/dialogs/ttischzuordnungdlgv2.h"
#include "ui/dialogs/tturnierstartdlg.h"
#include "ui/registration/tteamsdlg.h"
#include "ui_tneuesturnierdlgv2.h"
#include "ui_tteamsdlg.h"
#include "ui_ttischzuordnungdlgv2.h"
#include "ui_tturnierstartdlg.h"

namespace {

using hauptfenstertest::HauptfensterTest;

QByteArray DateiInhaltLaden(const QString& aPfad)
{
    QFile datei(aPfad);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
}

// Every file below aOrdner with its content (folders alone do not count).
std::map<QString, QByteArray> DateienUnter(const QString& aOrdner)
{
    std::map<QString, QByteArray> dateien;
    QDirIterator it(aOrdner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        dateien[pfad] = DateiInhaltLaden(pfad);
    }
    return dateien;
}

// Where the director leaves the chain: cancelled in the tournament dialog or in the table
// assignment, or through to the shown tournament.
enum class TLadenEnde { Turnierdialog, Tischzuordnung, Durch };

struct TLadenFall {
    const char* Name;
    // The program's own file of the tournament exists before the load.
    bool EigeneDatei;
    TLadenEnde Ende;
    // "Neues Turnier" with the tournament's name, place and date instead of loading the copy.
    bool NeuesTurnier = false;
    // The open doubles checked in the tournament dialog as well.
    bool NeueDisziplin = false;
};

void PrintTo(const TLadenFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class TurnierdateiLaden : public HauptfensterTest, public ::testing::WithParamInterface<TLadenFall>
{
protected:
    static constexpr double kStartgeldEigen = 41.0;
    static constexpr double kStartgeldKopie = 77.0;

    // The hub's tournament "Stadtpokal" in Halle, today, with the open singles, written to aPfad
    // with the members' fee aStartgeld, then let go again. Returns its file name in the backup
    // folder.
    static QString SchreibeTurnierdatei(TDaten& aDaten, const QString& aPfad, double aStartgeld)
    {
        hauptfenstertest::OffenesEinzel();
        TTurnier& turnier = *aDaten.Turnier();
        turnier.SetName(QStringLiteral("Stadtpokal"));
        turnier.SetOrt(QStringLiteral("Halle"));
        turnier.SetTurnierstart(QDateTime(QDate::currentDate(), QTime(10, 0)));
        turnier.SetTurnierende(QDateTime(QDate::currentDate(), QTime(0, 0)));
        turnier.SetStartgeldMitglieder(aStartgeld);
        turnier.ErstelleDateiname();
        const QString name = turnier.Dateiname() + QStringLiteral(".xml");
        EXPECT_TRUE(aDaten.SaveAsXML(aPfad.isEmpty() ? aDaten.BackupVerz() + name : aPfad));
        TurnierVerwerfen(aDaten);
        return name;
    }

    static void Klick(QWidget* aWidget)
    {
        ASSERT_NE(aWidget, nullptr);
        QTest::mouseClick(aWidget, Qt::LeftButton, {}, aWidget->rect().center());
    }
};

TEST_P(TurnierdateiLaden, AbgebrochenBleibtDieEigeneTurnierdateiWieSieWar)
{
    const TLadenFall fall = GetParam();
    SchreibeEinstellungen({}, false);
    const QString kopie = Pfad(QStringLiteral("anderer Ordner/Stadtpokal.xml"));
    ASSERT_TRUE(QDir().mkpath(Pfad(QStringLiteral("anderer Ordner"))));
    QString eigene;
    QByteArray vorher;
    std::map<QString, QByteArray> backupVorher;
    QStringList ablauf;
    QStringList meldungen;
    const auto dialoge = [&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ablauf << QStringLiteral("Start");
            if (ablauf.size() > 1) {
                Klick(start->ui->BtnBeenden);
            } else if (fall.NeuesTurnier) {
                Klick(start->ui->BtnChallenger);
            } else {
                // Shift and Ctrl held down while "Turnierstand laden" is clicked.
                QTest::keyPress(start, Qt::Key_Shift, Qt::ShiftModifier);
                QTest::keyPress(start, Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier);
                QTest::mouseClick(start->ui->BtnLaden, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
                QTest::keyRelease(start, Qt::Key_Control, Qt::ShiftModifier);
                QTest::keyRelease(start, Qt::Key_Shift, Qt::NoModifier);
            }
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            ablauf << QStringLiteral("Turnier");
            Ui::TNeuesTurnierDlgV2& ui = *turnier->ui;
            if (fall.NeuesTurnier) {
                ui.CBxName->setEditText(QStringLiteral("Stadtpokal"));
                QTest::keyClicks(ui.EdtOrt, QStringLiteral("Halle"));
            }
            EXPECT_EQ(ui.CBxName->currentText(), QStringLiteral("Stadtpokal"));
            if (fall.NeueDisziplin) {
                ASSERT_FALSE(ui.CheckBoxOffenesDoppel->isChecked());
                QTest::mouseClick(ui.CheckBoxOffenesDoppel, Qt::LeftButton, {},
                                  QPoint(6, ui.CheckBoxOffenesDoppel->height() / 2));
                ASSERT_TRUE(ui.CheckBoxOffenesDoppel->isChecked());
            }
            if (fall.Ende == TLadenEnde::Turnierdialog)
                QTest::keyClick(turnier, Qt::Key_Escape);
            else
                Klick(ui.BtnWeiter);
        } else if (auto* tische = qobject_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            ablauf << QStringLiteral("Tische");
            // The confirm has written the file by now.
            EXPECT_NE(DateiInhaltLaden(eigene), vorher);
            if (fall.Ende == TLadenEnde::Tischzuordnung) {
                QTest::keyClick(tische, Qt::Key_Escape);
            } else {
                tische->ui->EdtAnzahlTische->setValue(2);
                Klick(tische->ui->BtnAddTable);
                Klick(tische->ui->BtnWeiter);
            }
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ablauf << QStringLiteral("Anmeldung");
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    };
    TFormTurnier::TOptionen optionen;
    optionen.StartfensterPauseMs = 0;
    optionen.Startbildschirm = true;
    optionen.NachDatenhub = [&](TDaten& aDaten) {
        // An older copy of the tournament in another folder; the program's own file beside it
        // (or none yet).
        eigene = aDaten.BackupVerz() + SchreibeTurnierdatei(aDaten, kopie, kStartgeldKopie);
        if (fall.EigeneDatei) {
            EXPECT_EQ(aDaten.BackupVerz() + SchreibeTurnierdatei(aDaten, QString(), kStartgeldEigen), eigene);
        }
        vorher = DateiInhaltLaden(eigene);
        backupVorher = DateienUnter(aDaten.BackupVerz());
    };
    fFenster = std::make_unique<TFormTurnier>(std::move(optionen));
    fFenster->SetStartablaufAnzeige({dialoge,
                                     [&](bool, const QString& aText) { meldungen << aText; },
                                     [&](const QString&, const QString&) { return kopie; }});
    fFenster->FormCreate();

    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(fall.EigeneDatei, !vorher.isEmpty());
    if (fall.Ende == TLadenEnde::Durch) {
        EXPECT_EQ(ablauf, (QStringList{QStringLiteral("Start"), QStringLiteral("Turnier"), QStringLiteral("Tische"),
                                       QStringLiteral("Anmeldung")}));
        EXPECT_FALSE(fFenster->Beenden());
        ASSERT_NE(Daten()->Turnier(), nullptr);
        EXPECT_EQ(Daten()->Turnier()->StartgeldMitglieder(), kStartgeldKopie);
        // What went through is the tournament's file now.
        EXPECT_EQ(DateiInhaltLaden(eigene), Daten()->GetTurnierdateiXML());
        return;
    }
    QStringList erwartet{QStringLiteral("Start"), QStringLiteral("Turnier")};
    if (fall.Ende == TLadenEnde::Tischzuordnung)
        erwartet << QStringLiteral("Tische");
    erwartet << QStringLiteral("Start");
    EXPECT_EQ(ablauf, erwartet);
    EXPECT_TRUE(fFenster->Beenden());
    EXPECT_EQ(Daten()->Turnier(), nullptr);
    EXPECT_EQ(QFile::exists(eigene), fall.EigeneDatei);
    const QByteArray nachher = DateiInhaltLaden(eigene);
    EXPECT_TRUE(nachher == vorher) << nachher.left(400).toStdString();
    // Nor did any other file of the backup folder change or come (a journal line, a snapshot).
    QApplication::processEvents();
    const std::map<QString, QByteArray> backupNachher = DateienUnter(Daten()->BackupVerz());
    for (const auto& [pfad, inhalt] : backupNachher) {
        const auto alt = backupVorher.find(pfad);
        EXPECT_TRUE(alt != backupVorher.end() && alt->second == inhalt) << pfad.toStdString();
    }
    EXPECT_EQ(backupNachher.size(), backupVorher.size());
    // The copy that was loaded stays as it was too.
    EXPECT_TRUE(DateiInhaltLaden(kopie).contains("Stadtpokal"));
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, TurnierdateiLaden,
    ::testing::Values(TLadenFall{"TischzuordnungAbgebrochen", true, TLadenEnde::Tischzuordnung},
                      TLadenFall{"OhneEigeneDateiTischzuordnungAbgebrochen", false, TLadenEnde::Tischzuordnung},
                      TLadenFall{"TurnierdialogAbgebrochen", true, TLadenEnde::Turnierdialog},
                      TLadenFall{"Durch", true, TLadenEnde::Durch},
                      TLadenFall{"NeuesTurnierTischzuordnungAbgebrochen", true, TLadenEnde::Tischzuordnung, true},
                      TLadenFall{"MitNeuerDisziplinTischzuordnungAbgebrochen", true, TLadenEnde::Tischzuordnung, false, true}),
    [](const ::testing::TestParamInfo<TLadenFall>& aInfo) { return std::string(aInfo.param.Name); });

} // namespace
