#include "engines/twiederherstellung_ablauf.h"

#include <QFileInfo>

#include "engines/ansichtshilfen.h"
#include "engines/tdisziplin.h"
#include "engines/tvorrunde.h"
#include "engines/twiederherstellung_auswahl.h"
#include "engines/vorrundenende.h"
#include "model/ports/idisziplinframeport.h"
#include "model/ports/idisziplinrolloutport.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tdatendateien.h"
#include "model/tstatuszeile.h"
#include "utility/nxlogging.h"

namespace {

const QString kModulTwiederherstellungAblauf = QStringLiteral("TTurnierWiederherstellenDlg");
constexpr int SlotGDTwiederherstellungAblauf = TDisziplin::SlotGD;
constexpr int SlotGETwiederherstellungAblauf = TDisziplin::SlotGE;
constexpr int SlotDYTwiederherstellungAblauf = TDisziplin::SlotDY;
constexpr int KategorieGemeinsamTwiederherstellungAblauf = 5;

// The restore flag and the hourglass for the whole restore, reset on every way out.
class TWiederherstellungsmodus
{
public:
    TWiederherstellungsmodus()
    {
        if (TDaten* daten = Daten()) {
            daten->SetFlagWiederherstellungsmodus(true);
            if (IHauptfensterPort* fenster = daten->Hauptfenster())
                fenster->SetSanduhr(true);
        }
    }
    ~TWiederherstellungsmodus()
    {
        if (TDaten* daten = Daten()) {
            daten->SetFlagWiederherstellungsmodus(false);
            if (IHauptfensterPort* fenster = daten->Hauptfenster())
                fenster->SetSanduhr(false);
        }
    }
    TWiederherstellungsmodus(const TWiederherstellungsmodus&) = delete;
    TWiederherstellungsmodus& operator=(const TWiederherstellungsmodus&) = delete;
};

TRollOutPhase NachRundensystem(const TDisziplin& aDisziplin)
{
    switch (aDisziplin.RundenSystem()) {
    case 1:
        return TRollOutPhase::GruppenLaeuft;
    case 2:
        return TRollOutPhase::MonsterDYPLaeuft;
    default:
        return TRollOutPhase::Laeuft;
    }
}

void Exklusiv(const TWiederherstellungsAuftrag& aAuftrag, const std::function<void()>& aArbeit)
{
    if (aAuftrag.JournalExklusiv)
        aAuftrag.JournalExklusiv(aArbeit);
    else
        aArbeit();
}

} // namespace

TRollOutPhase PhaseNachWiederherstellung(const TTurnier& aTurnier, const TDisziplin& aDisziplin)
{
    if (!aDisziplin.Gestartet())
        return TRollOutPhase::Unveraendert;
    const int slot = aDisziplin.ID();
    if (aDisziplin.Beendet())
        return TRollOutPhase::Beendet;
    if (aDisziplin.VorrundeBeendet()) {
        if (slot == SlotGDTwiederherstellungAblauf || slot == SlotGETwiederherstellungAblauf || aDisziplin.Kategorie() == KategorieGemeinsamTwiederherstellungAblauf)
            return TRollOutPhase::Versteckt;
        return TRollOutPhase::KORundeLaeuft;
    }
    if (aTurnier.MultiTableTurnier()) {
        if (slot >= TTurnier::ErsterFreierSlot && aDisziplin.Kategorie() == KategorieGemeinsamTwiederherstellungAblauf)
            return TRollOutPhase::Laeuft;
        if (slot == SlotDYTwiederherstellungAblauf)
            return NachRundensystem(aDisziplin);
        return TRollOutPhase::Unveraendert;
    }
    if (aDisziplin.Einzel()) {
        if (!aTurnier.GemeinsameVorrundeEinzel() || slot >= TTurnier::ErsterFreierSlot)
            return NachRundensystem(aDisziplin);
        return slot == SlotGETwiederherstellungAblauf ? TRollOutPhase::Laeuft : TRollOutPhase::Unveraendert;
    }
    if (!aTurnier.GemeinsameVorrundeDoppel() || slot >= TTurnier::ErsterFreierSlot || slot == SlotDYTwiederherstellungAblauf)
        return NachRundensystem(aDisziplin);
    return slot == SlotGDTwiederherstellungAblauf ? TRollOutPhase::Laeuft : TRollOutPhase::Unveraendert;
}

