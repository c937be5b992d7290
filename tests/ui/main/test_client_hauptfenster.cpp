// A client's start in the main window: its connection dialog, what a cancel leaves out, and what
// a connect starts and hides; the data owner never sees the dialog.

#include "hauptfenstertest.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "support/recordingports.h"
#include "model/tturnier.h"
#include "ui/dialogs/tclientverbindendlg.h"
#include "ui/main/steuerung/trollout.h"
#include "ui_tclientverbindendlg.h"

namespace {

using hauptfenstertest::HauptfensterTest;

// Names no port, so a connecting test types one into the dialog. The ServerIP given here comes
// back in the status text that test expects.
const QByteArray kClientTestClientHauptfenster = "[MULTIUSER]\r\nMultiuser=1\r\nMultiuserServer=0\r\nServerIP=127.0.0.1\r\n";
const QByteArray kServer = "[MULTIUSER]\r\nMultiuser=1\r\nMultiuserServer=1\r\n";

// Answers the connection dialog with a click on aKnopf after typing aPort; counts the openings.
struct Dialogantwort {
    // Counted before the dialog's type is checked, so a dialog of another class counts as well.
    int Geoeffnet = 0;
    // Empty leaves the port field as the dialog filled it.
    QString Port;
    bool Verbinden = true;

