/*
 * Holds the sparse met matrix for pairing and the state and bookkeeping shared by the preliminary
 * rounds. A match enters FSpieleGesamt, which owns it, and usually the open list at once; the
 * three state lists are plain pointers into that store, and their contents decide when the round
 * counts as finished. Matches rebuilt from journal lines take the same way in, after their fields
 * were checked and their teams linked as opponents. Init has to run before discipline, number and
 * statistics can be used. Grid commands go to the tournament controller first and to the attached
 * view afterwards.
 */
#include "engines/tvorrunde.h"

#include <algorithm>
#include <utility>

#include "engines/tdisziplin.h"
#include "engines/trundenstatistik.h"
#include "engines/tspielstatistik.h"
#include "engines/tturniercontroller.h"
#include "model/idstext.h"
#include "model/ports/idisziplinframeport.h"
#include "model/ports/ivorrundenansichtport.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tstatuszeile.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "model/xmlfunktionen.h"
#include "utility/nxlogging.h"
#include "utility/zahlentext.h"

namespace {

const QString kModulTvorrunde = QStringLiteral("TVorrunde");

// Whole seconds from aVon to aBis.
int SekundenZwischenTvorrunde(const QDateTime& aVon, const QDateTime& aBis)
{
    // secsTo is negative when aBis lies before aVon and 0 when either time is invalid, so callers
    // test validity or clamp where that matters.
    return static_cast<int>(aVon.secsTo(aBis));
}


// Compares pointers, not contents, in a linear search. This makes filling a tournament list
// repeatable without double entries.
template <class T>
void AnhaengenWennFehlt(std::vector<T*>& aListe, T* aEintrag)
{
    if (std::find(aListe.begin(), aListe.end(), aEintrag) == aListe.end())
        aListe.push_back(aEintrag);
}

} // namespace

// ---- TMatrix -------------------------------------------------------------------------------

TMatrix::TMatrix(int aGroesse)
    : FGroesse(std::max(aGroesse, 0))
    , FZeilen(static_cast<std::size_t>(FGroesse))
    , FSpalten(static_cast<std::size_t>(FGroesse))
    , FGetroffen(static_cast<std::size_t>(FGroesse), 0)
    , FOffen(static_cast<std::int64_t>(FGroesse) * (FGroesse - 1))
{
}

// A row keeps its entries sorted by column, so a binary search finds one. In a matrix of 4 where
// row 1 stores {3, 2}, Wert(1, 3) gives 2, Wert(1, 0) gives -1 and Wert(1, 1) gives 0. The indices
// are not range-checked.
int TMatrix::Wert(int aZeile, int aSpalte) const
{
    const auto& zeile = FZeilen[static_cast<std::size_t>(aZeile)];
    const auto it = std::lower_bound(zeile.begin(), zeile.end(), aSpalte,
                                     [](const TEintrag& aEintrag, int aWert) { return aEintrag.Spalte < aWert; });
    // lower_bound yields the first entry whose column is not below aSpalte, which may be a later
    // column or the end, so the column has to be compared as well.
    if (it != zeile.end() && it->Spalte == aSpalte)
        return it->Wert;
    return Vorgabe(aZeile, aSpalte);
}

