// The program's start through the start screen on the real main window, offscreen with the
// real dialogs: a new tournament through the tournament dialog, the table assignment and the
// registration of four teams, then shown; quitting; the restore cancelled back to the start
// screen; "Zusätzliche Disziplin" cancelled; the edition's picture settings.

#include "anmeldehilfen.h"
#include "hauptfenstertest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <map>
#include <optional>
#include <stdexcept>

#include <unistd.h>

#include "engines/tdisziplin.h"
#include "engines/tturniercontroller.h"
#include "model/ports/irueckfrageport.h"
#include "model/tdatendateien.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "net/tworkerbus.h"
#include "net/tworkerverbund.h"
#include "support/turnierablauf.h"
#include "support/zipinhalt.h"
#include "ui/dialogs/tdisziplinkonfigdlg.h"
#include "ui/dialogs/tdisziplinstartendlg.h"
#include "ui/dialogs/tfehlerberichtdlg.h"
#include "ui/dialogs/tneuesturnierdlgv2.h"
#include "ui/dialogs/tostrabeldlg.h"
#include "ui/dialogs/ttischzuordnungdlgv2.h"
#include "ui/dialogs/tturnierstartdlg.h"
#include "ui/dialogs/tturnierwiederherstellendlg.h"
#include "ui/dialogs/tzusatzdisziplin.h"
#include "ui/display/tformuebersicht.h"
#include "ui/main/steuerung/tdisziplinrollout.h"
#include "ui/main/listen/tteilnehmerlisteseite.h"
#include "ui/main/tformladenprogrammstart.h"
#include "ui/registration/anmeldemodelle.h"
#include "ui/registration/tteamsdlg.h"
#include "ui_tdisziplinkonfigdlg.h"
#include "ui_tdisziplinstartendlg.h"
#include "ui_tfehlerberichtdlg.h"
#include "ui_tneuesturnierdlgv2.h"
#include "ui_tostrabeldlg.h"
#include "ui_tteamsdlg.h"
#include "ui_ttischzuordnungdlgv2.h"
#include "ui_tturnierstartdlg.h"
#include "ui_tturnierwiederherstellendlg.h"
#include "support/bildschirmfoto.h"

namespace {

using hauptfenstertest::HauptfensterTest;

// Every question of the match flow ("... Vorrunde 2 starten?") answered "Ja".
class JaRueckfrageStartablauf : public IRueckfragePort
{
public:
    // The text of the question is ignored, so a run never depends on its wording. The answer comes
    // at once, without a box, so the match flow that asks through this port runs on inside the
    // test's own call.
    TRueckfrageAntwort Bestaetigen(const QString& /*aText*/, TRueckfrageKnoepfe aKnoepfe) override
    {
        // Ja exists only as the answer to the JaNein pair; each other set of buttons is answered
        // with Ok, which lets plain notices pass as well.
        return aKnoepfe == TRueckfrageKnoepfe::JaNein ? TRueckfrageAntwort::Ja : TRueckfrageAntwort::Ok;
    }
};

// Fixture for runs in which FormCreate itself carries the whole start flow. A test gives the
// window a handler through SetStartablaufAnzeige; the handler is called with each dialog, shows
// it, and clicks through it as a user would. By the time StarteMitStartbildschirm returns, the
// flow is over, so checks inside the dialogs belong in the handler and checks of the outcome after
// the call. The handlers capture locals of the test by reference, so these must live at least as
// long as the start runs.
class StartablaufHauptfenster : public HauptfensterTest
{
protected:
    // The window with the start screen on; aVorbereiten sets its hooks before the creation.
    TFormTurnier& StarteMitStartbildschirm(const std::function<void(TFormTurnier&)>& aVorbereiten,
                                           std::function<void(TDaten&)> aNachDatenhub = {})
    {
        TFormTurnier::TOptionen optionen;
        // No waiting time for the start-up window, so that each test saves the pause; the one test
        // that needs the pause builds its options itself.
        optionen.StartfensterPauseMs = 0;
        optionen.Startbildschirm = true;
        optionen.NachDatenhub = std::move(aNachDatenhub);
        fFenster = std::make_unique<TFormTurnier>(std::move(optionen));
        // The hooks have to be in place between construction and FormCreate: FormCreate runs the
        // start screen and the dialogs behind it, and a handler set afterwards would come too late
        // for them.
        aVorbereiten(*fFenster);
        fFenster->FormCreate();
        return *fFenster;
    }

    // The helper returns void because the ASSERT macros leave their function with a plain return.
    // A null widget therefore ends just this click and marks the test as failed; the caller goes
    // on with its next line.
    static void Klick(QWidget* aWidget)
    {
        ASSERT_NE(aWidget, nullptr);
        // Check boxes and radio buttons react on their indicator and text, not on the empty rest
        // of a wide widget. They are hit 6 pixels from the left edge at half height, push buttons
        // and other widgets in the middle. A check box of 300 x 20 pixels is clicked at (6, 10);
        // its centre (149, 9) could lie behind a short text.
        const bool mitText = qobject_cast<QAbstractButton*>(aWidget) && !aWidget->inherits("QPushButton");
        QTest::mouseClick(aWidget, Qt::LeftButton, {}, mitText ? QPoint(6, aWidget->height() / 2) : aWidget->rect().center());
    }

    // The start screen: "Neues Turnier" the first time, "Programm beenden" after that.
    static void ErstNeuesTurnierDannBeenden(TTurnierstartDlg& aStart, QStringList& aAblauf)
    {
        // The entry is added before it is counted, so the first visit finds 1 and chooses the new
        // tournament. Only "Start" entries count: after Start, Turnier, Start the count is 2 and
        // the program is quit. Without this second choice a flow that falls back to the start
        // screen would begin the tournament dialog again and again.
        aAblauf << QStringLiteral("Start");
        Klick(aAblauf.count(QStringLiteral("Start")) == 1 ? aStart.ui->BtnChallenger : aStart.ui->BtnBeenden);
    }

    static QString OhneMarke(const QString& aText) { return anmeldehilfen::OhneMarke(aText); }

    // "Neues Turnier" filled in: aName in Halle with open singles only, confirmed.
    static void OffenesEinzelAnlegen(TNeuesTurnierDlgV2& aDialog, const QString& aName)
    {
        EinzelAnlegen(aDialog, aName, QStringLiteral("OE"));
    }

    // "Neues Turnier" filled in: aName in Halle with one singles discipline, confirmed. The open
    // singles for "OE"; any other code pasted into a further discipline's tab.
    static void EinzelAnlegen(TNeuesTurnierDlgV2& aDialog, const QString& aName, const QString& aCode)
    {
        // The order follows the dialog: name and place, then the disciplines, then "Weiter". A
        // failed ASSERT on the way returns before "Weiter" is clicked, so a half-filled dialog is
        // not confirmed.
        Ui::TNeuesTurnierDlgV2& ui = *aDialog.ui;
        // setEditText replaces what the editable box holds in one step, which also suits names of
        // thousands of characters and names with an invisible first character; the short place is
        // typed key by key.
        ui.CBxName->setEditText(aName);
        QTest::keyClicks(ui.EdtOrt, QStringLiteral("Halle"));
        // A click toggles, so the box is clicked only when it is ticked. Otherwise the click would
        // add the open doubles to a tournament that is meant to have a single discipline.
        if (ui.CheckBoxOffenesDoppel->isChecked())
            Klick(ui.CheckBoxOffenesDoppel);
        // The comparison is exact: a code with U+FEFF in front, or any code other than OE, takes
        // the longer way through the additional disciplines.
        if (aCode == QLatin1String("OE")) {
            Klick(ui.CheckBoxOffenesEinzel);
        } else {
            // The button is needed only while the group is hidden; the new discipline is then
            // entered in a tab of its own.
            if (!ui.GroupBoxZusatzdisziplinen->isVisible())
                Klick(ui.BtnZusatzdisziplinen);
            Klick(ui.BtnNeueDisziplin);
            // The code relies on the tab just added being the current one. The cast fails for a
            // page of another type, and the ASSERT below stops before the fields are touched.
            auto* tab = qobject_cast<TZusatzDisziplin*>(ui.PageControlZusatzdisziplinen->currentWidget());
            ASSERT_NE(tab, nullptr);
            // The code goes through the clipboard and paste() instead of key events, so that the
            // field receives exactly the characters a copied text would bring, an invisible U+FEFF
            // included.
            QGuiApplication::clipboard()->setText(aCode);
            tab->EditDisziplinBezKurz->setFocus();
            tab->EditDisziplinBezKurz->paste();
            // The field for the long name serves as the sign that the code was accepted. If it
            // stayed disabled, the typing below would go nowhere and the failure would show up
            // much later, far from its cause.
            ASSERT_TRUE(tab->EditDisziplinBezLang->isEnabled()) << "Kürzel nicht angenommen";
            QTest::keyClicks(tab->EditDisziplinBezLang, QStringLiteral("Einzel der Halle"));
            // Singles are ticked first, and doubles are then cleared if they are still ticked.
            // Asking for the state after the first click keeps the code right whether or not the
            // two boxes influence each other.
            Klick(tab->CheckBoxZusatzdisziplinEinzel);
            if (tab->CheckBoxZusatzdisziplinDoppel->isChecked())
                Klick(tab->CheckBoxZusatzdisziplinDoppel);
        }
        Klick(ui.BtnWeiter);
    }

    // Four players more in the register, for the registration.
    static void VierSpielerAnlegen(TDaten& aDaten, std::vector<TSpieler*>& aSpieler)
    {
        anmeldehilfen::VierSpielerAnlegen(aDaten, aSpieler);
    }

    // aSpieler registered for the singles aCode by a double click and "Anmelden <code>" each,
    // then "Weiter".
    static void Anmelden(TTeamsDlg& aTeams, const std::vector<TSpieler*>& aSpieler, const QString& aCode = QStringLiteral("OE"))
    {
        // The helper is given the full caption of the button to press, made from the fixed word
        // and the code, so aCode has to be the code as the registration shows it.
        anmeldehilfen::EinzelRegistrieren(aTeams, aSpieler, QStringLiteral("Anmelden ") + aCode);
        Klick(aTeams.Oberflaeche().BtnWeiter);
    }

    // A tournament name of aBytes bytes (UTF-8) with umlauts, as the dialog keeps it (trimmed).
    static QString LangerName(int aBytes)
    {
        // The name grows character by character from a phrase of 50 characters and 53 bytes,
        // repeated through the remainder of the length. For 200 bytes, three full phrases give 150
        // characters and 159 bytes; the next 39 characters, up to the space after "Jugend", add 41
        // bytes and reach 200 exactly.
        QString name;
        for (int bytes = 0; bytes < aBytes;) {
            const QChar c = QStringLiteral("Pokal der Stadtwerke Ölbach für Jugend und Ältere ").at(name.size() % 50);
            name += c;
            // Counts the UTF-8 length without converting: characters below 0x80 take one byte, the
            // umlauts of the phrase two. Since a character is never split, a name whose last
            // character is an umlaut may be one byte longer than asked for.
            bytes += c.unicode() < 0x80 ? 1 : 2;
        }
        // A space at the end would be trimmed by the dialog, and the comparison with the
        // tournament's name would fail. The x takes one byte like the space, so the length stays:
        // the 200-byte name ends in "Jugendx".
        if (name.endsWith(QLatin1Char(' ')))
            name.back() = QLatin1Char('x');
        return name;
    }

