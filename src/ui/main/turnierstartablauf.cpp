#include "ui/main/turnierstartablauf.h"

#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include "db/tpostgresqldatenbank.h"
#include "engines/anmeldeaenderungen.h"
#include "engines/neuesturnier.h"
#include "engines/tturniercontroller.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tturnier.h"
#include "model/voranmeldungsteamzaehler.h"
#include "model/xmlfunktionen.h"
#include "ui/dialogs/tturnierstartdlg.h"
#include "utility/nxfunktionsspur.h"
#include "utility/nxlogging.h"
#include "utility/tdatamoduletranslation.h"

namespace {

const QString kModulTurnierstartablauf = QStringLiteral("FormTurnier");
constexpr int kSlotDYP = 10;

QString IDS(const char* aID)
{
    const QString id = QString::fromLatin1(aID);
    if (const TDataModuleTranslation* modul = DataModuleTranslation())
        return modul->GetTextOrDefault(id);
    return TTextKatalog::Text(QStringLiteral("DataModuleTranslation"), id, TSprache::Deutsch);
}

// The tournament files as they were when a set-up chain began: the confirm of the tournament
// dialog and the table assignment write them before the chain is through, and a cancelled chain
// puts back what they replaced. A chain that goes through keeps what it wrote.
class TTurnierdateienWache
{
public:
    explicit TTurnierdateienWache(TDaten& aDaten) : FDaten(aDaten) { FDaten.TurnierdateienMerken(); }
    ~TTurnierdateienWache() { FDaten.TurnierdateienVergessen(); }
    TTurnierdateienWache(const TTurnierdateienWache&) = delete;
    TTurnierdateienWache& operator=(const TTurnierdateienWache&) = delete;

    // The chain was cancelled; a file that cannot be put back is named to the director.
    void Zuruecklegen(ITurnierstartDialoge& aDialoge)
    {
        if (const auto zurueck = FDaten.TurnierdateienZuruecklegen(); !zurueck)
            aDialoge.Warnung(zurueck.error());
    }

private:
    TDaten& FDaten;
};

// A text of the start chain's own in the program's language.
QString StartablaufText(const char* aID)
{
    return TTextKatalog::Text(kModulTurnierstartablauf, QString::fromLatin1(aID), AktiveSprache());
}

// A live pre-registration whose creation the central database has not answered yet: it goes
// there when the server answers while the program runs, and otherwise the next time it is
// opened and saved with the server answering (its edit posts the creation then). One that has
// its central id sends its changes through the database worker: while the central database does
// not answer (the worker's last try failed, or no database object could be made yet) they wait
// there, sent when the server answers, or from the program's pending file at the next start.
// The director hears either.
QString ZentralNochOffen(const TDaten& aDaten)
{
    const TTurnier* turnier = aDaten.Turnier();
    if (!turnier || !aDaten.MitDatenbank() || !turnier->Liveturnier())
        return QString();
    if (turnier->ID() <= 0)
        return QLatin1Char('\n') + StartablaufText("VoranmeldungZentralOffen");
    // The state the worker's last try left (the object is shared with it and reads it atomically).
    if (const TPostgreSQLDatenbank* db = GDatenbank(); db && !db->GetDBError())
        return QString();
    return QLatin1Char('\n') + StartablaufText("VoranmeldungAenderungenWarten");
}

} // namespace

TTurnierstartAblauf::TTurnierstartAblauf(TDaten& aDaten, ITurnierstartDialoge& aDialoge)
    : FDaten(aDaten), FDialoge(aDialoge)
{
}