// Writes one direction only; a meeting of i and j needs a call for (i, j) and one for (j, i). In a
// fresh matrix of 4 FOffen is 12; SetWert(0, 2, 1) lowers it to 11, stores {2, 1} in row 0, adds
// row 0 to column list 2 and raises the count of row 0 to 1. SetWert(0, 2, -1) takes all of that
// back.
void TMatrix::SetWert(int aZeile, int aSpalte, int aWert)
{
    auto& zeile = FZeilen[static_cast<std::size_t>(aZeile)];
    const auto it = std::lower_bound(zeile.begin(), zeile.end(), aSpalte,
                                     [](const TEintrag& aEintrag, int aWert) { return aEintrag.Spalte < aWert; });
    const bool vorhanden = it != zeile.end() && it->Spalte == aSpalte;
    const int alt = vorhanden ? it->Wert : Vorgabe(aZeile, aSpalte);
    // Besides saving work, this return protects the erase below: past this point a default value
    // can only replace a stored entry, so the iterator then points at a real element.
    if (alt == aWert)
        return;
    // Adds one when the cell becomes -1 and subtracts one when it stops being -1. Diagonal cells
    // count too once they are set to -1.
    FOffen += (aWert == NichtGespielt ? 1 : 0) - (alt == NichtGespielt ? 1 : 0);
    const bool diagonale = aZeile == aSpalte;
    // Default values are never stored. Keeping one would make the row count and the column list
    // report a meeting that does not exist.
    if (aWert == Vorgabe(aZeile, aSpalte)) {
        zeile.erase(it);
    } else if (vorhanden) {
        // One non-default value replaces another, for example round 2 by round 3. The cell was a
        // meeting before and stays one, so column list and row count need no change.
        it->Wert = aWert;
        return;
    } else {
        zeile.insert(it, TEintrag{aSpalte, aWert});
    }
    if (diagonale)
        return;
    // Off the diagonal an entry is stored exactly while it is a meeting.
    auto& spalte = FSpalten[static_cast<std::size_t>(aSpalte)];
    // The overwrite case has returned already, so an entry that was present has just been erased
    // here, and an absent one has just been inserted.
    if (vorhanden) {
        spalte.erase(std::find(spalte.begin(), spalte.end(), aZeile));
        --FGetroffen[static_cast<std::size_t>(aZeile)];
    } else {
        spalte.push_back(aZeile);
        ++FGetroffen[static_cast<std::size_t>(aZeile)];
    }
}

// Answers from the row count instead of scanning: with 4 teams a row has 3 other columns, so a
// count of 3 means everyone was met. The diagonal is outside that count and is looked up
// separately, since SetWert can put -1 there.
bool TMatrix::ZeileHatOffene(int aZeile) const
{
    return FGetroffen[static_cast<std::size_t>(aZeile)] < FGroesse - 1 || Wert(aZeile, aZeile) == NichtGespielt;
}

// ---- TVorrunde -----------------------------------------------------------------------------

TVorrunde::TVorrunde()
    : FRundenID(NaechsteID(IDCounter_Vorrunden()))
{
}

// FAnsicht is emptied before the view is told, so no pointer to it remains in the round during
// that call, while matches and teams still exist. The destructor is defined here because the
// owning pointers need the complete types of match and statistics.
TVorrunde::~TVorrunde()
{
    // The tab shows nothing of a freed round.
    if (IVorrundenAnsichtPort* ansicht = std::exchange(FAnsicht, nullptr))
        ansicht->RundeFreigegeben();
    // Released in this order: team list, the three state lists, the matches, statistics.
    FTeams.clear();
    // The state lists point into FSpieleGesamt and are emptied before it, so they never hold
    // pointers to freed matches.
    FSpieleOffen.clear();
    FSpieleAktuell.clear();
    FSpieleBeendet.clear();
    FSpieleGesamt.clear();
    FRundenStatistik.reset();
}

// Matches, teams, round id and the FStatusGespeichert flag keep their values; a second call does
// not empty the round.
void TVorrunde::Init(int aNr, bool aErsteR, TDisziplin* aDisziplin)
{
    FRundennummer = aNr;
    FErsteRunde = aErsteR;
    FDisziplin = aDisziplin;
    FGestartet = false;
    FBeendet = false;
    FTeamsVollstaendig = false;
    // Runs last because the statistics receive this round and should find its new number and
    // discipline.
    NeueRundenStatistik();
}

IDisziplinFramePort* TVorrunde::Frame() const
{
    return FDisziplin ? FDisziplin->Frame() : nullptr;
}

// ---- Matches -------------------------------------------------------------------------------

TSpiel* TVorrunde::AddSpielOhneListe(std::unique_ptr<TSpiel> aSpiel)
{
    if (!aSpiel)
        return nullptr;
    // Growing the vector moves the owning pointers, not the matches, so raw pointers handed out
    // earlier stay valid.
    FSpieleGesamt.push_back(std::move(aSpiel));
    return FSpieleGesamt.back().get();
}

