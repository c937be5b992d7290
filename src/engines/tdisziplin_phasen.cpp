// The phases of a discipline: the first Swiss round with its pre-created successor, the next
// Swiss rounds, the group schedule, the DYP draw, the Monster-DYP rounds, the round-end check the
// scheduler runs, and the start of the knock-out brackets (also of teams drawn out of Monster-DYP
// players).

#include "engines/tdisziplin.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "engines/tbackupcontroller.h"
#include "engines/tdoubleko.h"
#include "engines/tgruppenspiele.h"
#include "engines/tkorunde.h"
#include "engines/tmonsterdypvorrunde.h"
#include "engines/tschweizervorrunde.h"
#include "engines/tsingleko.h"
#include "engines/tturniercontroller.h"
#include "engines/tvorrunde.h"
#include "model/aktionsangaben.h"
#include "model/idstext.h"
#include "model/ports/idisziplinframeport.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/imonitortabellenport.h"
#include "model/ports/irueckfrageport.h"
#include "model/ports/ispielpanelport.h"
#include "model/ports/ivorrundenansichtport.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tspielmodus.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "model/xmlfunktionen.h"
#include "model/zufall.h"
#include "utility/nxfunktionsspur.h"
#include "utility/nxlogging.h"

namespace {

const QString kModulTdisziplinPhasen = QStringLiteral("TDisziplin");

// Category of a team drawn for the Monster-DYP brackets.
constexpr int KategorieMonsterDYPTeamTdisziplinPhasen = 7;
// Background messages of the preliminary-round export and its PDF.
constexpr int NachrichtExportVorrunde = 6;
constexpr int NachrichtPDFVorrunde = 13;

// Team-forming modes of the Monster-DYP brackets.
constexpr int TeamlosenFrei = 0;
constexpr int TeamlosenABCDABCD = 1;
constexpr int TeamlosenAABBCCDD = 2;

TNxLogger* Logger()
{
    return getDefaultLogger();
}

void DebugTdisziplinPhasen(const QString& aText)
{
    if (TNxLogger* logger = Logger(); logger && logger->isDebug())
        logger->debug(kModulTdisziplinPhasen, aText, NXLCAT_NONE);
}

void WarnungTdisziplinPhasen(const QString& aText)
{
    if (TNxLogger* logger = Logger())
        logger->warn(kModulTdisziplinPhasen, aText, NXLCAT_NONE);
}

void AktionTdisziplinPhasen(const TDatenbankAktion& aAktion)
{
    if (TBackupController* dispatcher = GBackupController())
        dispatcher->AktionAusfuehren(aAktion);
}

// Action 111 for a preliminary round that is not created by the start of the discipline.
void RundeErstelltAktion(TVorrunde* aRunde, TDisziplin* aDisziplin)
{
    const TVorrundenAngaben angaben{aRunde->Gestartet(), aRunde->Beendet(), aRunde->ErsteRunde()};
    AktionTdisziplinPhasen(TDatenbankAktion(aRunde, aDisziplin, AKTION_VORRUNDE_ERSTELLEN, false, angaben));
}

IHauptfensterPort* HauptfensterTdisziplinPhasen()
{
    const TDaten* daten = Daten();
    return daten ? daten->Hauptfenster() : nullptr;
}

// Clears the brought-forward mark of every match of aRunde and lets its panels show the time
// since the call again.
void SpieleNichtMehrVorgezogen(const TVorrunde& aRunde)
{
    for (const auto& spiel : aRunde.SpieleGesamt()) {
        spiel->SetVorgezogen(false);
        for (ISpielPanelPort* panel : {spiel->SpielPanelRunden(), spiel->SpielPanelUebersicht()}) {
            if (panel)
                panel->UpdateZeiten(true);
        }
        for (ISpielPanelPort* panel : spiel->SpielPanelInfo()) {
            if (panel)
                panel->UpdateZeiten(true);
        }
    }
}

// Takes a uniformly drawn entry out of aPool, keeping the order of the others.
template <class T>
T Ziehe(std::vector<T>& aPool)
{
    const auto index = static_cast<std::ptrdiff_t>(ZufallsZahl(static_cast<int>(aPool.size())));
    T eintrag = aPool[static_cast<std::size_t>(index)];
    aPool.erase(aPool.begin() + index);
    return eintrag;
}

struct TSpielerpaar {
    TSpieler* Erster = nullptr;
    TSpieler* Zweiter = nullptr;
};

// The pairs of up to aTeams teams out of one selection aAuswahl by mode aTeamlosen (team i of
// "ABCDABCD": player i with player i + aTeams; of "AABBCCDD": player 2i with player 2i + 1).
// A short selection gives only the teams whose players exist.
std::vector<TSpielerpaar> BildePaare(std::vector<TSpieler*> aAuswahl, int aTeams, int aTeamlosen)
{
    std::vector<TSpielerpaar> paare;
    const auto n = static_cast<int>(aAuswahl.size());
    const auto u = [](int aIndex) { return static_cast<std::size_t>(aIndex); };
    for (int i = 0; i < aTeams; ++i) {
        if (aTeamlosen == TeamlosenABCDABCD) {
            if (i + aTeams >= n)
                break;
            paare.push_back({aAuswahl[u(i)], aAuswahl[u(i + aTeams)]});
        } else if (aTeamlosen == TeamlosenAABBCCDD) {
            if (2 * i + 1 >= n)
                break;
            paare.push_back({aAuswahl[u(2 * i)], aAuswahl[u(2 * i + 1)]});
        } else {
            if (aAuswahl.size() < 2)
                break;
            TSpieler* erster = Ziehe(aAuswahl);
            TSpieler* zweiter = Ziehe(aAuswahl);
            paare.push_back({erster, zweiter});
        }
    }
    return paare;
}

// The pairs of the two-group variant: the first player from group A, the second from group B
// (team i of "ABCDABCD": A[i] with B[aTeams - 1 - i]; of "AABBCCDD": A[i] with B[i]).
std::vector<TSpielerpaar> BildePaareAB(std::vector<TSpieler*> aA, std::vector<TSpieler*> aB, int aTeams,
                                       int aTeamlosen)
{
    std::vector<TSpielerpaar> paare;
    const auto nA = static_cast<int>(aA.size());
    const auto nB = static_cast<int>(aB.size());
    const auto u = [](int aIndex) { return static_cast<std::size_t>(aIndex); };
    for (int i = 0; i < aTeams; ++i) {
        if (aTeamlosen == TeamlosenABCDABCD) {
            const int b = aTeams - 1 - i;
            if (i < nA && b < nB)
                paare.push_back({aA[u(i)], aB[u(b)]});
        } else if (aTeamlosen == TeamlosenAABBCCDD) {
            if (i < nA && i < nB)
                paare.push_back({aA[u(i)], aB[u(i)]});
        } else {
            if (aA.empty() || aB.empty())
                break;
            TSpieler* erster = Ziehe(aA);
            TSpieler* zweiter = Ziehe(aB);
            paare.push_back({erster, zweiter});
        }
    }
    return paare;
}

// Creates the bracket teams of aPaare (numbered from aErsteTeamnr, their preliminary placing
// from aErstePosition) and returns them in seeding order.
std::vector<TTeam*> ErzeugeMDYPKOTeams(TDisziplin& aDisziplin, const std::vector<TSpielerpaar>& aPaare,
                                       int aErsteTeamnr, int aErstePosition)
{
    std::vector<TTeam*> teams;
    teams.reserve(aPaare.size());
    int teamnr = aErsteTeamnr;
    int position = aErstePosition;
    for (const TSpielerpaar& paar : aPaare) {
        auto neu = std::make_unique<TTeam>(-1, aDisziplin.ID());
        neu->SetSpieler1(paar.Erster);
        neu->SetSpieler2(paar.Zweiter);
        neu->SetKategorie(KategorieMonsterDYPTeamTdisziplinPhasen);
        neu->SetVorangemeldet(false);
        neu->SetAngemeldet(true);
        neu->SetBezahlt(true);
        neu->SetTeamnr(teamnr++);
        neu->SetVorrundenPlatzierung(position++);
        TTeam* team = aDisziplin.AddMDYPKOTeam(std::move(neu));
        paar.Erster->AddTeam(team, &aDisziplin, true);
        paar.Zweiter->AddTeam(team, &aDisziplin, true);
        teams.push_back(team);
        AktionTdisziplinPhasen(TDatenbankAktion(team, AKTION_TEAM_ANMELDEN));
        DebugTdisziplinPhasen(QStringLiteral("Team ") + team->Teamname() + QStringLiteral(" mit TeamNr ")
              + QString::number(team->Teamnr()) + QStringLiteral(" erzeugt."));
        DebugTdisziplinPhasen(QStringLiteral("Team ") + team->Teamname() + QStringLiteral(" zur Teamliste im Monster-DYP hinzugefügt."));
    }
    return teams;
}

void WarneWennKurz(std::size_t aGebildet, int aVerlangt, const QString& aRunde)
{
    if (static_cast<int>(aGebildet) < aVerlangt)
        WarnungTdisziplinPhasen(QStringLiteral("Monster-DYP KO (") + aRunde + QStringLiteral("): nur %1 von %2 Teams gebildet, "
                                                                              "es sind nicht genug Spieler anwesend.")
                                                                   .arg(aGebildet)
                                                                   .arg(aVerlangt));
}

// Standings positions aStart to aStart + aAnzahl - 1 (1-based) of aPlatzierungen; fewer when
// the standings are shorter.
std::vector<TTeam*> Ausschnitt(const std::vector<TTeam*>& aPlatzierungen, int aStart, int aAnzahl)
{
    const auto groesse = static_cast<int>(aPlatzierungen.size());
    const int von = std::clamp(aStart - 1, 0, groesse);
    const int bis = std::clamp(aStart - 1 + std::max(aAnzahl, 0), von, groesse);
    return {aPlatzierungen.begin() + von, aPlatzierungen.begin() + bis};
}

bool Anwesend(const TTeam* aTeam)
{
    return aTeam->Angemeldet() && !aTeam->Abgereist() && aTeam->Spieler1();
}

// Builds bracket aKORundenID of kind aSystem (0 single, 1 double knock-out) from the
// participants by seed and draws its plans. A field the kind cannot play is refused: the user
// is told and the slot stays empty.
void StarteKORunde(TDisziplin& aDisziplin, int aKORundenID, int aSystem, std::vector<TTeam*> aTeilnehmer,
                   int aStartplatzierung, bool aSpielPlatz3, bool aMonsterDYP)
{
    // Every match of the bracket is made now: without ids for all of them the slot stays empty.
    if (!aDisziplin.IDsFuer(2 * static_cast<int>(aTeilnehmer.size()) + 2, 0))
        return;
    std::unique_ptr<TKORunde> runde;
    if (aSystem == 1)
        runde = std::make_unique<TDoubleKO>(aDisziplin.ID(), aKORundenID);
    else
        runde = std::make_unique<TSingleKO>(aDisziplin.ID(), aKORundenID);
    if (aMonsterDYP) {
        runde->SetMonsterDYP(true);
        TDaten* daten = Daten();
        runde->SetSpielModusGR(daten ? daten->SpielModi().Spielmodus(1) : nullptr);
    }
    TKORunde* zeiger = runde.get();
    aDisziplin.SetKORunde(aKORundenID, std::move(runde));
    const tl::expected<void, QString> ergebnis =
        zeiger->Init(aKORundenID, std::move(aTeilnehmer), aStartplatzierung, &aDisziplin, aSpielPlatz3);
    if (!ergebnis) {
        if (TNxLogger* logger = Logger())
            logger->error(kModulTdisziplinPhasen,
                          QStringLiteral("KO-Runde %1 von %2 kann nicht angelegt werden: ")
                                  .arg(aKORundenID)
                                  .arg(aDisziplin.Bezeichnung())
                              + ergebnis.error(),
                          NXLCAT_NONE);
        aDisziplin.SetKORunde(aKORundenID, nullptr);
        if (IRueckfragePort* rueckfrage = Daten() ? Daten()->Rueckfrage() : nullptr)
            (void)rueckfrage->Bestaetigen(ergebnis.error(), TRueckfrageKnoepfe::Ok);
        return;
    }
    zeiger->ErstelleKORunde();
}

} // namespace

