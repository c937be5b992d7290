/*
 * Carries preliminary, group and Monster-DYP matches from creation to finish, and hides or shows
 * their panels. A new match belongs to its round, while the round's and the tournament's lists
 * hold plain pointers to it, so each step has to move the pointer in both places. Creating enters
 * it as waiting, starting moves it to the tournament's running list, and finishing takes it out
 * there and files it under the round's finished matches. Each of these steps sends a numbered
 * action through Dispatch once the lists are up to date. A finish then asks the discipline's
 * scheduler for new starts, which lead back into the start methods here.
 */
#include "engines/tturniercontroller.h"

#include <algorithm>
#include <memory>

#include "engines/ispielstarter.h"
#include "engines/spielereignistext.h"
#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tturniercontroller_intern.h"
#include "engines/tvorrunde.h"
#include "model/idstext.h"
#include "model/ports/idisziplinframeport.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/ispielpanelablageport.h"
#include "model/ports/ispielpanelport.h"
#include "model/ports/iuebersichtport.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "utility/nxlogging.h"

using namespace turniercontroller_intern;

namespace {

const QString ModulTturniercontroller = QStringLiteral("TTurnierController");

// The pointer is set exactly while the counter is above zero: Create raises the counter after
// building the instance, and Free resets the pointer when the counter falls back to zero.
std::unique_ptr<TTurnierController> GInstanzTturniercontroller;
int GReferenzzaehlerTturniercontroller = 0;

void LogReferenzzaehlerTturniercontroller()
{
    TNxLogger* logger = getDefaultLogger();
    if (logger && logger->isDebug())
        logger->debug(ModulTturniercontroller, QStringLiteral("TurnierController Referenzzähler: %1").arg(GReferenzzaehlerTturniercontroller), NXLCAT_NONE);
}

// A side that loses by bye: the bye team, or a departed team under departure byes.
bool VerliertDurchFreilos(const TTeam* aTeam)
{
    // Departure alone is not enough: a departed team whose AbgereistFreilos flag is off still
    // plays its matches normally.
    return aTeam && (aTeam->TeamFreilos() || (aTeam->Abgereist() && aTeam->AbgereistFreilos()));
}

// The description that accompanies a start request after a finished match.
QString BeendetText(const TDisziplin& aDisziplin, const TSpiel& aSpiel, const QString& aRundentextID)
{
    return aDisziplin.Bezeichnung() + IdsText(aRundentextID)
         + QString::number(aSpiel.Rundennummer()) + IdsText(QStringLiteral("IDS_108"))
         + QString::number(aSpiel.Spielnummer()) + Paarungstext(aSpiel) + IdsText(QStringLiteral("IDS_142"));
}

} // namespace

namespace turniercontroller_intern {

// Opens a parenthesis and leaves it open, so the caller must append the text that follows, as
// BeendetText does with IDS_142. A missing team yields an empty name, not a failure.
QString Paarungstext(const TSpiel& aSpiel)
{
    return QStringLiteral(" (") + (aSpiel.Team1() ? aSpiel.Team1()->TeamnameVoll() : QString())
         + IdsText(QStringLiteral("IDS_54")) + (aSpiel.Team2() ? aSpiel.Team2()->TeamnameVoll() : QString());
}

bool Datenbesitzer()
{
    return TDaten::HaeltDaten();
}

// A negative ID means that the match got none. ErstelleSpiel asks before it enters the match in
// any list or with any team, so a refusal leaves nothing to undo.
bool NeueSpielIDVergeben(const TSpiel& aSpiel)
{
    if (aSpiel.SpielID() >= 0)
        return true;
    if (TNxLogger* logger = getDefaultLogger())
        logger->error(QStringLiteral("TTurnierController"),
                      QStringLiteral("Spiel nicht erstellt: das Turnier hat keine freien Spiel-IDs mehr"), NXLCAT_NONE);
    return false;
}

// Takes the first entry equal to aSpiel out and keeps the order of the rest. The match itself is
// not deleted, since the lists do not own it, and a match that is not in the list is no error.
bool Entferne(std::vector<TSpiel*>& aListe, const TSpiel* aSpiel)
{
    const auto it = std::find(aListe.begin(), aListe.end(), aSpiel);
    if (it == aListe.end())
        return false;
    aListe.erase(it);
    return true;
}

qsizetype IndexVon(const std::vector<TSpiel*>& aListe, const TSpiel* aSpiel)
{
    const auto it = std::find(aListe.begin(), aListe.end(), aSpiel);
    return it == aListe.end() ? -1 : static_cast<qsizetype>(it - aListe.begin());
}

// A Monster-DYP pair is a team put together for the match. Results are kept on the team each
// player holds in slot SlotMonsterDYP, and that one is returned here, or nullptr for an empty
// player place.
TTeam* SpielerTeam(const TSpieler* aSpieler)
{
    return aSpieler ? aSpieler->GetTeam(SlotMonsterDYP, false) : nullptr;
}

// Books a finished Monster-DYP match on the own teams of up to four players. Players of the first
// pair get ergebnis1, those of the second ergebnis2. Missing pairs, players or own teams are
// skipped.
void MonsterDYPSpielerBuchen(const TSpiel& aSpiel)
{
    int ergebnis1 = TTeam::NichtGespielt;
    int ergebnis2 = TTeam::NichtGespielt;
    const int gewinner = aSpiel.Gewinner();
    // 0 is a draw, 1 and 2 name the winning side. With any other value the match still counts as
    // played below, but no result is written.
    const bool mitErgebnis = gewinner >= 0 && gewinner <= 2;
    TSpiel::ErgebnisseAusGewinner(gewinner, ergebnis1, ergebnis2);
    for (const TTeam* paar : {aSpiel.Team1(), aSpiel.Team2()}) {
        if (!paar)
            continue;
        const int ergebnis = paar == aSpiel.Team1() ? ergebnis1 : ergebnis2;
        for (const TSpieler* spieler : {paar->Spieler1(), paar->Spieler2()}) {
            TTeam* eigenes = SpielerTeam(spieler);
            if (!eigenes)
                continue;
            eigenes->IncSpielanzahl();
            if (mitErgebnis) {
                eigenes->SetErgebnis(aSpiel.Rundennummer(), ergebnis);
                eigenes->SetMDYPSpielErgebnis(aSpiel.Rundennummer(), ergebnis);
            }
        }
    }
}

} // namespace turniercontroller_intern