TSpiel* TVorrunde::AddSpiel(std::unique_ptr<TSpiel> aSpiel)
{
    TSpiel* spiel = AddSpielOhneListe(std::move(aSpiel));
    if (spiel)
        FSpieleOffen.push_back(spiel);
    return spiel;
}

TSpiel* TVorrunde::GetSpielByID(int aSpielID) const
{
    for (const auto& spiel : FSpieleGesamt) {
        if (spiel->SpielID() == aSpielID)
            return spiel.get();
    }
    return nullptr;
}

// Compares addresses and does not dereference aSpiel; nullptr gives false.
bool TVorrunde::HatSpiel(const TSpiel* aSpiel) const
{
    return aSpiel && std::any_of(FSpieleGesamt.begin(), FSpieleGesamt.end(),
                                 [aSpiel](const std::unique_ptr<TSpiel>& spiel) { return spiel.get() == aSpiel; });
}

const std::vector<TSpiel*>& TVorrunde::Spielliste(TSpielliste aListe) const
{
    // Offen leaves the switch and shares the final return, which also gives a value outside the
    // enumeration a valid reference.
    switch (aListe) {
    case TSpielliste::Aktuell:
        return FSpieleAktuell;
    case TSpielliste::Beendet:
        return FSpieleBeendet;
    case TSpielliste::Offen:
        break;
    }
    return FSpieleOffen;
}

std::vector<TSpiel*>& TVorrunde::Spielliste(TSpielliste aListe)
{
    // Casting const away is allowed because this overload runs on a non-const round, whose lists
    // are not const objects.
    return const_cast<std::vector<TSpiel*>&>(std::as_const(*this).Spielliste(aListe));
}

std::optional<TVorrunde::TSpielliste> TVorrunde::ListeVon(const TSpiel* aSpiel) const
{
    for (TSpielliste liste : {TSpielliste::Offen, TSpielliste::Aktuell, TSpielliste::Beendet}) {
        const std::vector<TSpiel*>& spiele = Spielliste(liste);
        if (std::find(spiele.begin(), spiele.end(), aSpiel) != spiele.end())
            return liste;
    }
    return std::nullopt;
}

// Ownership stays with FSpieleGesamt. A match that is in no state list yet, as after
// AddSpielOhneListe, is simply entered in aNach; one already in aNach moves to its end.
bool TVorrunde::VerschiebeSpiel(TSpiel* aSpiel, TSpielliste aNach)
{
    if (!HatSpiel(aSpiel))
        return false;
    // All three lists are cleaned, not just the first hit, so the match ends up in exactly one
    // list even if it was entered more than once.
    for (TSpielliste liste : {TSpielliste::Offen, TSpielliste::Aktuell, TSpielliste::Beendet}) {
        std::vector<TSpiel*>& spiele = Spielliste(liste);
        spiele.erase(std::remove(spiele.begin(), spiele.end(), aSpiel), spiele.end());
    }
    Spielliste(aNach).push_back(aSpiel);
    return true;
}

// ---- Teams ---------------------------------------------------------------------------------

bool TVorrunde::HatTeam(const TTeam* aTeam) const
{
    return std::find(FTeams.begin(), FTeams.end(), aTeam) != FTeams.end();
}

// A null team is refused with false as well, so the list never gains a null entry through this
// method.
bool TVorrunde::AddTeam(TTeam* aTeam)
{
    if (!aTeam || HatTeam(aTeam))
        return false;
    FTeams.push_back(aTeam);
    return true;
}

bool TVorrunde::RemoveTeam(const TTeam* aTeam)
{
    const auto it = std::find(FTeams.begin(), FTeams.end(), aTeam);
    if (it == FTeams.end())
        return false;
    FTeams.erase(it);
    return true;
}

// The list is taken by value, so passing the round's own Teams() works: the copy survives the
// clear below. Null entries are dropped, and even an empty list marks the teams as complete.
void TVorrunde::SetTeamListe(std::vector<TTeam*> aTeams)
{
    FTeams.clear();
    FTeams.reserve(aTeams.size());
    for (TTeam* team : aTeams)
        AddTeam(team);
    FTeamsVollstaendig = true;
}