bool TTurnierstartAblauf::ZeigeTurnierStartDialog()
{
    // A cancelled chain comes back here: a loop rather than the chains calling the screen again.
    for (;;) {
        const TNxFunktionsSpur spur(getDefaultLogger(), kModulTurnierstartablauf, QStringLiteral("ZeigeTurnierStartDialog"));
        const int auswahl = FDialoge.Startdialog();
        if (auswahl < 0)
            return true;
        DiensteStarten();
        bool fertig = true;
        switch (auswahl) {
        case AuswahlNeuesTurnier:
            fertig = NeuesTurnierAnlegen();
            break;
        case AuswahlTurnierdatei:
            fertig = AltesTurnierLaden(QString());
            break;
        case AuswahlWiederherstellen:
            fertig = LaufendesTurnierLaden();
            break;
        case AuswahlNeueVoranmeldungen:
            NeueVoranmeldungenAnlegen();
            fertig = false;
            break;
        case AuswahlVoranmeldungenBearbeiten:
            VoranmeldungenLaden();
            fertig = false;
            break;
        default:
            break;
        }
        if (fertig)
            return false;
    }
}

void TTurnierstartAblauf::DiensteStarten()
{
    // Once per run: a return to the start screen finds them running.
    if (FDiensteGestartet)
        return;
    FDiensteGestartet = true;
    FDaten.StarteBackgroundWorker();
    FDaten.StarteStatusWorker();
    FDaten.StarteUploadThread();
    if (FDaten.Einstellungen().Multiuser() && FDaten.MultiuserServer())
        FDaten.StarteMultiuserServer();
}

void TTurnierstartAblauf::TurnierAufgeben(bool aNeu)
{
    TTurnier* turnier = FDaten.Turnier();
    if (!turnier)
        return;
    if (IWorkerBus* bus = WorkerBus(); bus && FDaten.MitDatenbank())
        bus->Post(WorkerTaskDatenbank, aNeu ? NachrichtTurnierAufgeben : NachrichtTurnierZuruecksetzen,
                  QVariant::fromValue<quint64>(turnier->Ladenummer()));
    // The pre-registration's creation it continued goes back to the pre-registration, and the one
    // it posted for it never goes out: its folder carries it no longer.
    if (aNeu && (FDaten.VoranmeldungsWurzel(turnier->Ladenummer()) != turnier->Ladenummer()
                 || FDaten.VoranmeldungsanlageSelbstGetragen(turnier->Ladenummer())))
        FDaten.VoranmeldungsanlageVergessen(turnier->BackupVerz());
    TurnierVerwerfen(FDaten);
}

void TTurnierstartAblauf::TurnierUebernehmen(TTurnier* aTurnier)
{
    if (aTurnier == FDaten.Turnier())
        return;
    // The hub owns every tournament the dialog can hand back; only "none" can differ.
    if (!aTurnier) {
        TurnierVerwerfen(FDaten);
    }
}

void TTurnierstartAblauf::TurnierAbschliessen()
{
    FDialoge.Anmeldung(true, false, -1);
    if (TTurnier* turnier = FDaten.Turnier()) {
        ControllerSetzen(turnier);
        FDaten.SetXMLDatei(FDaten.BackupVerz() + turnier->Dateiname() + QStringLiteral(".xml"));
        if (const auto gespeichert = FDaten.SaveAsXML(); !gespeichert)
            getDefaultLogger()->error(kModulTurnierstartablauf, gespeichert.error(), NXLCAT_NONE);
    }
    FDialoge.TurnierAnzeigen();
}

bool TTurnierstartAblauf::NichtGespeichert(const TTurnierdialogErgebnis& aDialog)
{
    // A tournament whose folder or file cannot be made would run without its backup: the
    // director hears why, and the chain goes back to the start screen.
    if (aDialog.Abgebrochen || aDialog.Speicherfehler.isEmpty())
        return false;
    FDialoge.Warnung(aDialog.Speicherfehler);
    return true;
}

