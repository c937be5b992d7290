/*
 * Rebuilds a running tournament from its status journal. Journal lines are first parsed into
 * entries; the replay then walks them in order up to a restore point and applies each one to the
 * round, game or team it concerns. A full restore loads the tournament file first, then each
 * discipline's last snapshot before the restore point, and replays only what the journal holds
 * behind that snapshot. Both ways run under a guard that switches the restore mode on and the
 * worker bus off, and both end by refreshing placings and views. Entries that cannot be applied
 * are reported and skipped, while an unreadable tournament file or snapshot ends the restore.
 */
#include "engines/twiederherstellung.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <unordered_map>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "engines/twiederherstellung_auswahl.h"
#include "model/ports/idisziplinframeport.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tdatendateien.h"
#include "model/tspiel.h"
#include "model/tstatuszeile.h"
#include "model/tteam.h"
#include "model/zeilenwerte.h"
#include "utility/nxlogging.h"

namespace {

const QString ModulTwiederherstellung = QStringLiteral("TWiederherstellung");
// Discipline ids serve directly as array indices here, so an id read from the journal must lie in
// 0 to AnzahlSlots - 1 before it is used as one.
constexpr int AnzahlSlots = TTurnier::AnzahlDisziplinen;

void WarnungTwiederherstellung(const QString& aText)
{
    if (TNxLogger* logger = getDefaultLogger())
        logger->warn(ModulTwiederherstellung, aText, NXLCAT_NONE);
}

void Info(const QString& aText)
{
    if (TNxLogger* logger = getDefaultLogger(); logger && logger->isInfo())
        logger->info(ModulTwiederherstellung, aText, NXLCAT_NONE);
}

// While a tournament is replayed the data hub says so, and nothing reaches a worker: every
// entry is in the journal already and every action was executed when it happened.
class TModusWaechter
{
public:
    // The initialisers fetch the hub and the current bus before the body clears the bus; read any
    // later, the old bus would be lost and could not be put back.
    TModusWaechter() : FDaten(Daten()), FBus(WorkerBus())
    {
        // The previous mode is kept instead of assuming false, so that a guard created inside
        // another one leaves the outer restore mode switched on.
        if (FDaten) {
            FAlterModus = FDaten->FlagWiederherstellungsmodus();
            FDaten->SetFlagWiederherstellungsmodus(true);
        }
        SetWorkerBus(nullptr);
    }
    ~TModusWaechter()
    {
        SetWorkerBus(FBus);
        // The hub may have been replaced or removed during the guard's life. Comparing it with the
        // current one keeps the destructor from writing through a stale pointer.
        if (FDaten && Daten() == FDaten)
            FDaten->SetFlagWiederherstellungsmodus(FAlterModus);
    }
    // A copy would restore bus and mode a second time, possibly while the original guard is still
    // meant to hold them.
    TModusWaechter(const TModusWaechter&) = delete;
    TModusWaechter& operator=(const TModusWaechter&) = delete;

private:
    TDaten* FDaten;
    IWorkerBus* FBus;
    bool FAlterModus = false;
};

// The kind of object an entry is applied to. Entries with Keines are not replayed, but their
// transaction numbers still count.
enum class TZiel { Keines, Spiel, Runde, Team };

TZiel ZielVon(int aStatustyp)
{
    if (IstSpielereignis(aStatustyp))
        return TZiel::Spiel;
    switch (aStatustyp) {
    // A created game belongs to its round, because the game itself cannot be looked up until this
    // entry has added it.
    case STATUS_SPIEL_ERSTELLT:
        return TZiel::Runde;
    case STATUS_TEAM_ABGEREIST:
    case STATUS_TEAM_ZURUECK:
    case STATUS_TEAM_ABGEMELDET:
    case STATUS_TEAM_ANGEMELDET:
        return TZiel::Team;
    default:
        return TZiel::Keines;
    }
}

QString MitSchraegstrichTwiederherstellung(const QString& aOrdner)
{
    // An empty folder stays empty, since adding a slash would turn it into the root directory.
    return aOrdner.isEmpty() || aOrdner.endsWith(QLatin1Char('/')) ? aOrdner : aOrdner + QLatin1Char('/');
}

// Combines both ids into one key, because the same game id may occur in several disciplines. The
// discipline takes the upper 32 bits: discipline 2 and game 7 give 2 * 4294967296 + 7 =
// 8589934599. The cast to quint32 keeps a negative game id from spreading its sign bits over the
// discipline half.
qint64 Schluessel(int aDisziplinID, int aSpielID)
{
    return (static_cast<qint64>(aDisziplinID) << 32) | static_cast<quint32>(aSpielID);
}

// Replays entries onto the running tournament; the caller holds the restore mode.
class TWiederholer
{
public:
    // Indexes the games as the rounds hold them at this moment, so a replayer must be created
    // after the tournament and its snapshots are loaded.
    explicit TWiederholer(TTurnier& aTurnier) : FTurnier(aTurnier) { Indexiere(); }

