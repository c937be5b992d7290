/*
 * Keeps one discipline of the tournament: its teams, preliminary rounds, knock-out brackets, top
 * seeds and the views that show them. Owning containers hold the objects, while lists and pointers
 * such as FTeams, FAktRunde and the placings merely refer to them, so removal and destruction
 * follow a fixed order. A round has to enter the list through AddVorrunde before SetAktRunde
 * accepts it. SetGestartet can install the discipline as the one that fills its slot's tables, and
 * the destructor withdraws it. Changes of names, buttons and brackets are passed on to whichever
 * views are attached.
 */
#include "engines/tdisziplin.h"

#include <algorithm>
#include <utility>
#include <array>

#include "engines/tbackupcontroller.h"
#include "engines/tkorunde.h"
#include "engines/tmonsterdypvorrunde.h"
#include "engines/trundenstatistik.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "model/idstext.h"
#include "model/ordnerpfad.h"
#include "model/ports/idisziplinframeport.h"
#include "model/ports/idisziplinrolloutport.h"
#include "model/ports/ikoplanport.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/imonitortabellenport.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "utility/nxlogging.h"
#include "utility/textkatalog.h"
#include "utility/unitutility.h"

namespace {

const QString ModulTdisziplin = QStringLiteral("TDisziplin");

// Gives nullptr as soon as the data, the main window or the roll-out is missing; the button
// setters then just keep their flag.
IDisziplinRollOutPort* RollOut(int aDiszID)
{
    const TDaten* daten = Daten();
    IHauptfensterPort* hauptfenster = daten ? daten->Hauptfenster() : nullptr;
    return hauptfenster ? hauptfenster->GetRollOut(aDiszID) : nullptr;
}

TTurnier* AktuellesTurnierTdisziplin()
{
    const TDaten* daten = Daten();
    return daten ? daten->Turnier() : nullptr;
}

// Entry and exit lines of an operation at trace level; costs one level check when off.
class TTraceBlock
{
public:
    // The name is kept as a bare pointer, so it must outlive the block; string literals do. Give
    // the object a variable name: an unnamed temporary would write both lines at once.
    explicit TTraceBlock(const char* aFunktion, TNxLoggerCategory aKategorie = NXLCAT_NONE)
        : FFunktion(aFunktion), FKategorie(aKategorie)
    {
        Schreibe(" wird gestartet.");
    }
    // Written by the destructor, so the exit line also appears on early returns.
    ~TTraceBlock() { Schreibe(" wird beendet."); }
    // A copy would write a second exit line for the same call.
    TTraceBlock(const TTraceBlock&) = delete;
    TTraceBlock& operator=(const TTraceBlock&) = delete;

private:
    void Schreibe(const char* aEnde) const
    {
        // The level is asked again for each line, and the text is put together after that check.
        TNxLogger* logger = getDefaultLogger();
        if (logger && logger->isTrace())
            logger->trace(ModulTdisziplin,
                          QStringLiteral("Funktion ") + QLatin1String(FFunktion) + QLatin1String(aEnde),
                          FKategorie);
    }