void SetzePhase(IDisziplinRollOutPort& aRollOut, TRollOutPhase aPhase)
{
    switch (aPhase) {
    case TRollOutPhase::Unveraendert:
        return;
    case TRollOutPhase::DYPGelost:
        aRollOut.SetDYPGelost();
        return;
    case TRollOutPhase::Laeuft:
        aRollOut.SetLaeuft();
        return;
    case TRollOutPhase::GruppenLaeuft:
        aRollOut.SetGruppenLaeuft();
        return;
    case TRollOutPhase::MonsterDYPLaeuft:
        aRollOut.SetMonsterDYPLaeuft();
        return;
    case TRollOutPhase::VorKORunde:
        aRollOut.SetVorKORunde();
        return;
    case TRollOutPhase::KORundeLaeuft:
        aRollOut.SetKORundeLaeuft();
        return;
    case TRollOutPhase::Beendet:
        aRollOut.SetBeendet();
        return;
    case TRollOutPhase::Versteckt:
        aRollOut.SetVisible(false);
        return;
    }
}

bool NachmeldungOffen(const TDisziplin& aDisziplin, TRollOutPhase aPhase)
{
    const TVorrunde* runde = aDisziplin.AktRunde();
    const bool ersteRunde = runde && runde->Rundennummer() == 1 && runde->Gestartet() && !runde->Beendet();
    return aPhase == TRollOutPhase::MonsterDYPLaeuft || (aPhase == TRollOutPhase::Laeuft && ersteRunde);
}

void MeldungenDerGespeistenAusblenden(const TTurnier& aTurnier, int aGemeinsamerSlot)
{
    const bool einzel = aGemeinsamerSlot == SlotGETwiederherstellungAblauf;
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        TDisziplin* disziplin = aTurnier.Disziplin(slot);
        if (disziplin && slot != aGemeinsamerSlot && disziplin->Einzel() == einzel
            && disziplin->Kategorie() != KategorieGemeinsamTwiederherstellungAblauf)
            disziplin->SetZeigeMeldungenInfo(false);
    }
}

void AnsichtenNachWiederherstellung(const TTurnier& aTurnier)
{
    TDaten* daten = Daten();
    if (!daten)
        return;
    IHauptfensterPort* fenster = daten->Hauptfenster();
    // The matches go onto their tables, round tabs, the waiting list and the re-call area one by
    // one; the overview is stacked once at the end.
    const bool alterFlag = daten->FlagUpdateSpieleUebersicht();
    daten->SetFlagUpdateSpieleUebersicht(false);
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        TDisziplin* disziplin = aTurnier.Disziplin(slot);
        if (!disziplin || !disziplin->Gestartet() || disziplin->Beendet())
            continue;
        disziplin->UpdateAnsichtAfterXML();
        if (IDisziplinFramePort* frame = disziplin->Frame()) {
            if (disziplin->VorrundeBeendet())
                frame->UpdateRollOutEndrunde();
            else
                frame->UpdateRollOut(false);
        }
    }
    daten->SetFlagUpdateSpieleUebersicht(alterFlag);
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        TDisziplin* disziplin = aTurnier.Disziplin(slot);
        if (IDisziplinFramePort* frame = disziplin && disziplin->Gestartet() ? disziplin->Frame() : nullptr)
            frame->UpdateTabelle();
    }
    if (fenster) {
        fenster->UebersichtAnpassen();
        fenster->UpdateSpieleUebersicht();
        fenster->UpdateWiederaufrufe(false);
    }
    ansichtshilfen::TabellenUebersichten();
}