void TVorrunde::SetTeams(TTeam* aTeam1, TTeam* aTeam2, bool aVollstaendig)
{
    // A finished match delivers its teams; the same match finished again after a restart
    // must not enter them a second time.
    for (TTeam* team : {aTeam1, aTeam2}) {
        if (team && !team->TeamFreilos())
            AddTeam(team);
    }
    // Overwrites the flag even when neither team was added, so a later call with false withdraws
    // an earlier true.
    FTeamsVollstaendig = aVollstaendig;
}

// ---- Statistics ----------------------------------------------------------------------------

std::vector<TSpielStatistik> TVorrunde::GetSpielStatistiken(int aSpieldauerDurchschnitt) const
{
    std::vector<TSpielStatistik> statistiken;
    statistiken.reserve(FSpieleGesamt.size());
    for (const auto& spiel : FSpieleGesamt) {
        TSpielStatistik s;
        // The statistics count rounds from 0: round 3 is recorded as 2.
        s.SetRundenID(FRundennummer - 1);
        // Tested before Gestartet, so a match carrying both flags counts as finished and gets its
        // measured duration.
        if (spiel->Beendet()) {
            s.SetStatus(TSpielStatistik::StatusBeendet);
            s.SetStartzeit(spiel->Startzeit());
            s.SetStopzeit(spiel->Stopzeit());
            s.SetTischnummer(spiel->TischNummer());
            s.SetSpieldauer(SekundenZwischenTvorrunde(spiel->Startzeit(), spiel->Stopzeit()));
        } else if (spiel->Gestartet()) {
            s.SetStatus(TSpielStatistik::StatusLaeuft);
            s.SetStartzeit(spiel->Startzeit());
            s.SetTischnummer(spiel->TischNummer());
            s.SetSpieldauer(aSpieldauerDurchschnitt);
            // A running match gets a projected stop: started at 10:00:00 with an average of 900
            // seconds, it ends at 10:15:00.
            s.SetStopzeit(spiel->Startzeit().addSecs(aSpieldauerDurchschnitt));
        } else {
            // A waiting match has no start or stop to report, and table -1 stands for none.
            s.SetStatus(TSpielStatistik::StatusWartet);
            s.SetTischnummer(-1);
            s.SetSpieldauer(aSpieldauerDurchschnitt);
        }
        statistiken.push_back(std::move(s));
    }
    return statistiken;
}

// Measures the span from first start to last stop, pauses included. Matches from 10:00 to 10:20
// and from 10:05 to 10:30 give 1800 seconds, not the sum of both. A running match can supply the
// earliest start but adds no stop.
int TVorrunde::GetDauer() const
{
    QDateTime erster;
    QDateTime letzter;
    for (const auto& spiel : FSpieleGesamt) {
        if (!spiel->Startzeit().isValid())
            continue;
        if (!erster.isValid() || spiel->Startzeit() < erster)
            erster = spiel->Startzeit();
        if (spiel->Stopzeit().isValid() && (!letzter.isValid() || spiel->Stopzeit() > letzter))
            letzter = spiel->Stopzeit();
    }
    if (!erster.isValid() || !letzter.isValid())
        return 0;
    // The latest stop may come before the earliest start if the clock was changed; the duration is
    // then 0 instead of negative.
    return std::max(0, SekundenZwischenTvorrunde(erster, letzter));
}

// Goes by membership in the finished list, not by a flag of the match. Entries lacking a valid
// start or stop are left out of both sum and count, so they do not pull the mean down: 600 and 900
// seconds plus one without a stop give 750.
int TVorrunde::GetDurchschnittsdauer() const
{
    qint64 summe = 0;
    int anzahl = 0;
    for (const TSpiel* spiel : FSpieleBeendet) {
        if (!spiel->Startzeit().isValid() || !spiel->Stopzeit().isValid())
            continue;
        summe += SekundenZwischenTvorrunde(spiel->Startzeit(), spiel->Stopzeit());
        ++anzahl;
    }
    if (anzahl == 0)
        return 0;
    // The cast to double keeps the fraction for the rounding; an integer division would cut it off
    // first.
    return static_cast<int>(RundeBankers(static_cast<double>(summe) / anzahl));
}