    const char* FFunktion;
    TNxLoggerCategory FKategorie;
};

// The translation texts of the named slots: short code and long name.
struct TSlotTexte {
    // Both are keys into the text catalogue, not texts to show.
    const char* Kurz;
    const char* Lang;
};
// The index is the slot number. The table ends before ErsterFreierSlot, so FID has to be checked
// against that range before it is used here.
constexpr std::array<TSlotTexte, TDisziplin::ErsterFreierSlot> SlotTexte{{
    {"IDS_57", "IDS_60"},   {"IDS_63", "IDS_65"},   {"IDS_80", "IDS_83"},   {"IDS_96", "IDS_99"},
    {"IDS_101", "IDS_114"}, {"IDS_121", "IDS_153"}, {"IDS_154", "IDS_167"}, {"IDS_168", "IDS_169"},
    {"IDS_170", "IDS_171"}, {"IDS_172", "IDS_173"}, {"IDS_86", "IDS_182"},  {"IDS_174", "IDS_175"},
    {"IDS_178", "IDS_180"},
}};

// Takes out each occurrence and keeps the order of the rest; an entry that is not there changes
// nothing. The elements are bare pointers, so the object itself is not destroyed.
template <class T>
void Entferne(std::vector<T*>& aListe, const T* aEintrag)
{
    aListe.erase(std::remove(aListe.begin(), aListe.end(), aEintrag), aListe.end());
}

// A team leaves its players' per-slot bookkeeping before it is destroyed, so no player keeps
// a reference to it.
void LoeseVonSpielern(TTeam& aTeam)
{
    const int slot = aTeam.DisziplinID();
    const auto loese = [&](TSpieler* aSpieler) {
        if (!aSpieler)
            return;
        // The player may by now be registered with another team in this slot; comparing with this
        // team keeps that other entry.
        if (aSpieler->GetTeam(slot, false) == &aTeam)
            aSpieler->RemoveTeam(slot, &aTeam);
        // The knock-out team of a Monster-DYP is a separate reference outside the slots and needs
        // its own check.
        if (aSpieler->MDYPKOTeam() == &aTeam)
            aSpieler->SetMDYPKOTeam(nullptr);
    };
    loese(aTeam.Spieler1());
    loese(aTeam.Spieler2());
    for (TSpieler* mitglied : aTeam.TeamMitglieder())
        loese(mitglied);
}

} // namespace

TDisziplin::TDisziplin()
{
    TTraceBlock trace("Create", NXLCAT_STARTUP);
    // The callback holds a bare this, so it must not be called once the discipline is gone.
    FRundenendePruefung = [this](const QString& aAktionstext, bool aCheckOtherDiszi) {
        PruefeRundenende(aAktionstext, aCheckOtherDiszi);
    };
}

TDisziplin::~TDisziplin()
{
    if (TNxLogger* logger = getDefaultLogger(); logger && logger->isTrace())
        logger->trace(ModulTdisziplin, QStringLiteral("Funktion Destroy wird gestartet."), NXLCAT_NONE);
    // The screens' tables show this discipline's teams: they go before anything else.
    const std::vector<IMonitorTabellenPort*> monitore = std::exchange(FMonitore, {});
    // FMonitore is already empty here, so a view that calls back into the discipline while closing
    // does not disturb this loop.
    for (IMonitorTabellenPort* tabellen : monitore) {
        if (tabellen)
            tabellen->DisziplinEntfernt();
    }
    // Rounds and brackets refer to the teams: they go first.
    FAktRunde = nullptr;
    // These pointers own nothing; they are cleared before the rounds they may point to are
    // destroyed below.
    FNaechsteRunde = nullptr;
    FRundenendeOffen = nullptr;
    FNaechsteRundeEigen.reset();
    FVorrunden.clear();
    FProfiKO.reset();
    FAmateurKO.reset();
    FRookieKO.reset();
    // The lists of bare pointers are emptied while their teams still exist.
    FPlatzierungen.clear();
    FEndPlatzierungen.clear();
    FTopSeedTeams.clear();
    FTeams.clear();
    // LoeseVonSpielern reads the slot and the players from the team, so all teams are released
    // from their players before the first of them is destroyed.
    for (const auto& team : FEigeneTeams)
        LoeseVonSpielern(*team);
    if (FTeamFreilos)
        LoeseVonSpielern(*FTeamFreilos);
    for (const auto& team : FMDYPKOTeams)
        LoeseVonSpielern(*team);
    FMDYPKOTeams.clear();
    FEigeneTeams.clear();
    FTeamFreilos.reset();
    // Withdraws the discipline from its slot if it is the one installed there, so that the
    // controller keeps no pointer to it. Another scheduler in the slot stays.
    if (TTurnierController* controller = GTurnierController(); controller && controller->SpielStarter(FID) == this)
        controller->SetSpielStarter(FID, nullptr);
}

