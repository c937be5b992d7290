/*
 * Carries a match through calling, starting, finishing, putting back and replaying, and keeps its
 * two teams, its table and its panels in step with each change. Starting claims the table and
 * marks the teams as playing; the finishing and put-back steps release both. The winner must be
 * set before SpielBeenden, because the round results of the teams are derived from it there. Set
 * results travel as text in both directions, read strictly and written in set order. Teams, table
 * and panels are plain pointers that may be null, so they are tested before use.
 */
#include "model/tspiel.h"

#include <algorithm>
#include <cstdlib>

#include "model/idstext.h"
#include "model/ports/ispielpanelport.h"
#include "model/ports/iuebersichtport.h"
#include "model/ports/iwiederaufrufpanelport.h"
#include "model/tdaten.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/xmlfunktionen.h"
#include "model/ttisch.h"
#include "utility/delphidatetime.h"
#include "utility/tstringdivider.h"

namespace {

// The player team of slot 10 (the draw-your-partner discipline) that carries a Monster-DYP
// player's bookkeeping.
constexpr int SlotMonsterDYP = 10;

// Marks the players' own slot teams, not aTeam itself. A missing team, player or slot team is
// skipped, so a half-filled pairing is accepted.
void SetzeSpielerteam(const TTeam* aTeam, bool aSpieltGerade)
{
    if (!aTeam)
        return;
    for (const TSpieler* spieler : {aTeam->Spieler1(), aTeam->Spieler2()}) {
        if (!spieler)
            continue;
        if (TTeam* eigenes = spieler->GetTeam(SlotMonsterDYP, false))
            eigenes->SetSpieltGerade(aSpieltGerade);
    }
}

// The goals of one set piece "g1:g2"; false for anything else.
bool LeseSatz(QStringView aStueck, TSatzErgebnis& aSatz)
{
    // Only the first colon splits the piece. For "5:3:2" the right part is "3:2", which fails to
    // convert, so the piece is refused. Spaces around either number are accepted.
    const qsizetype doppelpunkt = aStueck.indexOf(QLatin1Char(':'));
    if (doppelpunkt < 0)
        return false;
    bool ok1 = false;
    bool ok2 = false;
    const int tore1 = aStueck.left(doppelpunkt).trimmed().toInt(&ok1);
    const int tore2 = aStueck.mid(doppelpunkt + 1).trimmed().toInt(&ok2);
    if (!ok1 || !ok2 || tore1 < 0 || tore2 < 0)
        return false;
    // Written only after both numbers passed, so aSatz keeps its old value on failure.
    aSatz = TSatzErgebnis(tore1, tore2);
    return true;
}

} // namespace

// The panel slots follow the number of screens at this moment; a screen added later gets its slot
// through AddBildschirm.
TSpiel::TSpiel()
    : FSpielID(NaechsteID(IDCounter_Spiele()))
    , FSpielPanelInfo(Uebersichten().size(), nullptr)
{
}

// Detaches nothing: a table or a team's list of finished matches that still points here has to be
// cleared before the match is destroyed.
TSpiel::~TSpiel() = default;

// The callback must not add information screens, since growing FSpielPanelInfo would invalidate
// the running loop. The template is defined here, so only code in this file can instantiate it.
template <class F>
void TSpiel::FuerAllePanels(F aAufruf) const
{
    if (FSpielPanelRunden)
        aAufruf(*FSpielPanelRunden);
    if (FSpielPanelUebersicht)
        aAufruf(*FSpielPanelUebersicht);
    for (ISpielPanelPort* panel : FSpielPanelInfo) {
        if (panel)
            aAufruf(*panel);
    }
}

void TSpiel::SetTeam1(TTeam* aTeam)
{
    // The panels are told even when the team is null, so a removed team does not stay on display.
    FTeam1 = aTeam;
    FuerAllePanels([aTeam](ISpielPanelPort& panel) { panel.SetLblTeam1(aTeam); });
}