    // The dialogs of a new tournament aName in Halle with the singles aCode (EinzelAnlegen), each
    // named in aAblauf: the start screen ("Neues Turnier", then "Programm beenden"), the
    // tournament dialog (after aVorDemTurnier), the tables (aTische) and the registration (aTeams).
    static std::function<void(QDialog&)> NeuesTurnierAblauf(const QString& aName, QStringList& aAblauf,
                                                            std::function<void(TTischzuordnungDlgV2&)> aTische,
                                                            std::function<void(TTeamsDlg&)> aTeams,
                                                            std::function<void()> aVorDemTurnier = {},
                                                            const QString& aCode = QStringLiteral("OE"))
    {
        // The functions and strings are copied into the handler, because it is called after this
        // function has returned. Only aAblauf is held by reference, so that the test can read the
        // sequence afterwards; the list must outlive the flow.
        return [=, &aAblauf](QDialog& aDialog) {
            aDialog.show();
            if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
                ErstNeuesTurnierDannBeenden(*start, aAblauf);
            } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
                aAblauf << QStringLiteral("Turnier");
                // This step may be left empty; aTische and aTeams are called without such a check
                // and have to be given. It runs while the tournament dialog is up, when the data
                // hub already exists, which makes it the place to add players.
                if (aVorDemTurnier)
                    aVorDemTurnier();
                EinzelAnlegen(*turnier, aName, aCode);
            } else if (auto* tische = qobject_cast<TTischzuordnungDlgV2*>(&aDialog)) {
                aAblauf << QStringLiteral("Tische");
                aTische(*tische);
            } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
                aAblauf << QStringLiteral("Anmeldung");
                aTeams(*teams);
            } else {
                // A dialog nobody expected fails the test under its class name and is rejected, so
                // that the flow gets an answer and the test reaches its own checks.
                ADD_FAILURE() << aDialog.metaObject()->className();
                aDialog.reject();
            }
        };
    }

    // The number is set first, as the button takes it over when clicked. The disciplines' columns
    // stay untouched, which is enough for tournaments that are set up but not played.
    static void ZweiTische(TTischzuordnungDlgV2& aDialog)
    {
        aDialog.ui->EdtAnzahlTische->setValue(2);
        Klick(aDialog.ui->BtnAddTable);
        Klick(aDialog.ui->BtnWeiter);
    }

    // Asks the bus of the window's worker group, so it can be used only after the window has been
    // created.
    bool BusGestartet(QLatin1String aTask) const { return fFenster->Workerverbund()->Bus().IstGestartet(aTask); }
};

TEST_F(StartablaufHauptfenster, BeendenImStartbildschirmBeendetDasProgramm)
{
    SchreibeEinstellungen({}, false);
    int startbildschirme = 0;
    TFormTurnier& fenster = StarteMitStartbildschirm([&](TFormTurnier& aFenster) {
        aFenster.SetStartablaufAnzeige({[&](QDialog& aDialog) {
                                            auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog);
                                            // Inside a handler an ASSERT leaves just the handler;
                                            // the flow behind it continues. That is why the result
                                            // is checked once more after the start.
                                            ASSERT_NE(start, nullptr);
                                            ++startbildschirme;
                                            aDialog.show();
                                            Klick(start->ui->BtnBeenden);
                                        },
                                        {},
                                        {}});
    });
    // Beenden() reports that the start ended with the wish to quit. Each of the flows here that
    // reaches a tournament expects false at this point.
    EXPECT_TRUE(fenster.Beenden());
    EXPECT_EQ(startbildschirme, 1);
    EXPECT_EQ(Daten()->Turnier(), nullptr);
    // Quitting at once must not start the background and status workers. The counterpart is the
    // cancelled restore below, where the same two tasks are expected to run.
    EXPECT_FALSE(BusGestartet(WorkerTaskBackground));
    EXPECT_FALSE(BusGestartet(WorkerTaskStatus));
}

// The start screen is built while the start-up window waits out its pause and shown once that
// window has closed: the same screen, already with its native window, in the settings' language
// and with the texts, state and size a screen built at that moment shows; quitting in it ends
// the program.
TEST_F(StartablaufHauptfenster, StartbildschirmEntstehtInDerPauseUndZeigtDenStandBeimZeigen)
{
    SchreibeEinstellungen("[LANGUAGE]\r\nLanguage=2\r\n", false);
    // The options are set here and not through StarteMitStartbildschirm, which sets the pause to 0
    // and does not switch on AufbauInDerPause. The 300 ms leave room for the building that this
    // test observes.
    TFormTurnier::TOptionen optionen;
    optionen.StartfensterPauseMs = 300;
    optionen.Startbildschirm = true;
    optionen.AufbauInDerPause = true;
    fFenster = std::make_unique<TFormTurnier>(std::move(optionen));
    // The start screen that exists when the start-up window closes.
    std::optional<TTurnierstartDlg*> beimSchliessen;
    bool mitFenster = false;
    qsizetype bildschirmeBeimSchliessen = 0;
    // The watcher hands over the start-up window while it is up. The state is recorded in its
    // finished signal, which is the moment the pause ends and before the handler below sees the
    // start screen.
    StartfensterWache wache([&](TFormLadenProgrammstart& aStart) {
        QObject::connect(&aStart, &QDialog::finished, [&] {
            beimSchliessen = fFenster->findChild<TTurnierstartDlg*>();
            if (*beimSchliessen)
                mitFenster = (*beimSchliessen)->testAttribute(Qt::WA_WState_Created);
            // The count is taken before the start screen is shown, so that a second setup of the
            // information screens after the pause would be noticed as a higher number at the end.
            bildschirmeBeimSchliessen = fFenster->findChildren<TFormUebersicht*>().size();
        });
    });
    int gezeigt = 0;
    fFenster->SetStartablaufAnzeige({[&](QDialog& aDialog) {
                                         auto* bildschirm = qobject_cast<TTurnierstartDlg*>(&aDialog);
                                         ASSERT_NE(bildschirm, nullptr);
                                         ++gezeigt;
                                         ASSERT_TRUE(beimSchliessen.has_value());
                                         // Comparing the pointers proves that the very object from
                                         // the pause is shown, and not a second screen built in
                                         // its place.
                                         EXPECT_EQ(*beimSchliessen, bildschirm) << "built only after the pause";
                                         EXPECT_TRUE(mitFenster) << "its native window made only when shown";
                                         // A second screen built at this moment serves as the
                                         // yardstick for texts, menu and size, so the test needs
                                         // no fixed expected values. It lives on the stack and is
                                         // gone when the handler ends, before the window that is
                                         // its parent.
                                         TTurnierstartDlg frisch(fFenster.get());
                                         for (const char* name : {"BtnBeenden", "BtnChallenger", "BtnLaden", "LblVersion",
                                                                  "PnlAnmeldung"}) {
                                             // Reads the text through Qt's property system,
                                             // because the names belong to widgets of different
                                             // classes. A child that is not found gives a question
                                             // mark, which differs from a text found on the other
                                             // screen.
                                             const auto text = [name](const QWidget& aFenster) {
                                                 const QObject* kind = aFenster.findChild<QObject*>(QString::fromLatin1(name));
                                                 return kind ? kind->property("text").toString() : QStringLiteral("?");
                                             };
                                             EXPECT_EQ(text(*bildschirm), text(frisch)) << name;
                                         }
                                         // A menu's visibility is that of its action in the menu
                                         // bar; the QMenu itself is a popup and counts as visible
                                         // only while it is open.
                                         EXPECT_EQ(bildschirm->Menu("MenuItemDatenbank")->menuAction()->isVisible(),
                                                   frisch.Menu("MenuItemDatenbank")->menuAction()->isVisible());
                                         aDialog.show();
                                         // The comparison screen is never shown, so it has to be
                                         // brought to its fitting size by hand; the real one is
                                         // measured after show().
                                         frisch.adjustSize();
                                         EXPECT_EQ(bildschirm->size(), frisch.size());
                                         Klick(bildschirm->ui->BtnBeenden);
                                     },
                                     {},
                                     {}});
    fFenster->FormCreate();
    wache.Stop();
    EXPECT_EQ(gezeigt, 1);
    // The information screens were set up in the pause as well, and not a second time.
    EXPECT_GT(bildschirmeBeimSchliessen, 0);
    // The same number as at the end of the pause: the normal setup that follows has to recognise
    // the screens already there.
    EXPECT_EQ(fFenster->findChildren<TFormUebersicht*>().size(), bildschirmeBeimSchliessen);
    EXPECT_TRUE(fFenster->Beenden());
    // The start screen does not stay behind as a child of the main window once the flow has ended,
    // although it was created early.
    EXPECT_EQ(fFenster->findChild<TTurnierstartDlg*>(), nullptr);
}

TEST_F(StartablaufHauptfenster, SpielerlisteSynchronisierenZeigtDasStartfensterImAbgleich)
{
    SchreibeEinstellungen({}, false);
    std::vector<int> modi;
    TFormTurnier& fenster = StarteMitStartbildschirm([&](TFormTurnier& aFenster) {
        aFenster.SetStartablaufAnzeige({[&](QDialog& aDialog) {
                                            // The start-up window reaches the same handler when
                                            // the menu entry below opens it for the
                                            // synchronisation. It has to be recognised first; its
                                            // mode is noted and the handler returns without
                                            // showing it, since the rest applies only to the start
                                            // screen.
                                            if (auto* start = qobject_cast<TFormLadenProgrammstart*>(&aDialog)) {
                                                modi.push_back(start->Modus());
                                                return;
                                            }
                                            auto* bildschirm = qobject_cast<TTurnierstartDlg*>(&aDialog);
                                            ASSERT_NE(bildschirm, nullptr);
                                            aDialog.show();
                                            // trigger() emits its signal directly, so a slot that
                                            // opens the start-up window at once enters this
                                            // handler a second time before the next line runs. The
                                            // screen is quit only after that.
                                            bildschirm->MenuItem("MenuItemSpielerlisteSynchronisieren")->trigger();
                                            Klick(bildschirm->ui->BtnBeenden);
                                        },
                                        {},
                                        {}});
    });
    // Exactly one entry in the mode for the player register: the synchronisation opens the window
    // once, and nothing from the program's own start is counted here.
    EXPECT_EQ(modi, std::vector<int>{TFormLadenProgrammstart::ModusSpielerregister});
    EXPECT_TRUE(fenster.Beenden());
}