// ---- Look-ups ------------------------------------------------------------------------------

std::vector<const TTeam*> TDisziplin::EigeneTeams() const
{
    std::vector<const TTeam*> teams;
    // The extra place is for the bye team. Teams entered through AddFremdesTeam are left out,
    // since the discipline does not own them.
    teams.reserve(FEigeneTeams.size() + FMDYPKOTeams.size() + 1);
    for (const auto& team : FEigeneTeams)
        teams.push_back(team.get());
    if (FTeamFreilos)
        teams.push_back(FTeamFreilos.get());
    for (const auto& team : FMDYPKOTeams)
        teams.push_back(team.get());
    return teams;
}

// Finds own and foreign teams alike, since both stand in FTeams. The bye team is kept apart from
// that list and is asked last. The teams of Monster-DYP rounds are searched by GetMDYPTeamByID.
TTeam* TDisziplin::GetTeamByID(int aTeamID) const
{
    TTraceBlock trace("GetTeamByID");
    for (TTeam* team : FTeams) {
        if (team->TeamID() == aTeamID)
            return team;
    }
    if (FTeamFreilos && FTeamFreilos->TeamID() == aTeamID)
        return FTeamFreilos.get();
    return nullptr;
}

// Compares the round's id, not the round number it is filed under; Vorrunde looks up by that
// number.
TVorrunde* TDisziplin::GetVorrundeByID(int aRundenID) const
{
    TTraceBlock trace("GetVorrundeByID");
    for (const auto& [nummer, runde] : FVorrunden) {
        if (runde->RundenID() == aRundenID)
            return runde.get();
    }
    return nullptr;
}

// Searches the preliminary rounds first, then the brackets; the first hit wins.
TTeam* TDisziplin::GetMDYPTeamByID(int aTeamID) const
{
    for (const auto& [nummer, runde] : FVorrunden) {
        // Rounds of another system have no Monster-DYP teams; the cast gives nullptr for them and
        // they are passed over.
        if (const auto* mdyp = dynamic_cast<const TMonsterDYPVorrunde*>(runde.get())) {
            if (TTeam* team = mdyp->GetMDYPTeamByID(aTeamID))
                return team;
        }
    }
    for (const TKORunde* ko : {FProfiKO.get(), FAmateurKO.get(), FRookieKO.get()}) {
        if (!ko)
            continue;
        // The team list of a bracket can have empty places, hence the null check.
        for (TTeam* team : ko->Teams()) {
            if (team && team->TeamID() == aTeamID)
                return team;
        }
    }
    return nullptr;
}

int TDisziplin::GetTischCount(int aRundentyp) const
{
    TTraceBlock trace("GetTischCount");
    const TDaten* daten = Daten();
    if (!daten)
        return 0;
    return static_cast<int>(std::count_if(daten->TischListe().begin(), daten->TischListe().end(),
                                           [&](const auto& tisch) { return tisch->Zuordnung(FID, aRundentyp); }));
}

int TDisziplin::GetTeamanzahlOhneWarteliste() const
{
    TTraceBlock trace("GetTeamanzahlOhneWarteliste");
    const TTurnier* turnier = AktuellesTurnierTdisziplin();
    if (!turnier)
        return 0;
    // The discipline's own limit applies unless a named slot shares its preliminary round; then
    // the tournament's common limit for singles or doubles replaces it.
    int grenze = FMaxTeilnehmer;
    if (FID < ErsterFreierSlot) {
        if (FEinzel && turnier->GemeinsameVorrundeEinzel())
            grenze = turnier->MaxTeilnehmerEinzel();
        else if (!FEinzel && turnier->GemeinsameVorrundeDoppel())
            grenze = turnier->MaxTeilnehmerDoppel();
    }
    // -1 stands for no limit, so nobody is on the waiting list.
    if (grenze == -1)
        return static_cast<int>(FTeams.size());
    // Goes by the registration number, not by the place in the list: with a limit of 16, number 16
    // counts and number 17 is waiting.
    return static_cast<int>(
        std::count_if(FTeams.begin(), FTeams.end(), [&](const TTeam* team) { return team->VoranmeldungNr() <= grenze; }));
}

