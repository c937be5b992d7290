// A large tournament saved, loaded and restored: 16 disciplines of 128 teams, each with seven
// Swiss rounds and a knock-out bracket (single and double in turn) played up to its last round,
// about 10,000 matches. Measured: writing the state file, building and writing the whole
// tournament in full form, loading the state file again into the hub that holds it (with the
// counter "Verhaeltnis_Parsen": the load against a bare parse of the same file in the same
// process), the first load into a fresh hub (with "Verhaeltnis_Neuladen": against loading it
// once more into that hub), and the restore that loads the state file, reads every discipline's
// last snapshot and replays a 10,000-line journal. Then the restore as the restore dialog runs it,
// from the tournament's backup folder to the journal entry in the middle: the journal check, the
// archive of the whole folder, the newer snapshots deleted, the state file, the snapshots, the
// replay, the journal cut; without views and with them (a main window and control panels and a
// frame per discipline), with the counters "Anteil_Ansichten" (the views' share of the time) and
// "Verhaeltnis_Wiederherstellen" (against the restore above).
// "--klein" plays a small tournament (the ctest smoke run).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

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

// Milliseconds of the fastest of three bare parses of aDatei (read from disk and parsed into
// a document, nothing built from it); -1 when the file does not parse.
double ParsenMs(const QString& aDatei)
{
    double beste = -1;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer uhr;
        uhr.start();
        QFile datei(aDatei);
        if (!datei.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray inhalt = datei.readAll();
        pugi::xml_document dokument;
        if (!dokument.load_buffer(inhalt.constData(), static_cast<size_t>(inhalt.size())))
            return -1;
        const double ms = static_cast<double>(uhr.nsecsElapsed()) / 1e6;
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

void BM_Speichern(benchmark::State& aState)
{
    Umgebung& umgebung = GUmgebung();
    const QString datei = umgebung.Pfad(QStringLiteral("gespeichert.xml"));
    for (auto _ : aState) {
        if (!umgebung.DatenHub().SaveAsXML(datei))
            aState.SkipWithError("SaveAsXML");
    }
    aState.counters["Spiele"] = umgebung.Spiele();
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
    double summe = 0;
    for (auto _ : aState) {
        QElapsedTimer uhr;
        uhr.start();
        if (!umgebung.DatenHub().LadeTurnierdateiAusDatei(datei)) {
            aState.SkipWithError("LadeTurnierdateiAusDatei");
            break;
        }
        summe += static_cast<double>(uhr.nsecsElapsed()) / 1e6;
    }
    const double mittel = summe / static_cast<double>(std::max<benchmark::IterationCount>(aState.iterations(), 1));
    aState.counters["Parsen_ms"] = parsen;
    aState.counters["Verhaeltnis_Parsen"] = mittel / parsen;
    aState.counters["MB"] = static_cast<double>(QFile(datei).size()) / 1e6;
}

// The state file opened after a restart: a data hub that knows none of its players yet. The
// hub is replaced outside the timed part; the reload into the same hub follows untimed.
void BM_ErstesLaden(benchmark::State& aState)
{
    const QString datei = GespeicherteDatei(aState);
    if (datei.isEmpty())
        return;
    static Zustimmung zustimmung; // outlives the hub, which the teardown frees
    double erstes = 0;
    double neu = 0;
    for (auto _ : aState) {
        aState.PauseTiming();
        while (TDaten* daten = Daten())
            daten->Free();
        TDaten* hub = TDaten::Create();
        hub->SetRueckfrage(&zustimmung);
        aState.ResumeTiming();

        QElapsedTimer uhr;
        uhr.start();
        const bool geladen = static_cast<bool>(hub->LadeTurnierdateiAusDatei(datei));
        erstes += static_cast<double>(uhr.nsecsElapsed()) / 1e6;

        aState.PauseTiming();
        uhr.restart();
        const bool wieder = geladen && static_cast<bool>(hub->LadeTurnierdateiAusDatei(datei));
        neu += static_cast<double>(uhr.nsecsElapsed()) / 1e6;
        aState.ResumeTiming();
        if (!wieder) {
            aState.SkipWithError("LadeTurnierdateiAusDatei");
            break;
        }
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(aState.iterations(), 1));
    aState.counters["Neuladen_ms"] = neu / n;
    aState.counters["Verhaeltnis_Neuladen"] = neu > 0 ? erstes / neu : -1;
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
BENCHMARK(BM_SpeichernVoll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VollesDokumentBauen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Wiederherstellen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WiederherstellenDialog)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Laden)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ErstesLaden)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (NimmSchalter(argc, argv, "--klein"))
        GGroesse = TGroesse{2, 16, 3, 8, 200};
    return BenchmarkMain(argc, argv);
}