// ---- Instance ------------------------------------------------------------------------------

TTurnierController::~TTurnierController() = default;

// Every call has to be paired with one Free, because the instance lives until the count is back at
// zero.
TTurnierController* TTurnierController::Create()
{
    if (!GInstanzTturniercontroller) {
        TNxLogger* logger = getDefaultLogger();
        if (logger && logger->isTrace())
            logger->trace(ModulTturniercontroller, QStringLiteral("Funktion NewInstance wird gestartet"), NXLCAT_NONE);
        // The constructor is private, so std::make_unique could not call it; the new expression
        // inside this member can.
        GInstanzTturniercontroller.reset(new TTurnierController());
    }
    ++GReferenzzaehlerTturniercontroller;
    LogReferenzzaehlerTturniercontroller();
    return GInstanzTturniercontroller.get();
}

void TTurnierController::Free()
{
    // A surplus Free must not push the count below zero, or the next Create would build an
    // instance whose count does not match its users.
    if (GReferenzzaehlerTturniercontroller <= 0)
        return;
    --GReferenzzaehlerTturniercontroller;
    LogReferenzzaehlerTturniercontroller();
    if (GReferenzzaehlerTturniercontroller == 0)
        GInstanzTturniercontroller.reset(); // destroys this instance: nothing may follow
}

int TTurnierController::Referenzzaehler()
{
    return GReferenzzaehlerTturniercontroller;
}

TTurnierController* GTurnierController()
{
    return GInstanzTturniercontroller.get();
}

void ControllerSetzen(TTurnier* aTurnier)
{
    if (TTurnierController* controller = GTurnierController())
        controller->SetTurnier(aTurnier);
    if (TBackupController* controller = GBackupController())
        controller->SetTurnier(aTurnier);
}

void TurnierVerwerfen(TDaten& aDaten)
{
    ControllerSetzen(nullptr);
    aDaten.SetTurnier(nullptr);
}

// Valid slots run from 0 to AnzahlDisziplinen - 1, that is 0 to 26. Any other ID is ignored here
// and gives nullptr in SpielStarter.
void TTurnierController::SetSpielStarter(int aDisziplinID, ISpielStarter* aStarter)
{
    if (aDisziplinID >= 0 && aDisziplinID < AnzahlDisziplinen)
        FSpielStarter[static_cast<std::size_t>(aDisziplinID)] = aStarter;
}

ISpielStarter* TTurnierController::SpielStarter(int aDisziplinID) const
{
    if (aDisziplinID < 0 || aDisziplinID >= AnzahlDisziplinen)
        return nullptr;
    return FSpielStarter[static_cast<std::size_t>(aDisziplinID)];
}

// ---- Shared steps --------------------------------------------------------------------------

TSpielAngaben TTurnierController::SpielAngaben(const TSpiel& aSpiel)
{
    TSpielAngaben angaben;
    const TSpiel* spiel = &aSpiel;
    // The text is built when the receiver asks for it, not now. The function holds a bare pointer
    // to the match, so the returned data must not be used after the match is gone.
    angaben.Ereignistext = [spiel](int aEreignis) { return SpielEreignistext(*spiel, aEreignis); };
    return angaben;
}