int TDisziplin::GetMaxSpieleMonsterDYP() const
{
    // Starts at 1, so the result is 1 also without teams or before the first match.
    int maximum = 1;
    for (const TTeam* team : FTeams)
        maximum = std::max(maximum, team->Spiele());
    return maximum;
}

// ---- Phase flags ---------------------------------------------------------------------------

void TDisziplin::SetGestartet(bool aValue)
{
    FGestartet = aValue;
    // Resetting the flag takes nothing else back: the tournament stays started and an installed
    // scheduler stays in its slot.
    if (aValue) {
        if (TTurnier* turnier = AktuellesTurnierTdisziplin())
            turnier->SetGestartet(true);
        // From now on the match flow asks this discipline to fill its tables (unless another
        // scheduler is installed for the slot).
        if (TTurnierController* controller = GTurnierController(); controller && !controller->SpielStarter(FID))
            controller->SetSpielStarter(FID, this);
    }
}

void TDisziplin::SetBeendet(bool aValue)
{
    FBeendet = aValue;
    if (!aValue)
        return;
    const TDaten* daten = Daten();
    const TTurnier* turnier = AktuellesTurnierTdisziplin();
    // In these cases the flag alone changes. During a restore, reporting the end would create an
    // action for something that is only being replayed.
    if (!daten || !turnier || turnier->ID() == -1 || daten->FlagWiederherstellungsmodus())
        return;
    // Built after FBeendet has been set, so the record is made from the discipline in its ended
    // state.
    const TDatenbankAktion aktion(this, AKTION_DISZIPLIN_BEENDEN);
    if (TBackupController* controller = GBackupController())
        controller->AktionAusfuehren(aktion);
}

// ---- Top seeds -----------------------------------------------------------------------------

void TDisziplin::AddTopSeed(TTeam* aTeam)
{
    if (!aTeam)
        return;
    // Seeds count from 1 without gaps: with three in the list the new one becomes number 4. The
    // number has to be taken before the team is appended.
    aTeam->SetTopSeed(static_cast<int>(FTopSeedTeams.size()) + 1);
    FTopSeedTeams.push_back(aTeam);
}

void TDisziplin::RemoveTopSeed(TTeam* aTeam)
{
    if (!aTeam)
        return;
    // Runs from the back so that the seeds behind the team move up before it is found. With A1,
    // B2, C3, D4, removing B makes D 3 and C 2, then erases B; A is not reached.
    for (auto it = FTopSeedTeams.rbegin(); it != FTopSeedTeams.rend(); ++it) {
        TTeam* eintrag = *it;
        if (eintrag == aTeam) {
            // base() of a reverse iterator points one element further on; stepping once before the
            // conversion hits the found entry itself.
            FTopSeedTeams.erase(std::next(it).base());
            break;
        }
        if (eintrag->TopSeed() > aTeam->TopSeed())
            eintrag->SetTopSeed(eintrag->TopSeed() - 1);
    }
    // -1 marks a team that is not seeded.
    aTeam->SetTopSeed(-1);
}

void TDisziplin::MoveTopSeed(TTeam* aTeam, int aNeuePosition)
{
    if (!aTeam || aNeuePosition == aTeam->TopSeed())
        return;
    const auto alt = std::find(FTopSeedTeams.begin(), FTopSeedTeams.end(), aTeam);
    if (alt == FTopSeedTeams.end())
        return;
    FTopSeedTeams.erase(alt);
    // The position counts from 1, the index from 0. The team is already out, so the upper bound is
    // the end of the shortened list: with four seeds, position 9 gives index 3, the last place.
    // Signed arithmetic lets position 0 become -1 and be raised to 0.
    const auto index = std::clamp<qsizetype>(aNeuePosition - 1, 0, static_cast<qsizetype>(FTopSeedTeams.size()));
    FTopSeedTeams.insert(FTopSeedTeams.begin() + index, aTeam);
    // Numbering the whole list anew covers moves in both directions.
    for (std::size_t i = 0; i < FTopSeedTeams.size(); ++i)
        FTopSeedTeams[i]->SetTopSeed(static_cast<int>(i) + 1);
}

