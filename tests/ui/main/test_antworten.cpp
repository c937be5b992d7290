// Worker replies on the main window: test workers on their own threads answer through the
// program's worker bus; each reply lands in its pane with time, tag and colour, or in the status
// labels, on the data owner and on a client. The database worker's message carries its state.

#include "hauptfenstertest.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>

#include <optional>

#include "db/tdatenbankworker.h"
#include "db/tdatenbankworkerbus.h"
#include "model/exportauftrag.h"
#include "model/tdatenbankaktion.h"
#include "model/tteam.h"
#include "net/tworkerbus.h"
#include "net/tworkerverbund.h"
#include "net/workertestumgebung.h"
#include "support/bildschirmfoto.h"
#include "ui/main/basis/farben.h"

using namespace hauptfenstertest;

namespace {

const QByteArray kClient = "[MULTIUSER]\r\nMultiuser=1\r\nMultiuserServer=0\r\n";

// The text and colour of the last line of a pane.
struct TZeile {
    QString Text;
    QColor Farbe;
};

TZeile LetzteZeile(const QPlainTextEdit* aPane)
{
    const QTextBlock block = aPane->document()->lastBlock();
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock);
    return {block.text(), cursor.charFormat().foreground().color()};
}

} // namespace

class Antworten : public HauptfensterTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        HauptfensterTest::SetUp();
        if (HasFatalFailure())
            return;
        SchreibeEinstellungen(GetParam() ? kClient : QByteArray());
        Starte();
        fBus = &fFenster->Workerverbund()->Bus();
        QObject::connect(fBus, &TWorkerBus::Antwort, fFenster.get(), [this] { ++fZugestellt; });
    }

    // Runs a probe worker as task aTask (of kind aArt) and lets it answer with level aStufe.
    void Antwort(const QString& aTask, TWorkerArt aArt, int aStufe)
    {
        auto zustand = std::make_shared<workertest::ProbeWorker::TZustand>();
        fBus->SetFabrik(aArt, [zustand, aTask](const TWorkerStart&) {
            return std::make_unique<workertest::ProbeWorker>(aTask, zustand);
        });
        ASSERT_TRUE(fBus->Starte(TWorkerStart{aTask, aArt, 1, 0, {}}));
        const int vorher = fZugestellt;
        fBus->Post(aTask, 98, aStufe);
        ASSERT_TRUE(WarteBis([&] { return fZugestellt > vorher; }));
        fBus->Stoppe(aTask, 5000);
    }
    [[nodiscard]] bool DatenEigner() const { return !GetParam(); }

    TWorkerBus* fBus = nullptr;
    int fZugestellt = 0;
};

struct TAntwortFall {
    const char* Task;
    TWorkerArt Art;
    int Stufe;
    const char* Pane;
    // The tag between the brackets; nullptr: an untagged line.
    const char* Tag;
    int Farbe;
    bool Statuslabel;
};