// aSpiel must not be null, as it is dereferenced for its texts. Without a backup controller the
// action is built and dropped, and the change made by the caller stands all the same.
void TTurnierController::Dispatch(TSpiel* aSpiel, int aAktion, TTisch* aTisch)
{
    const TDatenbankAktion aktion(aSpiel, aAktion, aTisch, SpielAngaben(*aSpiel));
    if (TBackupController* dispatcher = GBackupController())
        dispatcher->AktionAusfuehren(aktion);
}

void TTurnierController::StarteSpiele(const TDisziplin* aDisziplin, const QString& aAktionstext)
{
    // Only the data owner schedules; a client follows the owner's broadcast starts.
    if (!aDisziplin || !Datenbesitzer())
        return;
    if (ISpielStarter* starter = SpielStarter(aDisziplin->ID()))
        starter->StarteSpiele(aAktionstext, true);
}

void TTurnierController::NichtAufgerufeneGeaendert()
{
    if (IHauptfensterPort* fenster = Hauptfenster())
        fenster->UpdateNichtAufgerufeneSpiele();
}

// Remembers the panel port in use at this moment, so that the destructor ends the bundle on the
// same port it was begun on. A null controller makes the whole object a no-op.
TTurnierController::TAnzeigeBuendel::TAnzeigeBuendel(TTurnierController* aController)
    : FController(aController), FAblage(aController ? aController->FPanelAblage : nullptr)
{
    if (!FController)
        return;
    ++FController->FBuendelTiefe;
    if (FAblage)
        FAblage->BeginneStapelBuendel();
}

TTurnierController::TAnzeigeBuendel::~TAnzeigeBuendel()
{
    if (!FController)
        return;
    // If another port was installed meanwhile, the remembered one may no longer exist, so it is
    // compared but not called.
    if (FAblage && FAblage == FController->FPanelAblage)
        FAblage->BeendeStapelBuendel();
    // With two nested bundles the inner end lowers the depth from 2 to 1 and does nothing more;
    // the outer end reaches 0 and runs one refresh, however many were asked for. The depth has to
    // fall first, because UpdateSpieleUebersicht would otherwise just postpone the refresh again.
    if (--FController->FBuendelTiefe == 0 && FController->FUebersichtAufgeschoben) {
        FController->FUebersichtAufgeschoben = false;
        FController->UpdateSpieleUebersicht();
    }
}

void TTurnierController::UpdateSpieleUebersicht()
{
    if (FBuendelTiefe > 0) {
        FUebersichtAufgeschoben = true;
        return;
    }
    if (IHauptfensterPort* fenster = Hauptfenster())
        fenster->UpdateSpieleUebersicht();
}

TDisziplin* TTurnierController::DisziplinVon(const TSpiel* aSpiel) const
{
    return aSpiel && FTurnier ? FTurnier->Disziplin(aSpiel->DisziplinID()) : nullptr;
}

// Finds the round by the kind of match. A preliminary match is placed by its brought-forward flag
// and a group match is taken to be in the current round, both without looking into the round's
// lists. A knock-out match falls to the default and gives nullptr.
TVorrunde* TTurnierController::RundeVon(const TSpiel* aSpiel) const
{
    TDisziplin* disziplin = DisziplinVon(aSpiel);
    if (!disziplin)
        return nullptr;
    switch (aSpiel->SpielTyp()) {
    case TSpiel::TypVorrunde:
        return aSpiel->Vorgezogen() ? disziplin->NaechsteRunde() : disziplin->AktRunde();
    case TSpiel::TypGruppe:
        return disziplin->AktRunde();
    case TSpiel::TypMonsterDYP:
        // Here the rounds themselves are searched, the current one first, so a match that neither
        // holds gives nullptr.
        if (disziplin->AktRunde() && RundeHaeltSpiel(*disziplin->AktRunde(), aSpiel))
            return disziplin->AktRunde();
        if (disziplin->NaechsteRunde() && RundeHaeltSpiel(*disziplin->NaechsteRunde(), aSpiel))
            return disziplin->NaechsteRunde();
        return nullptr;
    default:
        return nullptr;
    }
}

// ---- Creating ------------------------------------------------------------------------------