// The new object is initialised before it replaces the old one, so RundenStatistik() keeps
// returning the previous statistics until the new ones are ready.
void TVorrunde::NeueRundenStatistik()
{
    auto statistik = std::make_unique<TRundenStatistik>();
    statistik->Init(this);
    FRundenStatistik = std::move(statistik);
}

// ---- Journal and replay --------------------------------------------------------------------

QString TVorrunde::GetStatusStr(int aStatustyp, const TSpiel* /*aSpiel*/) const
{
    // A round without discipline still yields a line, with discipline id -1 and an empty name;
    // without tournament data the transaction number is 0.
    const int disziplinID = FDisziplin ? FDisziplin->ID() : -1;
    const QString bezeichnung = FDisziplin ? FDisziplin->Bezeichnung() : QString();
    const int transaktion = Daten() ? Daten()->AktuelleTransaktionsnummer() : 0;
    QString beschreibung;
    switch (aStatustyp) {
    case STATUS_ERSTE_RUNDE:
        beschreibung = bezeichnung + IdsText(QStringLiteral("IDS_161"));
        break;
    case STATUS_RUNDE_ERSTELLT:
        beschreibung = bezeichnung + IdsText(QStringLiteral("IDS_162")) + QString::number(FRundennummer)
                       + IdsText(QStringLiteral("IDS_159"));
        break;
    case STATUS_MDYP_RUNDE:
        beschreibung = bezeichnung + IdsText(QStringLiteral("IDS_164")) + QString::number(FRundennummer)
                       + IdsText(QStringLiteral("IDS_159"));
        break;
    default:
        break;
    }
    return TStatuszeile::OhneFelder(aStatustyp, disziplinID, transaktion, beschreibung).AsString();
}

void TVorrunde::PostStatuszeile(int aStatustyp) const
{
    if (IWorkerBus* bus = WorkerBus())
        bus->Post(WorkerTaskStatus, NachrichtStatuszeile, GetStatusStr(aStatustyp));
}