    // Entries up to aBis; of each discipline only those behind its entry aAb[slot].
    void Wiederhole(const std::vector<TTurnierFortschritt>& aEintraege, qsizetype aBis,
                    const std::array<qsizetype, AnzahlSlots>& aAb)
    {
        TDaten* daten = Daten();
        // Every entry up to the restore point used its number, replayed or not (snapshot and
        // round lines, another discipline's lines before its snapshot): new actions go above all.
        int hoechste = -1;
        // A restore point of -1, as an empty journal yields, runs no pass at all and leaves the
        // transaction number alone.
        for (qsizetype i = 0; i <= aBis && i < static_cast<qsizetype>(aEintraege.size()); ++i) {
            const TTurnierFortschritt& eintrag = aEintraege[static_cast<std::size_t>(i)];
            // Table file entries are left out because JournalEintraege gives them no transaction
            // number.
            if (eintrag.Statustyp() != STATUS_TISCHDATEI)
                hoechste = std::max(hoechste, eintrag.Transaktionsnr());
            const int slot = eintrag.DisziplinID();
            const TZiel ziel = ZielVon(eintrag.Statustyp());
            // The range check on slot has to come before aAb is indexed. With aAb[slot] = 40,
            // entry 40 and all before it are passed over for that discipline and 41 is the first
            // one applied; -1 lets every entry through.
            if (ziel == TZiel::Keines || slot < 0 || slot >= AnzahlSlots || i <= aAb[static_cast<std::size_t>(slot)])
                continue;
            // Set before the entry is applied, so that whatever the entry triggers finds the hub
            // at the number the action had when it was recorded.
            if (daten)
                daten->SetTransaktionsnummer(eintrag.Transaktionsnr());
            Wende(eintrag, ziel);
        }
        // The last replayed entry need not carry the highest number: after 5, 9 and 7 the hub was
        // last given 7, and 9 is set here. Taking the maximum with the current number keeps the
        // counter from being lowered.
        if (daten && hoechste >= 0)
            daten->SetTransaktionsnummer(std::max(hoechste, daten->AktuelleTransaktionsnummer()));
    }

    // Collects the counts and warnings of the replay; the callers move it out at the end, so a
    // replayer serves for one replay only.
    TWiederherstellungsBericht Bericht;

private:
    void Indexiere()
    {
        for (int slot = 0; slot < AnzahlSlots; ++slot) {
            const TDisziplin* disziplin = FTurnier.Disziplin(slot);
            if (!disziplin)
                continue;
            for (const auto& [nummer, runde] : disziplin->Vorrunden())
                Indexiere(slot, runde.get());
            // There may be no next round; the overload for rounds accepts null. If the round was
            // already indexed above, emplace keeps the existing entry.
            Indexiere(slot, disziplin->NaechsteRunde());
            // Counts through the knock-out ids, which relies on Profi being the lowest and Rookie
            // the highest with no gaps between them.
            for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
                if (const TKORunde* runde = disziplin->KORunde(id)) {
                    for (const auto& spiel : runde->SpieleGesamt())
                        FSpiele.emplace(Schluessel(slot, spiel->SpielID()), spiel.get());
                }
            }
        }
    }
    void Indexiere(int aSlot, const TVorrunde* aRunde)
    {
        if (!aRunde)
            return;
        for (const auto& spiel : aRunde->SpieleGesamt())
            FSpiele.emplace(Schluessel(aSlot, spiel->SpielID()), spiel.get());
    }