bool TTurnierstartAblauf::NeuesTurnierAnlegen()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTurnierstartablauf, QStringLiteral("NeuesTurnierAnlegen"));
    TTurnierdateienWache dateien(FDaten);
    const TTurnierdialogErgebnis dialog = FDialoge.Turnierdialog(nullptr, false, false);
    bool abgebrochen = dialog.Abgebrochen || NichtGespeichert(dialog);
    TurnierUebernehmen(dialog.Turnier);
    TTurnier* turnier = FDaten.Turnier();
    if (!abgebrochen && turnier && turnier->MultiTableTurnier())
        abgebrochen = FDialoge.Multitabledialog(*turnier, false);
    if (!abgebrochen && turnier && FDaten.Einstellungen().OstrabelEdition() && turnier->Disziplin(kSlotDYP))
        abgebrochen = FDialoge.OstrabelDYPDialog(*turnier);
    if (!abgebrochen)
        abgebrochen = FDialoge.Tischzuordnung(false);
    if (abgebrochen || !FDaten.Turnier()) {
        TurnierAufgeben(true);
        dateien.Zuruecklegen(FDialoge);
        return false;
    }
    TurnierAbschliessen();
    return true;
}

bool TTurnierstartAblauf::AltesTurnierLaden(const QString& aDatei)
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTurnierstartablauf, QStringLiteral("AltesTurnierLaden"));
    const QString datei = aDatei.isEmpty() ? FDialoge.TurnierdateiWaehlen() : aDatei;
    if (datei.isEmpty() || !QFileInfo::exists(datei))
        return false;
    // The loader reads and checks tables and tournament before it installs anything.
    if (const auto geladen = FDaten.LadeTurnierdateiAusDatei(datei); !geladen) {
        FDialoge.Warnung(geladen.error());
        return false;
    }
    ControllerSetzen(FDaten.Turnier());
    TTurnierdateienWache dateien(FDaten);
    const TTurnierdialogErgebnis dialog = FDialoge.Turnierdialog(FDaten.Turnier(), false, false);
    bool abgebrochen = dialog.Abgebrochen || NichtGespeichert(dialog);
    TurnierUebernehmen(dialog.Turnier);
    if (!abgebrochen)
        abgebrochen = FDialoge.Tischzuordnung(false);
    if (abgebrochen || !FDaten.Turnier()) {
        TurnierAufgeben();
        // The file's tables go with its tournament.
        FDaten.ClearTische();
        dateien.Zuruecklegen(FDialoge);
        return false;
    }
    TurnierAbschliessen();
    return true;
}

bool TTurnierstartAblauf::LaufendesTurnierLaden()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTurnierstartablauf, QStringLiteral("LaufendesTurnierLaden"));
    // A folder without journal is loaded through the tournament file chain, which may be
    // cancelled in turn: then no tournament is left.
    const bool wiederhergestellt = FDialoge.Wiederherstellen() && FDaten.Turnier();
    if (!wiederhergestellt) {
        TurnierVerwerfen(FDaten);
        FDaten.ClearTische();
    }
    return wiederhergestellt;
}

void TTurnierstartAblauf::VoranmeldungSpeichern()
{
    // The tournament dialog's confirm asked already; a file that came into the place since (a
    // second instance) is asked about here.
    QString ersetzen;
    for (TTurnier* turnier = FDaten.Turnier(); turnier; turnier = FDaten.Turnier()) {
        const QString ziel = FDaten.VoranmeldungsdateiPfad(turnier->Name(), turnier->Turnierstart());
        if (ziel == ersetzen || !TDaten::ErsetztAndereVoranmeldung(ziel, turnier))
            break;
        if (FDialoge.Frage(VoranmeldungErsetzenFrage(ziel))) {
            ersetzen = ziel;
            break;
        }
        // Its edit keeps the tournament (also when cancelled); the place is looked at again.
        (void)FDialoge.Turnierdialog(turnier, true, false);
    }
    if (!FDaten.Turnier())
        return;
    if (const auto gespeichert = FDaten.SaveVoranmeldungAsXML(ersetzen); !gespeichert) {
        FDialoge.Warnung(gespeichert.error());
        return;
    }
    QString text = IDS("IDS_414") + QLatin1Char(' ') + FDaten.XMLDatei() + QLatin1Char(' ') + IDS("IDS_415");
    const TTurnier::TVoranmeldungsumzug& umzug = FDaten.Turnier()->Voranmeldungsumzug();
    if (!umzug.Alt.isEmpty() && !umzug.Archiv.isEmpty())
        text += QLatin1Char('\n') + StartablaufText("VoranmeldungImArchiv").arg(umzug.Alt, umzug.Archiv);
    else if (!umzug.Alt.isEmpty())
        text += QLatin1Char('\n') + StartablaufText("VoranmeldungBleibtLiegen").arg(umzug.Fehler);
    text += ZentralNochOffen(FDaten);
    FDialoge.Information(text);
}