TEST_P(Antworten, JedeAntwortLandetInIhremBereichMitZeitTagUndFarbe)
{
    const TAntwortFall faelle[] = {
        {"Upload", TWorkerArt::ErgebnisUpload, 6, "RichEditUpload", "UPLOAD", 0xFF0000, true},
        {"Background", TWorkerArt::BackgroundWorker, 5, "RichEditUpload", "SUCCESS", 0x008000, true},
        {"Background", TWorkerArt::BackgroundWorker, 0, "RichEditUpload", "INFO", 0x000000, true},
        {"Status", TWorkerArt::StatusWorker, 7, "RichEditStatus", nullptr, 0x000000, false},
        // Any other level of the status worker goes to the background log with its tag.
        {"Status", TWorkerArt::StatusWorker, 1, "RichEditUpload", "WARNING", 0x00A5FF, true},
        {"Kozoom", TWorkerArt::KozoomWorkerV2, 2, "RichEditKozoomLog", "ERROR", 0x0000FF, false},
        {"Kozoom", TWorkerArt::KozoomWorkerV2, 3, "RichEditKozoomLog", "DEBUG", 0x000000, false},
        {"Tamberin", TWorkerArt::TamberinAppWorker, 4, "RichEditTamberinLog", "", 0x000000, false},
    };
    const QRegularExpression zeit(QStringLiteral(R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\.\d{3} )"));
    for (const TAntwortFall& f : faelle) {
        SCOPED_TRACE(std::string(f.Task) + " " + std::to_string(f.Stufe));
        auto* status = Kind<QLabel>("LblStatus");
        status->setText(QStringLiteral("vorher"));
        Antwort(QString::fromLatin1(f.Task), f.Art, f.Stufe);
        const TZeile zeile = LetzteZeile(Kind<QPlainTextEdit>(f.Pane));
        const QString text = QStringLiteral("Antwort %1").arg(f.Stufe);
        if (f.Tag) {
            EXPECT_TRUE(zeit.match(zeile.Text).hasMatch()) << zeile.Text.toStdString();
            EXPECT_TRUE(zeile.Text.endsWith(QStringLiteral(" [%1] ").arg(QLatin1String(f.Tag)) + text))
                << zeile.Text.toStdString();
        } else {
            EXPECT_EQ(zeile.Text, text);
        }
        EXPECT_EQ(zeile.Farbe, farben::AusTColor(f.Farbe));
        EXPECT_EQ(status->text(), f.Statuslabel ? text : QStringLiteral("vorher"));
    }
    // The multi-user task's messages are not shown anywhere.
    const int zeilen = Kind<QPlainTextEdit>("RichEditUpload")->blockCount();
    Antwort(QString(WorkerTaskMultiuser), DatenEigner() ? TWorkerArt::MultiuserServer : TWorkerArt::MultiuserClient, 0);
    EXPECT_EQ(Kind<QPlainTextEdit>("RichEditUpload")->blockCount(), zeilen);
}

TEST_P(Antworten, PaneGetrimmtStatuslabelNichtUndDiePanesBleibenBegrenzt)
{
    fFenster->WriteUploadLog(0, QStringLiteral("  Speichern abgeschlossen  "));
    EXPECT_TRUE(LetzteZeile(Kind<QPlainTextEdit>("RichEditUpload")).Text.endsWith(QStringLiteral("[INFO] Speichern abgeschlossen")));
    EXPECT_EQ(Kind<QLabel>("LblStatus")->text(), QStringLiteral("  Speichern abgeschlossen  "));

    auto* pane = Kind<QPlainTextEdit>("RichEditStatus");
    for (int i = 0; i < TFormTurnier::MaxLogZeilen + 25; ++i)
        fFenster->WriteStatusLog(QStringLiteral("Zeile %1").arg(i));
    EXPECT_EQ(pane->blockCount(), TFormTurnier::MaxLogZeilen);
    EXPECT_EQ(pane->document()->firstBlock().text(), QStringLiteral("Zeile 25"));
    EXPECT_EQ(pane->document()->lastBlock().text(), QStringLiteral("Zeile %1").arg(TFormTurnier::MaxLogZeilen + 24));
    EXPECT_EQ(pane->font().family(), QStringLiteral("DejaVu Sans Mono"));
}

namespace {

// A scripted database for the worker: connected, without error, storing every action.
TDatenbankWorkerUmgebung Skriptdatenbank()
{
    TDatenbankWorkerUmgebung u;
    u.Zustand = [] { return TDatenbankWorkerUmgebung::TZustand::Gewuenscht; };
    u.Ausfuehren = [](TDatenbankAktion&) { return TAktionsErgebnis{TAktionsStatus::Gespeichert, -1, {}}; };
    u.Fehlerzustand = [] { return false; };
    u.Zuruecksetzen = [] { return false; };
    u.LetzterZugriff = [] { return QDateTime::currentDateTime(); };
    u.IstVerbunden = [] { return true; };
    u.Trennen = [] {};
    return u;
}

} // namespace

// What a tick finds in the scripted database: its state and what the worker reports.
struct TStatusFall {
    const char* Name;
    TDatenbankWorkerUmgebung::TZustand Zustand;
    bool Fehler;
    // The state the database object reports; nullopt: the worker derives it.
    std::optional<TDatenbankStatus> Status;
    const char* Meldung;
    const char* Label;
};

TEST_P(Antworten, DatenbankstatusKommtMitDerMeldungDesWorkers)
{
    using Z = TDatenbankWorkerUmgebung::TZustand;
    const TStatusFall faelle[] = {
        {"Verbunden", Z::Gewuenscht, false, TDatenbankStatus::Verbunden, "Datenbank aktualisiert.", "Datenbankstatus: ONLINE"},
        {"Getrennt", Z::Gewuenscht, false, TDatenbankStatus::Getrennt, "Datenbank aktualisiert.", "Datenbankstatus: GETRENNT"},
        {"Fehler", Z::Gewuenscht, true, TDatenbankStatus::Fehler, "Zurücksetzen der Datenbankverbindung fehlgeschlagen.",
         "Datenbankstatus: FEHLER"},
        {"Offline", Z::Offline, false, TDatenbankStatus::Offline, "Datenbankverbindung offline.", "Datenbankstatus: OFFLINE"},
        // Without a database object the label stays as it was.
        {"KeinObjekt", Z::Gewuenscht, false, TDatenbankStatus::Keine, "Datenbank aktualisiert.", "unverändert"},
        {"AbgeleitetFehler", Z::Gewuenscht, true, std::nullopt, "Zurücksetzen der Datenbankverbindung fehlgeschlagen.",
         "Datenbankstatus: FEHLER"},
        {"AbgeleitetOffline", Z::Offline, false, std::nullopt, "Datenbankverbindung offline.", "Datenbankstatus: OFFLINE"},
    };
    TDatenbankWorkerBus& datenbankBus = fFenster->Workerverbund()->DatenbankBus();
    for (const TStatusFall& f : faelle) {
        SCOPED_TRACE(f.Name);
        TDatenbankWorkerUmgebung u = Skriptdatenbank();
        u.Zustand = [&f] { return f.Zustand; };
        u.Fehlerzustand = [&f] { return f.Fehler; };
        if (f.Status) {
            const TDatenbankStatus status = *f.Status;
            u.Status = [status] { return status; };
        }
        datenbankBus.SetUmgebung(u);
        ASSERT_TRUE(fBus->Starte(TWorkerStart{QString(WorkerTaskDatenbank), TWorkerArt::DatenbankWorker, 1, 0, {}}));
        auto* label = Kind<QLabel>("LblStatusDatenbank");
        label->setText(QStringLiteral("unverändert"));
        Kind<QLabel>("LblStatus")->clear();
        TDatenbankWorker* worker = datenbankBus.Worker();
        ASSERT_NE(worker, nullptr);
        QMetaObject::invokeMethod(worker, [worker] { worker->Tick(); }, Qt::BlockingQueuedConnection);
        ASSERT_TRUE(WarteBis([&] { return !Kind<QLabel>("LblStatus")->text().isEmpty(); }));
        EXPECT_EQ(Kind<QLabel>("LblStatus")->text(), QString::fromUtf8(f.Meldung));
        // A client shows only the status text.
        EXPECT_EQ(label->text(), DatenEigner() ? QString::fromUtf8(f.Label) : QStringLiteral("unverändert"));
        fBus->Stoppe(QString(WorkerTaskDatenbank), 5000);
    }
}

INSTANTIATE_TEST_SUITE_P(Rollen, Antworten, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& aInfo) {
                             return aInfo.param ? std::string("Client") : std::string("DatenEigner");
                         });