TEST_F(StartablaufHauptfenster, TurnierstandLadenAbgebrochenZeigtDenStartbildschirmWieder)
{
    SchreibeEinstellungen({}, false);
    QStringList ablauf;
    TFormTurnier& fenster = StarteMitStartbildschirm([&](TFormTurnier& aFenster) {
        aFenster.SetStartablaufAnzeige({[&](QDialog& aDialog) {
                                            auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog);
                                            ASSERT_NE(start, nullptr);
                                            aDialog.show();
                                            ablauf << QStringLiteral("Start");
                                            // The list has one entry on the first visit. On the
                                            // second it holds Start, Wiederherstellen, Start, that
                                            // is three, and the screen is quit. Were the first
                                            // button chosen again, the cancelled restore would
                                            // repeat without end.
                                            Klick(ablauf.size() == 1 ? start->ui->BtnLaden : start->ui->BtnBeenden);
                                        },
                                        {},
                                        {}});
        // The restore dialog has a hook of its own and does not pass through the handler for the
        // other dialogs, so both have to be set before the start.
        aFenster.SetWiederherstellenOeffnen([&](TTurnierWiederherstellenDlg& aDlg) {
            ablauf << QStringLiteral("Wiederherstellen");
            aDlg.show();
            Klick(aDlg.ui->BtnAbbrechen);
        });
    });
    // The sequence is the real statement of the test: cancelling leads back to the start screen
    // and neither quits the program nor opens an empty main window.
    EXPECT_EQ(ablauf, (QStringList{QStringLiteral("Start"), QStringLiteral("Wiederherstellen"), QStringLiteral("Start")}));
    EXPECT_TRUE(fenster.Beenden());
    EXPECT_EQ(Daten()->Turnier(), nullptr);
    // The first choice other than quit started the workers.
    EXPECT_TRUE(BusGestartet(WorkerTaskBackground));
    EXPECT_TRUE(BusGestartet(WorkerTaskStatus));
}

TEST_F(StartablaufHauptfenster, NeuesTurnierBisZurAnzeigeUndZusaetzlicheDisziplinAbgebrochen)
{
    SchreibeEinstellungen({}, false);
    std::vector<TSpieler*> spieler;
    QStringList ablauf;
    // Written out instead of using NeuesTurnierAblauf, because the caption of the start button is
    // checked on the way. The players are created in the tournament branch and used in the
    // registration branch, so the vector has to survive both calls.
    const auto dialoge = [&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ablauf << QStringLiteral("Start");
            EXPECT_EQ(start->ui->BtnChallenger->text(), QStringLiteral("Neues Turnier"));
            Klick(ablauf.count(QStringLiteral("Start")) == 1 ? start->ui->BtnChallenger : start->ui->BtnBeenden);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            ablauf << QStringLiteral("Turnier");
            // The register the start-up window loaded, and four players more.
            VierSpielerAnlegen(*Daten(), spieler);
            OffenesEinzelAnlegen(*turnier, QStringLiteral("Stadtmeisterschaft"));
        } else if (auto* tische = qobject_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            ablauf << QStringLiteral("Tische");
            ZweiTische(*tische);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            ablauf << QStringLiteral("Anmeldung");
            Anmelden(*teams, spieler);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    };
    TFormTurnier& fenster = StarteMitStartbildschirm(
        [&](TFormTurnier& aFenster) { aFenster.SetStartablaufAnzeige({dialoge, {}, {}}); });

    // The flow ended with a tournament, so the program goes on. The single "Start" in the sequence
    // below shows that the start screen did not come back after the registration.
    EXPECT_FALSE(fenster.Beenden());
    EXPECT_EQ(ablauf, (QStringList{QStringLiteral("Start"), QStringLiteral("Turnier"), QStringLiteral("Tische"),
                                   QStringLiteral("Anmeldung")}));
    TTurnier* turnier = Daten()->Turnier();
    ASSERT_NE(turnier, nullptr);
    EXPECT_EQ(turnier->Name(), QStringLiteral("Stadtmeisterschaft"));
    // The open singles sit in slot 1 and the open doubles in slot 0. The ASSERT protects the lines
    // below, which use the discipline through its pointer.
    ASSERT_NE(turnier->Disziplin(1), nullptr);
    // In singles each player forms a team alone, so four registered players give four teams.
    EXPECT_EQ(turnier->Disziplin(1)->Teams().size(), 4u);
    EXPECT_EQ(Daten()->TischListe().size(), 2u);
    EXPECT_TRUE(QFile::exists(Daten()->BackupVerz() + turnier->Dateiname() + QStringLiteral(".xml")));
    // The main window shows it: the discipline's tab and control panel.
    auto* seiten = Kind<QTabWidget>("PageControlDisziplinen");
    ASSERT_NE(fenster.DisziplinTab(1), nullptr);
    // Visibility is asked by index, found through the page of the slot, as the tabs of disciplines
    // that are not played exist but are hidden: slot 1 shows, slot 0 does not.
    EXPECT_TRUE(seiten->isTabVisible(seiten->indexOf(fenster.DisziplinTab(1))));
    EXPECT_FALSE(seiten->isTabVisible(seiten->indexOf(fenster.DisziplinTab(0))));
    ASSERT_NE(fenster.RollOutVon(1), nullptr);
    // Shown at a fixed size and with its events processed before the picture is taken, so that the
    // layout is settled and pictures of different runs are comparable.
    fenster.show();
    fenster.resize(1400, 900);
    QApplication::processEvents();
    Bildschirmfoto(fenster, QStringLiteral("startablauf_hauptfenster.png"));

    // "Zusätzliche Disziplin" closed without "Weiter": nothing added, nothing shown.
    int turnierdialoge = 0;
    // This replaces the handler of the start. From here on a dialog of any other type is a
    // failure, because cancelling the first one must end the action.
    fenster.SetStartablaufAnzeige({[&](QDialog& aDialog) {
                                       ASSERT_NE(qobject_cast<TNeuesTurnierDlgV2*>(&aDialog), nullptr);
                                       ++turnierdialoge;
                                       aDialog.show();
                                       aDialog.reject();
                                   },
                                   {},
                                   {}});
    // Occupied slots are counted before and after instead of checking one slot, which would miss a
    // discipline added somewhere else.
    int belegt = 0;
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot)
        belegt += turnier->Disziplin(slot) ? 1 : 0;
    fenster.MenuItemZusaetzlicheDisziplinClick();
    EXPECT_EQ(turnierdialoge, 1);
    int nachher = 0;
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot)
        nachher += turnier->Disziplin(slot) ? 1 : 0;
    EXPECT_EQ(nachher, belegt);
    // The same object as before: cancelling must not exchange the tournament for a copy or a new
    // one, since the pages and panels of the window refer to it.
    EXPECT_EQ(Daten()->Turnier(), turnier);
}

// A tournament set up in the program's language goes by that language's codes ("OE" in German,
// "OS" in English and French): the file keeps the code, and the discipline's tab says what its
// control panel says, also after the language changes while the tournament is shown.
struct CodeDerSpracheFall {
    const char* Name;
    // The number written into the settings under Language: 1 is German, 2 English and 3 French.
    int Sprache;
    // The code expected in the discipline, in the file, on the tab and in the panel's title for a
    // tournament created in this language.
    const char* Code;
    // The language chosen next from the menu.
    const char* Menuepunkt;
};