// ---- Ids -----------------------------------------------------------------------------------

bool TDisziplin::IDsFuer(int aSpiele, int aRunden, int aTeams) const
{
    const bool spiele = IDsFrei(IDCounter_Spiele(), aSpiele);
    const bool runden = IDsFrei(IDCounter_Vorrunden(), aRunden);
    if (spiele && runden && TTeam::NeueIDsFrei(aTeams))
        return true;
    const QString text = FBezeichnung
                         + (!spiele   ? QStringLiteral(": Das Turnier hat keine freien Spiel-IDs mehr.")
                            : !runden ? QStringLiteral(": Das Turnier hat keine freien Runden-IDs mehr.")
                                      : QStringLiteral(": Das Turnier hat keine freien Team-IDs mehr."))
                         + QStringLiteral(" Es werden keine weiteren Spiele erstellt; was bisher gespielt wurde, bleibt erhalten.");
    if (TNxLogger* logger = Logger())
        logger->error(kModulTdisziplinPhasen, text, NXLCAT_NONE);
    if (IRueckfragePort* rueckfrage = Daten() ? Daten()->Rueckfrage() : nullptr)
        (void)rueckfrage->Bestaetigen(text, TRueckfrageKnoepfe::Ok);
    return false;
}

// ---- Swiss system --------------------------------------------------------------------------