TSpiel* TTurnierController::ErstelleSpiel(TDisziplin* aDisziplin, TTeam* aTeam1, TTeam* aTeam2, TVorrunde* aRunde,
                                          int aSpielTyp, int aRundennummer, bool aVorgezogen,
                                          const QString& aDisziplinBez, int aAktion)
{
    if (!aDisziplin || !aRunde)
        return nullptr;
    // The unique_ptr owns the match until the round takes it over, so the early return below frees
    // it. The plain pointer taken from it stays valid after the move, because only ownership
    // changes hands and not the object's address.
    auto neu = std::make_unique<TSpiel>();
    if (!NeueSpielIDVergeben(*neu))
        return nullptr;
    TSpiel* spiel = neu.get();
    spiel->SetSpielTyp(aSpielTyp);
    spiel->SetDisziplinID(aDisziplin->ID());
    spiel->SetRundennummer(aRundennummer);
    spiel->SetRundeKozoom(aRundennummer);
    spiel->SetFrame(aDisziplin->Frame());
    spiel->SetTeam1(aTeam1);
    spiel->SetTeam2(aTeam2);
    spiel->SetVorgezogen(aVorgezogen);
    spiel->SetDisziplinBez(aDisziplinBez);
    spiel->SetRundenBez(QString::number(aRundennummer));
    spiel->SetBezeichnung(spiel->DisziplinBez() + QLatin1Char(' ') + spiel->RundenBez());
    // Counted before the match is added to the round: a round holding 7 matches gives the new one
    // number 8. Anzeigen derives the panel's position on the round's tab from this number.
    spiel->SetSpielnummer(RundeAnzahlSpiele(*aRunde) + 1);

    if (aTeam1 && aTeam2) {
        // Opponents are entered on both sides, so each team knows the other. With one team missing
        // nothing is entered at all.
        aTeam1->AddGegner(aRundennummer, aTeam2);
        aTeam1->SetAktGegner(aTeam2);
        aTeam2->AddGegner(aRundennummer, aTeam1);
        aTeam2->SetAktGegner(aTeam1);
    }

    if (aSpielTyp == TSpiel::TypMonsterDYP && aTeam1 && aTeam2) {
        // Every player's own team records the opposing pair and both opponents, then the game.
        const std::array<TTeam*, 2> paare = {aTeam1, aTeam2};
        // Places 0 and 1 hold the own teams of the first pair's players, places 2 and 3 those of
        // the second pair. The index arithmetic below relies on this layout, and a place may be
        // null.
        std::array<TTeam*, 4> eigene{};
        for (std::size_t p = 0; p < 2; ++p) {
            eigene[2 * p] = SpielerTeam(paare[p]->Spieler1());
            eigene[2 * p + 1] = SpielerTeam(paare[p]->Spieler2());
        }
        for (std::size_t i = 0; i < 4; ++i) {
            TTeam* eigenes = eigene[i];
            if (!eigenes)
                continue;
            // For i = 1 the opposing pair is 1 and g runs over places 2 and 3; for i = 2 it is
            // pair 0 and g runs over 0 and 1.
            const std::size_t gegnerPaar = i < 2 ? 1 : 0;
            eigenes->AddGegner(aRundennummer, paare[gegnerPaar]);
            for (std::size_t g = 2 * gegnerPaar; g < 2 * gegnerPaar + 2; ++g) {
                if (eigene[g])
                    eigenes->MDYPGegenspieler().push_back(eigene[g]);
            }
        }
        for (std::size_t i = 0; i < 4; ++i) {
            if (!eigene[i])
                continue;
            // Flipping the lowest bit swaps 0 with 1 and 2 with 3, which gives the partner. For i
            // = 3 the partner is place 2 and the opponents are places 0 and 1. Partner and
            // opponents are passed on even when they are null.
            const std::size_t partner = i ^ 1u;
            const std::size_t gegner1 = i < 2 ? 2 : 0;
            eigene[i]->AddMDYPSpiel(aRundennummer, eigene[partner], eigene[gegner1], eigene[gegner1 + 1]);
        }
    }

    // From here on the round owns the match and neu is empty, so the remaining lines work with the
    // plain pointer. The action goes out last, when the match is numbered and stands in the
    // waiting lists.
    RundeAddSpiel(*aRunde, std::move(neu));
    RundeOffen(*aRunde).push_back(spiel);
    if (FTurnier)
        FTurnier->SpieleOffen().push_back(spiel);
    Dispatch(spiel, aAktion, nullptr);
    return spiel;
}

// The match counts as brought forward exactly when aRunde is the discipline's next round. RundeVon
// and VorrundeBuchen use that flag later to find the round again.
TSpiel* TTurnierController::VorrundenSpielErstellen(TDisziplin* aDisziplin, TTeam* aTeam1, TTeam* aTeam2,
                                                    TVorrunde* aRunde)
{
    if (!aDisziplin || !aRunde)
        return nullptr;
    return ErstelleSpiel(aDisziplin, aTeam1, aTeam2, aRunde, TSpiel::TypVorrunde, aRunde->Rundennummer(),
                         aRunde == aDisziplin->NaechsteRunde(),
                         aDisziplin->Bezeichnung() + IdsText(QStringLiteral("IDS_28")), AKTION_SPIEL_ERSTELLEN);
}