    // Logs the reason, adds it to the report and counts the entry. The replay carries on with the
    // next one, so a single bad line does not cost the rest of the journal.
    void Ueberspringe(const TTurnierFortschritt& aEintrag, const QString& aGrund)
    {
        const QString text = QStringLiteral("Eintrag %1 (Typ %2) übersprungen: %3")
                                 .arg(aEintrag.Zeilennummer())
                                 .arg(aEintrag.Statustyp())
                                 .arg(aGrund);
        WarnungTwiederherstellung(text);
        Bericht.Warnungen.append(text);
        ++Bericht.Uebersprungen;
    }

    void Ergebnis(const TTurnierFortschritt& aEintrag, const tl::expected<void, QString>& aErgebnis)
    {
        if (aErgebnis)
            ++Bericht.Angewendet;
        else
            Ueberspringe(aEintrag, aErgebnis.error());
    }

    // Applies one entry. Round entries are handled first since they need no id here; team and game
    // entries both need the id in the first field to find their object.
    void Wende(const TTurnierFortschritt& aEintrag, TZiel aZiel)
    {
        const int slot = aEintrag.DisziplinID();
        TDisziplin* disziplin = FTurnier.Disziplin(slot);
        if (!disziplin) {
            Ueberspringe(aEintrag, QStringLiteral("Disziplin %1 existiert nicht").arg(slot));
            return;
        }
        if (aZiel == TZiel::Runde) {
            TVorrunde* runde = disziplin->NaechsteRunde();
            if (!runde) {
                Ueberspringe(aEintrag, QStringLiteral("Disziplin %1 hat keine nächste Runde").arg(slot));
                return;
            }
            // The size before the call shows whether the round really gained a game, whatever
            // result the call reports.
            const std::size_t vorher = runde->SpieleGesamt().size();
            Ergebnis(aEintrag, runde->SetFromStatusStr(aEintrag));
            if (runde->SpieleGesamt().size() > vorher) {
                TSpiel* neu = runde->SpieleGesamt().back().get();
                // The new game must enter the index at once, because later entries refer to it by
                // id. Unlike emplace, insert_or_assign replaces an older pointer under the same
                // key, so those entries reach the new game.
                FSpiele.insert_or_assign(Schluessel(slot, neu->SpielID()), neu);
            }
            return;
        }
        const std::optional<int> id = aEintrag.ErstesFeldID();
        if (!id) {
            Ueberspringe(aEintrag, QStringLiteral("Statuszeile ist nicht lesbar: ") + aEintrag.Statusstring());
            return;
        }
        if (aZiel == TZiel::Team) {
            TTeam* team = disziplin->GetTeamByID(*id);
            // A Monster-DYP discipline also has the teams its rounds drew.
            if (!team && disziplin->MonsterDYP())
                team = disziplin->GetMDYPTeamByID(*id);
            if (!team) {
                Ueberspringe(aEintrag, QStringLiteral("Team %1 der Disziplin %2 nicht gefunden").arg(*id).arg(slot));
                return;
            }
            // Departure and return go through the match flow as live: it also decides the
            // departure bye and hands a returning team to the next round.
            TTurnierController* controller = GTurnierController();
            const int typ = aEintrag.Statustyp();
            // Without a controller, departure and return fall back to the team's own status
            // handling, like the other team entries. The last argument is true for a departure and
            // false for a return.
            if (controller && (typ == STATUS_TEAM_ABGEREIST || typ == STATUS_TEAM_ZURUECK))
                controller->TeamAbgereist(team, nullptr, typ == STATUS_TEAM_ABGEREIST);
            else
                team->SetFromStatusStr(aEintrag);
            ++Bericht.Angewendet;
            return;
        }
        const auto it = FSpiele.find(Schluessel(slot, *id));
        if (it == FSpiele.end()) {
            Ueberspringe(aEintrag, QStringLiteral("Spiel %1 der Disziplin %2 nicht gefunden").arg(*id).arg(slot));
            return;
        }
        Ergebnis(aEintrag, it->second->SetFromStatusStr(aEintrag));
    }

