// Worker replies on the main window: test workers on their own threads answer through the
// program's worker bus; each reply lands in its pane with time, tag and colour, or in the status
// labels, on the data owner and on a client. The database worker's message carries its state.

#include "hauptfenstertest.h"

#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <optional>

#include "db/tdatenbankworkerbus.h"
#include "net/tworkerbus.h"
#include "net/tworkerverbund.h"
#include "net/workertestumgebung.h"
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

// A scripted database for the worker: its state and what a tick finds.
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
        TDatenbankWorkerUmgebung u;
        u.Zustand = [&f] { return f.Zustand; };
        u.Ausfuehren = [](TDatenbankAktion&) { return TAktionsErgebnis{TAktionsStatus::Gespeichert, -1, {}}; };
        u.Fehlerzustand = [&f] { return f.Fehler; };
        u.Zuruecksetzen = [] { return false; };
        u.LetzterZugriff = [] { return QDateTime::currentDateTime(); };
        u.IstVerbunden = [] { return true; };
        u.Trennen = [] {};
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