void TSpiel::SetTeam2(TTeam* aTeam)
{
    FTeam2 = aTeam;
    FuerAllePanels([aTeam](ISpielPanelPort& panel) { panel.SetLblTeam2(aTeam); });
}

void TSpiel::SetTisch(TTisch* aTisch)
{
    FTisch = aTisch;
    FTischNummer = aTisch ? aTisch->Tischnummer() : 0;
}

void TSpiel::SetSpielGewinner(TSpiel* aSpiel)
{
    FSpielGewinner = aSpiel;
    // The ID is taken once, at this call. A later SetSpielID on the follow-up match does not reach
    // it.
    FSpielGewinnerID = aSpiel ? aSpiel->SpielID() : -1;
}

void TSpiel::SetSpielVerlierer(TSpiel* aSpiel)
{
    FSpielVerlierer = aSpiel;
    FSpielVerliererID = aSpiel ? aSpiel->SpielID() : -1;
}

void TSpiel::SpielAufrufen(bool aAufgerufen)
{
    FAufgerufen = aAufgerufen;
    // Withdrawing a call also clears its time, so no old call time outlives the flag.
    FAufrufzeit = aAufgerufen ? JetztLokal() : QDateTime();
}

void TSpiel::SetzeSpieltGerade(bool aSpieltGerade)
{
    for (TTeam* team : {FTeam1, FTeam2}) {
        if (team)
            team->SetSpieltGerade(aSpieltGerade);
    }
    // In a Monster-DYP match the playing mark must also reach the team each player holds in the
    // discipline's slot, because FTeam1 and FTeam2 are only the pairing of this match.
    if (IsMonsterDYPSpiel()) {
        SetzeSpielerteam(FTeam1, aSpieltGerade);
        SetzeSpielerteam(FTeam2, aSpieltGerade);
    }
}

void TSpiel::TischBelegen(TTisch* aTisch)
{
    // Runs before the null check, so starting without a table resets the table and its number to
    // 0.
    SetTisch(aTisch);
    if (!aTisch)
        return;
    aTisch->SetBelegt(true);
    aTisch->SetSpiel(this);
    aTisch->SetDisziplinID(FDisziplinID);
}

void TSpiel::TischFreigeben()
{
    // The table is cleared through FTisch, so this has to happen before the pointer is dropped.
    // SetTisch(nullptr) would not do here, as it also sets the number to 0.
    if (FTisch) {
        FTisch->SetBelegt(false);
        FTisch->SetSpiel(nullptr);
        FTisch->SetDisziplinID(-1);
    }
    // TischNummer stays: lines and lists still show where the match was played.
    FTisch = nullptr;
}

void TSpiel::SpielStarten(TTisch* aTisch)
{
    FStartzeit = JetztLokal();
    FGestartet = true;
    SetzeSpieltGerade(true);
    for (TTeam* team : {FTeam1, FTeam2}) {
        if (team)
            team->SetAktSpiel(this);
    }
    TischBelegen(aTisch);
}

// FGewinner and FRundennummer must be final before this call. With FGewinner at -1 the match still
// finishes and counts, but neither team gets a round result.
void TSpiel::SpielBeenden()
{
    FBeendet = true;
    TischFreigeben();
    SetzeSpieltGerade(false);
    for (TTeam* team : {FTeam1, FTeam2}) {
        if (!team)
            continue;
        team->SetAktSpiel(nullptr);
        team->SetAktGegner(nullptr);
        team->IncSpielanzahl();
    }
    FStopzeit = JetztLokal();
    for (TTeam* team : {FTeam1, FTeam2}) {
        // The round is stored beside the pointer; SpielNeuStarten uses both to find this entry
        // again.
        if (team)
            team->BeendeteSpiele().push_back({FRundennummer, this});
    }

    SetzeTeamErgebnisse();
}

void TSpiel::ErgebnisseAusGewinner(int aGewinner, int& aErgebnis1, int& aErgebnis2)
{
    switch (aGewinner) {
    case 0:
        aErgebnis1 = aErgebnis2 = 0;
        break;
    case 1:
        aErgebnis1 = 1;
        aErgebnis2 = -1;
        break;
    case 2:
        aErgebnis1 = -1;
        aErgebnis2 = 1;
        break;
    default:
        aErgebnis1 = aErgebnis2 = TTeam::NichtGespielt;
        break;
    }
}