// GoogleTest finds this overload by its name and argument and prints a failed case by its name
// instead of by the bytes of the struct.
void PrintTo(const CodeDerSpracheFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class CodeDerSprache : public StartablaufHauptfenster, public ::testing::WithParamInterface<CodeDerSpracheFall>
{
};

TEST_P(CodeDerSprache, TabUndPanelZeigenDenCodeDerDatei)
{
    // The language is part of the settings file, so it is in force before the first dialog is
    // built and the tournament dialog already assigns the code of that language.
    SchreibeEinstellungen("[LANGUAGE]\r\nLanguage=" + QByteArray::number(GetParam().Sprache) + "\r\n", false);
    QStringList ablauf;
    TFormTurnier& fenster = StarteMitStartbildschirm([&](TFormTurnier& aFenster) {
        // The registration is accepted without any team, as the discipline and its labels exist
        // without players.
        aFenster.SetStartablaufAnzeige({NeuesTurnierAblauf(QStringLiteral("Stadtmeisterschaft"), ablauf, ZweiTische,
                                                           [](TTeamsDlg& aTeams) { aTeams.accept(); }),
                                        {},
                                        {}});
    });
    // ASSERT instead of EXPECT, since without a tournament the next lines would follow a null
    // pointer.
    ASSERT_FALSE(fenster.Beenden());
    ASSERT_EQ(ablauf, (QStringList{QStringLiteral("Start"), QStringLiteral("Turnier"), QStringLiteral("Tische"),
                                   QStringLiteral("Anmeldung")}));
    TDisziplin* einzel = Daten()->Turnier()->Disziplin(1);
    ASSERT_NE(einzel, nullptr);
    // A function and not a stored text, because the label is read once before and once after the
    // change of language.
    const auto tab = [&] {
        auto* seiten = Kind<QTabWidget>("PageControlDisziplinen");
        return seiten->tabText(seiten->indexOf(fenster.DisziplinTab(1)));
    };
    const QString code = QString::fromLatin1(GetParam().Code);
    EXPECT_EQ(einzel->Bezeichnung(), code);
    QFile datei(Daten()->XMLDatei());
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    // The file is searched as bytes for the whole attribute, closing quote included, so that a
    // longer code beginning with the same letters does not count as a match.
    EXPECT_TRUE(datei.readAll().contains("Bezeichnung=\"" + code.toLatin1() + "\""));
    EXPECT_EQ(tab(), code);
    // The space after the code belongs to the comparison: it separates the code from the rest of
    // the title and keeps a longer code from matching.
    EXPECT_TRUE(fenster.RollOutVon(1)->Titel().startsWith(code + QLatin1Char(' '))) << fenster.RollOutVon(1)->Titel().toStdString();

    fenster.findChild<QAction*>(QString::fromLatin1(GetParam().Menuepunkt))->trigger();
    QApplication::processEvents();
    // After the change the tab is compared with the discipline's present designation and not with
    // the code from the file. The rule checked is that tab, panel and discipline agree, whichever
    // designation the discipline then reports.
    EXPECT_EQ(tab(), einzel->Bezeichnung());
    EXPECT_TRUE(fenster.RollOutVon(1)->Titel().startsWith(einzel->Bezeichnung() + QLatin1Char(' ')))
        << fenster.RollOutVon(1)->Titel().toStdString();
}

// Each case switches to a language other than its own: German to English, the other two to German.
// Thus the labels are rebuilt in every case, and a tab refreshed separately from its panel would
// be noticed.
INSTANTIATE_TEST_SUITE_P(Sprachen, CodeDerSprache,
                         ::testing::Values(CodeDerSpracheFall{"Deutsch", 1, "OE", "MenuItemEnglish"},
                                           CodeDerSpracheFall{"Englisch", 2, "OS", "MenuItemDeutsch"},
                                           CodeDerSpracheFall{"Franzoesisch", 3, "OS", "MenuItemDeutsch"}),
                         [](const ::testing::TestParamInfo<CodeDerSpracheFall>& aInfo) { return std::string(aInfo.param.Name); });

// A tournament name of any length (umlauts take two bytes each) through "Neues Turnier": the
// tournament keeps its whole name and runs with its backup folder, its file and its snapshots.
class LangerTurniername : public StartablaufHauptfenster, public ::testing::WithParamInterface<int>
{
};

TEST_P(LangerTurniername, LaeuftMitSeinerSicherung)
{
    SchreibeEinstellungen({}, false);
    // The parameter is a number of bytes, not of characters, because the limits of file names are
    // counted in bytes.
    const QString name = LangerName(GetParam());
    QStringList ablauf;
    const auto dialoge =
        NeuesTurnierAblauf(name, ablauf, &ZweiTische, [](TTeamsDlg& aTeams) { Klick(aTeams.Oberflaeche().BtnWeiter); });
    // The second entry of the handler set receives the messages the dialogs would show. The list
    // has to stay empty: a long name is accepted without a warning.
    QStringList meldungen;
    TFormTurnier& fenster = StarteMitStartbildschirm([&](TFormTurnier& aFenster) {
        aFenster.SetStartablaufAnzeige({dialoge, [&](bool, const QString& aText) { meldungen << aText; }, {}});
    });
    EXPECT_FALSE(fenster.Beenden());
    EXPECT_EQ(meldungen, QStringList());
    EXPECT_EQ(ablauf, (QStringList{QStringLiteral("Start"), QStringLiteral("Turnier"), QStringLiteral("Tische"),
                                   QStringLiteral("Anmeldung")}));
    TTurnier* turnier = Daten()->Turnier();
    ASSERT_NE(turnier, nullptr);
    // Compared as UTF-8 strings, which GoogleTest prints readably when they differ. The tournament
    // keeps its full name even where folder and file need a shorter one.
    EXPECT_EQ(turnier->Name().toStdString(), name.toStdString());
    EXPECT_TRUE(QFileInfo(turnier->BackupVerz()).isDir());
    EXPECT_TRUE(QFileInfo(turnier->ErgebnisVerz()).isDir());
    const QString datei = Daten()->BackupVerz() + turnier->Dateiname() + QStringLiteral(".xml");
    EXPECT_TRUE(QFile::exists(datei));
    // The limit holds for the whole entry, extension included. A name of 300 or 5000 bytes cannot
    // pass into the file name unchanged, so this line checks the shortening and the line above
    // that the shortened file really exists.
    EXPECT_LE((turnier->Dateiname() + QStringLiteral(".xml")).toUtf8().size(), 255);
    // Writes a table snapshot directly, so the check does not wait for a snapshot made in the
    // background. On failure the result carries the reason, which is printed.
    const auto tische = Daten()->SaveTischeAsXML(QStringLiteral("Test"));
    EXPECT_TRUE(tische) << tische.error().toStdString();
    EXPECT_FALSE(QDir(turnier->BackupVerz()).entryList(QDir::Files).isEmpty());
}

// Lengths on both sides of the limit. With "_Halle_" (7 bytes), a date of ten characters and
// ".xml", a name of 200 bytes comes to 221 and fits into 255; one of 250 bytes comes to 271
// although the name alone would fit; 300 and 5000 bytes are too long by themselves.
INSTANTIATE_TEST_SUITE_P(Bytes, LangerTurniername, ::testing::Values(200, 250, 300, 5000));

// A tournament through "Neues Turnier" with four players in one singles discipline on two
// tables, started and played, the program gone without quitting and started again through the
// restore list and "Letzten Stand laden".
class NeustartHauptfenster : public StartablaufHauptfenster
{
protected:
    // The data hub holds the address of FJa, a member of this class. Members of the derived class
    // are destroyed before those of its base, among them the window, so the address is withdrawn
    // first. Daten() is checked because a start that failed may have left no hub.
    void TearDown() override
    {
        if (Daten())
            Daten()->SetRueckfrage(nullptr);
        StartablaufHauptfenster::TearDown();
    }

    // The discipline's start as the director answers its dialogs: Swiss system, then "Weiter".
    static void StartDialoge(QDialog& aDialog)
    {
        aDialog.show();
        if (auto* start = dynamic_cast<TDisziplinStartenDlg*>(&aDialog)) {
            Klick(start->ui->RBtnSchweizerSystem);
            QTest::mouseClick(start->ui->BtnStarten, Qt::LeftButton);
        } else if (auto* konfig = dynamic_cast<TDisziplinKonfigDlg*>(&aDialog)) {
            QTest::mouseClick(konfig->ui->BtnWeiter, Qt::LeftButton);
        } else if (auto* tische = dynamic_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            QTest::mouseClick(tische->ui->BtnWeiter, Qt::LeftButton);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
        // The dialog was opened with show() and not as a modal loop, so it is hidden here to leave
        // nothing above the main window for the mouse clicks that follow.
        aDialog.hide();
    }

    // The running match with the lowest number finished, team 1 winning.
    static void EinSpielBeenden()
    {
        // The ASSERT below leaves this function alone; callers that go on from here have to ask
        // HasFatalFailure() or check the state of the matches themselves.
        std::vector<TSpiel*> laufend = Daten()->Turnier()->SpieleAktuell();
        ASSERT_FALSE(laufend.empty());
        // The lowest match number is taken instead of the first entry, so that the choice does not
        // depend on the order in which the list is delivered.
        TSpiel* spiel = *std::min_element(laufend.begin(), laufend.end(),
                                          [](const TSpiel* a, const TSpiel* b) { return a->SpielID() < b->SpielID(); });
        TTurnierController* controller = GTurnierController();
        // The match is called first, then winner and result are entered, and only then is it
        // finished, as finishing evaluates what was entered. The result is one set, number 1, won
        // 5 to 3, which agrees with team 1 as the winner.
        controller->SpielAufrufen(spiel, false);
        spiel->SetGewinner(1);
        spiel->SetSaetze(TSaetze{{1, {5, 3}}});
        EXPECT_TRUE(SpielBeenden(*controller, spiel));
        // Gives follow-up work that was posted to the event loop a chance to run before the caller
        // looks at matches and rounds.
        QApplication::processEvents();
    }

    // Two tables, both ticked for the preliminaries of the discipline aCode (its column below
    // the grid's two header rows).
    static std::function<void(TTischzuordnungDlgV2&)> ZweiTischeFuerDieVorrunde(const QString& aCode)
    {
        // The code is captured as a copy, since the returned function is called later, when the
        // table dialog opens.
        return [aCode](TTischzuordnungDlgV2& aDialog) {
            aDialog.ui->EdtAnzahlTische->setValue(2);
            Klick(aDialog.ui->BtnAddTable);
            QTableWidget* grid = aDialog.ui->GridTische;
            // Looks for the column by the text of the first header row. Both sides are compared
            // without the invisible mark, so a code pasted with U+FEFF finds its column too; the
            // condition spalte < 0 keeps the first match.
            int spalte = -1;
            for (int s = 0; s < grid->columnCount(); ++s) {
                if (grid->item(0, s) && OhneMarke(grid->item(0, s)->text()) == OhneMarke(aCode) && spalte < 0)
                    spalte = s;
            }
            ASSERT_GE(spalte, 0) << aCode.toStdString();
            // The tables begin in row 2, below the two header rows, so with two tables rows 2 and
            // 3 are clicked. visualRect gives coordinates of the viewport, which is why the click
            // goes to the viewport and not to the grid.
            for (int zeile = 2; zeile < grid->rowCount(); ++zeile) {
                const QRect zelle = grid->visualRect(grid->model()->index(zeile, spalte));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, zelle.center());
            }
            Klick(aDialog.ui->BtnWeiter);
        };
    }

    // A folder that does not exist yields an empty list and thus 0, so the function can be polled
    // while the program has yet to create the folder.
    static int AnzahlDateien(const QString& aOrdner, const QString& aMaske)
    {
        return static_cast<int>(QDir(aOrdner).entryList({aMaske}, QDir::Files).size());
    }

    // The slot of the tournament's one discipline; -1 without one.
    static int EinzigerSlot()
    {
        // Data hub and tournament may both be absent; then the loop is never entered and the
        // result is -1. The slot has to be searched because a discipline added under a code of its
        // own need not sit in slot 1 like the open singles.
        const TTurnier* turnier = Daten() ? Daten()->Turnier() : nullptr;
        for (int slot = 0; turnier && slot < TTurnier::AnzahlDisziplinen; ++slot) {
            if (turnier->Disziplin(slot))
                return slot;
        }
        return -1;
    }

    // The tournament aName with the singles aCode through the start screen and its dialogs,
    // shown, started from its control panel, one of its two matches played. What the dialogs
    // said goes into aMeldungen.
    TFormTurnier* AnlegenUndSpielen(const QString& aName, const QString& aCode, QStringList& aMeldungen)
    {
        std::vector<TSpieler*> spieler;
        QStringList ablauf;
        // The two functions share the vector of players: one fills it while the tournament dialog
        // is up, the other reads it at the registration. This works because the handler goes
        // through the dialogs in that order.
        const auto dialoge = NeuesTurnierAblauf(
            aName, ablauf, ZweiTischeFuerDieVorrunde(aCode),
            [&spieler, aCode](TTeamsDlg& aTeams) { Anmelden(aTeams, spieler, aCode); },
            [&spieler] { VierSpielerAnlegen(*Daten(), spieler); }, aCode);
        TFormTurnier* fenster = &StarteMitStartbildschirm([&](TFormTurnier& aFenster) {
            aFenster.SetStartablaufAnzeige({dialoge, [&](bool, const QString& aText) { aMeldungen << aText; }, {}});
        });
        // A function with a return value cannot use ASSERT, so failures are noted with EXPECT and
        // the function returns early where going on would need a tournament. Callers therefore
        // check HasFailure() before they rely on the state.
        EXPECT_FALSE(fenster->Beenden());
        const int slot = EinzigerSlot();
        EXPECT_GE(slot, 0);
        if (fenster->Beenden() || slot < 0)
            return fenster;
        EXPECT_EQ(Daten()->Turnier()->Disziplin(slot)->Teams().size(), 4u);
        fenster->show();
        fenster->resize(1400, 900);
        // The port and the dialog handler have to be set before the start button is clicked, as
        // the start asks its questions and opens its dialogs from within that click.
        Daten()->SetRueckfrage(&FJa);
        fenster->SetStartDialogAnzeige(&StartDialoge);

        // Started from its control panel; one of the two matches played.
        QTest::mouseClick(fenster->RollOutVon(slot)->Element<QPushButton>("BtnStarten"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(Daten()->Turnier()->Disziplin(slot)->Gestartet());
        // Four players in the Swiss system give two matches in the first round, and both run at
        // once because two tables are ticked. One is played; the other stays open on purpose, so
        // that the restore has a running match to bring back.
        EXPECT_EQ(Daten()->Turnier()->SpieleAktuell().size(), 2u);
        EinSpielBeenden();
        return fenster;
    }

    // Gone without quitting; started again: "Turnierstand laden", the tournament as the list
    // names it (its row's text into aZeile), "Letzten Stand laden", which tells nothing.
    TFormTurnier* Neustart(QString& aZeile)
    {
        // Imitates a program that is simply gone: nothing is closed through the menu, and what the
        // new window knows about the tournament has to come from the files.
        QStringList fehler;
        // The port is withdrawn while the hub still exists. Then the window goes, and the global
        // state of the domain is reset last, so that the window is not taken down after the data
        // it works with.
        Daten()->SetRueckfrage(nullptr);
        fFenster.reset();
        SetzeDomaenenGlobaleZurueck();
        int startbildschirme = 0;
        TFormTurnier* fenster = &StarteMitStartbildschirm([&](TFormTurnier& aFenster) {
            aFenster.SetStartablaufAnzeige({[&](QDialog& aDialog) {
                                                auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog);
                                                ASSERT_NE(start, nullptr);
                                                aDialog.show();
                                                // The second choice is for a restore that did not
                                                // succeed: the start screen would appear again, and
                                                // quitting ends the flow so that the counter below
                                                // can report the failure.
                                                Klick(++startbildschirme == 1 ? start->ui->BtnLaden : start->ui->BtnBeenden);
                                            },
                                            {},
                                            {}});
            aFenster.SetWiederherstellenOeffnen([&](TTurnierWiederherstellenDlg& aDlg) {
                // Messages of the restore dialog are collected instead of shown. Any text counts
                // as a failure, since this restore is expected to succeed silently.
                aDlg.SetMeldung([&](const QString& aText) { fehler << aText; });
                aDlg.show();
                const QAbstractItemModel* liste = aDlg.ui->ListTurniere->model();
                // The folder must contribute one entry only; archives and snapshots lying next to
                // the state file must not appear as further tournaments. Column 1 holds the text
                // the tests compare.
                ASSERT_EQ(liste->rowCount(), 1);
                aZeile = liste->index(0, 1).data().toString();
                // The same button is clicked twice: the first click takes the selected tournament
                // and leads to the choice of the state, where the latest one has to be
                // preselected; the second click loads it.
                QTest::mouseClick(aDlg.ui->BtnTurnierLaden, Qt::LeftButton);
                ASSERT_TRUE(aDlg.ui->RadioButtonLetzterStand->isChecked());
                QTest::mouseClick(aDlg.ui->BtnTurnierLaden, Qt::LeftButton);
            });
        });
        EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(fenster->Beenden());
        // One visit to the start screen means that the restore led straight to the tournament and
        // did not return to the choice.
        EXPECT_EQ(startbildschirme, 1);
        return fenster;
    }

    // The restored tournament played on: its round's last match finished, so that the next
    // round is drawn.
    void WeiterSpielen(TFormTurnier& aFenster)
    {
        // Window and data hub are new after the restart, so size, question port and dialog handler
        // have to be set again. Finishing the one match left open completes the round, which is
        // what triggers the next draw.
        aFenster.show();
        aFenster.resize(1400, 900);
        Daten()->SetRueckfrage(&FJa);
        aFenster.SetStartDialogAnzeige(&StartDialoge);
        EinSpielBeenden();
    }

    // A member and not a local variable, because the data hub keeps its address from
    // AnlegenUndSpielen and WeiterSpielen beyond the end of these functions; TearDown takes it
    // back.
    JaRueckfrageStartablauf FJa;
};

// A tournament with a long name through "Neues Turnier", played, the program gone without
// quitting, started again: the restore list names the tournament by its name, "Letzten Stand
// laden" restores it and it plays on. Every file the program writes for it is written: the
// backup folder, the state file, the journal, the table and discipline snapshots, the restore's
// archive of the folder, the results folder, the participant list and the problem report.
class LangerTurniernameNeustart : public NeustartHauptfenster, public ::testing::WithParamInterface<int>
{
};

TEST_P(LangerTurniernameNeustart, WirdWiederhergestelltUndSpieltWeiter)
{
    SchreibeEinstellungen("[FEHLERBERICHT]\r\nSupportEMail=hilfe@example.org\r\n", false);
    const QString name = LangerName(GetParam());
    QStringList meldungen;
    TFormTurnier* fenster = AnlegenUndSpielen(name, QStringLiteral("OE"), meldungen);
    // Failures in a called function do not stop this one. Both checks end the test here, before it
    // works with a tournament that was not created or not played.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(meldungen, QStringList());
    const TTurnier* turnier = Daten()->Turnier();
    ASSERT_NE(turnier, nullptr);
    ASSERT_EQ(turnier->Name(), name);
    // Everything needed after the restart is copied into strings now. The tournament object goes
    // with the first window, and its pointer is cleared below so that it cannot be used by
    // mistake.
    const QString backup = Daten()->BackupVerz();
    const QString ordner = turnier->BackupVerz();
    const QString ordnername = turnier->Dateiname();
    const QString journal = ordner + StatusdateiName(turnier->Turnierstart());
    const QString disziplinordner = turnier->Disziplin(1)->BackupVerz();
    const QString ergebnisse = turnier->ErgebnisVerz();
    turnier = nullptr;
    // The snapshots may arrive some time after the action that caused them, so the test waits for
    // the first file of each kind. Restarting earlier could leave nothing to count or to restore.
    ASSERT_TRUE(WarteBis([&] { return AnzahlDateien(ordner, QStringLiteral("*_Tische_*.xml")) > 0; }));
    ASSERT_TRUE(WarteBis([&] { return AnzahlDateien(disziplinordner, QStringLiteral("*.xml")) > 0; }));
    // The number before the restart is the reference for the check further down that playing on
    // adds snapshots to the same folder.
    const int snapshots = AnzahlDateien(disziplinordner, QStringLiteral("*.xml"));

    QString zeile;
    fenster = Neustart(zeile);
    ASSERT_FALSE(HasFatalFailure());
    // The list shows the name's beginning, shortened for the list, not the folder's checksum.
    EXPECT_TRUE(zeile.startsWith(name.left(60))) << zeile.toStdString();
    // The end of the row carries the place. The name is shortened in its own part, so that place
    // and beginning both stay readable even for a name of 5000 bytes; the tilde belongs to the
    // folder's name and must not show.
    EXPECT_TRUE(zeile.endsWith(QStringLiteral(" Halle"))) << zeile.toStdString();
    EXPECT_FALSE(zeile.contains(QLatin1Char('~'))) << zeile.toStdString();
    EXPECT_LE(zeile.size(), 160) << zeile.toStdString();
    ASSERT_FALSE(fenster->Beenden());
    ASSERT_NE(Daten()->Turnier(), nullptr);
    EXPECT_EQ(Daten()->Turnier()->Name(), name);
    // The restored tournament writes into the folder it came from. A folder derived anew from a
    // changed name would split the backup in two.
    EXPECT_EQ(Daten()->Turnier()->BackupVerz(), ordner);
    // Of the two matches of the first round one was finished before the restart, so exactly the
    // other one is running again.
    ASSERT_EQ(Daten()->Turnier()->SpieleAktuell().size(), 1u);

    // Plays on: the round's last match, and the next round drawn.
    WeiterSpielen(*fenster);
    ASSERT_FALSE(HasFatalFailure());
    // With the last match of round 1 finished, round 2 has been drawn, and its two matches for the
    // four players run on the two tables.
    EXPECT_EQ(Daten()->Turnier()->Disziplin(1)->AktRunde()->Rundennummer(), 2);
    EXPECT_EQ(Daten()->Turnier()->SpieleAktuell().size(), 2u);
    EXPECT_TRUE(WarteBis([&] { return AnzahlDateien(disziplinordner, QStringLiteral("*.xml")) > snapshots; }));

    // The participant list, offered under its own name in the results folder.
    QStringList fehler;
    // Stands in for the file dialog: it receives the proposed name and puts it into the results
    // folder unchanged, so that the length check below applies to the program's own proposal.
    fenster->Teilnehmerliste()->SetDateiwahl([&](const QString& aVorschlag) { return ergebnisse + aVorschlag; });
    QString teilnehmerliste;
    QObject::connect(fenster->Teilnehmerliste(), &TTeilnehmerlisteSeite::ExportFehlgeschlagen,
                     [&](const QString& aText) { fehler << aText; });
    Klick(fenster->Teilnehmerliste()->findChild<QPushButton*>(QStringLiteral("BtnTeilnehmerlisteExportieren")));
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();

    // The problem report packs the folder with its archive.
    std::map<QString, QByteArray> bericht;
    fenster->SetFehlerberichtOeffnen([&](TFehlerberichtDlg& aDlg) {
        // Only messages marked as errors are collected; the confirmation of a successful report is
        // let through.
        aDlg.SetMeldung([&](bool aFehler, const QString& aText) {
            if (aFehler)
                fehler << aText;
        });
        aDlg.show();
        QTest::keyClicks(aDlg.ui->MemoProblembeschreibung, QStringLiteral("Langer Name"));
        QTest::mouseClick(aDlg.ui->BtnSenden, Qt::LeftButton);
        // The archive is read inside the hook, while the dialog that knows its path is still
        // alive. The map holds each entry's path within the archive and its content.
        bericht = ZipInhalt(aDlg.Dateien().Archiv);
    });
    fenster->ActFehlerbericht()->trigger();
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();

    // Every file written, each name within the file system's 255 bytes.
    QStringList archive = QDir(backup + QStringLiteral("archive")).entryList({QStringLiteral("Statusbackup_*.zip")}, QDir::Files);
    // The restore packed the folder once, so one archive exists. The ASSERT also protects front()
    // below from an empty list, as does the one for the participant list.
    ASSERT_EQ(archive.size(), 1);
    const QStringList teilnehmer = QDir(ergebnisse).entryList({QStringLiteral("Teilnehmerliste_*.csv")}, QDir::Files);
    ASSERT_EQ(teilnehmer.size(), 1);
    const QString relativ = QStringLiteral("backup/") + ordnername;
    // One row per thing the program writes: the label for a failure, the path, whether it is a
    // folder, and the path inside the report's archive. An empty last field means that the entry
    // is not looked up there.
    const struct {
        const char* Was;
        QString Pfad;
        bool Ordner;
        QString ImBericht;
    } dateien[] = {
        {"Sicherungsordner", ordner, true, {}},
        {"Turnierdatei", backup + ordnername + QStringLiteral(".xml"), false, relativ + QStringLiteral(".xml")},
        {"Journal", journal, false, relativ + QLatin1Char('/') + QFileInfo(journal).fileName()},
        {"Tischsnapshot", ordner + QDir(ordner).entryList({QStringLiteral("*_Tische_*.xml")}, QDir::Files).value(0), false, {}},
        {"Disziplinordner", disziplinordner, true, {}},
        {"Archiv", backup + QStringLiteral("archive/") + archive.front(), false, QStringLiteral("backup/archive/") + archive.front()},
        {"Ergebnisordner", ergebnisse, true, {}},
        {"Teilnehmerliste", ergebnisse + teilnehmer.front(), false, {}},
    };
    for (const auto& datei : dateien) {
        const QFileInfo info(datei.Pfad);
        // A folder has to exist as such; a file has to exist and hold something, so an empty file
        // left by a failed write does not pass.
        EXPECT_TRUE(datei.Ordner ? info.isDir() : info.isFile() && info.size() > 0) << datei.Was;
        // Measured in UTF-8 bytes, the unit of the limit: an umlaut counts as two, so a name of
        // fewer than 255 characters can still be too long.
        EXPECT_LE(info.fileName().toUtf8().size(), 255) << datei.Was;
        if (!datei.ImBericht.isEmpty()) {
            EXPECT_EQ(bericht.count(datei.ImBericht), 1u) << datei.Was;
        }
    }
}

// With "_Halle_", the date and ".xml", a name of 230 bytes comes to 251 and just fits, while files
// with longer additions, such as the snapshots, no longer have that room. This covers the case in
// which the state file needs no shortening but its companions do.
INSTANTIATE_TEST_SUITE_P(Bytes, LangerTurniernameNeustart, ::testing::Values(200, 230, 300, 5000));

// A name or code pasted from a line of a text saved with a byte-order mark begins with U+FEFF,
// which nobody sees. The tournament goes through "Neues Turnier", is played, the program gone
// and started again: "Letzten Stand laden" restores it from the same folders (the folder names
// without the mark, as the names read back from the files have none), and it plays on.
struct BytereihenfolgeFall {
    const char* Name;
    // As the text is (a conversion from UTF-8 or UTF-16 would drop a leading mark).
    const char16_t* Turniername;
    // The code is entered through EinzelAnlegen: plain OE ticks the box of the open singles,
    // anything else is pasted into the tab of an additional discipline.
    const char16_t* Code;
};

void PrintTo(const BytereihenfolgeFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class BytereihenfolgeNeustart : public NeustartHauptfenster, public ::testing::WithParamInterface<BytereihenfolgeFall>
{
};

TEST_P(BytereihenfolgeNeustart, WirdWiederhergestelltUndSpieltWeiter)
{
    // The view takes the UTF-16 units as they stand, so a leading U+FEFF survives into the string.
    const QString name = QStringView(GetParam().Turniername).toString();
    const QString code = QStringView(GetParam().Code).toString();
    // Guards the test itself: if the mark were lost on the way into the strings, everything below
    // would pass without having checked anything.
    ASSERT_TRUE(name.startsWith(QChar(0xFEFF)) || code.startsWith(QChar(0xFEFF)));
    QStringList meldungen;
    TFormTurnier* fenster = AnlegenUndSpielen(name, code, meldungen);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(meldungen, QStringList());
    const int slot = EinzigerSlot();
    const TTurnier* turnier = Daten()->Turnier();
    const QString ordner = turnier->BackupVerz();
    const QString disziplinordner = turnier->Disziplin(slot)->BackupVerz();
    // The mark would be invisible in a folder name, yet a path built from a name read back without
    // it would lead to a different folder. That is why neither folder may contain it.
    EXPECT_FALSE(ordner.contains(QChar(0xFEFF))) << ordner.toStdString();
    EXPECT_FALSE(disziplinordner.contains(QChar(0xFEFF))) << disziplinordner.toStdString();
    // Only the text without the mark is compared, as the rule concerns the folders and leaves open
    // whether the designation in memory keeps the mark.
    EXPECT_EQ(OhneMarke(turnier->Disziplin(slot)->Bezeichnung()), OhneMarke(code));
    turnier = nullptr;
    ASSERT_TRUE(WarteBis([&] { return AnzahlDateien(disziplinordner, QStringLiteral("*.xml")) > 0; }));
    const int snapshots = AnzahlDateien(disziplinordner, QStringLiteral("*.xml"));

    QString zeile;
    fenster = Neustart(zeile);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(zeile.startsWith(OhneMarke(name))) << zeile.toStdString();
    ASSERT_FALSE(fenster->Beenden());
    turnier = Daten()->Turnier();
    ASSERT_NE(turnier, nullptr);
    EXPECT_EQ(OhneMarke(turnier->Name()), OhneMarke(name));
    // Equal paths before and after the restart are the core of the test: the name read from the
    // file has to lead to the same folder as the pasted one, for the tournament here and for the
    // discipline below.
    EXPECT_EQ(turnier->BackupVerz(), ordner);
    // The discipline has to return to its old slot, since the following lines, like the pages of
    // the window, address it by that number.
    ASSERT_EQ(EinzigerSlot(), slot);
    const TDisziplin* disziplin = turnier->Disziplin(slot);
    EXPECT_EQ(OhneMarke(disziplin->Bezeichnung()), OhneMarke(code));
    EXPECT_EQ(disziplin->BackupVerz(), disziplinordner);
    ASSERT_TRUE(disziplin->Gestartet());
    ASSERT_EQ(turnier->SpieleAktuell().size(), 1u);

    // Plays on: the round's last match, and the next round drawn into the same folder.
    WeiterSpielen(*fenster);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(disziplin->AktRunde()->Rundennummer(), 2);
    // More files than before the restart, in the folder noted before it, show that the restored
    // discipline continues there and has not opened a second folder.
    EXPECT_TRUE(WarteBis([&] { return AnzahlDateien(disziplinordner, QStringLiteral("*.xml")) > snapshots; }));
}

// One case marks the name and uses the open singles, the other marks the code and takes the way
// through an additional discipline, so the two effects are checked separately.
INSTANTIATE_TEST_SUITE_P(
    Marke, BytereihenfolgeNeustart,
    ::testing::Values(BytereihenfolgeFall{"VorDemTurniernamen", u"\uFEFFStadtpokal", u"OE"},
                      BytereihenfolgeFall{"VorDemKuerzel", u"Stadtpokal", u"\uFEFFMX"}),
    [](const ::testing::TestParamInfo<BytereihenfolgeFall>& aInfo) { return std::string(aInfo.param.Name); });

// A tournament whose backup or results folder cannot be made is not taken as saved: the
// director is told which folder and why (a file stands in its place, no right to write, a name
// too long for the file system) in a warning box that stays within the screen, a name of
// hundreds of characters shortened; the start screen comes back, no table dialog follows.
enum class TOrdnerSperre { DateiAnSeinerStelle, KeinSchreibrecht, NameZuLang };

// A case holds the obstacle and the pieces of the expected message. In German it reads
// "Verzeichnis", the folder, "kann nicht angelegt werden:" and the reason; other languages replace
// the words before and after the folder.
struct OrdnerSperreFall {
    const char* Name;
    TOrdnerSperre Sperre;
    // The folder the message names (its name's beginning) and the reason it gives.
    const char* Ordner;
    // Like the folder, the reason is given by its beginning, because paths or shortened names
    // follow that depend on the run.
    const char* Grund;
    // The program's language (0 the German default) and the message's words around the folder.
    int Sprache = 0;
    const char* Anfang = "Verzeichnis ";
    const char* Mitte = " kann nicht angelegt werden: ";
};

void PrintTo(const OrdnerSperreFall& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

class OrdnerSperre : public StartablaufHauptfenster, public ::testing::WithParamInterface<OrdnerSperreFall>
{
protected:
    // One case takes the write permission from the backup folder. It is given back before the base
    // class cleans up, as entries of a folder without that permission cannot be deleted. For the
    // other cases the call changes nothing that matters.
    void TearDown() override
    {
        QFile::setPermissions(Pfad(QStringLiteral("backup")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        StartablaufHauptfenster::TearDown();
    }
};

TEST_P(OrdnerSperre, TurnierOhneSeinenOrdnerGehtZurueckZumStartbildschirm)
{
    const TOrdnerSperre sperre = GetParam().Sperre;
    // The superuser may write everywhere.
    if (sperre == TOrdnerSperre::KeinSchreibrecht && ::geteuid() == 0)
        GTEST_SKIP() << "als root gibt es keine fehlenden Schreibrechte";
    // The results root named longer than a file system's entry may be.
    SchreibeEinstellungen((sperre == TOrdnerSperre::NameZuLang ? "[FOLDERS]\r\nResultPath=" + QByteArray(300, 'e') + "\r\n"
                                                                : QByteArray())
                              + (GetParam().Sprache ? "[LANGUAGE]\r\nLanguage=" + QByteArray::number(GetParam().Sprache) + "\r\n"
                                                    : QByteArray()),
                          false);
    QStringList ablauf;
    const auto dialoge = [&](QDialog& aDialog) {
        aDialog.show();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ErstNeuesTurnierDannBeenden(*start, ablauf);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            ablauf << QStringLiteral("Turnier");
            Ui::TNeuesTurnierDlgV2& ui = *turnier->ui;
            ui.CBxName->setEditText(QStringLiteral("Stadtmeisterschaft"));
            QTest::keyClicks(ui.EdtOrt, QStringLiteral("Halle"));
            // The obstacle is put in place only now, when the dialog is open: the program has
            // started normally, and the folder's name is known from name, place and the date shown
            // in the dialog.
            if (sperre == TOrdnerSperre::DateiAnSeinerStelle) {
                QFile datei(Daten()->BackupVerz() + QStringLiteral("Stadtmeisterschaft_Halle_")
                            + ui.DtpTurnierstart->date().toString(QStringLiteral("dd_MM_yyyy")));
                // Opening for writing creates an empty file under exactly the name the folder
                // would get, for example Stadtmeisterschaft_Halle_01_03_2030 for the first of
                // March 2030. A folder cannot be created at that path.
                ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
            } else if (sperre == TOrdnerSperre::KeinSchreibrecht) {
                // Reading and entering stay allowed, so the existing folder can still be
                // inspected; only creating something new in it fails.
                ASSERT_TRUE(QFile::setPermissions(Daten()->BackupVerz(), QFile::ReadOwner | QFile::ExeOwner));
            }
            Klick(ui.BtnWeiter);
        } else {
            // Any further dialog is noted under its class name and rejected, so a table dialog
            // that should not follow appears in the sequence and fails the comparison.
            ablauf << QString::fromLatin1(aDialog.metaObject()->className());
            aDialog.reject();
        }
    };
    // The program's own warning box, read and closed as soon as it is up.
    QStringList warnungen;
    int breite = 0;
    // No message handler is set in this test, so the program opens its real warning box, which
    // blocks in an event loop of its own. The timer keeps firing inside that loop and is the only
    // thing that can read and close the box.
    QTimer boxen;
    QObject::connect(&boxen, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Most ticks find no box, or another modal window, and do nothing; a box not yet visible
        // is left for the next tick, because its width is settled only when it is shown.
        if (!box || !box->isVisible())
            return;
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        warnungen << box->text();
        breite = std::max(breite, box->frameGeometry().width());
        // Ends the box's own event loop, after which the start flow continues. Text and width have
        // to be read before this line.
        box->accept();
    });
    // Started before the window, because the box appears while StarteMitStartbildschirm is still
    // running; without a running timer the call would not return.
    boxen.start(10);
    TFormTurnier& fenster = StarteMitStartbildschirm([&](TFormTurnier& aFenster) { aFenster.SetStartablaufAnzeige({dialoge, {}, {}}); });
    boxen.stop();
    EXPECT_TRUE(fenster.Beenden());
    EXPECT_EQ(ablauf, (QStringList{QStringLiteral("Start"), QStringLiteral("Turnier"), QStringLiteral("Start")}));
    // Exactly one warning: the failure is told once and not again for each folder or file that
    // depends on it. The ASSERT protects front().
    ASSERT_EQ(warnungen.size(), 1);
    const QString& text = warnungen.front();
    // The message names the full path, so the beginning expected is the opening words followed by
    // the folder below the test's own directory.
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(GetParam().Anfang) + Pfad(QString::fromUtf8(GetParam().Ordner)))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(GetParam().Mitte) + QString::fromUtf8(GetParam().Grund))) << text.toStdString();
    // The folder's name has 300 letters in the long cases; a run of 42 of them must not appear
    // anywhere, which shows that the name was shortened in the path as well as in the reason.
    EXPECT_FALSE(text.contains(QString(42, QLatin1Char('e')))) << text.toStdString();
    EXPECT_LE(breite, QApplication::primaryScreen()->availableGeometry().width()) << text.toStdString();
    EXPECT_EQ(Daten()->Turnier(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Gruende, OrdnerSperre,
    ::testing::Values(OrdnerSperreFall{"DateiAnSeinerStelle", TOrdnerSperre::DateiAnSeinerStelle,
                                       "backup/Stadtmeisterschaft_Halle_", "an seiner Stelle steht die Datei "},
                      OrdnerSperreFall{"KeinSchreibrecht", TOrdnerSperre::KeinSchreibrecht,
                                       "backup/Stadtmeisterschaft_Halle_", "keine Schreibrechte in "},
                      OrdnerSperreFall{"NameZuLang", TOrdnerSperre::NameZuLang, "eeeeeeeeee",
                                       "der Name eeeeeeeeee"},
                      OrdnerSperreFall{"NameZuLangEnglisch", TOrdnerSperre::NameZuLang, "eeeeeeeeee", "the name eeeeeeeeee",
                                       2, "Folder ", " cannot be created: "},
                      OrdnerSperreFall{"NameZuLangFranzoesisch", TOrdnerSperre::NameZuLang, "eeeeeeeeee",
                                       "le nom eeeeeeeeee", 3, "Le dossier ", " ne peut pas être créé\u00a0: "}),
    [](const ::testing::TestParamInfo<OrdnerSperreFall>& aInfo) { return std::string(aInfo.param.Name); });

TEST_F(StartablaufHauptfenster, ZusaetzlicheDisziplinMitTabelleUndAnmeldung)
{
    SchreibeEinstellungen({}, false);
    TFormTurnier& fenster = Starte();
    // A running tournament with OD, shown.
    auto neu = std::make_unique<TTurnier>();
    // Name, place and start come first, because the folder and file names set below are made from
    // them; derived earlier, they would belong to an unnamed tournament.
    neu->SetName(QStringLiteral("Cup"));
    neu->SetOrt(QStringLiteral("Ort"));
    neu->SetTurnierstart(QDateTime(QDate(2030, 3, 1), QTime(10, 0)));
    neu->SetTurnierende(QDateTime(QDate(2030, 3, 1), QTime(0, 0)));
    neu->SetBackupVerz();
    neu->ErstelleDateiname();
    auto od = std::make_unique<TDisziplin>();
    // The ID agrees with the slot the discipline is put into two lines further down.
    od->SetID(0);
    od->SetBezeichnung(QStringLiteral("OD"));
    neu->SetDisziplin(0, std::move(od));
    Daten()->SetTurnier(std::move(neu));
    // The path is set after the tournament has been handed over, since it is read back from the
    // tournament the hub now owns.
    Daten()->SetXMLDatei(Daten()->BackupVerz() + Daten()->Turnier()->Dateiname() + QStringLiteral(".xml"));
    fenster.TurnierUebernehmenUndAnzeigen();
    TTurnier* turnier = Daten()->Turnier();
    auto* seiten = Kind<QTabWidget>("PageControlDisziplinen");

    // OE added; cancelled in the table dialog: the new discipline is removed again.
    for (bool tischeAbbrechen : {true, false}) {
        // Two passes over the same tournament, the cancelled one first. The second can add the
        // same discipline only if the first left its slot free, so the order is part of the test.
        QStringList ablauf;
        fenster.SetStartablaufAnzeige({[&](QDialog& aDialog) {
                                           aDialog.show();
                                           if (auto* t = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
                                               ablauf << QStringLiteral("Turnier");
                                               // The click toggles the box, so it has to be
                                               // unticked when the dialog opens in both passes; a
                                               // discipline left over from the cancelled pass would
                                               // upset this.
                                               Klick(t->ui->CheckBoxOffenesEinzel);
                                               Klick(t->ui->BtnWeiter);
                                           } else if (auto* z = qobject_cast<TTischzuordnungDlgV2*>(&aDialog)) {
                                               ablauf << QStringLiteral("Tische");
                                               if (tischeAbbrechen)
                                                   aDialog.reject();
                                               else
                                                   Klick(z->ui->BtnWeiter);
                                           } else if (qobject_cast<TTeamsDlg*>(&aDialog)) {
                                               ablauf << QStringLiteral("Anmeldung");
                                               aDialog.accept();
                                           }
                                       },
                                       {},
                                       {}});
        fenster.MenuItemZusaetzlicheDisziplinClick();
        if (tischeAbbrechen) {
            // The registration is not reached: the table dialog is the last one, and its
            // cancellation takes back the discipline entered before it.
            EXPECT_EQ(ablauf, (QStringList{QStringLiteral("Turnier"), QStringLiteral("Tische")}));
            EXPECT_EQ(turnier->Disziplin(1), nullptr);
            EXPECT_FALSE(seiten->isTabVisible(seiten->indexOf(fenster.DisziplinTab(1))));
        } else {
            EXPECT_EQ(ablauf, (QStringList{QStringLiteral("Turnier"), QStringLiteral("Tische"), QStringLiteral("Anmeldung")}));
            ASSERT_NE(turnier->Disziplin(1), nullptr);
            // The added discipline is an ordinary one of the tournament and does not count as
            // entered afterwards.
            EXPECT_FALSE(turnier->Disziplin(1)->Nachtraeglich());
            EXPECT_TRUE(seiten->isTabVisible(seiten->indexOf(fenster.DisziplinTab(1))));
            EXPECT_NE(fenster.RollOutVon(1), nullptr);
            EXPECT_TRUE(QFile::exists(Daten()->XMLDatei()));
        }
    }
}

TEST_F(StartablaufHauptfenster, EditionsbildEinstellungenErreichenDieSichtbarenInfofenster)
{
    SchreibeEinstellungen({}, false);
    TFormTurnier& fenster = Starte();
    Daten()->Einstellungen().SetOstrabelEdition(true);
    ASSERT_FALSE(fenster.Bildschirme().empty());
    TFormUebersicht* bildschirm = fenster.Bildschirme().front();
    // A child counts as visible only when its window is shown, so without this line the checks of
    // the panel would say nothing about the setting.
    bildschirm->show();
    auto* panel = bildschirm->findChild<QWidget*>(QStringLiteral("PnlOstrabel"));
    ASSERT_NE(panel, nullptr);
    // Gives the panel its state from the settings: the edition is on, but the picture has not been
    // switched on yet, so the panel stays hidden. This is the starting point for the two changes
    // below.
    bildschirm->AktualisiereOstrabelBild();
    EXPECT_FALSE(panel->isVisible());

    // The dialog switches the picture on and then fails: the screen shows it all the same.
    fenster.SetStartablaufAnzeige({[&](QDialog& aDialog) {
                                       auto* dlg = qobject_cast<TOstrabelDlg*>(&aDialog);
                                       ASSERT_NE(dlg, nullptr);
                                       EXPECT_EQ(aDialog.parentWidget(), &fenster);
                                       aDialog.show();
                                       Klick(dlg->ui->CheckBoxBildEinblenden);
                                       // The click has already changed the setting when the
                                       // exception leaves the handler. The menu action has to
                                       // update the screens on this way out too and still pass the
                                       // exception on to its caller.
                                       throw std::runtime_error("Dialog gescheitert");
                                   },
                                   {},
                                   {}});
    EXPECT_THROW(fenster.MenuItemOstrabelClick(), std::runtime_error);
    // Setting and screen are checked separately: the first shows that the click was taken over,
    // the second that the information screen was told of it.
    EXPECT_TRUE(Daten()->Einstellungen().BildAnzeigen());
    EXPECT_TRUE(panel->isVisible());

    // Switched off again through the dialog: hidden.
    fenster.SetStartablaufAnzeige({[&](QDialog& aDialog) {
                                       auto* dlg = qobject_cast<TOstrabelDlg*>(&aDialog);
                                       aDialog.show();
                                       Klick(dlg->ui->CheckBoxBildEinblenden);
                                       Klick(dlg->ui->BtnSchliessen);
                                   },
                                   {},
                                   {}});
    // The box starts ticked from the pass before, so the same click now switches the picture off,
    // and the dialog is closed in the normal way.
    fenster.MenuItemOstrabelClick();
    EXPECT_FALSE(panel->isVisible());
}

} // namespace

// The start screen in English and French, started so by the settings or switched by its flag:
// no text a director reads stays German (the names of the program, its version and the
// languages apart), and the English texts are the screen's own.
namespace {

struct TStartbildschirmSprache {
    const char* Name;
    TSprache Sprache;
    // False: the language stands in the settings before the start, and the screen is built in it.
    // True: the screen starts without a language setting and is switched by a click on the flag,
    // which tests the retranslation of a finished screen.
    bool PerFlagge;
};

void PrintTo(const TStartbildschirmSprache& aFall, std::ostream* aAus)
{
    *aAus << aFall.Name;
}

// Every text of the screen under the name of what carries it: controls, menus and their entries,
// tool tips, the banner's name.
std::map<QString, QString> StartbildschirmTexte(const TTurnierstartDlg& aDlg)
{
    std::map<QString, QString> texte;
    // Entries without an object name cannot be told apart, and empty texts have nothing to
    // translate; both are left out. The suffix separates several texts of one widget: BtnLaden
    // holds the caption, BtnLaden.Hint the tool tip.
    const auto merke = [&texte](const QObject& aTraeger, const char* aArt, const QString& aText) {
        if (!aTraeger.objectName().isEmpty() && !aText.isEmpty())
            texte[aTraeger.objectName() + QLatin1String(aArt)] = aText;
    };
    for (const QWidget* w : aDlg.findChildren<QWidget*>())
        merke(*w, ".Hint", w->toolTip());
    for (const QLabel* l : aDlg.findChildren<QLabel*>()) {
        merke(*l, "", l->text());
        merke(*l, ".Name", l->accessibleName());
    }
    for (const QAbstractButton* b : aDlg.findChildren<QAbstractButton*>())
        merke(*b, "", b->text());
    for (const QMenu* m : aDlg.findChildren<QMenu*>())
        merke(*m, "", m->title());
    for (const QAction* a : aDlg.findChildren<QAction*>())
        merke(*a, "", a->text());
    return texte;
}

class StartbildschirmSprachen : public StartablaufHauptfenster,
                                public ::testing::WithParamInterface<TStartbildschirmSprache>
{
};

TEST_P(StartbildschirmSprachen, KeinDeutscherTextBleibt)
{
    const TStartbildschirmSprache& fall = GetParam();
    SchreibeEinstellungen(fall.PerFlagge ? QByteArray()
                                         : "[LANGUAGE]\r\nLanguage=" + QByteArray::number(static_cast<int>(fall.Sprache)) + "\r\n",
                          false);
    // Two snapshots of one and the same screen are compared, first in the language of the case,
    // then in German, so no list of German texts has to be kept here.
    std::map<QString, QString> texte;
    std::map<QString, QString> deutsch;
    StarteMitStartbildschirm([&](TFormTurnier& aFenster) {
        aFenster.SetStartablaufAnzeige({[&](QDialog& aDialog) {
                                            auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog);
                                            ASSERT_NE(start, nullptr);
                                            aDialog.show();
                                            if (fall.PerFlagge)
                                                Klick(fall.Sprache == TSprache::Englisch ? start->ui->SpracheEN : start->ui->SpracheFR);
                                            texte = StartbildschirmTexte(*start);
                                            // The switch to German comes after the first snapshot;
                                            // the other way round both would be German. It also
                                            // makes the German flag part of each case.
                                            Klick(start->ui->SpracheDE);
                                            deutsch = StartbildschirmTexte(*start);
                                            Klick(start->ui->BtnBeenden);
                                        },
                                        {},
                                        {}});
    });
    ASSERT_FALSE(texte.empty());
    // Equal sizes matter for the loop below: looking up a key the German map lacks would add an
    // empty text, and that differs from everything and would pass unnoticed.
    ASSERT_EQ(texte.size(), deutsch.size());
    // Names, the same in every language.
    const QStringList namen{QStringLiteral("LblVersion"),       QStringLiteral("PnlFooter"),
                            QStringLiteral("SpracheDE.Hint"),   QStringLiteral("SpracheEN.Hint"),
                            QStringLiteral("SpracheFR.Hint"),   QStringLiteral("SpracheNL.Hint"),
                            QStringLiteral("MenuItemDeutsch"),  QStringLiteral("MenuItemEnglish"),
                            QStringLiteral("MenuItemFrancais"), QStringLiteral("MenuItemNederlands"),
                            QStringLiteral("MenuItemInfo")};
    for (const auto& [wo, text] : texte) {
        if (!namen.contains(wo)) {
            // A text equal to its German counterpart counts as untranslated. The names listed
            // above are excepted because they are the same in each language.
            EXPECT_NE(text, deutsch[wo]) << wo.toStdString() << " stays German: " << text.toStdString();
        }
    }
    EXPECT_TRUE(texte.count(QStringLiteral("ImageBanner.Name"))) << "the banner's words have a name";
    EXPECT_TRUE(texte.count(QStringLiteral("PnlAnmeldung")));
    // The exact wording is fixed for English only; French ends here with the comparison against
    // German.
    if (fall.Sprache != TSprache::Englisch)
        return;
    const std::pair<const char*, const char*> englisch[] = {
        {"BtnChallenger", "New Tournament"},
        {"BtnChallenger.Hint", "Start a new Tournament"},
        {"LblChallenger", "Create and start a new Tournament"},
        {"BtnLaden.Hint", "Restore a stored Tournament"},
        {"LblLaden", "Load a stored Tournament. A running Tournament can be resumed at any point."},
        {"BtnNeueVoranmeldungen", "New Reservations"},
        {"LblNeueVoranmeldungen", "Creates a new file with reservations for a tournament."},
        {"BtnVoranmeldungenBearbeiten", "Edit Reservations"},
        {"LblVoranmeldungenBearbeiten", "Edit an existing file with reservations for a tournament."},
        {"LblBeenden", "Quit Quib-Tournamentsoftware"},
        {"MenuItemSpielerlisteSynchronisieren", "Synchronize Player list"},
        {"PnlAnmeldung", "Quib database offline"},
    };
    for (const auto& [wo, text] : englisch)
        EXPECT_EQ(texte[QString::fromLatin1(wo)], QString::fromUtf8(text)) << wo;
}

// Both languages by both ways, four cases in all. The texts have to be complete whether they are
// set when the screen is built or replaced later.
const TStartbildschirmSprache kStartbildschirmSprachen[] = {
    {"EnglischAusDenEinstellungen", TSprache::Englisch, false},
    {"FranzoesischAusDenEinstellungen", TSprache::Franzoesisch, false},
    {"EnglischPerFlagge", TSprache::Englisch, true},
    {"FranzoesischPerFlagge", TSprache::Franzoesisch, true},
};

INSTANTIATE_TEST_SUITE_P(Sprachen, StartbildschirmSprachen, ::testing::ValuesIn(kStartbildschirmSprachen),
                         [](const auto& aInfo) { return std::string(aInfo.param.Name); });

} // namespace

// The way into a new tournament in French: every label of the tournament dialog (with and
// without "ITSF-Turnier") and of the registration that ends in a colon has the space French
// sets before it, and no label is a colon alone.
namespace {

// The visible labels, buttons and group titles of aFenster that break the French colon rule.
QStringList FranzoesischeDoppelpunkte(const QWidget& aFenster)
{
    // Collects every offence instead of stopping at the first, so one run names all the labels
    // concerned by their object names.
    QStringList fehler;
    const auto pruefe = [&fehler](const QWidget& aTraeger, const QString& aText) {
        const QString text = aText.trimmed();
        // Hidden widgets are passed over, so the caller has to show the dialog first and bring it
        // into each state whose labels are to be checked.
        if (!aTraeger.isVisible() || !text.endsWith(QLatin1Char(':')))
            return;
        // "Nom :" passes, because the character before the colon is a space; "Nom:" is reported,
        // as an "m" stands there; a lone ":" is reported for its length. isSpace() also accepts
        // the no-break space common in French typesetting.
        if (text.size() < 2 || !text.at(text.size() - 2).isSpace() || text.left(text.size() - 1).trimmed().isEmpty())
            fehler << aTraeger.objectName() + QStringLiteral(": \"") + aText + QLatin1Char('"');
    };
    for (const QLabel* l : aFenster.findChildren<QLabel*>())
        pruefe(*l, l->text());
    for (const QAbstractButton* b : aFenster.findChildren<QAbstractButton*>())
        pruefe(*b, b->text());
    for (const QGroupBox* g : aFenster.findChildren<QGroupBox*>())
        pruefe(*g, g->title());
    return fehler;
}

TEST_F(StartablaufHauptfenster, FranzoesischeDoppelpunkteImNeuenTurnier)
{
    SchreibeEinstellungen("[LANGUAGE]\r\nLanguage=3\r\n", false);
    std::vector<TSpieler*> spieler;
    QStringList ablauf;
    QStringList gepruft;
    const auto dialoge = [&](QDialog& aDialog) {
        aDialog.show();
        // Lets the dialog finish its layout and pending updates, since the check looks only at
        // widgets that are visible at that moment.
        QApplication::processEvents();
        if (auto* start = qobject_cast<TTurnierstartDlg*>(&aDialog)) {
            ErstNeuesTurnierDannBeenden(*start, ablauf);
        } else if (auto* turnier = qobject_cast<TNeuesTurnierDlgV2*>(&aDialog)) {
            // The box decides which fields the dialog shows, so the rule is checked in both
            // states. It is clicked only if its state differs from the wanted one.
            for (const bool itsf : {false, true}) {
                if (turnier->ui->CheckBoxITSFTurnier->isChecked() != itsf)
                    Klick(turnier->ui->CheckBoxITSFTurnier);
                // The offences are joined and compared with an empty text, so a failure prints the
                // labels themselves and not just a count.
                EXPECT_EQ(FranzoesischeDoppelpunkte(aDialog).join(QStringLiteral("; ")).toStdString(), "") << "ITSF " << itsf;
            }
            // The loop ends with the box ticked; this click clears it, so that the tournament is
            // created as an ordinary one.
            Klick(turnier->ui->CheckBoxITSFTurnier);
            gepruft << QStringLiteral("Turnier");
            VierSpielerAnlegen(*Daten(), spieler);
            OffenesEinzelAnlegen(*turnier, QStringLiteral("Coupe de la ville"));
        } else if (auto* tische = qobject_cast<TTischzuordnungDlgV2*>(&aDialog)) {
            EXPECT_EQ(FranzoesischeDoppelpunkte(aDialog).join(QStringLiteral("; ")).toStdString(), "");
            gepruft << QStringLiteral("Tische");
            ZweiTische(*tische);
        } else if (auto* teams = qobject_cast<TTeamsDlg*>(&aDialog)) {
            // The registration gets a fixed size and is waited for until it is on screen, so that
            // visibility is settled before the labels are read.
            teams->resize(1264, 782);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(teams));
            EXPECT_EQ(FranzoesischeDoppelpunkte(aDialog).join(QStringLiteral("; ")).toStdString(), "");
            gepruft << QStringLiteral("Anmeldung");
            Klick(teams->Oberflaeche().BtnWeiter);
        } else {
            ADD_FAILURE() << aDialog.metaObject()->className();
            aDialog.reject();
        }
    };
    StarteMitStartbildschirm([&](TFormTurnier& aFenster) { aFenster.SetStartablaufAnzeige({dialoge, {}, {}}); });
    // The handler checks a dialog only if it appears. This list proves that all three were reached
    // and that the rule was not passed by a flow that ended early.
    EXPECT_EQ(gepruft, (QStringList{QStringLiteral("Turnier"), QStringLiteral("Tische"), QStringLiteral("Anmeldung")}));
}

} // namespace