void TDisziplin::ErstelleErsteRunde()
{
    const TNxFunktionsSpur spur(Logger(), kModulTdisziplinPhasen, QStringLiteral("ErstelleErsteRunde"));
    TTurnierController* controller = GTurnierController();

    auto neu = std::make_unique<TSchweizerVorrunde>();
    neu->Init(1, true, this);
    TVorrunde* runde = AddVorrunde(1, std::move(neu));
    RundeErstelltAktion(runde, this);

    runde->SetTeamListe(FTeams);
    runde->GetRundenTabSheet(true);
    runde->ErstelleErsteRunde();
    SetAktRunde(runde);

    auto naechste = std::make_unique<TSchweizerVorrunde>();
    naechste->Init(2, false, this);
    SetNaechsteRunde(std::move(naechste));
    RundeErstelltAktion(FNaechsteRunde, this);

    FPlatzierungen = FTeams;
    ErstellePlatzierungen();

    const QString text = FBezeichnung + QStringLiteral(": Erste Runde erstellt");
    SaveStatusAsXMLImHintergrund(text);
    StarteSpiele(text, true);

    if (controller) {
        // The list may shrink while matches are shown; walk a copy.
        const std::vector<TSpiel*> offen = runde->SpieleOffen();
        const TTurnierController::TAnzeigeBuendel buendel(controller);
        for (TSpiel* spiel : offen)
            controller->VorrundenSpielAnzeigen(spiel, runde, true);
    }
    if (FFrame) {
        FFrame->UpdateTabelle();
        // Teams may still join the first Swiss round.
        FFrame->ZeigeEingabeMitNachmeldung();
    }
}