// Tells whether the discipline still bears the names of its slot. One match is enough, of the code
// or the long name, in one of the three languages, because the names may have been made in a
// language other than the current one.
bool TDisziplin::EigeneSlotNamen() const
{
    // Must come first, as FID indexes SlotTexte below.
    if (FID < 0 || FID >= ErsterFreierSlot)
        return false;
    const TSlotTexte& texte = SlotTexte[static_cast<std::size_t>(FID)];
    const QString kontext = TTextKatalog::KontextDataModuleTranslation();
    // A discipline without a code has not been named yet and counts as bearing the slot's names.
    bool eigeneNamen = FBezeichnung.isEmpty();
    for (const TSprache sprache : {TSprache::Deutsch, TSprache::Englisch, TSprache::Franzoesisch})
        eigeneNamen = eigeneNamen || FBezeichnung == TTextKatalog::Text(kontext, QString::fromLatin1(texte.Kurz), sprache)
                      || FBezeichnungLang == TTextKatalog::Text(kontext, QString::fromLatin1(texte.Lang), sprache);
    return eigeneNamen;
}

QStringList TDisziplin::SlotLangnamen() const
{
    QStringList namen;
    // Renamed disciplines and those outside the named slots give an empty list.
    if (!EigeneSlotNamen())
        return namen;
    const QString lang = QString::fromLatin1(SlotTexte[static_cast<std::size_t>(FID)].Lang);
    for (const TSprache sprache : {TSprache::Deutsch, TSprache::Englisch, TSprache::Franzoesisch}) {
        const QString name = TTextKatalog::Text(TTextKatalog::KontextDataModuleTranslation(), lang, sprache);
        // Languages without a text are left out, and a name shared by several languages appears
        // once.
        if (!name.isEmpty() && !namen.contains(name))
            namen << name;
    }
    return namen;
}

void TDisziplin::Translate()
{
    TTraceBlock trace("Translate");
    // The code names the discipline's folder and snapshots and is the key its matches and
    // pushes go by: it stays as it is once set, in whatever language it was made. Only the
    // long name follows the language, and only where it is the slot's own: by its code, or by
    // its long name where the slot took another code because its own was taken (the mixed
    // doubles that may stand in slot 2 keep their names).
    if (FID >= 0 && FID < ErsterFreierSlot) {
        const QString kurz = QString::fromLatin1(SlotTexte[static_cast<std::size_t>(FID)].Kurz);
        const QString lang = QString::fromLatin1(SlotTexte[static_cast<std::size_t>(FID)].Lang);
        // Asked before the code and the long name change below, since the answer depends on both.
        const bool eigeneNamen = EigeneSlotNamen();
        if (FBezeichnung.isEmpty())
            FBezeichnung = IdsText(kurz);
        if (eigeneNamen) {
            // The result files keep the name they have (or would have had) before the change.
            if (FErgebnisName.isEmpty())
                FErgebnisName = FBezeichnungLang;
            // Must follow the saving of FErgebnisName, which takes the long name in its old
            // language.
            FBezeichnungLang = IdsText(lang);
        }
    }
    for (IMonitorTabellenPort* tabellen : FMonitore) {
        // Screens without a table leave null entries, see SetMonitor.
        if (tabellen)
            tabellen->Translate();
    }
    if (FFrame)
        FFrame->Translate();
}

// ---- Teams ---------------------------------------------------------------------------------

TTeam* TDisziplin::AddTeam(std::unique_ptr<TTeam> aTeam)
{
    if (!aTeam)
        return nullptr;
    // Taken before the move, which leaves aTeam empty.
    TTeam* team = aTeam.get();
    FEigeneTeams.push_back(std::move(aTeam));
    FTeams.push_back(team);
    return team;
}