    // The returned function keeps a pointer to this object, so the object has to outlive every
    // call. The tests hold it as a local next to the window's options.
    std::function<void(QDialog&)> Funktion()
    {
        return [this](QDialog& aDialog) {
            ++Geoeffnet;
            auto* dlg = dynamic_cast<TClientVerbindenDlg*>(&aDialog);
            // A failed ASSERT returns from the lambda only, not from the test, and it compiles
            // here because the lambda returns void.
            ASSERT_NE(dlg, nullptr);
            dlg->show();
            if (!Port.isEmpty()) {
                // Selecting the old text makes the typed digits replace it; without this they
                // would be added to a port already in the field.
                dlg->ui->LabeledEditPort->selectAll();
                QTest::keyClicks(dlg->ui->LabeledEditPort, Port);
            }
            QTest::mouseClick(Verbinden ? dlg->ui->ButtonVerbinden : dlg->ui->BtnBeenden, Qt::LeftButton);
        };
    }
};

TEST_F(HauptfensterTest, ClientAbgebrochenEndetOhneWorker)
{
    SchreibeEinstellungen(kClientTestClientHauptfenster, false);
    Dialogantwort antwort;
    antwort.Verbinden = false;
    TFormTurnier::TOptionen optionen;
    // Set before Starte, because the dialog opens during the start: its count is checked right
    // after Starte returns.
    optionen.ClientVerbindenAnzeige = antwort.Funktion();
    TFormTurnier& fenster = Starte(optionen);

    EXPECT_EQ(antwort.Geoeffnet, 1);
    // Beenden() tells a cancelled start from a completed one: true here, false after a connect and
    // for the data owner.
    EXPECT_TRUE(fenster.Beenden());
    for (const QLatin1String task : {WorkerTaskBackground, WorkerTaskStatus, WorkerTaskMultiuser})
        EXPECT_FALSE(WorkerBus()->IstGestartet(QString(task))) << task.data();
}

TEST_F(HauptfensterTest, ClientVerbindetStartetWorkerUndZeigtNurWasErDarf)
{
    SchreibeEinstellungen(kClientTestClientHauptfenster, false);
    Dialogantwort antwort;
    antwort.Port = QString::number(fFrei);
    TFormTurnier::TOptionen optionen;
    optionen.ClientVerbindenAnzeige = antwort.Funktion();
    TFormTurnier& fenster = Starte(optionen);
    fenster.show();
    QApplication::processEvents();

    EXPECT_EQ(antwort.Geoeffnet, 1);
    EXPECT_FALSE(fenster.Beenden());
    EXPECT_TRUE(WorkerBus()->IstGestartet(QString(WorkerTaskBackground)));
    EXPECT_TRUE(WorkerBus()->IstGestartet(QString(WorkerTaskStatus)));
    // The link runs; nobody answers on the port, so the status line says so.
    EXPECT_TRUE(WorkerBus()->IstGestartet(QString(WorkerTaskMultiuser)));
    ASSERT_NE(fenster.MultiuserClient(), nullptr);
    // The result of the wait is not used: on a timeout the comparison below fails and prints the
    // status actually reached. The wait looks at the beginning only, the comparison at the whole
    // text.
    hauptfenstertest::WarteBis([&] { return fenster.ClientStatus().startsWith(QStringLiteral("Keine Verbindung")); }, 5000);
    // The port typed into the dialog must come back here: with fFrei at 50123 the text ends in
    // ":50123".
    EXPECT_EQ(fenster.ClientStatus(), QStringLiteral("Keine Verbindung zum Quib-Hauptprogramm 127.0.0.1:%1").arg(fFrei));
    EXPECT_EQ(Kind<QLabel>("LblStatus")->text(), fenster.ClientStatus());
    for (const char* menue : {"MenuItemDisziplinen", "MenuItemErgebnisseEingeben", "MenuItemKozoom", "MenuItemOnline",
                              "MenuItemAnmeldungen", "MenuItemServer"})
        EXPECT_FALSE(Sichtbar(menue)) << menue;
    EXPECT_TRUE(Sichtbar("MenuItemClient"));
    // The client keeps the re-calls but not the list of matches not yet called, which the data
    // owner's window does show.
    EXPECT_TRUE(fenster.JvRollOutNichtAufgerufen()->isHidden());
    EXPECT_FALSE(fenster.JvRollOutWiederaufrufe()->isHidden());
    auto* seiten = Kind<QTabWidget>("PageControlDisziplinen");
    ASSERT_NE(seiten, nullptr);
    for (int id = 0; id < TTurnier::AnzahlDisziplinen; ++id)
        EXPECT_FALSE(seiten->isTabVisible(seiten->indexOf(fenster.DisziplinTab(id)))) << id;
}

// A client with an action the owner has not taken asks before it closes; the action stays in
// the client folder either way.
TEST_F(HauptfensterTest, ClientMitAusstehenderAktionFragtVorDemSchliessen)
{
    SchreibeEinstellungen(kClientTestClientHauptfenster, false);
    Dialogantwort antwort;
    antwort.Port = QString::number(fFrei);
    TFormTurnier::TOptionen optionen;
    optionen.ClientVerbindenAnzeige = antwort.Funktion();
    TFormTurnier& fenster = Starte(optionen);
    fenster.show();
    QApplication::processEvents();
    TAufrufProtokoll protokoll;
    // The first close is answered with Nein; Ja is added to Antworten only before the second.
    RecordingRueckfrage rueckfrage{QStringLiteral("Rueckfrage"), protokoll, TRueckfrageAntwort::Nein};
    Daten()->SetRueckfrage(&rueckfrage);

    // Goes straight onto the multiuser worker's queue, with no operation in the window. Nobody
    // answers on the port, so the action stays waiting.
    WorkerBus()->Post(QString(WorkerTaskMultiuser), NachrichtRemoteAktionAnServer,
                      QStringLiteral("12.05.2022 10:00:00.000###0###2###DBT0###7###12.05.2022 10:00:00.000###Aufruf"));
    hauptfenstertest::WarteBis([&] { return fenster.ClientStatus().contains(QStringLiteral("1 Aktion(en) warten")); }, 5000);
    // An ASSERT, since the question on closing depends on an action that is still waiting.
    ASSERT_TRUE(fenster.ClientStatus().contains(QStringLiteral("1 Aktion(en) warten"))) << fenster.ClientStatus().toStdString();
    EXPECT_TRUE(QFileInfo::exists(Daten()->ClientVerz() + QStringLiteral("AusstehendeAktionen.txt")));

    // "Nein": the window stays open; "Ja": it closes.
    EXPECT_FALSE(fenster.close());
    EXPECT_TRUE(fenster.isVisible());
    // Exactly one question per attempt to close; the check also guards front() below against an
    // empty list.
    ASSERT_EQ(protokoll.Eintraege().size(), 1);
    EXPECT_TRUE(protokoll.Eintraege().front().contains(QStringLiteral("1 Aktion(en) hat das Quib-Hauptprogramm noch nicht erhalten")))
        << protokoll.Eintraege().front().toStdString();
    rueckfrage.Antworten.push_back(TRueckfrageAntwort::Ja);
    EXPECT_TRUE(fenster.close());
    // The port is a local of this test, so it is detached before it goes out of scope.
    Daten()->SetRueckfrage(nullptr);
}

TEST_F(HauptfensterTest, DatenbesitzerSiehtKeinenVerbindungsdialog)
{
    SchreibeEinstellungen(kServer, false);
    Dialogantwort antwort;
    TFormTurnier::TOptionen optionen;
    // Installed as for a client, so a count of 0 means that the dialog was not asked for, not that
    // nothing was there to count it.
    optionen.ClientVerbindenAnzeige = antwort.Funktion();
    TFormTurnier& fenster = Starte(optionen);
    EXPECT_EQ(antwort.Geoeffnet, 0);
    EXPECT_FALSE(fenster.Beenden());
    EXPECT_EQ(fenster.MultiuserClient(), nullptr);
    EXPECT_FALSE(fenster.JvRollOutNichtAufgerufen()->isHidden());
}

} // namespace