void TTurnierstartAblauf::NeueVoranmeldungenAnlegen()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTurnierstartablauf, QStringLiteral("NeueVoranmeldungenAnlegen"));
    const TTurnierdialogErgebnis dialog = FDialoge.Turnierdialog(nullptr, true, false);
    TurnierUebernehmen(dialog.Turnier);
    if (dialog.Abgebrochen || !FDaten.Turnier()) {
        TurnierAufgeben();
    } else {
        FDialoge.Anmeldung(true, true, -1);
        VoranmeldungSpeichern();
        // The pre-registration lives on in its file; the start screen comes next. What it posted
        // to the central database still goes there (the worker is not reset), and the central id
        // its creation brings reaches its file.
        TurnierVerwerfen(FDaten);
        FDaten.LadeVoranmeldungen();
    }
}

void TTurnierstartAblauf::VoranmeldungenLaden()
{
    const TNxFunktionsSpur spur(getDefaultLogger(), kModulTurnierstartablauf, QStringLiteral("VoranmeldungenLaden"));
    const QString datei = FDialoge.VoranmeldungsdateiWaehlen(FDaten.VoranmeldungenVerz());
    if (datei.isEmpty() || !QFileInfo::exists(datei))
        return;
    bool abgebrochen = false;
    QFile eingabe(datei);
    pugi::xml_document dokument;
    const auto wurzel = eingabe.open(QIODevice::ReadOnly) ? LeseXMLWurzel(dokument, eingabe.readAll())
                                                          : tl::expected<pugi::xml_node, QString>(tl::make_unexpected(eingabe.errorString()));
    auto turnier = std::make_unique<TTurnier>();
    const auto gelesen = wurzel ? SetVoranmeldungenFromXML(*wurzel, *turnier, true)
                                : tl::expected<bool, QString>(tl::make_unexpected(wurzel.error()));
    if (!gelesen) {
        FDialoge.Warnung(gelesen.error());
        abgebrochen = true;
    } else if (!*gelesen) {
        FDialoge.Warnung(QStringLiteral("Voranmeldungsdateien früherer Quib-Versionen sind mit der aktuellen Version nicht kompatibel!"));
        abgebrochen = true;
    }
    if (!abgebrochen) {
        // Its own file: saved under the same name and date, it replaces this one and no other.
        turnier->SetEigeneVoranmeldungsdatei(datei);
        // Saved in this run before the central database answered its creation: this opening
        // continues that one, and what it sends runs under the id the creation brings.
        FDaten.VoranmeldungFortsetzen(*turnier, datei);
        // Its new teams count on above those of the tournaments made from it: they share its
        // central tournament.
        TeamZaehlerUeberVoranmeldung(FDaten, QFileInfo(datei).fileName(), turnier->ID());
        FDaten.SetTurnier(std::move(turnier));
        // Its players are entered as a registration enters them: none is offered a discipline
        // he is pre-registered in.
        anmeldung::VoranmeldungenEintragen(*FDaten.Turnier());
        ControllerSetzen(FDaten.Turnier());
        const TTurnierdialogErgebnis dialog = FDialoge.Turnierdialog(FDaten.Turnier(), true, false);
        abgebrochen = dialog.Abgebrochen;
        TurnierUebernehmen(dialog.Turnier);
    }
    if (!abgebrochen && FDaten.Turnier()) {
        FDialoge.Anmeldung(true, true, -1);
        VoranmeldungSpeichern();
    }
    // Its edit was posted to the central database and still goes there: the worker is not
    // reset. It tells the tournaments apart by their load numbers, so nothing of this one reaches
    // the next one.
    TurnierVerwerfen(FDaten);
    FDaten.LadeVoranmeldungen();
}