bool TDisziplin::ErstelleNeueRunde()
{
    const TNxFunktionsSpur spur(Logger(), kModulTdisziplinPhasen, QStringLiteral("ErstelleNeueRunde"));
    if (static_cast<int>(FVorrunden.size()) >= FMaxRunden) {
        SetBtnVorrundenBeendenEnabled(true);
        return false;
    }
    // A round whose matches could not all have ids is not begun; it stays on offer.
    // A Swiss round pairs every team once, the odd one with the bye.
    if (!IDsFuer((static_cast<int>(FTeams.size()) + 1) / 2, 1)) {
        SetBtnVorrundenBeendenEnabled(true);
        SetBtnNeueRundeEnabled(true);
        if (FFrame)
            FFrame->ShowNeueRunde(true);
        return false;
    }
    if (!FVorzeitigesLosen) {
        const int nummer = (FAktRunde ? FAktRunde->Rundennummer() : 0) + 1;
        // "Offenes Doppel Vorrunde 3 starten?": the name stands apart from the round.
        QString frage = FBezeichnungLang;
        if (!frage.isEmpty() && !frage.endsWith(QLatin1Char(' ')))
            frage += QLatin1Char(' ');
        frage += IdsText(QStringLiteral("IDS_76")) + QString::number(nummer) + IdsText(QStringLiteral("IDS_79"));
        IRueckfragePort* rueckfrage = Daten() ? Daten()->Rueckfrage() : nullptr;
        // Without anybody to ask nothing is created.
        const bool ja = rueckfrage && rueckfrage->Bestaetigen(frage, TRueckfrageKnoepfe::JaNein) == TRueckfrageAntwort::Ja;
        if (!ja) {
            SetBtnVorrundenBeendenEnabled(true);
            SetBtnNeueRundeEnabled(true);
            // The declined round stays on offer: the panel shows its button.
            if (FFrame)
                FFrame->ShowNeueRunde(true);
            return false;
        }
    }

    std::unique_ptr<TVorrunde> naechste = TakeNaechsteRunde();
    if (!naechste) {
        if (TNxLogger* logger = Logger())
            logger->error(kModulTdisziplinPhasen, QStringLiteral("ErstelleNeueRunde: ") + FBezeichnung
                                      + QStringLiteral(" hat keine vorbereitete nächste Runde."),
                          NXLCAT_NONE);
        return false;
    }
    SetBtnVorrundenBeendenEnabled(false);
    SetBtnNeueRundeEnabled(false);
    if (FAktRunde)
        FAktRunde->SetBeendet(true);

    const int nummer = naechste->Rundennummer();
    TVorrunde* runde = AddVorrunde(nummer, std::move(naechste));
    SetAktRunde(runde);

    auto neu = std::make_unique<TSchweizerVorrunde>();
    neu->Init(static_cast<int>(FVorrunden.size()) + 1, false, this);
    SetNaechsteRunde(std::move(neu));

    // Matches played early during the previous round already free their teams for the round
    // after this one.
    const bool vollstaendig = runde->SpieleAktuell().empty() && runde->SpieleOffen().empty();
    for (const TSpiel* spiel : runde->SpieleBeendet())
        FNaechsteRunde->SetTeams(spiel->Team1(), spiel->Team2(), vollstaendig);
    // From now on the round's matches belong to the current round, also for their bookings.
    for (const auto& spiel : runde->SpieleGesamt())
        spiel->SetVorgezogen(false);
    RundeErstelltAktion(FNaechsteRunde, this);

    runde->GetRundenTabSheet(false);
    {
        const QScopedValueRollback auslosung(FRundeWirdAusgelost, true);
        runde->ErstelleRunde();
    }

    SaveStatusAsXMLImHintergrund(FBezeichnung + QStringLiteral(": Neue Runde (Runde ") + QString::number(nummer)
                          + QStringLiteral(") erstellt."));

    if (IVorrundenAnsichtPort* ansicht = runde->Ansicht())
        ansicht->ScrollBoxSpieleResize();
    if (IHauptfensterPort* fenster = HauptfensterTdisziplinPhasen()) {
        fenster->TabSheetUebersichtResize();
        fenster->EdtSchriftgroesseSpieleChange();
    }
    return true;
}