    TTurnier& FTurnier;
    // Games by Schluessel. The pointers do not own anything: the games belong to their rounds,
    // which must keep them while the replay runs.
    std::unordered_map<qint64, TSpiel*> FSpiele;
};

// After a replay: final placings, standings, control panels and brackets of every discipline and
// the main window's overviews show the state reached (the replay kept its hands off the views).
void AnsichtenAktualisieren(const TTurnier& aTurnier)
{
    for (int slot = 0; slot < AnzahlSlots; ++slot) {
        TDisziplin* disziplin = aTurnier.Disziplin(slot);
        if (!disziplin)
            continue;
        bool mitKO = false;
        for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
            if (TKORunde* runde = disziplin->KORunde(id)) {
                runde->ErstelleKORunde();
                mitKO = true;
            }
        }
        // The final placings, which the replay of the knock-out results leaves to this point,
        // and the standings follow the results replayed.
        if (mitKO)
            disziplin->ErstelleEndPlatzierungen();
        // Standings are computed before the frame is updated below, so that the table shows the
        // replayed results.
        if (disziplin->Gestartet() && !disziplin->VorrundeBeendet())
            disziplin->ErstellePlatzierungen();
        // A discipline may have no frame; its placings are still computed above.
        if (IDisziplinFramePort* frame = disziplin->Frame()) {
            frame->UpdateTabelle();
            if (disziplin->VorrundeBeendet())
                frame->UpdateRollOutEndrunde();
            else
                frame->UpdateRollOut(true);
        }
    }
    const TDaten* daten = Daten();
    if (IHauptfensterPort* fenster = daten ? daten->Hauptfenster() : nullptr) {
        fenster->UpdateSpieleUebersicht();
        fenster->UpdateNichtAufgerufeneSpiele();
    }
}

// Turns the caller's restore point into a valid last index, a negative one meaning the whole
// journal. With 10 entries, -1 gives 9, 4 stays 4 and 25 becomes 9. An empty journal gives -1, and
// passing a result in again does not change it.
qsizetype LetzterIndex(const std::vector<TTurnierFortschritt>& aEintraege, qsizetype aBis)
{
    const qsizetype letzter = static_cast<qsizetype>(aEintraege.size()) - 1;
    return aBis < 0 ? letzter : std::min(aBis, letzter);
}

} // namespace

// ---- Journal entries ---------------------------------------------------------------------------

int SnapshotNummer(const QString& aDateiname)
{
    // Only the first four characters count: a name starting with 0012 gives 12. A shorter name, or
    // one with a non-digit among the four, gives -1, which callers treat as no number.
    if (aDateiname.size() < 4)
        return -1;
    const QStringView ziffern = QStringView(aDateiname).left(4);
    if (!std::all_of(ziffern.begin(), ziffern.end(), [](QChar c) { return c.isDigit(); }))
        return -1;
    return ziffern.toInt();
}

std::vector<TTurnierFortschritt> JournalEintraege(const QStringList& aZeilen)
{
    std::vector<TTurnierFortschritt> eintraege;
    eintraege.reserve(static_cast<std::size_t>(aZeilen.size()));
    for (qsizetype i = 0; i < aZeilen.size(); ++i) {
        const QString& zeile = aZeilen.at(i);
        if (zeile.trimmed().isEmpty())
            continue;
        // The line is taken apart once: the replay uses the record kept with the entry.
        QString statusstring;
        const auto gelesen = TStatuszeile::AusZeileMitZeit(zeile, &statusstring);
        if (!gelesen) {
            WarnungTwiederherstellung(QStringLiteral("Journalzeile %1 nicht lesbar: %2").arg(i + 1).arg(gelesen.error()));
            continue;
        }
        const TStatuszeile& status = gelesen->Zeile;
        TTurnierFortschritt eintrag;
        eintrag.SetZeilennummer(static_cast<int>(i) + 1);
        eintrag.SetZeitpunkt(gelesen->Zeit);
        eintrag.SetStatustyp(status.Statustyp());
        eintrag.SetDisziplinID(status.DisziplinID());
        eintrag.SetAktion(status.Beschreibung());
        eintrag.SetStatus(statusstring, status);
        // Both kinds of file entry name their file in the first field, but a table file line
        // carries its count itself, while a snapshot's count is taken from its file name.
        if (status.Statustyp() == STATUS_TISCHDATEI) {
            eintrag.SetBackupCount(status.BackupCount());
            eintrag.SetBackupDatei(status.Felder().value(0));
        } else {
            eintrag.SetTransaktionsnr(status.Transaktionsnummer());
            if (status.Statustyp() == STATUS_BACKUPDATEI) {
                eintrag.SetBackupDatei(status.Felder().value(0));
                eintrag.SetBackupCount(SnapshotNummer(eintrag.BackupDatei()));
            }
        }
        eintraege.push_back(std::move(eintrag));
    }
    return eintraege;
}