// Every error return comes before the first change to a counter or team, so a rejected line leaves
// no trace. Fields 0 to 6 are match id, both team ids, match number, round number, kind and the
// Vorgezogen flag.
tl::expected<std::unique_ptr<TSpiel>, QString> TVorrunde::SpielAusStatuszeile(const TStatuszeile& aZeile,
                                                                             TDisziplin* aDisziplin, int aRundennummer,
                                                                             bool aTeamsNoetig)
{
    const auto spielID = aZeile.FeldInt(0);
    const auto team1ID = aZeile.FeldInt(1);
    const auto team2ID = aZeile.FeldInt(2);
    const auto spielnummer = aZeile.FeldInt(3);
    const auto rundennummer = aZeile.FeldInt(4);
    const auto spielTyp = aZeile.FeldInt(5);
    const auto vorgezogen = aZeile.FeldBool(6);
    if (!spielID || !team1ID || !team2ID || !spielnummer || !rundennummer || !spielTyp || !vorgezogen)
        return tl::make_unexpected(QStringLiteral("Statuszeile eines erstellten Spiels nicht lesbar: ") + aZeile.AsString());
    // Checked before the id is narrowed to int and raised by one for the counter below.
    if (!IDMitNachfolger(*spielID))
        return tl::make_unexpected(QStringLiteral("Statuszeile eines erstellten Spiels mit ungültiger SpielID %1: %2")
                                       .arg(*spielID)
                                       .arg(aZeile.AsString()));
    TTeam* team1 = aDisziplin ? aDisziplin->GetTeamByID(static_cast<int>(*team1ID)) : nullptr;
    TTeam* team2 = aDisziplin ? aDisziplin->GetTeamByID(static_cast<int>(*team2ID)) : nullptr;
    if (aTeamsNoetig && (!team1 || !team2))
        return tl::make_unexpected(
            QStringLiteral("Teams %1 und %2 des erstellten Spiels nicht gefunden").arg(*team1ID).arg(*team2ID));

    // Read before the TSpiel is built, so that ZaehlerNachLesen receives the counter as it stood
    // before construction. For a line with id 14 the last argument passed there is 15.
    const int zaehler = IDCounter_Spiele().load();
    auto neu = std::make_unique<TSpiel>();
    neu->SetFrame(aDisziplin ? aDisziplin->Frame() : nullptr);
    neu->SetSpielID(static_cast<int>(*spielID));
    // The id is taken from the line: the counter moves past it, so that a PC that builds its
    // matches from lines (a client, a restore) never hands the id out again when it makes
    // matches of its own (a client that takes over as owner), but no further.
    ZaehlerNachLesen(IDCounter_Spiele(), zaehler, neu->SpielID() + 1);
    neu->SetSpielnummer(static_cast<int>(*spielnummer));
    neu->SetRundennummer(static_cast<int>(*rundennummer));
    neu->SetSpielTyp(static_cast<int>(*spielTyp));
    neu->SetVorgezogen(*vorgezogen);
    neu->SetTeam1(team1);
    neu->SetTeam2(team2);
    if (aDisziplin) {
        neu->SetDisziplinID(aDisziplin->ID());
        // The captions have to be set before the name below, which joins them. The caption shows
        // aRundennummer, while the opponents are recorded under the round number from the line.
        if (neu->SpielTyp() == TSpiel::TypVorrunde) {
            neu->SetDisziplinBez(aDisziplin->Bezeichnung() + IdsText(QStringLiteral("IDS_28")));
            neu->SetRundenBez(QString::number(aRundennummer));
        }
    }
    // Named and numbered for the streaming service as the match flow does when it creates a match.
    neu->SetBezeichnung(neu->DisziplinBez() + QLatin1Char(' ') + neu->RundenBez());
    neu->SetRundeKozoom(neu->Rundennummer());
    // Links both directions, so each team finds the other as its current opponent. With one team
    // missing neither is linked, and the match keeps a null team.
    if (team1 && team2) {
        team1->AddGegner(neu->Rundennummer(), team2);
        team1->SetAktGegner(team2);
        team2->AddGegner(neu->Rundennummer(), team1);
        team2->SetAktGegner(team1);
    }
    return neu;
}

tl::expected<void, QString> TVorrunde::SetFromStatusStr(const TTurnierFortschritt& aStatus)
{
    // Other entry types count as success, so a replay can offer the round any entry.
    if (aStatus.Statustyp() != STATUS_SPIEL_ERSTELLT)
        return {};
    // Teams are not required here: a match whose teams the discipline does not know is still
    // entered, with null in their place.
    const auto zeile = aStatus.Statuszeile();
    auto neu = zeile ? SpielAusStatuszeile(*zeile, FDisziplin, FRundennummer, false)
                     : tl::expected<std::unique_ptr<TSpiel>, QString>(tl::make_unexpected(
                           QStringLiteral("Statuszeile eines erstellten Spiels nicht lesbar: ") + zeile.error()));
    if (!neu) {
        getDefaultLogger()->error(kModulTvorrunde, neu.error());
        return tl::make_unexpected(neu.error());
    }
    TSpiel* spiel = AddSpiel(std::move(*neu));
    // The match object was just created, so it is appended without the duplicate test that
    // UpdateAnsichtFromXML uses.
    if (TTurnier* turnier = Daten() ? Daten()->Turnier() : nullptr)
        turnier->SpieleOffen().push_back(spiel);
    return {};
}

void TVorrunde::UpdateAnsichtFromXML()
{
    // Comes before the tournament check, so the team results are set even when there is no
    // tournament to fill.
    for (const TSpiel* spiel : FSpieleBeendet)
        spiel->SetzeTeamErgebnisse();
    TTurnier* turnier = Daten() ? Daten()->Turnier() : nullptr;
    if (!turnier)
        return;
    // Running and open matches are entered unless present, so calling this again adds no second
    // entry. Finished matches go into neither tournament list.
    for (TSpiel* spiel : FSpieleAktuell)
        AnhaengenWennFehlt(turnier->SpieleAktuell(), spiel);
    for (TSpiel* spiel : FSpieleOffen)
        AnhaengenWennFehlt(turnier->SpieleOffen(), spiel);
}