// ---- Groups --------------------------------------------------------------------------------

void TDisziplin::ErstelleGruppenspiele()
{
    const TNxFunktionsSpur spur(Logger(), kModulTdisziplinPhasen, QStringLiteral("ErstelleGruppenspiele"));
    auto neu = std::make_unique<TGruppenspiele>();
    TGruppenspiele* gruppen = neu.get();
    gruppen->Init(1, true, this);
    RundeErstelltAktion(gruppen, this);
    gruppen->SetTeamListe(FTeams);
    gruppen->GetRundenTabSheet(true);
    gruppen->ErstelleGruppenspiele();
    TVorrunde* runde = AddVorrunde(1, std::move(neu));
    SetAktRunde(runde);

    FPlatzierungen = FTeams;
    ErstellePlatzierungen();

    SaveStatusAsXMLImHintergrund(FBezeichnung + QStringLiteral(": Gruppenspiele erstellt"));
    StarteSpiele(FBezeichnung + QStringLiteral(": Erste Runde erstellt"), true);

    if (FFrame) {
        FFrame->UpdateTabelle();
        if (FRundenSystem != SystemSchweizer)
            FFrame->SetTabSheetStatistikenVisible(false);
        // No team joins a group schedule late.
        FFrame->SetBtnTeamNachmeldenVisible(false);
    }
}

// ---- DYP draw ------------------------------------------------------------------------------

void TDisziplin::DYPTeamsLosen()
{
    const TNxFunktionsSpur spur(Logger(), kModulTdisziplinPhasen, QStringLiteral("DYPTeamsLosen"));
    if (FID != SlotDY)
        return;

    // Every registered single player enters the pool; his single entry is dropped.
    std::vector<TSpieler*> pool;
    pool.reserve(FTeams.size());
    for (TTeam* eintrag : FTeams) {
        TSpieler* spieler = eintrag->Spieler1();
        if (!spieler)
            continue;
        pool.push_back(spieler);
        spieler->RemoveTeam(FID, eintrag);
    }
    const std::unordered_set<const TTeam*> alt(FTeams.begin(), FTeams.end());
    const auto istAlt = [&alt](const TTeam* aTeam) { return alt.count(aTeam) > 0; };
    for (TTeam* team : FTopSeedTeams) {
        if (istAlt(team))
            team->SetTopSeed(-1);
    }
    std::erase_if(FTopSeedTeams, istAlt);
    std::erase_if(FEndPlatzierungen, istAlt);
    FTeams.clear();
    FPlatzierungen.clear();
    std::erase_if(FEigeneTeams, [&istAlt](const std::unique_ptr<TTeam>& aTeam) { return istAlt(aTeam.get()); });

    int teamnr = 1;
    const std::size_t anzahl = pool.size() / 2;
    for (std::size_t i = 0; i < anzahl; ++i) {
        auto neu = std::make_unique<TTeam>(-1, FID);
        neu->SetSpieler1(Ziehe(pool));
        neu->SetSpieler2(Ziehe(pool));
        neu->SetKategorie(FKategorie);
        neu->SetVorangemeldet(false);
        neu->SetAngemeldet(true);
        neu->SetBezahlt(true);
        neu->SetTeamnr(teamnr++);
        TTeam* team = AddTeam(std::move(neu));
        team->Spieler1()->AddTeam(team, this, false);
        team->Spieler2()->AddTeam(team, this, false);
        FPlatzierungen.push_back(team);
        AktionTdisziplinPhasen(TDatenbankAktion(team, AKTION_TEAM_ANMELDEN));
        if (TNxLogger* logger = Logger(); logger && logger->isDebug()) {
            const QString name = team->Teamname();
            logger->debug(kModulTdisziplinPhasen, QStringLiteral("Team ") + name + QStringLiteral(" mit TeamNr ")
                                      + QString::number(team->Teamnr()) + QStringLiteral(" erzeugt."),
                          NXLCAT_NONE);
            logger->debug(kModulTdisziplinPhasen, QStringLiteral("Team ") + name + QStringLiteral(" zur Teamliste im ") + FBezeichnung
                                      + QStringLiteral(" hinzugefügt."),
                          NXLCAT_NONE);
            logger->debug(kModulTdisziplinPhasen, QStringLiteral("Team ") + name + QStringLiteral(" zur Platzierungsliste im ")
                                      + FBezeichnung + QStringLiteral(" hinzugefügt."),
                          NXLCAT_NONE);
        }
    }
    if (!pool.empty())
        DebugTdisziplinPhasen(QStringLiteral("DYP: ") + QString::number(pool.size()) + QStringLiteral(" Spieler ohne Team."));

    FDYPGelost = true;
    AktionTdisziplinPhasen(TDatenbankAktion(this, AKTION_DYP_GELOST));
    SaveStatusAsXMLImHintergrund(QStringLiteral("DYP gelost"));

    // The screens list drawn teams from now on.
    const QString headline = IdsText(QStringLiteral("IDS_160"));
    for (IMonitorTabellenPort* tabellen : FMonitore) {
        if (!tabellen)
            continue;
        tabellen->SetLblMeldungenHeadline(headline);
        tabellen->UpdateMeldungen();
    }
    if (FFrame) {
        FFrame->UpdateTabelle();
        FFrame->UpdateTeams();
    }
}