// The team belongs to someone else and is just listed here. Its owner must take it out again, for
// instance with TakeTeam, before destroying it.
void TDisziplin::AddFremdesTeam(TTeam* aTeam)
{
    if (aTeam)
        FTeams.push_back(aTeam);
}

// Removes the team from the lists and hands the ownership to the caller. A foreign team leaves the
// lists too but gives nullptr, so that result does not mean nothing happened. Rounds, brackets and
// the players' references to the team are not touched.
std::unique_ptr<TTeam> TDisziplin::TakeTeam(TTeam* aTeam)
{
    if (!aTeam)
        return nullptr;
    // Membership is checked because RemoveTopSeed lowers higher numbers on its way to the team,
    // before it knows whether the team is listed.
    if (aTeam->IsTopSeed() && std::find(FTopSeedTeams.begin(), FTopSeedTeams.end(), aTeam) != FTopSeedTeams.end())
        RemoveTopSeed(aTeam);
    Entferne(FTeams, aTeam);
    Entferne(FPlatzierungen, aTeam);
    Entferne(FEndPlatzierungen, aTeam);
    const auto eigen = std::find_if(FEigeneTeams.begin(), FEigeneTeams.end(),
                                    [&](const auto& team) { return team.get() == aTeam; });
    if (eigen == FEigeneTeams.end())
        return nullptr;
    // Moved out before the entry is erased; erasing first would destroy the team. Its address
    // stays the same, so pointers to it remain valid.
    std::unique_ptr<TTeam> team = std::move(*eigen);
    FEigeneTeams.erase(eigen);
    return team;
}

void TDisziplin::SetTeamFreilos(std::unique_ptr<TTeam> aTeam)
{
    // The bye team does not enter FTeams, so counts and loops over that list do not include it.
    FTeamFreilos = std::move(aTeam);
}

// ---- Rounds --------------------------------------------------------------------------------

TVorrunde* TDisziplin::AddVorrunde(int aRundennummer, std::unique_ptr<TVorrunde> aRunde)
{
    if (!aRunde)
        return nullptr;
    // The round lives on the heap, so this pointer stays valid when the list grows or moves its
    // entries.
    TVorrunde* runde = aRunde.get();
    FVorrunden.emplace_back(aRundennummer, std::move(aRunde));
    return runde;
}

TVorrunde* TDisziplin::Vorrunde(int aRundennummer) const
{
    // Should a number occur twice, the round added first is returned.
    for (const auto& [nummer, runde] : FVorrunden) {
        if (nummer == aRundennummer)
            return runde.get();
    }
    return nullptr;
}

void TDisziplin::SetAktRunde(TVorrunde* aRunde)
{
    // A round that is not in the discipline's list is refused without a message, because FAktRunde
    // does not own it. nullptr is accepted and clears the current round.
    if (aRunde && std::none_of(FVorrunden.begin(), FVorrunden.end(),
                               [&](const TVorrundenEintrag& eintrag) { return eintrag.second.get() == aRunde; }))
        return;
    FAktRunde = aRunde;
    // A round that becomes current unfinished has its end still to come, also when it is read
    // back from a snapshot; one read back finished was ended before the snapshot was written.
    FRundenendeOffen = aRunde && !aRunde->Beendet() ? aRunde : nullptr;
}

void TDisziplin::SetNaechsteRunde(std::unique_ptr<TVorrunde> aRunde)
{
    // Here the discipline owns the next round outside the list. To become current it first has to
    // go through TakeNaechsteRunde and AddVorrunde. A next round owned before is destroyed.
    FNaechsteRundeEigen = std::move(aRunde);
    FNaechsteRunde = FNaechsteRundeEigen.get();
}

