// A large tournament saved, loaded and restored: 16 disciplines of 128 teams, each with seven
// Swiss rounds and a knock-out bracket (single and double in turn) played up to its last round,
// about 10,000 matches. Measured: writing the state file (checked once against the document the
// element writers build as a tree; "BM_SpeichernBaum" writes it that way, with the counter
// "Verhaeltnis_Baum"), building and writing the whole tournament in full form, loading the state
// file again into the hub that holds it (with the counter "Verhaeltnis_Parsen": the load against
// a bare libxml2 parse of the same file in the same process, both in CPU time), the first load
// in a fresh process (this program started again as a child that, with the program's memory
// set-up, loads the file into a new hub and then once more; "Verhaeltnis_Neuladen": the first load's CPU time against the second's,
// median of the children; "Seitenfehler_Erstes" and "Seitenfehler_Neu" the page faults of both),
// saving a hub that loaded the file with and without its participant list (straight and as a
// tree), and the restore that loads the state file, reads every discipline's last snapshot and
// replays a 10,000-line journal. Then the restore as the restore dialog runs it,
// from the tournament's backup folder to the journal entry in the middle: the journal check, the
// archive of the whole folder, the newer snapshots deleted, the state file, the snapshots, the
// replay, the journal cut; without views and with them (a main window and control panels and a
// frame per discipline), with the counters "Anteil_Ansichten" (the views' share of the time) and
// "Verhaeltnis_Wiederherstellen" (against the restore above).
// "--klein" plays a small tournament (the ctest smoke run).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QFile>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include <libxml/parser.h>
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "benchsupport.h"
#include "grossesturnier.h"
#include <pugixml.hpp>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "engines/twiederherstellung.h"
#include "engines/twiederherstellung_ablauf.h"
#include "engines/xmlrunden.h"
#include "model/ports/irueckfrageport.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tdatendateien.h"
#include "model/tturnier.h"
#include "model/xmlfunktionen.h"
#include "model/zufall.h"
#include "support/recordingports.h"
#include "support/turnierablauf.h"
#include "utility/programmpfad.h"
#include "utility/speicher.h"

namespace {

struct TGroesse {
    int Disziplinen = 16;
    int Teams = 128;
    int Runden = 7;
    int Tische = 64;
    int Journalzeilen = 10000;
};
TGroesse GGroesse;
// The restore's milliseconds (the engine's, and the dialog's without views), for the ratios.
double GWiederherstellenMs = -1;
double GOhneAnsichtenMs = -1;

// Keeps the journal lines; every other message is dropped.
class JournalBus : public IWorkerBus
{
public:
    void Post(const QString& aTask, int aMessage, const QVariant& aValue) override
    {
        if (aTask == WorkerTaskStatus && aMessage == NachrichtStatuszeile)
            Zeilen.append(aValue.toString());
    }
    bool IstGestartet(const QString& /*aTask*/) const override { return false; }
    bool Starte(const TWorkerStart& /*aStart*/) override { return false; }
    bool Stoppe(const QString& /*aTask*/, int /*aWarteMs*/) override { return true; }