// ---- Monster-DYP rounds --------------------------------------------------------------------

void TDisziplin::ErstelleMonsterDYPRunde()
{
    const TNxFunktionsSpur spur(Logger(), kModulTdisziplinPhasen, QStringLiteral("ErstelleMonsterDYPRunde"));
    if (FID != SlotDY || !FMonsterDYP)
        return;
    // A match of four players forms two teams.
    if (!IDsFuer(static_cast<int>(FTeams.size()), 1, static_cast<int>(FTeams.size()) / 2))
        return;
    if (FFrame)
        FFrame->SetTabSheetStatistikenVisible(false);

    std::vector<TTeam*> anwesend;
    anwesend.reserve(FTeams.size());
    for (TTeam* team : FTeams) {
        if (team->Angemeldet() && !team->Abgereist())
            anwesend.push_back(team);
    }
    const int nummer = static_cast<int>(FVorrunden.size()) + 1;
    auto neu = std::make_unique<TMonsterDYPVorrunde>();
    neu->Init(nummer, true, this);
    neu->SetTeamListe(std::move(anwesend));
    TVorrunde* runde = AddVorrunde(nummer, std::move(neu));

    if (!FAktRunde || FAktRunde->Beendet()) {
        SetAktRunde(runde);
        runde->ErstelleRunde();
        runde->GetRundenTabSheet(true);
        RundeErstelltAktion(runde, this);
    } else {
        // The current round still runs: the new one is drawn in advance as the next round.
        SetNaechsteRundeAusListe(runde);
        runde->ErstelleRunde();
        runde->GetRundenTabSheet(true);
        RundeErstelltAktion(runde, this);
        SpieleNichtMehrVorgezogen(*FAktRunde);
    }

    SaveStatusAsXMLImHintergrund(FBezeichnung + QStringLiteral(": Neue Runde (Runde ")
                          + QString::number(FAktRunde->Rundennummer()) + QStringLiteral(") erstellt."));
    StarteSpiele(FBezeichnung + QStringLiteral(": Monster-DYP Runde erstellt"), true);
    if (FFrame)
        FFrame->UpdateTabelle();
}

// ---- Round-end check -----------------------------------------------------------------------