void TDisziplin::SetNaechsteRundeAusListe(TVorrunde* aRunde)
{
    if (aRunde && std::none_of(FVorrunden.begin(), FVorrunden.end(),
                               [&](const TVorrundenEintrag& eintrag) { return eintrag.second.get() == aRunde; }))
        return;
    // FNaechsteRundeEigen stays empty while the next round comes from the list; that is how
    // TakeNaechsteRunde tells the two cases apart.
    FNaechsteRundeEigen.reset();
    FNaechsteRunde = aRunde;
}

std::unique_ptr<TVorrunde> TDisziplin::TakeNaechsteRunde()
{
    // A next round from the list cannot be given away: the answer is nullptr and FNaechsteRunde
    // keeps pointing to it.
    if (FNaechsteRundeEigen) {
        FNaechsteRunde = nullptr;
        // The move empties the member, so a second call gives nullptr.
        return std::move(FNaechsteRundeEigen);
    }
    return nullptr;
}

TKORunde* TDisziplin::KORunde(int aKORundenID) const
{
    switch (aKORundenID) {
    case TKORunde::Profi:
        return FProfiKO.get();
    case TKORunde::Amateur:
        return FAmateurKO.get();
    case TKORunde::Rookie:
        return FRookieKO.get();
    default:
        return nullptr;
    }
}

void TDisziplin::SetKORunde(int aKORundenID, std::unique_ptr<TKORunde> aRunde)
{
    // A bracket already in that place is destroyed by the assignment. For an unknown id nothing is
    // stored, and the one handed in is destroyed when the method ends.
    switch (aKORundenID) {
    case TKORunde::Profi:
        FProfiKO = std::move(aRunde);
        break;
    case TKORunde::Amateur:
        FAmateurKO = std::move(aRunde);
        break;
    case TKORunde::Rookie:
        FRookieKO = std::move(aRunde);
        break;
    default:
        break;
    }
    // Looked up again because aRunde is empty after the move. The result is null for an unknown id
    // or an emptied place, and no plan is attached then.
    TKORunde* runde = KORunde(aKORundenID);
    if (IKOPlanPort* plan = runde && FFrame ? FFrame->KOPlan(aKORundenID) : nullptr)
        runde->SetPlanAnsicht(plan);
}

// ---- Views ---------------------------------------------------------------------------------

void TDisziplin::SetFrame(IDisziplinFramePort* aFrame)
{
    // Counts through the ids, so Profi, Amateur and Rookie have to stay consecutive, with Profi
    // first and Rookie last.
    for (int id = TKORunde::Profi; id <= TKORunde::Rookie; ++id) {
        TKORunde* runde = KORunde(id);
        if (!runde)
            continue;
        // The brackets leave the plans of the old frame and draw into the new one's.
        IKOPlanPort* alt = FFrame ? FFrame->KOPlan(id) : nullptr;
        IKOPlanPort* neu = aFrame ? aFrame->KOPlan(id) : nullptr;
        // Without a new plan, the view is detached if it is still the old frame's; a bracket
        // drawing elsewhere keeps its view.
        if (neu)
            runde->SetPlanAnsicht(neu);
        else if (alt && runde->PlanAnsicht() == alt)
            runde->SetPlanAnsicht(nullptr);
    }
    // Assigned last, since the loop needs the old frame to recognise its plans.
    FFrame = aFrame;
}

void TDisziplin::SetMonitor(int aBildschirm, IMonitorTabellenPort* aTabellen)
{
    if (aBildschirm < 0)
        return;
    const auto index = static_cast<std::size_t>(aBildschirm);
    // Screens may register in any order: starting with screen 2 gives three entries, with 0 and 1
    // null. Loops over FMonitore therefore check each entry.
    if (index >= FMonitore.size())
        FMonitore.resize(index + 1, nullptr);
    // nullptr signs a screen off; the list does not shrink.
    FMonitore[index] = aTabellen;
}

void TDisziplin::SetBtnNeueRundeEnabled(bool aValue)
{
    // The flag is kept also without a roll-out, so the state is not lost while none is shown.
    FBtnNeueRundeEnabled = aValue;
    if (IDisziplinRollOutPort* rollOut = RollOut(FID))
        rollOut->SetBtnNeueRundeEnabled(aValue);
}