namespace {

tl::expected<TWiederherstellungsErgebnis, QString> WiederherstellenImModus(const TWiederherstellungsAuftrag& aAuftrag)
{
    const TWiederherstellungsmodus modus;
    TDaten* daten = Daten();
    if (!daten)
        return tl::make_unexpected(QStringLiteral("Keine Turnierdaten"));
    const auto& eintraege = aAuftrag.Eintraege;
    if (aAuftrag.Bis < 0 || aAuftrag.Bis >= static_cast<qsizetype>(eintraege.size()))
        return tl::make_unexpected(QStringLiteral("Kein Eintrag des Journals gewählt"));
    const TTurnierFortschritt& punkt = eintraege[static_cast<std::size_t>(aAuftrag.Bis)];
    TWiederherstellungsErgebnis ergebnis;

    // 1. The cut must be possible before anything changes.
    tl::expected<QStringList, QString> journal = tl::make_unexpected(QString());
    Exklusiv(aAuftrag, [&] {
        journal = LeseStatusjournal(aAuftrag.Journal);
        if (journal)
            journal = GeschnittenesJournal(*journal, punkt);
    });
    if (!journal)
        return tl::make_unexpected(QStringLiteral("Wiederherstellung abgelehnt: ") + journal.error());

    // 2. The folder as it is, before anything is deleted.
    const auto archiv = ArchiviereTurnierordner(aAuftrag.BackupVerz, aAuftrag.Ordnername, aAuftrag.Jetzt);
    if (!archiv)
        return tl::make_unexpected(QStringLiteral("Wiederherstellung abgelehnt, Sicherung fehlgeschlagen: ") + archiv.error());
    ergebnis.Archiv = *archiv;

    // 3. to 7. State file; then, before any snapshot is read: the tournament shown, the newer
    //    snapshots deleted and the table snapshot loaded; then the discipline snapshots and the
    //    replay.
    const QString turnierdatei = aAuftrag.BackupVerz + aAuftrag.Ordnername + QStringLiteral(".xml");
    const auto nachDemLaden = [&](TTurnier& aTurnier) {
        if (aAuftrag.TurnierAnzeigen)
            aAuftrag.TurnierAnzeigen();
        ergebnis.Geloescht = ZuLoeschendeSnapshots(aTurnier, eintraege, aAuftrag.Bis);
        LoescheSnapshots(ergebnis.Geloescht);
        if (const auto tische = TischSnapshotEintrag(eintraege, aAuftrag.Bis)) {
            const QString datei = eintraege[static_cast<std::size_t>(*tische)].BackupDatei();
            if (const auto pfad = SnapshotImOrdner(aTurnier.BackupVerz(), datei)) {
                if (const auto geladen = LadeTischSnapshot(*pfad); !geladen)
                    getDefaultLogger()->warn(kModulTwiederherstellungAblauf, geladen.error(), NXLCAT_NONE);
            }
        }
    };
    auto bericht = TWiederherstellung::TurnierWiederherstellen(turnierdatei, eintraege, aAuftrag.Bis, {}, nachDemLaden);
    if (!bericht)
        return tl::make_unexpected(bericht.error());
    ergebnis.Bericht = std::move(*bericht);
    TTurnier* turnier = daten->Turnier();

    // The control panels by the state reached; drawn draw-your-partner teams of a discipline
    // that has not started; a started common preliminary takes the registrations off the
    // screens of the disciplines it feeds.
    IHauptfensterPort* fenster = daten->Hauptfenster();
    bool dypGelost = false;
    for (qsizetype i = 0; i <= aAuftrag.Bis; ++i) {
        const TTurnierFortschritt& e = eintraege[static_cast<std::size_t>(i)];
        dypGelost = dypGelost || (e.Statustyp() == STATUS_DYP_GELOST && e.DisziplinID() == SlotDYTwiederherstellungAblauf);
    }
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        TDisziplin* disziplin = turnier->Disziplin(slot);
        if (!disziplin)
            continue;
        TRollOutPhase phase = PhaseNachWiederherstellung(*turnier, *disziplin);
        if (slot == SlotDYTwiederherstellungAblauf && !disziplin->Gestartet() && dypGelost)
            phase = TRollOutPhase::DYPGelost;
        if (IDisziplinRollOutPort* rollOut = fenster ? fenster->GetRollOut(slot) : nullptr)
            SetzePhase(*rollOut, phase);
        if (IDisziplinFramePort* frame = disziplin->Frame(); frame && NachmeldungOffen(*disziplin, phase))
            frame->ZeigeEingabeMitNachmeldung();
        if ((slot == SlotGETwiederherstellungAblauf || slot == SlotGDTwiederherstellungAblauf) && disziplin->Gestartet())
            MeldungenDerGespeistenAusblenden(*turnier, slot);
    }