void TVorrunde::UpdateTabelleBeendeteSpiele()
{
    // A stable sort keeps matches with equal numbers in the order in which they were finished or
    // loaded.
    std::stable_sort(FSpieleBeendet.begin(), FSpieleBeendet.end(),
                     [](const TSpiel* a, const TSpiel* b) { return a->Spielnummer() < b->Spielnummer(); });
    // The size comparison catches matches that are in no state list: 8 matches with 7 finished and
    // both other lists empty is not finished. The flag can fall back to false when a match is
    // reopened, and a round without matches comes out as finished. It is set before the view
    // refreshes, so the view can read the new value.
    FBeendet = FSpieleAktuell.empty() && FSpieleOffen.empty() && FSpieleGesamt.size() == FSpieleBeendet.size();
    if (FAnsicht)
        FAnsicht->UpdateTabelleBeendeteSpiele();
}

// ---- View ----------------------------------------------------------------------------------

IVorrundenAnsichtPort* TVorrunde::GetRundenTabSheet(bool aSpieleErzeugen)
{
    if (!FAnsicht) {
        // The cast gives nullptr for a missing frame and for one that does not build tabs.
        // FAnsicht then stays empty, and a later call tries again.
        if (auto* fabrik = dynamic_cast<IVorrundenAnsichtFabrikPort*>(Frame()))
            FAnsicht = fabrik->TabSheetCreate(*this);
    }
    if (FAnsicht)
        FAnsicht->GetRundenTabSheet(aSpieleErzeugen);
    return FAnsicht;
}

// ---- Commands of the finished-matches grid -------------------------------------------------

void TVorrunde::MenuItemErgebnisAendernClick(TSpiel* aSpiel)
{
    TTurnierController* controller = GTurnierController();
    if (!aSpiel || !controller)
        return;
    // Repaints only if the controller reports a change; the other grid commands repaint whatever
    // happened.
    if (controller->VorrundenErgebnisAendern(aSpiel, this) && FAnsicht)
        FAnsicht->UpdateTabelleBeendeteSpiele();
}

void TVorrunde::MenuItemSpielNeuStartenClick(TSpiel* aSpiel)
{
    TTurnierController* controller = GTurnierController();
    if (!aSpiel || !controller)
        return;
    controller->SpielNeuStarten(aSpiel, this);
    if (FAnsicht)
        FAnsicht->UpdateTabelleBeendeteSpiele();
}

void TVorrunde::MenuItemTeamAbgereistClick(TSpiel* aSpiel, TTeam* aTeam)
{
    TTurnierController* controller = GTurnierController();
    if (!aSpiel || !aTeam || !controller)
        return;
    // Passes the opposite of the current flag, so the same menu item sets and clears it; the
    // controller carries out the change, and the round itself stores nothing.
    controller->TeamAbgereist(aTeam, aSpiel, !aTeam->Abgereist());
    if (FAnsicht)
        FAnsicht->UpdateTabelleBeendeteSpiele();
}

void TVorrunde::MenuItemTeamMarkierenClick(TSpiel* aSpiel, TTeam* aTeam)
{
    TTurnierController* controller = GTurnierController();
    if (!aSpiel || !aTeam || !controller)
        return;
    controller->TeamMarkieren(aTeam, aSpiel, !aTeam->Markiert());
    if (FAnsicht)
        FAnsicht->UpdateTabelleBeendeteSpiele();
}

void TVorrunde::MenuItemTeamSperrenClick(TSpiel* aSpiel, TTeam* aTeam)
{
    TTurnierController* controller = GTurnierController();
    if (!aSpiel || !aTeam || !controller)
        return;
    controller->TeamSperren(aTeam, aSpiel, !aTeam->Gesperrt());
    if (FAnsicht)
        FAnsicht->UpdateTabelleBeendeteSpiele();
}