// The round number comes from the caller and not from aRunde, and a group match is never created
// as brought forward, which fits the lookups that take the current round for it.
TSpiel* TTurnierController::GruppenSpielErstellen(TDisziplin* aDisziplin, TTeam* aTeam1, TTeam* aTeam2,
                                                  int aRundennr, TVorrunde* aRunde)
{
    if (!aDisziplin || !aRunde)
        return nullptr;
    return ErstelleSpiel(aDisziplin, aTeam1, aTeam2, aRunde, TSpiel::TypGruppe, aRundennr, false,
                         aDisziplin->Bezeichnung() + IdsText(QStringLiteral("IDS_34")), AKTION_SPIEL_ERSTELLEN);
}

TSpiel* TTurnierController::MonsterDYPSpielErstellen(TDisziplin* aDisziplin, TTeam* aTeam1, TTeam* aTeam2,
                                                     TVorrunde* aRunde)
{
    if (!aDisziplin || !aRunde)
        return nullptr;
    return ErstelleSpiel(aDisziplin, aTeam1, aTeam2, aRunde, TSpiel::TypMonsterDYP, aRunde->Rundennummer(),
                         aRunde == aDisziplin->NaechsteRunde(), QStringLiteral("M-DYP"), AKTION_MDYPSPIEL_ERSTELLEN);
}


void TTurnierController::GibPanelsZurueck(TSpiel* aSpiel, std::size_t aBildschirme, bool aMitRundenPanel)
{
    // A hidden match hands its panels back to the tournament's pools.
    if (aMitRundenPanel) {
        // The same three steps apply to each kind of panel: the panel forgets the match, goes back
        // to its pool, and the match forgets the panel. Leaving one out would let a pooled panel
        // still show this match, or the match keep a panel that another one has taken.
        if (ISpielPanelPort* panel = aSpiel->SpielPanelRunden()) {
            panel->SetSpiel(nullptr);
            if (FTurnier)
                FTurnier->ReturnSpielPanelToList(panel);
            aSpiel->SetSpielPanelRunden(nullptr);
        }
    }
    if (ISpielPanelPort* panel = aSpiel->SpielPanelUebersicht()) {
        panel->SetSpiel(nullptr);
        if (FTurnier)
            FTurnier->ReturnSpielPanelUebersichtToList(panel);
        aSpiel->SetSpielPanelUebersicht(nullptr);
    }
    for (std::size_t i = 0; i < aBildschirme; ++i) {
        if (ISpielPanelPort* panel = aSpiel->SpielPanelInfo(static_cast<int>(i))) {
            panel->SetSpiel(nullptr);
            if (FTurnier)
                FTurnier->ReturnSpielPanelInfoToList(panel);
            aSpiel->SetSpielPanelInfo(static_cast<int>(i), nullptr);
        }
    }
}

// ---- Starting ------------------------------------------------------------------------------

void TTurnierController::SpielLaeuft(TSpiel* aSpiel)
{
    // A started match joins the running list and, on the data owner, waits to be called.
    if (Datenbesitzer() && FTurnier) {
        // The list of matches still to be called is kept on the data owner alone; the running and
        // waiting lists below are kept on clients too.
        FTurnier->AddNichtAufgerufenesSpiel(aSpiel);
        NichtAufgerufeneGeaendert();
    }
    if (FTurnier) {
        FTurnier->SpieleAktuell().push_back(aSpiel);
        Entferne(FTurnier->SpieleOffen(), aSpiel);
    }
}

// Returns whether aTisch is now in use. The match is started before the byes are looked at, so a
// bye also passes through the started state before it is finished.
bool TTurnierController::VorrundenSpielStarten(TSpiel* aSpiel, TTisch* aTisch, TVorrunde* /*aRunde*/)
{
    if (!aSpiel)
        return false;
    aSpiel->SpielStarten(aTisch);
    const bool freilos1 = VerliertDurchFreilos(aSpiel->Team1());
    const bool freilos2 = VerliertDurchFreilos(aSpiel->Team2());

    if (!freilos1 && !freilos2) {
        SpielLaeuft(aSpiel);
        Dispatch(aSpiel, AKTION_SPIEL_STARTEN, nullptr);
        return true;
    }

    // A bye: settled at once as a win of the side that is present.
    aSpiel->SpielAufrufen(!aSpiel->Aufgerufen());
    // If team 1 is the bye, side 2 wins, otherwise side 1. Should both sides lose by bye, side 2
    // gets the win, since freilos1 is asked first. The winner has to be set before SpielBeenden
    // and the booking.
    aSpiel->SetGewinner(freilos1 ? 2 : 1);
    aSpiel->SpielBeenden();
    TDisziplin* disziplin = DisziplinVon(aSpiel);
    if (disziplin)
        VorrundeBuchen(disziplin, aSpiel, true);
    // A bye never entered the tournament's running list, so the waiting list is the one to clear.
    if (FTurnier)
        Entferne(FTurnier->SpieleOffen(), aSpiel);
    if (IDisziplinFramePort* frame = disziplin ? disziplin->Frame() : nullptr) {
        frame->UpdateTabelle();
        frame->UpdateRollOut(true);
    }
    Dispatch(aSpiel, AKTION_FREILOSSPIEL_BEENDEN, aTisch);
    return false;
}