void TSpiel::SetzeTeamErgebnisse() const
{
    int ergebnis1 = TTeam::NichtGespielt;
    int ergebnis2 = TTeam::NichtGespielt;
    ErgebnisseAusGewinner(FGewinner, ergebnis1, ergebnis2);
    // Testing one value is enough: ErgebnisseAusGewinner sets NichtGespielt for both teams or for
    // neither.
    if (ergebnis1 == TTeam::NichtGespielt)
        return; // no result: the round stays unplayed for both
    if (FTeam1)
        FTeam1->SetErgebnis(FRundennummer, ergebnis1);
    if (FTeam2)
        FTeam2->SetErgebnis(FRundennummer, ergebnis2);
}

// Unlike SpielBeenden, this neither raises the teams' match count nor writes a round result, and
// it leaves their current opponent alone.
void TSpiel::KOSpielBeenden()
{
    FBeendet = true;
    FStopzeit = JetztLokal();
    TischFreigeben();
    for (TTeam* team : {FTeam1, FTeam2}) {
        if (!team)
            continue;
        team->SetSpieltGerade(false);
        // The finished knock-out match stays the team's current match.
        team->SetAktSpiel(this);
    }
    for (TTeam* team : {FTeam1, FTeam2}) {
        if (team)
            team->BeendeteSpiele().push_back({FRundennummer, this});
    }
}

void TSpiel::SpielZurueckstellen(bool /*aStarteNeueSpiele*/)
{
    // Only a running match can go back. For a waiting or finished one the call does nothing, so
    // table and teams are not disturbed.
    if (!FGestartet || FBeendet)
        return;
    TischFreigeben();
    SetzeSpieltGerade(false);
    for (TTeam* team : {FTeam1, FTeam2}) {
        if (!team)
            continue;
        team->SetAktSpiel(nullptr);
        team->SetAktGegner(nullptr);
    }
    // Start and call times go together with their flags, so a waiting match reports a duration of
    // 0 and the next start sets a fresh time.
    FStartzeit = QDateTime();
    FAufrufzeit = QDateTime();
    FGestartet = false;
    FAufgerufen = false;
}

// Reverses the finish: the teams play again, and the count, the list entry and the round result
// are taken back. The sets in FSaetze are left as they are.
void TSpiel::SpielNeuStarten(TTisch* aTisch)
{
    FGestartet = true;
    SetzeSpieltGerade(true);
    for (TTeam* team : {FTeam1, FTeam2}) {
        if (team)
            team->SetAktSpiel(this);
    }
    // The start time keeps its old value.
    TischBelegen(aTisch);
    for (TTeam* team : {FTeam1, FTeam2}) {
        if (team)
            team->SetSpiele(team->Spiele() - 1);
    }
    // Without a stop time GetSpieldauer gives 0 until the match finishes again, and with FBeendet
    // cleared SpielZurueckstellen accepts it once more.
    FStopzeit = QDateTime();
    FBeendet = false;

    for (TTeam* team : {FTeam1, FTeam2}) {
        if (!team)
            continue;
        std::vector<TBeendetesSpiel>& beendete = team->BeendeteSpiele();
        // The entry of this match; failing that, the first entry of its round.
        auto it = std::find_if(beendete.begin(), beendete.end(), [this](const TBeendetesSpiel& eintrag) {
            return eintrag.Runde == FRundennummer && eintrag.Spiel == this;
        });
        if (it == beendete.end())
            it = std::find_if(beendete.begin(), beendete.end(),
                              [this](const TBeendetesSpiel& eintrag) { return eintrag.Runde == FRundennummer; });
        // At most one entry per team is erased, and none when the round is not in the list.
        if (it != beendete.end())
            beendete.erase(it);
    }

    FGewinner = -1;
    for (TTeam* team : {FTeam1, FTeam2}) {
        if (team)
            team->SetErgebnis(FRundennummer, TTeam::NichtGespielt);
    }
}