// Fails only when the journal as a whole cannot be read; single unreadable lines are logged and
// dropped by JournalEintraege.
tl::expected<std::vector<TTurnierFortschritt>, QString> LeseJournalEintraege(const QString& aStatusdatei)
{
    const tl::expected<QStringList, QString> zeilen = LeseStatusjournal(aStatusdatei);
    if (!zeilen)
        return tl::make_unexpected(zeilen.error());
    return JournalEintraege(*zeilen);
}

std::array<qsizetype, AnzahlSlots> LetzteSnapshotEintraege(const std::vector<TTurnierFortschritt>& aEintraege, qsizetype aBis)
{
    std::array<qsizetype, AnzahlSlots> letzte{};
    // -1 marks a discipline without a snapshot up to the restore point. Later entries overwrite
    // earlier ones in the loop, so the last usable snapshot remains.
    letzte.fill(-1);
    const qsizetype bis = LetzterIndex(aEintraege, aBis);
    for (qsizetype i = 0; i <= bis; ++i) {
        const TTurnierFortschritt& eintrag = aEintraege[static_cast<std::size_t>(i)];
        const int slot = eintrag.DisziplinID();
        // Only a bare file name names a snapshot; a line naming a path anywhere is passed over,
        // and the discipline restores from its snapshot before.
        if (eintrag.Statustyp() == STATUS_BACKUPDATEI && slot >= 0 && slot < AnzahlSlots
            && IstSnapshotName(eintrag.BackupDatei()))
            letzte[static_cast<std::size_t>(slot)] = i;
    }
    return letzte;
}

// ---- Replay ------------------------------------------------------------------------------------

TWiederherstellungsBericht TWiederherstellung::JournalWiederholen(const std::vector<TTurnierFortschritt>& aEintraege,
                                                                  qsizetype aBis)
{
    // The guard needs a name to live until the function returns; it thus also covers the refresh
    // of the views and the early return.
    const TModusWaechter modus;
    const TDaten* daten = Daten();
    TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!turnier)
        return {};
    std::array<qsizetype, AnzahlSlots> ab{};
    // No snapshot is loaded here, so nothing is held back and the entries are applied to the
    // tournament as it currently stands.
    ab.fill(-1);
    TWiederholer wiederholer(*turnier);
    wiederholer.Wiederhole(aEintraege, LetzterIndex(aEintraege, aBis), ab);
    AnsichtenAktualisieren(*turnier);
    // The report is a member of a local object, which a plain return would copy.
    return std::move(wiederholer.Bericht);
}