void TDisziplin::PruefeRundenende(const QString& aAktion, bool aCheckOtherDiszi)
{
    TVorrunde* runde = FAktRunde;
    // A round still being drawn has not begun: its early matches may all be over while the
    // director is asked about its pairing, yet the rest of it is still to come.
    if (!runde || FRundeWirdAusgelost)
        return;
    if (!runde->SpieleOffen().empty() || !runde->SpieleAktuell().empty()) {
        FRundenendeOffen = runde;
        return;
    }
    const int nummer = runde->Rundennummer();
    if (const TVorrunde* vorherige = nummer >= 2 ? Vorrunde(nummer - 1) : nullptr; vorherige && !vorherige->Beendet())
        return;
    // Finished by the booking of its last match, but not yet ended here; a round that was
    // already finished when it was read from a snapshot is not ended again.
    if (runde->Beendet() && FRundenendeOffen != runde)
        return;

    const TNxFunktionsSpur spur(Logger(), kModulTdisziplinPhasen, QStringLiteral("PruefeRundenende"));
    const QString beendet = FBezeichnung + QStringLiteral(": Runde ") + QString::number(nummer)
                            + QStringLiteral(" beendet.");
    switch (FRundenSystem) {
    case SystemSchweizer: {
        if (FBtnNeueRundeEnabled)
            return;
        FRundenendeOffen = nullptr;
        runde->VorrundeBeenden();
        // Late registration is open during the first round only.
        if (FFrame)
            FFrame->SetBtnTeamNachmeldenVisible(false);
        // Interim or final is decided before the next round takes over, so that the XML and
        // the PDF posted for this round end say the same.
        const bool zwischenergebnis = VorrundeZwischenergebnis();
        PosteExport(NachrichtExportVorrunde, nullptr, zwischenergebnis);
        if (!runde->StatusGespeichert()) {
            SaveStatusAsXMLImHintergrund(beendet);
            runde->SetStatusGespeichert(true);
        }
        ErstelleNeueRunde();
        PosteExport(NachrichtPDFVorrunde, nullptr, zwischenergebnis);
        if (aCheckOtherDiszi)
            StarteSpieleAndereDisziplinen(aAktion);
        break;
    }
    case SystemGruppen:
        FRundenendeOffen = nullptr;
        runde->VorrundeBeenden();
        SetzePhasenKnoepfe(PhasenKnoepfeNachStand());
        PosteExport(NachrichtExportVorrunde);
        SaveStatusAsXMLImHintergrund(FBezeichnung + QStringLiteral(": Gruppenspiele beendet."));
        break;
    case SystemMonsterDYP:
        FRundenendeOffen = nullptr;
        runde->VorrundeBeenden();
        PosteExport(NachrichtExportVorrunde);
        SaveStatusAsXMLImHintergrund(beendet);
        if (TVorrunde* naechste = FNaechsteRunde) {
            SetNaechsteRundeAusListe(nullptr);
            SetAktRunde(naechste);
            // Its early matches may all be over already: its end is still to come.
            FRundenendeOffen = naechste;
            SpieleNichtMehrVorgezogen(*naechste);
        }
        // The next round may be drawn; without one drawn in advance the preliminaries may end.
        SetzePhasenKnoepfe(PhasenKnoepfeNachStand());
        break;
    default:
        break;
    }
}

// ---- Knock-out brackets --------------------------------------------------------------------

void TDisziplin::StarteProfiKO(int aStartplatzierung, int aSystem, int aAnzahlTeams, bool aSpielPlatz3)
{
    const TNxFunktionsSpur spur(Logger(), kModulTdisziplinPhasen, QStringLiteral("StarteProfiKO"));
    FSpielPlatz3 = aSpielPlatz3;
    std::vector<TTeam*> teilnehmer;
    const auto anzahl = static_cast<std::size_t>(std::max(aAnzahlTeams, 0));
    teilnehmer.reserve(std::min(anzahl, FPlatzierungen.size()));
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (turnier && turnier->MultiTableTurnier()) {
        // The teams still in the event, by standings; they are seeded one after the other so
        // that no seed stays empty where an eliminated team was skipped.
        for (TTeam* team : FPlatzierungen) {
            if (teilnehmer.size() >= anzahl)
                break;
            if (!team->Ausgeschieden())
                teilnehmer.push_back(team);
        }
    } else {
        const std::size_t bis = std::min(anzahl, FPlatzierungen.size());
        teilnehmer.assign(FPlatzierungen.begin(), FPlatzierungen.begin() + static_cast<std::ptrdiff_t>(bis));
    }
    StarteKORunde(*this, TKORunde::Profi, aSystem, std::move(teilnehmer), aStartplatzierung, FSpielPlatz3, false);
}

void TDisziplin::StarteAmateurKO(int aStartplatzierung, int aSystem, int aAnzahlTeams, bool aSpielPlatz3)
{
    const TNxFunktionsSpur spur(Logger(), kModulTdisziplinPhasen, QStringLiteral("StarteAmateurKO"));
    FSpielPlatz3 = aSpielPlatz3;
    StarteKORunde(*this, TKORunde::Amateur, aSystem, Ausschnitt(FPlatzierungen, aStartplatzierung, aAnzahlTeams),
                  aStartplatzierung, FSpielPlatz3, false);
}

void TDisziplin::StarteRookieKO(int aStartplatzierung, int aSystem, int aAnzahlTeams, bool aSpielPlatz3)
{
    const TNxFunktionsSpur spur(Logger(), kModulTdisziplinPhasen, QStringLiteral("StarteRookieKO"));
    FSpielPlatz3 = aSpielPlatz3;
    StarteKORunde(*this, TKORunde::Rookie, aSystem, Ausschnitt(FPlatzierungen, aStartplatzierung, aAnzahlTeams),
                  aStartplatzierung, FSpielPlatz3, false);
}