void TSpiel::SpielWiederaufrufen(int aAufrufnr, int aTeamnr)
{
    FWiederaufruf = true;
    FWiederaufrufAnzahl = aAufrufnr;
    // A team number of -1 means "unchanged", so the team of an earlier re-call stays.
    if (aTeamnr != -1)
        FWiederaufrufTeamNr = aTeamnr;
    // Re-calls count from 1, slots from 0: re-call 6 goes to slot 5. Re-call 7 still raises the
    // count but stores no time, which keeps the index inside the array.
    if (aAufrufnr >= 1 && aAufrufnr <= MaxWiederaufrufe)
        FWiederaufrufZeitpunkte[static_cast<std::size_t>(aAufrufnr - 1)] = JetztLokal();
}

void TSpiel::SpielWiederaufrufBeenden()
{
    FWiederaufrufBeendet = true;
    FWiederaufrufBeendetZeitpunkt = JetztLokal();
}

void TSpiel::SpielWiederaufrufZuruecksetzen()
{
    FWiederaufruf = false;
    FWiederaufrufTeamNr = 0;
    FWiederaufrufBeendet = false;
    FWiederaufrufZeitpunkte.fill(QDateTime());
    FWiederaufrufBeendetZeitpunkt = QDateTime();
}

void TSpiel::SetWiederaufrufZeitpunkt(int aAufrufnr, const QDateTime& aZeitpunkt)
{
    if (aAufrufnr >= 1 && aAufrufnr <= MaxWiederaufrufe)
        FWiederaufrufZeitpunkte[static_cast<std::size_t>(aAufrufnr - 1)] = aZeitpunkt;
}

QDateTime TSpiel::WiederaufrufZeitpunkt(int aAufrufnr) const
{
    // The same bounds as when storing; outside them the caller gets an invalid QDateTime instead
    // of a read past the array.
    if (aAufrufnr < 1 || aAufrufnr > MaxWiederaufrufe)
        return {};
    return FWiederaufrufZeitpunkte[static_cast<std::size_t>(aAufrufnr - 1)];
}

bool TSpiel::IsFreilosSpiel() const
{
    return (FTeam1 && FTeam1->TeamFreilos()) || (FTeam2 && FTeam2->TeamFreilos());
}

bool TSpiel::Blockiert() const
{
    // This test protects the calls below, and it makes a match with an open place count as
    // blocked.
    if (!FTeam1 || !FTeam2)
        return true;
    return FTeam1->IsBlockiert(this) || FTeam2->IsBlockiert(this);
}

int TSpiel::GetSpieldauer() const
{
    if (!FStartzeit.isValid() || !FStopzeit.isValid())
        return 0;
    // The sign is dropped and the rest cut off: 750500 ms either way gives 750 seconds.
    return static_cast<int>(std::abs(FStartzeit.msecsTo(FStopzeit)) / 1000);
}

QString TSpiel::GetErgebnisString(bool aXml) const
{
    // A bye has a fixed result whatever FSaetze holds. Team 1 is tested first, so two byes give
    // "0:1".
    if (FTeam1 && FTeam1->TeamFreilos())
        return QStringLiteral("0:1");
    if (FTeam2 && FTeam2->TeamFreilos())
        return QStringLiteral("1:0");

    // Every set in the order of its number: a gap in the numbering loses no set.
    QString text;
    const QChar trenner = aXml ? QLatin1Char(',') : QLatin1Char(' ');
    for (const auto& [nummer, satz] : FSaetze) {
        if (!text.isEmpty())
            text += trenner;
        text += QString::number(satz.ToreTeam1()) + QLatin1Char(':') + QString::number(satz.ToreTeam2());
    }
    return text;
}