    QStringList Zeilen;
};

// Answers every question with yes (a new Swiss round is confirmed).
class Zustimmung : public IRueckfragePort
{
public:
    TRueckfrageAntwort Bestaetigen(const QString& /*aText*/, TRueckfrageKnoepfe /*aKnoepfe*/) override
    {
        return TRueckfrageAntwort::Ja;
    }
};

class Umgebung
{
public:
    Umgebung()
    {
        SetzeProgrammVerzeichnis(FOrdner.path());
        SetzeZufallsSeed(42);
        SetWorkerBus(&FBus);
        FDaten = TDaten::Create();
        FDaten->SetRueckfrage(&FZustimmung);
        auto turnier = std::make_unique<TTurnier>();
        turnier->SetName(QStringLiteral("Grosses Turnier"));
        turnier->SetOrt(QStringLiteral("Halle"));
        turnier->SetTurnierstart(QDateTime(QDate(2024, 5, 4), QTime(9, 0)));
        FDaten->SetTurnier(std::move(turnier));
        FDaten->Turnier()->SetBackupVerz();
        TBackupController::Create()->SetTurnier(FDaten->Turnier());
        FController = TTurnierController::Create();
        FController->SetTurnier(FDaten->Turnier());
        Anmelden();
        FStatusdatei = FOrdner.filePath(QStringLiteral("turnier.xml"));
        (void)FDaten->SaveAsXML(FStatusdatei);
        for (int i = 0; i < GGroesse.Disziplinen; ++i)
            Spielen(*FDaten->Turnier()->Disziplin(GrossesTurnierSlot(i)), i % 2);
        SchreibeJournal();
    }
    ~Umgebung()
    {
        SetWorkerBus(nullptr);
        TurniersteuerungAbbauen();
        while (TDaten* daten = Daten())
            daten->Free();
    }

    TDaten& DatenHub() { return *FDaten; }
    const QString& Statusdatei() const { return FStatusdatei; }
    const QString& Journaldatei() const { return FJournaldatei; }
    int Spiele() const { return FSpiele; }
    int Journalzeilen() const { return FJournalzeilen; }
    QString Pfad(const QString& aName) const { return FOrdner.filePath(aName); }

private:
    void Anmelden()
    {
        MeldeGrossesTurnierAn(*FDaten, GGroesse.Disziplinen, GGroesse.Teams, GGroesse.Runden, GGroesse.Tische);
    }

    void Beende(TSpiel* aSpiel, int aGewinner)
    {
        FController->SpielAufrufen(aSpiel, false);
        aSpiel->SetGewinner(aGewinner);
        aSpiel->SetSaetze({{1, aGewinner == 1 ? TSatzErgebnis(5, 3) : TSatzErgebnis(2, 5)}});
        if (aSpiel->IsKOSpiel())
            FController->EndrundenSpielBeenden(aSpiel);
        else
            FController->VorrundenSpielBeenden(aSpiel);
        ++FSpiele;
    }

    // Only the knock-out part lies behind the discipline's last snapshot: its journal lines are
    // the ones a restore replays.
    void Spielen(TDisziplin& aDisziplin, int aSystem)
    {
        SpieleGrossesTurnierDisziplin(
            aDisziplin, GGroesse.Runden, GGroesse.Teams, aSystem, *FController,
            [this](TSpiel* aSpiel, int aGewinner) { Beende(aSpiel, aGewinner); },
            [this, &aDisziplin] {
                FBus.Zeilen.clear();
                (void)aDisziplin.SaveStatusAsXML(QStringLiteral("KO-Runde gestartet"));
            });
        FJournal.append(FBus.Zeilen);
    }

    void SchreibeJournal()
    {
        FJournaldatei = FOrdner.filePath(QStringLiteral("Status.sav"));
        QFile datei(FJournaldatei);
        if (!datei.open(QIODevice::WriteOnly))
            return;
        const QString zeit = QStringLiteral("04.05.2024 12:00:00.000###");
        FJournalzeilen = static_cast<int>(std::min<qsizetype>(FJournal.size(), GGroesse.Journalzeilen));
        for (int i = 0; i < FJournalzeilen; ++i)
            datei.write((zeit + FJournal[i] + QStringLiteral("\r\n")).toUtf8());
    }