// ---- On a laptop's screen, in the program's language ------------------------------------------

namespace {

struct TLaptopSprache {
    const char* Menuepunkt;
    const char* Kurz;
};

const TLaptopSprache kLaptopSprachen[] = {{"MenuItemDeutsch", "de"}, {"MenuItemEnglish", "en"}, {"MenuItemFrancais", "fr"}};

} // namespace

// The data owner's window at 1024 x 768 with its expert page in front, as a director opens it
// (Shift and Ctrl on the screens' button).
class AntwortenAufLaptop : public HauptfensterTest
{
protected:
    void SetUp() override
    {
        HauptfensterTest::SetUp();
        if (HasFatalFailure())
            return;
        SchreibeEinstellungen();
        Starte();
        fFenster->show();
        fFenster->resize(1024, 768);
        QApplication::processEvents();
        QTest::mouseClick(Kind<QPushButton>("BtnInfofenster"), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
        Kind<QTabWidget>("PageControlDisziplinen")->setCurrentWidget(Kind<QWidget>("TabSheetExpert"));
        fBus = &fFenster->Workerverbund()->Bus();
        QObject::connect(fBus, &TWorkerBus::Antwort, fFenster.get(), [this](const QString& aTask, int aStufe, const QString&) {
            if (aTask == QLatin1String(WorkerTaskBackground) && aStufe == AntwortErfolg)
                ++fExporte;
        });
        QApplication::processEvents();
    }

    void Sprache(const TLaptopSprache& aSprache) const { Kind<QAction>(aSprache.Menuepunkt)->trigger(); }
    void Seite(const char* aSeite)
    {
        Kind<QTabWidget>("PageControlExpert")->setCurrentWidget(Kind<QWidget>(aSeite));
        QApplication::processEvents();
    }
    // The pane shows every line whole: it needs no sideways scroll, and it lies in the window.
    void GanzImBild(const QPlainTextEdit& aPane, const std::string& aFall) const
    {
        EXPECT_EQ(aPane.horizontalScrollBar()->maximum(), 0) << aFall << ": the pane's lines reach "
                                                             << aPane.horizontalScrollBar()->maximum() << " px past its "
                                                             << aPane.viewport()->width() << " px";
        EXPECT_TRUE(fFenster->rect().contains(QRect(aPane.mapTo(fFenster.get(), QPoint(0, 0)), aPane.size()))) << aFall;
    }

    TWorkerBus* fBus = nullptr;
    int fExporte = 0;
};

// An action that the central database will not get: its live-ticker line names the action and
// why in the program's language, for each reason of the database worker and for a refusal in the
// server's own words, and shows whole on the laptop's screen, wrapped rather than cut. The first
// line comes from the running database worker itself.
TEST_F(AntwortenAufLaptop, UnzustellbareAktionInDerSpracheDesProgrammsGanzImBild)
{
    Seite("TabSheetLiveticker");
    auto* pane = Kind<QPlainTextEdit>("RichEditLiveticker");
    TTeam team(-1, 0);
    const TDatenbankAktion anmeldung(&team, AKTION_TEAM_ANMELDEN);
    const TDatenbankAktion entfernt(&team, AKTION_TEAM_ENTFERNEN);
    const QString server = QStringLiteral("FEHLER: doppelter Schlüsselwert verletzt Unique-Constraint »teams_pkey«");
    const struct {
        const TDatenbankAktion* Aktion;
        QString Grund;
        // German, English, French.
        const char* Zeile[3];
    } faelle[] = {
        {&anmeldung, TDatenbankWorker::GrundKeineTurnierID,
         {"Aktion nicht zustellbar: Neues Team hinzugefügt (das Turnier hat keine ID in der zentralen Datenbank)",
          "Not sent to the central database: New team added (the tournament has no ID in the central database)",
          "Non transmis à la base de données centrale\u00a0: Nouvelle équipe ajoutée (le tournoi n'a pas d'identifiant dans la "
          "base de données centrale)"}},
        {&entfernt, TDatenbankWorker::GrundOhneOrdnerGeschlossen,
         {"Aktion nicht zustellbar: Team entfernt (das Turnier wurde geschlossen, bevor die Aktion gesendet war)",
          "Not sent to the central database: Team removed (the tournament was closed before the action was sent)",
          "Non transmis à la base de données centrale\u00a0: Équipe retirée (le tournoi a été fermé avant l'envoi de l'action)"}},
        {&anmeldung, TDatenbankWorker::GrundNichtAbgelegt + QStringLiteral("Permission denied"),
         {"Aktion nicht zustellbar: Neues Team hinzugefügt (der Turnierordner konnte sie nicht aufnehmen: Permission denied)",
          "Not sent to the central database: New team added (the tournament folder could not keep it: Permission denied)",
          "Non transmis à la base de données centrale\u00a0: Nouvelle équipe ajoutée (le dossier du tournoi n'a pas pu la "
          "conserver\u00a0: Permission denied)"}},
        {&entfernt, QStringLiteral("abgelehnt"),
         {"Aktion nicht zustellbar: Team entfernt (abgelehnt)", "Not sent to the central database: Team removed (refused)",
          "Non transmis à la base de données centrale\u00a0: Équipe retirée (refusée)"}},
        // The server's words stay as the server wrote them.
        {&entfernt, server,
         {"Aktion nicht zustellbar: Team entfernt (FEHLER: doppelter Schlüsselwert verletzt Unique-Constraint »teams_pkey«)",
          "Not sent to the central database: Team removed (FEHLER: doppelter Schlüsselwert verletzt Unique-Constraint "
          "»teams_pkey«)",
          "Non transmis à la base de données centrale\u00a0: Équipe retirée (FEHLER: doppelter Schlüsselwert verletzt "
          "Unique-Constraint »teams_pkey«)"}},
    };
    TDatenbankWorkerBus& datenbankBus = fFenster->Workerverbund()->DatenbankBus();
    for (std::size_t s = 0; s < std::size(kLaptopSprachen); ++s) {
        Sprache(kLaptopSprachen[s]);
        QApplication::processEvents();
        for (const auto& f : faelle) {
            const std::string fall = std::string(kLaptopSprachen[s].Kurz) + ", " + f.Grund.toStdString();
            emit datenbankBus.AktionUnzustellbar(*f.Aktion, f.Grund);
            QApplication::processEvents();
            EXPECT_EQ(LetzteZeile(pane).Text.toStdString(), f.Zeile[s]) << fall;
            GanzImBild(*pane, fall);
        }
        Bildschirmfoto(*fFenster, QStringLiteral("liveticker_laptop_%1.png").arg(QLatin1String(kLaptopSprachen[s].Kurz)));
    }

    // From the database worker on its thread: a registration for a tournament without a central
    // id goes aside, in the words of the language shown (French, the last one).
    datenbankBus.SetUmgebung(Skriptdatenbank());
    ASSERT_TRUE(fBus->Starte(TWorkerStart{QString(WorkerTaskDatenbank), TWorkerArt::DatenbankWorker, 1, 0, {}}));
    fBus->Post(QString(WorkerTaskDatenbank), NachrichtLiveTickerAktiv, true);
    fBus->Post(QString(WorkerTaskDatenbank), NachrichtDatenbankAktion, QVariant::fromValue(anmeldung));
    const int zeilen = pane->blockCount();
    TDatenbankWorker* worker = datenbankBus.Worker();
    ASSERT_NE(worker, nullptr);
    ASSERT_TRUE(WarteBis([&] {
        QMetaObject::invokeMethod(worker, [worker] { worker->Tick(); }, Qt::BlockingQueuedConnection);
        return pane->blockCount() > zeilen;
    }));
    EXPECT_EQ(LetzteZeile(pane).Text.toStdString(), faelle[0].Zeile[2]);
    GanzImBild(*pane, "from the worker");
    fBus->Stoppe(QString(WorkerTaskDatenbank), 5000);
}

// A PDF export posted in one language and answered after a switch to another: the status line
// and the background log name it in the language the program shows, and the status line follows
// the next switch as well.
TEST_F(AntwortenAufLaptop, StatuszeileNachPDFExportInDerSpracheDesProgramms)
{
    Seite("TabSheetUploadlog");
    // The workers of the program run from a tournament's start on.
    Daten()->StarteBackgroundWorker();
    ASSERT_NE(fBus->Worker(QString(WorkerTaskBackground)), nullptr);
    auto* status = Kind<QLabel>("LblStatus");
    auto* pane = Kind<QPlainTextEdit>("RichEditUpload");
    TExportAuftrag auftrag;
    auftrag.DisziplinID = 0;
    auftrag.Bezeichnung = QStringLiteral("OD");
    auftrag.BezeichnungLang = QStringLiteral("Offenes Doppel");
    // German, English, French.
    const char* const fertig[] = {"[OD] Speichern abgeschlossen (PDF)", "[OD] Save completed (PDF)",
                                  "[OD] Enregistrement terminé (PDF)"};
    for (std::size_t gepostet = 0; gepostet < std::size(kLaptopSprachen); ++gepostet) {
        const std::size_t angezeigt = (gepostet + 1) % std::size(kLaptopSprachen);
        const std::size_t danach = (gepostet + 2) % std::size(kLaptopSprachen);
        const std::string fall = std::string(kLaptopSprachen[gepostet].Kurz) + " -> " + kLaptopSprachen[angezeigt].Kurz;
        Sprache(kLaptopSprachen[gepostet]);
        QApplication::processEvents();
        const int vorher = fExporte;
        fBus->Post(QString(WorkerTaskBackground), NachrichtVorrundePDF, QVariant::fromValue(auftrag));
        // The switch comes before this thread takes the worker's replies.
        Sprache(kLaptopSprachen[angezeigt]);
        ASSERT_TRUE(WarteBis([&] { return fExporte > vorher; })) << fall;
        EXPECT_EQ(status->text().toStdString(), fertig[angezeigt]) << fall;
        EXPECT_TRUE(LetzteZeile(pane).Text.endsWith(QString::fromUtf8(fertig[angezeigt]))) << fall << ": "
                                                                                           << LetzteZeile(pane).Text.toStdString();
        Bildschirmfoto(*fFenster, QStringLiteral("pdfexport_laptop_%1.png").arg(QLatin1String(kLaptopSprachen[angezeigt].Kurz)));
        Sprache(kLaptopSprachen[danach]);
        EXPECT_EQ(status->text().toStdString(), fertig[danach]) << fall << " -> " << kLaptopSprachen[danach].Kurz;
    }
}