    // The journal ends with the restore point's line; the status worker writes to it again.
    tl::expected<void, QString> geschnitten;
    Exklusiv(aAuftrag, [&] { geschnitten = SchneideJournal(aAuftrag.Journal, punkt); });
    if (!geschnitten)
        getDefaultLogger()->error(kModulTwiederherstellungAblauf, geschnitten.error(), NXLCAT_NONE);
    turnier->SetAktStatusDatei(aAuftrag.Journal);
    daten->Statusdatei();
    if (aAuftrag.JournalAnzeigen)
        aAuftrag.JournalAnzeigen();

    // The database worker: live-ticker flag, folder, then what it held back, in this order.
    if (daten->MitDatenbank()) {
        if (IWorkerBus* bus = WorkerBus()) {
            bus->Post(QString(WorkerTaskDatenbank), NachrichtLiveTickerAktiv, turnier->Liveturnier());
            bus->Post(QString(WorkerTaskDatenbank), NachrichtBackupVerz, turnier->BackupVerz());
        }
        const auto nachgereicht = LiveTickerNachreichen(turnier->BackupVerz());
        if (nachgereicht)
            ergebnis.LiveTickerAktionen = *nachgereicht;
        else
            getDefaultLogger()->error(kModulTwiederherstellungAblauf, nachgereicht.error(), NXLCAT_NONE);
    }

    // Common preliminaries: an ended one leaves the screens' placings to the disciplines it
    // fed, which take its teams again and wait for their knock-out rounds; a running one shows
    // its standings.
    (void)GemeinsameVorrundenWiederherstellen(*turnier);

    // The files carry the names of the language the tournament was made in (the snapshots read
    // above set them again): the tournament shows in the language the program runs in, as after
    // a change of language. The result files were found by the names of the files first.
    turnier->Translate();
    AnsichtenNachWiederherstellung(*turnier);
    if (aAuftrag.AnsichtenAktualisieren)
        aAuftrag.AnsichtenAktualisieren();
    getDefaultLogger()->info(kModulTwiederherstellungAblauf,
                             QStringLiteral("Turnier %1 bis Journalzeile %2 wiederhergestellt")
                                 .arg(aAuftrag.Ordnername)
                                 .arg(punkt.Zeilennummer()),
                             NXLCAT_NONE);
    return ergebnis;
}

} // namespace

tl::expected<TWiederherstellungsErgebnis, QString> LaufendesTurnierWiederherstellen(const TWiederherstellungsAuftrag& aAuftrag)
{
    auto ergebnis = WiederherstellenImModus(aAuftrag);
    const TDaten* daten = Daten();
    TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!ergebnis || !turnier)
        return ergebnis;
    // A restore point right after a result comes before what the running program did with
    // that result in the same moment: the end of a round that result completed, the matches
    // started on the tables it freed. Both happen now, as they did then, outside the restore
    // mode so that they reach the database and the journal like any other.
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        TDisziplin* disziplin = turnier->Disziplin(slot);
        if (disziplin && disziplin->Gestartet() && !disziplin->Beendet())
            disziplin->StarteSpiele(disziplin->Bezeichnung() + QStringLiteral(": Wiederherstellung"), true);
    }
    return ergebnis;
}