TTeam* TDisziplin::AddMDYPKOTeam(std::unique_ptr<TTeam> aTeam)
{
    if (!aTeam)
        return nullptr;
    FMDYPKOTeams.push_back(std::move(aTeam));
    return FMDYPKOTeams.back().get();
}

void TDisziplin::StarteMonsterDYPKO(int aSystem, int aAnzahlSpieler, int aTeamlosen, bool aSpielPlatz3,
                                    bool aAmateurrunde, int aSystemB, int aAnzahlSpielerB, int aTeamlosenB,
                                    bool aSpielPlatz3B)
{
    const TNxFunktionsSpur spur(Logger(), kModulTdisziplinPhasen, QStringLiteral("StarteMonsterDYPKO"));
    // The bracket teams are formed before the brackets: without ids for them and for the
    // brackets' matches none is.
    const int teams = aAnzahlSpieler / 2 + (aAmateurrunde ? aAnzahlSpielerB / 2 : 0);
    if (!IDsFuer(2 * teams + (aAmateurrunde ? 4 : 2), 0, teams))
        return;
    FSpielPlatz3 = aSpielPlatz3;
    const int p = aAnzahlSpieler / 2;

    // Selection A: the present players from the top of the standings; selection B continues
    // the walk behind the last entry A examined.
    std::vector<TSpieler*> auswahlA;
    std::vector<TSpieler*> auswahlB;
    auto it = FPlatzierungen.begin();
    for (; it != FPlatzierungen.end() && static_cast<int>(auswahlA.size()) < aAnzahlSpieler; ++it) {
        if (Anwesend(*it))
            auswahlA.push_back((*it)->Spieler1());
    }
    if (aAmateurrunde) {
        for (; it != FPlatzierungen.end() && static_cast<int>(auswahlB.size()) < aAnzahlSpielerB; ++it) {
            if (Anwesend(*it))
                auswahlB.push_back((*it)->Spieler1());
        }
    }

    const std::vector<TSpielerpaar> paareA = BildePaare(std::move(auswahlA), p, aTeamlosen);
    WarneWennKurz(paareA.size(), p, QStringLiteral("Profirunde"));
    std::vector<TTeam*> profis = ErzeugeMDYPKOTeams(*this, paareA, 1, 1);
    const int profiTeams = static_cast<int>(profis.size());
    StarteKORunde(*this, TKORunde::Profi, aSystem, std::move(profis), 1, FSpielPlatz3, true);

    if (!aAmateurrunde)
        return;
    const int pb = aAnzahlSpielerB / 2;
    const std::vector<TSpielerpaar> paareB = BildePaare(std::move(auswahlB), pb, aTeamlosenB);
    WarneWennKurz(paareB.size(), pb, QStringLiteral("Amateurrunde"));
    std::vector<TTeam*> amateure = ErzeugeMDYPKOTeams(*this, paareB, profiTeams + 1, p + 1);
    StarteKORunde(*this, TKORunde::Amateur, aSystemB, std::move(amateure), aAnzahlSpieler + 1, aSpielPlatz3B, true);
}

void TDisziplin::StarteMonsterDYPKO_Ostrabel(int aSystem, int aAnzahlSpieler, int aTeamlosen, bool aSpielPlatz3)
{
    const TNxFunktionsSpur spur(Logger(), kModulTdisziplinPhasen, QStringLiteral("StarteMonsterDYPKO_Ostrabel"));
    if (!IDsFuer(2 * (aAnzahlSpieler / 2) + 2, 0, aAnzahlSpieler / 2))
        return;
    FSpielPlatz3 = aSpielPlatz3;
    const int p = aAnzahlSpieler / 2;

    std::vector<TSpieler*> gruppeA;
    std::vector<TSpieler*> gruppeB;
    for (TTeam* eintrag : FPlatzierungen) {
        const int a = static_cast<int>(gruppeA.size());
        const int b = static_cast<int>(gruppeB.size());
        if (a >= p && b >= p)
            break;
        if (!Anwesend(eintrag))
            continue;
        if (eintrag->DYPGruppe() == 1 && a < p)
            gruppeA.push_back(eintrag->Spieler1());
        else if (eintrag->DYPGruppe() == 2 && b < p)
            gruppeB.push_back(eintrag->Spieler1());
    }

    const std::vector<TSpielerpaar> paare = BildePaareAB(std::move(gruppeA), std::move(gruppeB), p, aTeamlosen);
    WarneWennKurz(paare.size(), p, QStringLiteral("Profirunde"));
    StarteKORunde(*this, TKORunde::Profi, aSystem, ErzeugeMDYPKOTeams(*this, paare, 1, 1), 1, FSpielPlatz3, true);
}