void TDisziplin::SetBtnVorrundenBeendenEnabled(bool aValue)
{
    FBtnVorrundenBeendenEnabled = aValue;
    if (IDisziplinRollOutPort* rollOut = RollOut(FID))
        rollOut->SetBtnVorrundenBeendenEnabled(aValue);
}

void TDisziplin::SetBtnBeendenEnabled(bool aValue)
{
    FBtnBeendenEnabled = aValue;
    if (IDisziplinRollOutPort* rollOut = RollOut(FID))
        rollOut->SetBtnBeendenEnabled(aValue);
}

// Works out from the stored state which phase buttons are due, without changing anything;
// SetzePhasenKnoepfe applies the answer.
TDisziplin::TPhasenKnoepfe TDisziplin::PhasenKnoepfeNachStand() const
{
    TPhasenKnoepfe knoepfe;
    const TVorrunde* runde = FAktRunde;
    // Without a current round, or once the preliminary phase is over, the default values are
    // returned.
    if (FVorrundeBeendet || !runde)
        return knoepfe;
    // Ended by the round-end check, not only by the booking of its last match.
    const bool geendet = runde->Beendet() && FRundenendeOffen != runde;
    switch (FRundenSystem) {
    case SystemSchweizer:
        knoepfe.VorrundenBeenden = geendet;
        // With FMaxRunden 5, an ended fourth round allows another one and an ended fifth does not.
        knoepfe.NeueRunde = geendet && static_cast<int>(FVorrunden.size()) < FMaxRunden;
        break;
    case SystemGruppen:
        // The group system gets no button for a new round here.
        knoepfe.VorrundenBeenden = geendet;
        break;
    case SystemMonsterDYP: {
        // While a next round stands ready, the end of the current one is not the end of play.
        const bool letzteGeendet = geendet && !FNaechsteRunde;
        // A new round needs the place of the next round to be free. Round 1 must have ended first;
        // from round 2 on the button is due while the current round is still being played.
        knoepfe.NeueRunde = !FNaechsteRunde && (letzteGeendet || runde->Rundennummer() >= 2);
        knoepfe.Beenden = letzteGeendet;
        break;
    }
    default:
        break;
    }
    return knoepfe;
}

void TDisziplin::SetzePhasenKnoepfe(const TPhasenKnoepfe& aKnoepfe)
{
    // Goes through the setters so that flags and roll-out stay in step.
    SetBtnNeueRundeEnabled(aKnoepfe.NeueRunde);
    SetBtnVorrundenBeendenEnabled(aKnoepfe.VorrundenBeenden);
    SetBtnBeendenEnabled(aKnoepfe.Beenden);
}

// ---- Names and folders ---------------------------------------------------------------------

QString TDisziplin::DateiBezeichnung() const
{
    return KuerzelFuerDateien(FBezeichnung, QString());
}

void TDisziplin::SetBackupVerz()
{
    TTraceBlock trace("SetBackupVerz");
    const TTurnier* turnier = AktuellesTurnierTdisziplin();
    // Stays empty without a tournament or without its backup folder; an empty answer of
    // NameImOrdner is handled the same way below.
    const QString ordner = turnier && !turnier->BackupVerz().isEmpty()
                               ? NameImOrdner(turnier->BackupVerz(), DateiBezeichnung())
                               : QString();
    if (ordner.isEmpty()) {
        // Cleared so that a folder set earlier does not stay in use.
        FBackupVerz.clear();
        if (TNxLogger* logger = getDefaultLogger())
            logger->warn(ModulTdisziplin, QStringLiteral("Kein Sicherungsverzeichnis für die Disziplin ") + FBezeichnung,
                         NXLCAT_NONE);
        return;
    }
    // Ends in a slash, so a file name can be appended directly.
    FBackupVerz = ordner + QLatin1Char('/');
    OrdnerAnlegen(FBackupVerz, ModulTdisziplin);
}