// Takes the same list steps as SpielLaeuft but has no bye branch: whatever the pairs, the match
// runs on the table afterwards.
void TTurnierController::MonsterDYPSpielStarten(TSpiel* aSpiel, TTisch* aTisch, TVorrunde* /*aRunde*/)
{
    if (!aSpiel)
        return;
    aSpiel->SpielStarten(aTisch);
    if (Datenbesitzer() && FTurnier) {
        FTurnier->AddNichtAufgerufenesSpiel(aSpiel);
        NichtAufgerufeneGeaendert();
    }
    if (FTurnier) {
        FTurnier->SpieleAktuell().push_back(aSpiel);
        Entferne(FTurnier->SpieleOffen(), aSpiel);
    }
    Dispatch(aSpiel, AKTION_SPIEL_STARTEN, nullptr);
}

// ---- Finishing -----------------------------------------------------------------------------

void TTurnierController::VorrundeBuchen(TDisziplin* aDisziplin, TSpiel* aSpiel, bool aAusOffen)
{
    const bool gruppe = aSpiel->SpielTyp() == TSpiel::TypGruppe;
    // A brought-forward match lives in the next round although the current one is still being
    // played. For group matches the flag is ignored.
    TVorrunde* runde = aSpiel->Vorgezogen() && !gruppe ? aDisziplin->NaechsteRunde() : aDisziplin->AktRunde();
    if (!runde)
        return;
    Entferne(aAusOffen ? RundeOffen(*runde) : RundeAktuell(*runde), aSpiel);
    RundeBeendet(*runde).push_back(aSpiel);
    RundeAnsichtAktualisieren(*runde);
    // A brought-forward match already belongs to the next round, so it has no teams to hand on to
    // it, and group matches do not feed a next round here.
    if (gruppe || aSpiel->Vorgezogen())
        return;
    // The next round collects its teams one finished match of the current round at a time.
    if (TVorrunde* naechste = aDisziplin->NaechsteRunde()) {
        // Evaluated after the finished match has left its list. If it was the last one running and
        // none is waiting, both lists are empty and the next round learns that its teams are
        // complete.
        const bool vollstaendig = RundeAktuell(*runde).empty() && RundeOffen(*runde).empty();
        RundeSetTeams(*naechste, aSpiel->Team1(), aSpiel->Team2(), vollstaendig);
    }
}

void TTurnierController::BeendeSpiel(TSpiel* aSpiel, int aAktion, const QString& aRundentext)
{
    // A match is finished once: a second finish would book it twice in its round and send a
    // second action to the clients and the database.
    if (aSpiel->Beendet()) {
        if (TNxLogger* logger = getDefaultLogger())
            logger->warn(ModulTturniercontroller, QStringLiteral("Spiel %1 ist bereits beendet.").arg(aSpiel->SpielID()), NXLCAT_NONE);
        return;
    }
    TDisziplin* disziplin = DisziplinVon(aSpiel);
    // Fetched before SpielBeenden so that the action below can name the table, whatever finishing
    // does to the match's own link.
    TTisch* tisch = aSpiel->Tisch();
    aSpiel->SpielBeenden();

    if (disziplin) {
        if (aSpiel->SpielTyp() == TSpiel::TypMonsterDYP) {
            MonsterDYPSpielerBuchen(*aSpiel);
            TVorrunde* runde = nullptr;
            // The round is found by its number, not by the brought-forward flag. If neither round
            // fits, the players' results are already booked, but no round list changes.
            if (disziplin->AktRunde() && disziplin->AktRunde()->Rundennummer() == aSpiel->Rundennummer())
                runde = disziplin->AktRunde();
            else if (disziplin->NaechsteRunde()
                     && disziplin->NaechsteRunde()->Rundennummer() == aSpiel->Rundennummer())
                runde = disziplin->NaechsteRunde();
            if (runde) {
                Entferne(RundeAktuell(*runde), aSpiel);
                RundeBeendet(*runde).push_back(aSpiel);
                RundeAnsichtAktualisieren(*runde);
            } else if (TNxLogger* logger = getDefaultLogger(); logger && logger->isDebug()) {
                logger->debug(ModulTturniercontroller,
                              QStringLiteral("MonsterDYPSpielBeenden -> Runde %1 nicht gefunden")
                                  .arg(aSpiel->Rundennummer()),
                              NXLCAT_NONE);
            }
        } else {
            VorrundeBuchen(disziplin, aSpiel, false);
        }
    }

    if (FTurnier)
        Entferne(FTurnier->SpieleAktuell(), aSpiel);
    // Sent before StarteSpiele, so the finish reaches the dispatcher ahead of the starts that
    // follow from it.
    Dispatch(aSpiel, aAktion, tisch);

    IDisziplinFramePort* frame = disziplin ? disziplin->Frame() : nullptr;
    if (frame) {
        frame->UpdateTabelle();
        if (aSpiel->SpielTyp() == TSpiel::TypVorrunde)
            frame->UpdateTabelleNaechsteRunde();
    }
    if (aSpiel->SpielTyp() == TSpiel::TypMonsterDYP && FTurnier) {
        // This covers the waiting matches of the whole tournament, not just those of this
        // discipline.
        for (TSpiel* offen : FTurnier->SpieleOffen())
            offen->UpdateSpielPanel();
    }
    // The block limits the life of the bundle: it ends with the closing brace, so a postponed
    // overview refresh has run before the frame is updated below.
    if (disziplin) {
        // The matches started on the freed tables refresh the overview and the screens' waiting
        // lists once, after the last of them.
        const TAnzeigeBuendel buendel(this);
        StarteSpiele(disziplin, BeendetText(*disziplin, *aSpiel, aRundentext));
    }
    if (frame)
        frame->UpdateRollOut(true);
}