    QTemporaryDir FOrdner;
    JournalBus FBus;
    Zustimmung FZustimmung;
    TDaten* FDaten = nullptr;
    TTurnierController* FController = nullptr;
    QString FStatusdatei;
    QString FJournaldatei;
    QStringList FJournal;
    int FSpiele = 0;
    int FJournalzeilen = 0;
};

Umgebung& GUmgebung()
{
    static Umgebung umgebung;
    return umgebung;
}

// The whole tournament in full form: every discipline with its rounds, brackets and matches.
QByteArray VollesDokument()
{
    TDaten& daten = GUmgebung().DatenHub();
    pugi::xml_document dokument;
    pugi::xml_node wurzel = NeuesXMLDokument(dokument);
    GetTischeAsXML(wurzel, daten.TischListe());
    GetAsXML(wurzel, *daten.Turnier(), true, daten.TischListe(), XMLMitOstrabel(), SchreibeRundenXML);
    return XMLDokumentAlsText(dokument);
}

// CPU milliseconds of this thread so far.
double CPUMs()
{
    timespec zeit{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &zeit);
    return static_cast<double>(zeit.tv_sec) * 1e3 + static_cast<double>(zeit.tv_nsec) / 1e6;
}

// CPU milliseconds of the fastest of three bare libxml2 parses of aDatei (read from disk and
// parsed into a document, nothing built from it); -1 when the file does not parse.
double ParsenMs(const QString& aDatei)
{
    double beste = -1;
    for (int i = 0; i < 3; ++i) {
        const double start = CPUMs();
        QFile datei(aDatei);
        if (!datei.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray inhalt = datei.readAll();
        xmlDocPtr dokument = xmlReadMemory(inhalt.constData(), static_cast<int>(inhalt.size()), nullptr, nullptr,
                                           XML_PARSE_NONET | XML_PARSE_HUGE);
        if (!dokument)
            return -1;
        xmlFreeDoc(dokument);
        const double ms = CPUMs() - start;
        beste = beste < 0 ? ms : std::min(beste, ms);
    }
    return beste;
}

// The saved state file of the played tournament (written once).
QString GespeicherteDatei(benchmark::State& aState)
{
    Umgebung& umgebung = GUmgebung();
    const QString datei = umgebung.Pfad(QStringLiteral("gespeichert.xml"));
    if (!QFile::exists(datei) && !umgebung.DatenHub().SaveAsXML(datei)) {
        aState.SkipWithError("SaveAsXML");
        return QString();
    }
    return datei;
}

// The state file as the element writers build it as a document tree.
QByteArray DateiAlsBaum()
{
    TDaten& daten = GUmgebung().DatenHub();
    pugi::xml_document dokument;
    pugi::xml_node wurzel = NeuesXMLDokument(dokument);
    GetAsXML(wurzel, *daten.Turnier(), false, daten.TischListe(), XMLMitOstrabel());
    GetTischeAsXML(wurzel, daten.TischListe());
    return XMLDokumentAlsText(dokument);
}

double GSpeichernMs = -1;

void BM_Speichern(benchmark::State& aState)
{
    Umgebung& umgebung = GUmgebung();
    const QString datei = umgebung.Pfad(QStringLiteral("gespeichert.xml"));
    const double start = CPUMs();
    for (auto _ : aState) {
        if (!umgebung.DatenHub().SaveAsXML(datei)) {
            aState.SkipWithError("SaveAsXML");
            return;
        }
    }
    GSpeichernMs = (CPUMs() - start) / static_cast<double>(std::max<benchmark::IterationCount>(aState.iterations(), 1));
    QFile gespeichert(datei);
    if (!gespeichert.open(QIODevice::ReadOnly) || gespeichert.readAll() != DateiAlsBaum()) {
        aState.SkipWithError("the saved file differs from the document tree");
        return;
    }
    aState.counters["Spiele"] = umgebung.Spiele();
    aState.counters["MB"] = static_cast<double>(gespeichert.size()) / 1e6;
}

// The same file built as a document tree first, as it was written before.
void BM_SpeichernBaum(benchmark::State& aState)
{
    Umgebung& umgebung = GUmgebung();
    const QString datei = umgebung.Pfad(QStringLiteral("baum.xml"));
    const double start = CPUMs();
    for (auto _ : aState) {
        if (!SchreibeDateiAtomar(datei, DateiAlsBaum())) {
            aState.SkipWithError("SchreibeDateiAtomar");
            return;
        }
    }
    const double ms = (CPUMs() - start) / static_cast<double>(std::max<benchmark::IterationCount>(aState.iterations(), 1));
    if (GSpeichernMs > 0)
        aState.counters["Verhaeltnis_Baum"] = GSpeichernMs / ms;
}

void BM_SpeichernVoll(benchmark::State& aState)
{
    Umgebung& umgebung = GUmgebung();
    const QString datei = umgebung.Pfad(QStringLiteral("voll.xml"));
    qint64 bytes = 0;
    for (auto _ : aState) {
        const QByteArray inhalt = VollesDokument();
        bytes = inhalt.size();
        if (!SchreibeDateiAtomar(datei, inhalt))
            aState.SkipWithError("SchreibeDateiAtomar");
    }
    aState.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_VollesDokumentBauen(benchmark::State& aState)
{
    for (auto _ : aState)
        benchmark::DoNotOptimize(VollesDokument());
}

void BM_Laden(benchmark::State& aState)
{
    Umgebung& umgebung = GUmgebung();
    const QString datei = GespeicherteDatei(aState);
    if (datei.isEmpty())
        return;
    const double parsen = ParsenMs(datei);
    if (parsen < 0) {
        aState.SkipWithError("the state file does not parse");
        return;
    }
    // Every load of the same file gives the same tournament: the one the first load wrote.
    if (!umgebung.DatenHub().LadeTurnierdateiAusDatei(datei)) {
        aState.SkipWithError("LadeTurnierdateiAusDatei");
        return;
    }
    const QByteArray geladen = umgebung.DatenHub().GetTurnierdateiXML();
    const double start = CPUMs();
    for (auto _ : aState) {
        if (!umgebung.DatenHub().LadeTurnierdateiAusDatei(datei)) {
            aState.SkipWithError("LadeTurnierdateiAusDatei");
            return;
        }
    }
    const double mittel = (CPUMs() - start) / static_cast<double>(std::max<benchmark::IterationCount>(aState.iterations(), 1));
    if (umgebung.DatenHub().GetTurnierdateiXML() != geladen) {
        aState.SkipWithError("a load gave another tournament than the first load of the file");
        return;
    }
    aState.counters["Parsen_ms"] = parsen;
    aState.counters["Verhaeltnis_Parsen"] = mittel / parsen;
    aState.counters["MB"] = static_cast<double>(QFile(datei).size()) / 1e6;
}

// The child's part of BM_ErstesLaden: a new data hub in this fresh process loads aDatei, then
// loads it once more; prints the CPU milliseconds of both. Non-zero when a load fails.
int ErstesLadenImKind(const char* aDatei)
{
    QTemporaryDir ordner;
    SetzeProgrammVerzeichnis(ordner.path());
    Zustimmung zustimmung;
    TDaten* hub = TDaten::Create();
    hub->SetRueckfrage(&zustimmung);
    const QString datei = QString::fromLocal8Bit(aDatei);
    const auto seitenfehler = [] {
        rusage nutzung{};
        getrusage(RUSAGE_THREAD, &nutzung);
        return static_cast<double>(nutzung.ru_minflt + nutzung.ru_majflt);
    };
    double fehler = seitenfehler();
    double start = CPUMs();
    const bool geladen = static_cast<bool>(hub->LadeTurnierdateiAusDatei(datei));
    const double erstes = CPUMs() - start;
    const double fehlerErstes = seitenfehler() - fehler;
    fehler = seitenfehler();
    start = CPUMs();
    const bool wieder = geladen && static_cast<bool>(hub->LadeTurnierdateiAusDatei(datei));
    const double neu = CPUMs() - start;
    const double fehlerNeu = seitenfehler() - fehler;
    if (!geladen || !wieder || hub->Turnier() == nullptr) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    TurniersteuerungAbbauen();
    while (TDaten* daten = Daten())
        daten->Free();
    std::printf("%.3f %.3f %.0f %.0f\n", erstes, neu, fehlerErstes, fehlerNeu);
    return 0;
}

// The state file opened after a restart: this program started again for every iteration, the
// child's first load against its second (CPU time in the child).
void BM_ErstesLaden(benchmark::State& aState)
{
    const QString datei = GespeicherteDatei(aState);
    if (datei.isEmpty())
        return;
    std::vector<double> erste;
    std::vector<double> neue;
    std::vector<double> seitenfehlerErste;
    std::vector<double> seitenfehlerNeue;
    for (auto _ : aState) {
        QProcess kind;
        kind.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--erstes-laden"), datei});
        if (!kind.waitForFinished(120000) || kind.exitStatus() != QProcess::NormalExit || kind.exitCode() != 0) {
            const QByteArray meldung = "the child process failed to load the state file: " + kind.readAllStandardError().right(300);
            aState.SkipWithError(meldung.constData());
            return;
        }
        double erstes = -1;
        double neu = -1;
        double fehlerErstes = 0;
        double fehlerNeu = 0;
        if (std::sscanf(kind.readAllStandardOutput().constData(), "%lf %lf %lf %lf", &erstes, &neu, &fehlerErstes,
                        &fehlerNeu)
                != 4
            || neu <= 0) {
            aState.SkipWithError("the child process reported no times");
            return;
        }
        erste.push_back(erstes);
        neue.push_back(neu);
        seitenfehlerErste.push_back(fehlerErstes);
        seitenfehlerNeue.push_back(fehlerNeu);
    }
    const auto median = [](std::vector<double> aWerte) {
        std::sort(aWerte.begin(), aWerte.end());
        return aWerte[aWerte.size() / 2];
    };
    aState.counters["ErstesLaden_ms"] = median(erste);
    aState.counters["Neuladen_ms"] = median(neue);
    aState.counters["Verhaeltnis_Neuladen"] = median(erste) / median(neue);
    aState.counters["Seitenfehler_Erstes"] = median(seitenfehlerErste);
    aState.counters["Seitenfehler_Neu"] = median(seitenfehlerNeue);
}

void BM_Wiederherstellen(benchmark::State& aState)
{
    Umgebung& umgebung = GUmgebung();
    int angewendet = 0;
    int uebersprungen = 0;
    double gesamt = 0;
    for (auto _ : aState) {
        QElapsedTimer uhr;
        uhr.start();
        const auto eintraege = LeseJournalEintraege(umgebung.Journaldatei());
        if (!eintraege) {
            aState.SkipWithError("LeseJournalEintraege");
            break;
        }
        const auto bericht = TWiederherstellung::TurnierWiederherstellen(umgebung.Statusdatei(), *eintraege);
        if (!bericht) {
            aState.SkipWithError(bericht.error().toStdString().c_str());
            break;
        }
        angewendet = bericht->Angewendet;
        uebersprungen = bericht->Uebersprungen;
        gesamt += static_cast<double>(uhr.nsecsElapsed()) / 1e6;
    }
    aState.counters["Journalzeilen"] = umgebung.Journalzeilen();
    aState.counters["Angewendet"] = angewendet;
    GWiederherstellenMs = gesamt / static_cast<double>(std::max<benchmark::IterationCount>(aState.iterations(), 1));
    aState.counters["Uebersprungen"] = uebersprungen;
}

// Saving a hub that loaded the state file with its participant list (first argument 1) or
// without it (0), straight into text (second argument 0) or as a document tree first (1).
double GSpeichernGeladenMs[2][2] = {{-1, -1}, {-1, -1}};

void BM_SpeichernNachLaden(benchmark::State& aState)
{
    Umgebung& umgebung = GUmgebung();
    const bool mitListe = aState.range(0) != 0;
    const bool baum = aState.range(1) != 0;
    const QString datei = GespeicherteDatei(aState);
    if (datei.isEmpty())
        return;
    QFile gespeichert(datei);
    if (!gespeichert.open(QIODevice::ReadOnly)) {
        aState.SkipWithError("the state file cannot be read");
        return;
    }
    QByteArray inhalt = gespeichert.readAll();
    if (!mitListe) {
        const qsizetype anfang = inhalt.indexOf("<Teilnehmer>");
        const QByteArray ende = "</Teilnehmer>\n";
        const qsizetype schluss = inhalt.indexOf(ende, anfang);
        if (anfang < 0 || schluss < 0) {
            aState.SkipWithError("the state file has no participant list");
            return;
        }
        inhalt.replace(anfang, schluss + ende.size() - anfang, "<Teilnehmer />\n");
    }
    if (!umgebung.DatenHub().LadeTurnierdatei(inhalt)) {
        aState.SkipWithError("LadeTurnierdatei");
        return;
    }
    const QString ziel = umgebung.Pfad(QStringLiteral("nachladen.xml"));
    const double start = CPUMs();
    for (auto _ : aState) {
        if (!(baum ? SchreibeDateiAtomar(ziel, DateiAlsBaum()) : umgebung.DatenHub().SaveAsXML(ziel))) {
            aState.SkipWithError("SaveAsXML");
            return;
        }
    }
    const double ms = (CPUMs() - start) / static_cast<double>(std::max<benchmark::IterationCount>(aState.iterations(), 1));
    const double* vergleich = GSpeichernGeladenMs[baum ? 1 : 0];
    GSpeichernGeladenMs[baum ? 1 : 0][mitListe ? 1 : 0] = ms;
    aState.counters["MB"] = static_cast<double>(QFileInfo(ziel).size()) / 1e6;
    if (vergleich[0] > 0 && vergleich[1] > 0)
        aState.counters["Verhaeltnis_OhneListe"] = vergleich[0] / vergleich[1];
}

bool KopiereOrdner(const QString& aVon, const QString& aNach)
{
    QDir(aNach).removeRecursively();
    QDirIterator it(aVon, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString datei = it.next();
        const QString ziel = aNach + QLatin1Char('/') + QDir(aVon).relativeFilePath(datei);
        QDir().mkpath(QFileInfo(ziel).absolutePath());
        if (!QFile::copy(datei, ziel))
            return false;
    }
    return true;
}

void BM_WiederherstellenDialog(benchmark::State& aState)
{
    Umgebung& umgebung = GUmgebung();
    TDaten& daten = umgebung.DatenHub();
    const bool mitAnsichten = aState.range(0) != 0;
    // The tournament's folder as the program leaves it, kept aside to start every run from.
    TTurnier* turnier = daten.Turnier();
    QString ordner = turnier->BackupVerz();
    ordner.chop(1);
    const QString ordnername = QFileInfo(ordner).fileName();
    const QString backup = daten.BackupVerz();
    const QString journal = turnier->BackupVerz() + StatusdateiName(turnier->Turnierstart());
    const QString vorlage = umgebung.Pfad(QStringLiteral("vorlage"));
    if (!QFileInfo::exists(vorlage)) {
        QFile::remove(journal);
        if (!QFile::copy(umgebung.Journaldatei(), journal) || !QFile::copy(umgebung.Statusdatei(), backup + ordnername + QStringLiteral(".xml"))
            || !KopiereOrdner(ordner, vorlage)) {
            aState.SkipWithError("Turnierordner");
            return;
        }
    }
    // Each run starts from the folder as it was (an earlier run cut its journal).
    if (!KopiereOrdner(vorlage, ordner)) {
        aState.SkipWithError("Turnierordner");
        return;
    }
    auto eintraege = LeseJournalEintraege(journal);
    if (!eintraege || eintraege->empty()) {
        aState.SkipWithError("LeseJournalEintraege");
        return;
    }

    TAufrufProtokoll protokoll;
    RecordingHauptfenster fenster(QStringLiteral("Hauptfenster"), protokoll);
    std::vector<std::unique_ptr<RecordingRollOut>> rollOuts;
    std::vector<std::unique_ptr<RecordingFrame>> frames;
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        rollOuts.push_back(std::make_unique<RecordingRollOut>(QStringLiteral("RollOut%1").arg(slot), protokoll));
        fenster.RollOuts[slot] = rollOuts.back().get();
    }
    daten.SetHauptfenster(mitAnsichten ? &fenster : nullptr);

    TWiederherstellungsAuftrag auftrag;
    auftrag.BackupVerz = backup;
    auftrag.Ordnername = ordnername;
    auftrag.Journal = journal;
    auftrag.Eintraege = std::move(*eintraege);
    auftrag.Bis = static_cast<qsizetype>(auftrag.Eintraege.size()) / 2;
    if (mitAnsichten) {
        // The main window builds a frame per discipline of the tournament it shows.
        auftrag.TurnierAnzeigen = [&] {
            frames.clear();
            TTurnier* t = Daten()->Turnier();
            for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
                if (TDisziplin* d = t->Disziplin(slot)) {
                    frames.push_back(std::make_unique<RecordingFrame>(QStringLiteral("Frame%1").arg(slot), protokoll, d));
                    d->SetFrame(frames.back().get());
                }
            }
        };
    }
    double gesamt = 0;
    int geloescht = 0;
    qint64 archivBytes = 0;
    for (auto _ : aState) {
        aState.PauseTiming();
        const bool kopiert = KopiereOrdner(vorlage, ordner);
        QDir(backup + QStringLiteral("archive")).removeRecursively();
        protokoll.Clear();
        aState.ResumeTiming();
        if (!kopiert) {
            aState.SkipWithError("Turnierordner");
            break;
        }
        QElapsedTimer uhr;
        uhr.start();
        const auto ergebnis = LaufendesTurnierWiederherstellen(auftrag);
        gesamt += static_cast<double>(uhr.nsecsElapsed()) / 1e6;
        if (!ergebnis) {
            aState.SkipWithError(ergebnis.error().toStdString().c_str());
            break;
        }
        geloescht = static_cast<int>(ergebnis->Geloescht.size());
        archivBytes = QFileInfo(ergebnis->Archiv).size();
    }
    daten.SetHauptfenster(nullptr);
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        if (TDisziplin* d = daten.Turnier() ? daten.Turnier()->Disziplin(slot) : nullptr)
            d->SetFrame(nullptr);
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(aState.iterations(), 1));
    const double ms = gesamt / n;
    aState.counters["Journalzeilen"] = static_cast<double>(auftrag.Eintraege.size());
    aState.counters["Geloescht"] = geloescht;
    aState.counters["Archiv_MB"] = static_cast<double>(archivBytes) / 1e6;
    aState.counters["Ansichtsaufrufe"] = static_cast<double>(protokoll.Eintraege().size());
    if (!mitAnsichten) {
        GOhneAnsichtenMs = ms;
    } else if (GOhneAnsichtenMs > 0) {
        aState.counters["Anteil_Ansichten"] = std::max(0.0, (ms - GOhneAnsichtenMs) / ms);
    }
    if (GWiederherstellenMs > 0)
        aState.counters["Verhaeltnis_Wiederherstellen"] = ms / GWiederherstellenMs;
}

} // namespace

// In this order: the restore and the loads replace the played tournament the saves write, and
// the first load replaces the data hub itself.
BENCHMARK(BM_Speichern)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpeichernBaum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpeichernVoll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VollesDokumentBauen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Wiederherstellen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WiederherstellenDialog)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Laden)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpeichernNachLaden)->Args({1, 0})->Args({0, 0})->Args({1, 1})->Args({0, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ErstesLaden)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // The memory set-up of the program's start, in the benchmark and in its children.
    SpeicherEinrichten();
    if (argc == 3 && std::strcmp(argv[1], "--erstes-laden") == 0) {
        QCoreApplication app(argc, argv);
        return ErstesLadenImKind(argv[2]);
    }
    if (NimmSchalter(argc, argv, "--klein"))
        GGroesse = TGroesse{2, 16, 3, 8, 200};
    return BenchmarkMain(argc, argv);
}