std::optional<TSaetze> TSpiel::SaetzeAusText(const QString& aErgebnis)
{
    TSaetze saetze;
    if (aErgebnis.isEmpty())
        return saetze;
    // Each piece between "," is read in place as two numbers around its ":", so goals of 10
    // and more survive; an empty piece keeps its set number unused.
    const QStringView text(aErgebnis);
    qsizetype anfang = 0;
    int nummer = 0;
    // Runs one step past the last character so that the final piece, which has no comma after it,
    // is handled too. For "5:3,,2:5" the pieces end at 3, 4 and 8, giving set 1 as 5:3 and set 3
    // as 2:5.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QLatin1Char(','))
            continue;
        // Counted before the empty check, which is what leaves the number of an empty piece
        // unused.
        ++nummer;
        const QStringView stueck = text.sliced(anfang, i - anfang);
        anfang = i + 1;
        if (stueck.trimmed().isEmpty())
            continue;
        TSatzErgebnis satz;
        if (!LeseSatz(stueck, satz))
            return std::nullopt;
        saetze.emplace(nummer, satz);
    }
    return saetze;
}

bool TSpiel::SetSaetzeFromStr(const QString& aErgebnis)
{
    std::optional<TSaetze> gelesen = SaetzeAusText(aErgebnis);
    if (!gelesen)
        return false; // nothing changes on a malformed text
    // Merges by set number: a set in the text replaces the stored one, and stored sets the text
    // does not mention stay. An empty text therefore changes nothing and still returns true.
    for (const auto& [nummer, satz] : *gelesen)
        FSaetze[nummer] = satz;
    return true;
}

void TSpiel::SetBevorzugterTisch(TTisch* aBevTisch)
{
    FBevorzugterTisch = aBevTisch;
    const QString text = aBevTisch ? IdsText(QStringLiteral("IDS_52")) + QString::number(aBevTisch->Tischnummer())
                                   : QString();
    if (FSpielPanelRunden)
        FSpielPanelRunden->SetLblTisch(text);
    if (FSpielPanelUebersicht)
        FSpielPanelUebersicht->SetLblTisch(text);
    // The information screens show this text in their duration label, not the table label, so
    // FuerAllePanels with one shared call does not fit here.
    for (ISpielPanelPort* panel : FSpielPanelInfo) {
        if (panel)
            panel->SetLblDauer(text);
    }
}

void TSpiel::AddBildschirm(int aMonitorNr)
{
    // Only ever grows: with 2 slots, screen 4 extends the list to 5, and the new slots are null.
    // Existing panels keep their index.
    if (aMonitorNr >= 0 && static_cast<std::size_t>(aMonitorNr) >= FSpielPanelInfo.size())
        FSpielPanelInfo.resize(static_cast<std::size_t>(aMonitorNr) + 1, nullptr);
}

ISpielPanelPort* TSpiel::SpielPanelInfo(int aMonitorNr) const
{
    if (aMonitorNr < 0 || static_cast<std::size_t>(aMonitorNr) >= FSpielPanelInfo.size())
        return nullptr;
    return FSpielPanelInfo[static_cast<std::size_t>(aMonitorNr)];
}

void TSpiel::SetSpielPanelInfo(int aMonitorNr, ISpielPanelPort* aPanel)
{
    if (aMonitorNr < 0)
        return;
    // Has to come before the assignment, since it guarantees that the slot exists.
    AddBildschirm(aMonitorNr);
    FSpielPanelInfo[static_cast<std::size_t>(aMonitorNr)] = aPanel;
}

void TSpiel::UpdateSpielPanel()
{
    FuerAllePanels([](ISpielPanelPort& panel) { panel.Repaint(); });
}

void TSpiel::UpdateTeamAnzeige()
{
    FuerAllePanels([](ISpielPanelPort& panel) { panel.UpdateTeamAnzeige(); });
}

void TSpiel::Translate()
{
    FuerAllePanels([](ISpielPanelPort& panel) { panel.Translate(); });
    // The re-call panel has an interface of its own, so FuerAllePanels does not reach it.
    if (FWiederaufrufPanel)
        FWiederaufrufPanel->Translate();
}