// The three finishing methods differ only in the action number and in the text that names the kind
// of round; BeendeSpiel tells the kinds apart by the match's own type.
void TTurnierController::VorrundenSpielBeenden(TSpiel* aSpiel)
{
    if (aSpiel)
        BeendeSpiel(aSpiel, AKTION_SPIEL_BEENDEN, QStringLiteral("IDS_106"));
}

void TTurnierController::GruppenSpielBeenden(TSpiel* aSpiel)
{
    if (aSpiel)
        BeendeSpiel(aSpiel, AKTION_SPIEL_BEENDEN, QStringLiteral("IDS_188"));
}

void TTurnierController::MonsterDYPSpielBeenden(TSpiel* aSpiel)
{
    if (aSpiel)
        BeendeSpiel(aSpiel, AKTION_MDYPSPIEL_BEENDEN, QStringLiteral("IDS_194"));
}

void TTurnierController::MonsterDYPSpielLoeschen(TSpiel* /*aSpiel*/)
{
}

// ---- Hiding and showing --------------------------------------------------------------------

void TTurnierController::Ausblenden(TSpiel* aSpiel)
{
    if (!aSpiel)
        return;
    // The larger count wins, so no panel is left behind. A match holding panels for 3 screens
    // while 2 are open is still cleared on all 3.
    const std::size_t bildschirme = std::max(aSpiel->SpielPanelInfo().size(), Uebersichten().size());
    if (aSpiel->Gestartet()) {
        // The panels stay with the table; the match only lets go of them.
        for (ISpielPanelPort* panel : {aSpiel->SpielPanelRunden(), aSpiel->SpielPanelUebersicht()}) {
            if (panel)
                panel->SetSpiel(nullptr);
        }
        aSpiel->SetSpielPanelRunden(nullptr);
        aSpiel->SetSpielPanelUebersicht(nullptr);
        for (std::size_t i = 0; i < bildschirme; ++i) {
            if (ISpielPanelPort* panel = aSpiel->SpielPanelInfo(static_cast<int>(i))) {
                panel->SetSpiel(nullptr);
                aSpiel->SetSpielPanelInfo(static_cast<int>(i), nullptr);
            }
        }
        const TTisch* tisch = aSpiel->Tisch();
        // The table is not assigned to this discipline's preliminary kind, which group and
        // Monster-DYP matches count under as well, so the main window is asked to lay the overview
        // out again.
        if (tisch && !tisch->Zuordnung(aSpiel->DisziplinID(), TTisch::RundenartVorrunde)) {
            if (IHauptfensterPort* fenster = Hauptfenster())
                fenster->UebersichtAnpassen();
        }
    } else {
        GibPanelsZurueck(aSpiel, bildschirme, true);
    }
    UpdateSpieleUebersicht();
}