tl::expected<TWiederherstellungsBericht, QString>
TWiederherstellung::TurnierWiederherstellen(const QString& aTurnierdatei,
                                            const std::vector<TTurnierFortschritt>& aEintraege, qsizetype aBis,
                                            const TSnapshotPfad& aSnapshotPfad,
                                            const std::function<void(TTurnier&)>& aNachDemLaden)
{
    const TModusWaechter modus;
    TDaten* daten = Daten();
    if (!daten)
        return tl::make_unexpected(QStringLiteral("Keine Turnierdaten"));
    if (const auto geladen = daten->LadeTurnierdateiAusDatei(aTurnierdatei); !geladen)
        return tl::make_unexpected(QStringLiteral("Turnierdatei %1 nicht lesbar: %2").arg(aTurnierdatei, geladen.error()));
    // Fetched only after loading, since a pointer taken earlier could refer to the tournament that
    // was there before.
    TTurnier* turnier = daten->Turnier();
    if (!turnier)
        return tl::make_unexpected(QStringLiteral("Turnierdatei %1 enthält kein Turnier").arg(aTurnierdatei));
    ControllerSetzen(turnier);
    // The optional callback sees the tournament as the file holds it, before any snapshot or
    // journal entry has been applied.
    if (aNachDemLaden)
        aNachDemLaden(*turnier);

    // The same limit serves the snapshot search and the replay; a snapshot from behind the restore
    // point would bring in results that are meant to be left out.
    const qsizetype bis = LetzterIndex(aEintraege, aBis);
    const std::array<qsizetype, AnzahlSlots> snapshots = LetzteSnapshotEintraege(aEintraege, bis);
    std::array<qsizetype, AnzahlSlots> ab{};
    ab.fill(-1);
    for (int slot = 0; slot < AnzahlSlots; ++slot) {
        TDisziplin* disziplin = turnier->Disziplin(slot);
        const qsizetype snapshot = snapshots[static_cast<std::size_t>(slot)];
        // A discipline without a snapshot keeps its state from the tournament file, and its ab
        // stays -1, so its entries are replayed from the start of the journal.
        if (!disziplin || snapshot < 0)
            continue;
        const QString datei = aEintraege[static_cast<std::size_t>(snapshot)].BackupDatei();
        // The snapshot is read only as a plain file inside its folder, as the table snapshot:
        // what a restore reads the owner hands on to its clients.
        const QString ordner = aSnapshotPfad ? QFileInfo(aSnapshotPfad(*disziplin, datei)).path() : disziplin->BackupVerz();
        // Only the folder of the path from aSnapshotPfad is used; the file name is the one in the
        // journal. Without that callback the discipline's own backup folder is searched.
        const std::optional<QString> imOrdner = SnapshotImOrdner(ordner, datei);
        if (!imOrdner)
            return tl::make_unexpected(QStringLiteral("Statusdatei %1 der Disziplin %2 fehlt")
                                           .arg(MitSchraegstrichTwiederherstellung(ordner) + datei, disziplin->Bezeichnung()));
        const QString& pfad = *imOrdner;
        // A failure here ends the whole restore, and disciplines handled in earlier passes keep
        // the snapshot state they have already loaded.
        if (const auto gelesen = disziplin->GetStatusFromXML(pfad, false); !gelesen)
            return tl::make_unexpected(QStringLiteral("Statusdatei %1 der Disziplin %2 nicht lesbar: %3")
                                           .arg(pfad, disziplin->Bezeichnung(), gelesen.error()));
        // The discipline numbers its next snapshot after the one it was restored from, and that
        // one is its current snapshot: the state download of a client carries it.
        if (const int nummer = SnapshotNummer(datei); nummer >= 0)
            disziplin->SetBackupCount(nummer + 1);
        disziplin->SetAktBackupDatei(pfad);
        // Set only once the snapshot is loaded, as the replay then skips everything up to and
        // including that entry. For snapshot 0012 at index 40 the next backup count is 13 and the
        // replay starts at 41.
        ab[static_cast<std::size_t>(slot)] = snapshot;
        Info(QStringLiteral("Disziplin %1 aus %2 wiederhergestellt").arg(disziplin->Bezeichnung(), pfad));
    }

    // Created only after the loop, because its index must point at the games present once all
    // snapshots are loaded.
    TWiederholer wiederholer(*turnier);
    wiederholer.Wiederhole(aEintraege, bis, ab);
    AnsichtenAktualisieren(*turnier);
    Info(QStringLiteral("Wiederherstellung: %1 Einträge angewendet, %2 übersprungen")
             .arg(wiederholer.Bericht.Angewendet)
             .arg(wiederholer.Bericht.Uebersprungen));
    return std::move(wiederholer.Bericht);
}