// Chooses the source of the panels by the state of the match: a running one uses those of its
// table, a waiting one takes them from the pools, and a finished one gets none. A null aRunde
// leaves the panel unplaced on the round's tab.
void TTurnierController::Anzeigen(TSpiel* aSpiel, TVorrunde* aRunde, bool aUebersichtAktualisieren)
{
    if (!aSpiel)
        return;
    const int bildschirme = static_cast<int>(Uebersichten().size());
    if (aSpiel->Gestartet() && !aSpiel->Beendet()) {
        TTisch* tisch = aSpiel->Tisch();
        if (tisch && FPanelAblage) {
            // The running match takes over its table's own panels.
            if (ISpielPanelPort* panel = FPanelAblage->TischPanel(tisch, TSpielPanelAnsicht::Runden, 0)) {
                aSpiel->SetSpielPanelRunden(panel);
                panel->SetSpiel(aSpiel);
                if (aRunde)
                    FPanelAblage->PlatziereInRunde(panel, aRunde, -1);
            }
            UebernimmTischPanels(aSpiel, tisch, bildschirme);
        }
    } else if (!aSpiel->Gestartet() && !aSpiel->Beendet() && FTurnier) {
        // A waiting match takes pooled panels where it has none.
        if (!aSpiel->SpielPanelRunden()) {
            // The pool may have nothing to give; the match then stays without this panel and a
            // later call tries again.
            if (ISpielPanelPort* panel = FTurnier->GetSpielPanelFromList()) {
                aSpiel->SetSpielPanelRunden(panel);
                panel->SetSpiel(aSpiel);
                // Panels are stacked by match number: number 1 sits at 0 pixels and number 3 at 2
                // * 40 = 80.
                if (FPanelAblage && aRunde)
                    FPanelAblage->PlatziereInRunde(panel, aRunde, (aSpiel->Spielnummer() - 1) * RundenPanelHoehe);
            }
        }
        NimmWartendePanels(aSpiel, bildschirme);
    }
    if (aUebersichtAktualisieren)
        UpdateSpieleUebersicht();
}

// FPanelAblage must be set, which Anzeigen checks before calling. A screen for which the table has
// no panel is passed over and the match's entry there stays as it was.
void TTurnierController::UebernimmTischPanels(TSpiel* aSpiel, TTisch* aTisch, int aBildschirme)
{
    if (ISpielPanelPort* panel = FPanelAblage->TischPanel(aTisch, TSpielPanelAnsicht::Uebersicht, 0)) {
        aSpiel->SetSpielPanelUebersicht(panel);
        panel->SetSpiel(aSpiel);
    }
    for (int i = 0; i < aBildschirme; ++i) {
        if (ISpielPanelPort* panel = FPanelAblage->TischPanel(aTisch, TSpielPanelAnsicht::Info, i)) {
            aSpiel->SetSpielPanelInfo(i, panel);
            panel->SetSpiel(aSpiel);
        }
    }
}

// Needs a tournament, since pools and waiting list belong to it. Panels the match already holds
// are kept, so repeated calls do not draw further ones from the pools.
void TTurnierController::NimmWartendePanels(TSpiel* aSpiel, int aBildschirme)
{
    if (!aSpiel->SpielPanelUebersicht()) {
        if (ISpielPanelPort* panel = FTurnier->GetSpielPanelUebersichtFromList()) {
            aSpiel->SetSpielPanelUebersicht(panel);
            panel->SetSpiel(aSpiel);
            if (FPanelAblage)
                FPanelAblage->PlatziereWartend(panel, TSpielPanelAnsicht::Uebersicht, 0, 0);
        }
    }
    // Information screens stack the waiting matches in the order of the tournament's list,
    // the first one at the top.
    const qsizetype index = std::max<qsizetype>(IndexVon(FTurnier->SpieleOffen(), aSpiel), 0);
    // With two matches ahead in the list and a panel height of 60, the panel is placed at 2 * 60 +
    // 5 = 125. A match missing from the list is treated like the first and lands at 5.
    for (int i = 0; i < aBildschirme; ++i) {
        if (aSpiel->SpielPanelInfo(i))
            continue;
        if (ISpielPanelPort* panel = FTurnier->GetSpielPanelInfoFromList()) {
            aSpiel->SetSpielPanelInfo(i, panel);
            panel->SetSpiel(aSpiel);
            if (FPanelAblage)
                FPanelAblage->PlatziereWartend(panel, TSpielPanelAnsicht::Info, i,
                                               static_cast<int>(index) * FPanelAblage->Hoehe(panel) + 5);
        }
    }
}

// The three kinds are hidden and shown alike, so these methods just pass on to Ausblenden and
// Anzeigen, where a null match is ignored.
void TTurnierController::VorrundenSpielAusblenden(TSpiel* aSpiel)
{
    Ausblenden(aSpiel);
}

void TTurnierController::GruppenSpielAusblenden(TSpiel* aSpiel)
{
    Ausblenden(aSpiel);
}

void TTurnierController::MonsterDYPSpielAusblenden(TSpiel* aSpiel)
{
    Ausblenden(aSpiel);
}

void TTurnierController::VorrundenSpielAnzeigen(TSpiel* aSpiel, TVorrunde* aRunde, bool aUebersichtAktualisieren)
{
    Anzeigen(aSpiel, aRunde, aUebersichtAktualisieren);
}

void TTurnierController::GruppenSpielAnzeigen(TSpiel* aSpiel, TVorrunde* aRunde, bool aUebersichtAktualisieren)
{
    Anzeigen(aSpiel, aRunde, aUebersichtAktualisieren);
}

void TTurnierController::MonsterDYPSpielAnzeigen(TSpiel* aSpiel, TVorrunde* aRunde, bool aUebersichtAktualisieren)
{
    Anzeigen(aSpiel, aRunde, aUebersichtAktualisieren);
}
