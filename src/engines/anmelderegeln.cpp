/*
 * Decides which disciplines a player or a pair may enter and registers the teams that result. The
 * eligibility lists feed the button rows, and a button's tag carries slot and group back into the
 * registration, which builds the team, links it to its players and discipline, reports it to the
 * backup controller and routes it into a preliminary. A discipline owns its registered teams,
 * while a preliminary holds them only as foreign teams. Pre-registration numbers run per pool,
 * which several disciplines share when a common preliminary is on, and a number above the limit
 * means the waiting list. Fees, default values for new players and the filtering and sorting of
 * the player list complete the rules.
 */
#include "engines/anmelderegeln.h"

#include <algorithm>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "model/vergleicher.h"
#include "utility/nxlogging.h"

namespace anmeldung {

namespace {

const QString kModulAnmelderegeln = QStringLiteral("TTeamsDlg");

// The odd slots feed the common singles preliminary, the even ones the common doubles preliminary.
// An entry in one slot of a list therefore occupies the whole common preliminary of that kind.
constexpr std::array<int, 5> kEinzelSlots = {1, 3, 5, 7, 9};
constexpr std::array<int, 5> kDoppelSlots = {0, 2, 4, 6, 8};

// The two common preliminaries are never offered for registration themselves; teams reach them
// only through TeamInVorrunde.
bool IstGemeinsam(int aSlot)
{
    return aSlot == SlotGD || aSlot == SlotGE;
}

template <std::size_t N>
bool InEinemGemeldet(const TSpieler& aSpieler, const std::array<int, N>& aSlots)
{
    return std::any_of(aSlots.begin(), aSlots.end(), [&](int aSlot) { return aSpieler.Disziplinen(aSlot); });
}

// Rule 2 of both eligibility lists: the slot may be offered in this mode at all.
bool SlotImModus(const TTurnier& aTurnier, const TDisziplin& aDisziplin, int aSlot, const TAnmeldeModus& aModus,
                 int aGemeinsamerSlot)
{
    // Category 5 marks the multi-table preliminaries, which like the common ones are filled by
    // routing and not by direct entry.
    if (IstGemeinsam(aSlot) || aDisziplin.Kategorie() == 5)
        return false;
    // A late registration does not ask whether the discipline has started. When its target is the
    // common preliminary, the slots behind SlotGE drop out, because they do not feed it.
    if (aModus.Nachmeldung) {
        if (aModus.DisziplinID == aGemeinsamerSlot && aSlot > SlotGE)
            return false;
        // SlotGE as the common slot tells that the singles list is asking; for a monster DYP
        // target only SlotDY is left in it.
        const TDisziplin* ziel = aTurnier.Disziplin(aModus.DisziplinID);
        if (aGemeinsamerSlot == SlotGE && ziel && ziel->MonsterDYP() && aSlot != SlotDY)
            return false;
        return true;
    }
    // A DisziplinID of -1 admits every slot that has not started, any other value just that one
    // slot.
    return !aDisziplin.Gestartet() && (aModus.DisziplinID == -1 || aModus.DisziplinID == aSlot);
}

// Categories 1 and 2 look at the sex alone, so a male junior (category 4) also fits category 1.
// Categories 3 and 4 need the player's own category to be equal, and a value not listed fits
// nobody.
bool KategoriePasst(int aKategorie, const TSpieler& aSpieler)
{
    switch (aKategorie) {
    case 0:
        return true;
    case 1:
        return aSpieler.Geschlecht();
    case 2:
        return !aSpieler.Geschlecht();
    case 3:
    case 4:
        return aSpieler.Kategorie() == aKategorie;
    default:
        return false;
    }
}

// Category 8 wants one man and one woman. In categories 0 to 4 both players must fit by
// themselves, so a junior with a partner of category 1 is refused in category 4.
bool PaarKategoriePasst(int aKategorie, const TSpieler& a, const TSpieler& b)
{
    if (aKategorie == 8)
        return a.Geschlecht() != b.Geschlecht();
    if (aKategorie < 0 || aKategorie > 4)
        return false;
    return KategoriePasst(aKategorie, a) && KategoriePasst(aKategorie, b);
}

// Prefix test of the search: the value cut to the text's length, both lower-cased.
bool BeginntMit(const QString& aWert, const QString& aSuche)
{
    return aSuche.isEmpty() || aWert.startsWith(aSuche, Qt::CaseInsensitive);
}

// With aEigen the discipline takes over the ownership from aBesitz, otherwise it only refers to a
// team owned elsewhere. aTeam is passed separately because aBesitz is empty after the move. The
// team goes into the team list and the placement list together, so that the two stay in step.
void Haenge(TDisziplin& aDisziplin, TTeam* aTeam, bool aEigen, std::unique_ptr<TTeam> aBesitz = {})
{
    if (aEigen)
        aDisziplin.AddTeam(std::move(aBesitz));
    else
        aDisziplin.AddFremdesTeam(aTeam);
    aDisziplin.Platzierungen().push_back(aTeam);
    if (TNxLogger* log = getDefaultLogger(); log && log->isDebug()) {
        const QString name = aTeam->GetTeamBezeichnung(true, false, false, false, false, false);
        log->debug(kModulAnmelderegeln, QStringLiteral("Team ") + name + QStringLiteral(" zur Teamliste im ") + aDisziplin.Bezeichnung()
                               + QStringLiteral(" hinzugefügt."), NXLCAT_NONE);
        log->debug(kModulAnmelderegeln, QStringLiteral("Team ") + name + QStringLiteral(" zur Platzierungsliste im ")
                               + aDisziplin.Bezeichnung() + QStringLiteral(" hinzugefügt."), NXLCAT_NONE);
    }
}

// The first further discipline of category 5 of the kind and table type.
TDisziplin* MultitableVorrunde(const TTurnier& aTurnier, bool aEinzel, int aTischtyp)
{
    for (int slot = ErsterZusatzSlot; slot < AnzahlSlots; ++slot) {
        TDisziplin* d = aTurnier.Disziplin(slot);
        if (d && d->Einzel() == aEinzel && d->Kategorie() == 5 && d->Tischtyp() == aTischtyp)
            return d;
    }
    return nullptr;
}

} // namespace

// ---- Tabs ------------------------------------------------------------------------------------

TSlots BerechneReiter(const TTurnier& aTurnier, int aDiszi, bool aVorstart, bool aNachtraeglich)
{
    // The steps build on each other: the slots' own conditions first, then the slots feeding a
    // preliminary, and last the removal of started disciplines, which must also catch what the
    // second step switched on.
    TSlots reiter{};
    for (int s = 0; s < AnzahlSlots; ++s) {
        const TDisziplin* d = aTurnier.Disziplin(s);
        if (!d)
            continue;
        // The late flag of the discipline has to match the one asked for; with aDiszi -1 every
        // slot is considered, otherwise only that one.
        const bool eigen = (aDiszi == -1 || s == aDiszi) && d->Nachtraeglich() == aNachtraeglich && !d->Gestartet()
                           && !IstGemeinsam(s) && d->Kategorie() != 5;
        // Before the start, aDiszi, the late flag and category 5 do not matter; a discipline that
        // has not started gets its tab unless it is a common preliminary.
        const bool vorstart = aVorstart && !d->Gestartet() && !IstGemeinsam(s);
        reiter[static_cast<std::size_t>(s)] = eigen || vorstart;
    }
    const auto gespeist = [&](const auto& aSlots) {
        for (int s : aSlots)
            if (aTurnier.Disziplin(s))
                reiter[static_cast<std::size_t>(s)] = true;
    };
    // A preliminary gets no tab of its own from the first condition, so the disciplines that feed
    // it get theirs instead. For SlotGE as the target these are the existing ones among slots 1,
    // 3, 5, 7 and 9.
    const TDisziplin* ziel = aDiszi >= 0 ? aTurnier.Disziplin(aDiszi) : nullptr;
    if (ziel && !ziel->Gestartet()) {
        if (aDiszi == SlotGD)
            gespeist(kDoppelSlots);
        else if (aDiszi == SlotGE)
            gespeist(kEinzelSlots);
        else if (aTurnier.MultiTableTurnier() && ziel->Kategorie() == 5)
            ziel->Einzel() ? gespeist(kEinzelSlots) : gespeist(kDoppelSlots);
    }
    // Has to stay last: the feeding slots above were set without asking whether they have started.
    if (aVorstart) {
        for (int s = 0; s < AnzahlSlots; ++s)
            if (const TDisziplin* d = aTurnier.Disziplin(s); d && d->Gestartet())
                reiter[static_cast<std::size_t>(s)] = false;
    }
    return reiter;
}

// ---- Eligibility -----------------------------------------------------------------------------

std::vector<int> GetMoeglicheEinzeldisziplinen(const TTurnier& aTurnier, const TSpieler& aSpieler,
                                               const TAnmeldeModus& aModus)
{
    std::vector<int> liste;
    // A player in one of the odd slots already stands in the common singles preliminary; a second
    // singles entry would put him there twice.
    const bool gemeinsamBelegt = aTurnier.GemeinsameVorrundeEinzel() && InEinemGemeldet(aSpieler, kEinzelSlots);
    for (int s = 0; s < AnzahlSlots; ++s) {
        const TDisziplin* d = aTurnier.Disziplin(s);
        if (!d || !SlotImModus(aTurnier, *d, s, aModus, SlotGE))
            continue;
        // Players enter a DYP alone, so it belongs in this list even when it is not a singles
        // discipline.
        if (!(d->Einzel() || d->DYP()) || d->TeamWettbewerb())
            continue;
        if (aSpieler.Disziplinen(s))
            continue;
        // With the common preliminary occupied, only a DYP can still be offered below SlotDY;
        // SlotDY and the slots behind it go through the normal test.
        if (s < SlotDY && gemeinsamBelegt) {
            if (d->DYP())
                liste.push_back(s);
            continue;
        }
        // A DYP takes the player whatever his category.
        if (d->DYP() || KategoriePasst(d->Kategorie(), aSpieler))
            liste.push_back(s);
    }
    return liste;
}

std::vector<int> GetMoeglicheDoppeldisziplinen(const TTurnier& aTurnier, const TSpieler& aSpieler1,
                                               const TSpieler& aSpieler2, const TAnmeldeModus& aModus)
{
    std::vector<int> liste;
    // One of the two players being entered is enough to block the pair, since the team would bring
    // him into the common doubles preliminary a second time.
    const bool gemeinsamBelegt = aTurnier.GemeinsameVorrundeDoppel()
                                 && (InEinemGemeldet(aSpieler1, kDoppelSlots) || InEinemGemeldet(aSpieler2, kDoppelSlots));
    for (int s = 0; s < AnzahlSlots; ++s) {
        const TDisziplin* d = aTurnier.Disziplin(s);
        if (!d || !SlotImModus(aTurnier, *d, s, aModus, SlotGD) || d->Einzel())
            continue;
        if (s < SlotDY && gemeinsamBelegt)
            continue;
        // A player holds one team per slot, so an entry of either player rules the discipline out.
        if (aSpieler1.Disziplinen(s) || aSpieler2.Disziplinen(s))
            continue;
        if (PaarKategoriePasst(d->Kategorie(), aSpieler1, aSpieler2))
            liste.push_back(s);
    }
    return liste;
}

// ---- Pools, limits and numbers ---------------------------------------------------------------

int TeilnehmerGrenze(const TTurnier& aTurnier, const TDisziplin& aDisziplin)
{
    // Below ErsterZusatzSlot the limit of the common preliminary replaces the discipline's own
    // one; the further disciplines keep theirs.
    if (aDisziplin.ID() < ErsterZusatzSlot) {
        if (aDisziplin.Einzel() && aTurnier.GemeinsameVorrundeEinzel())
            return aTurnier.MaxTeilnehmerEinzel();
        if (!aDisziplin.Einzel() && aTurnier.GemeinsameVorrundeDoppel())
            return aTurnier.MaxTeilnehmerDoppel();
    }
    return aDisziplin.MaxTeilnehmer();
}

// The pool is the slot under which pre-registration numbers are counted. With a common singles
// preliminary, slots 1 and 3 both give SlotGE and share one sequence; without it each counts for
// itself. The kind of the team decides here, not that of the discipline.
int Voranmeldungspool(const TTurnier& aTurnier, int aSlot, bool aEinzelTeam)
{
    if (aSlot < ErsterZusatzSlot) {
        if (aEinzelTeam && aTurnier.GemeinsameVorrundeEinzel())
            return SlotGE;
        if (!aEinzelTeam && aTurnier.GemeinsameVorrundeDoppel())
            return SlotGD;
    }
    return aSlot;
}

// A pool other than the slot itself means the shared limit applies. When aSlot is the common slot,
// its own discipline's limit is used. -1 stands for no limit and also comes back for a missing
// discipline.
int PoolGrenze(const TTurnier& aTurnier, int aSlot, bool aEinzelTeam)
{
    const int pool = Voranmeldungspool(aTurnier, aSlot, aEinzelTeam);
    if (pool == SlotGE && aSlot != SlotGE)
        return aTurnier.MaxTeilnehmerEinzel();
    if (pool == SlotGD && aSlot != SlotGD)
        return aTurnier.MaxTeilnehmerDoppel();
    const TDisziplin* d = aTurnier.Disziplin(aSlot);
    return d ? d->MaxTeilnehmer() : -1;
}

// Numbers start at 1 and the limit itself still has a place: with a limit of 32, number 32 is in
// and 33 waits. A limit of -1 never leads to the waiting list.
bool AufWarteliste(const TTurnier& aTurnier, const TTeam& aTeam)
{
    const TDisziplin* d = aTurnier.Disziplin(aTeam.DisziplinID());
    if (!d)
        return false;
    const int grenze = TeilnehmerGrenze(aTurnier, *d);
    return grenze != -1 && aTeam.VoranmeldungNr() > grenze;
}

// Renumbers every pool without gaps by registration time and reports for which kinds there is a
// waiting-list tab.
TWartelistenReiter NummeriereVoranmeldungen(TTurnier& aTurnier)
{
    TWartelistenReiter reiter;
    // Takes the teams by value, so sorting leaves the order of the discipline's own list alone.
    // The stable sort keeps teams with the same registration time in their previous order. The
    // last number given is at the same time the pool's count.
    const auto nummeriere = [&aTurnier](std::vector<TTeam*> aTeams, int aPoolSlot) {
        std::stable_sort(aTeams.begin(), aTeams.end(), TeamsVor<AnmeldezeitVergleich>());
        int nummer = 0;
        for (TTeam* team : aTeams)
            team->SetVoranmeldungNr(++nummer);
        aTurnier.SetAnzahlVoranmeldungen(aPoolSlot, nummer);
    };
    // Handles one kind, singles or doubles. With 4 teams in slot 1 and 3 in slot 3, the common
    // pool gives the numbers 1 to 7, while separate pools give 1 to 4 and 1 to 3.
    const auto art = [&](bool aEinzel, bool aGemeinsam, int aGemeinsamerSlot, bool& aReiter) {
        std::vector<TTeam*> pool;
        for (int s = 0; s < SlotDY; ++s) {
            const TDisziplin* d = aTurnier.Disziplin(s);
            if (!d || d->Einzel() != aEinzel)
                continue;
            if (aGemeinsam) {
                pool.insert(pool.end(), d->Teams().begin(), d->Teams().end());
            } else {
                aReiter = true;
                nummeriere(d->Teams(), s);
            }
        }
        // Numbered only after the loop, once the teams of all slots are together. An empty pool is
        // numbered too, which sets its count to 0.
        if (aGemeinsam) {
            aReiter = true;
            nummeriere(std::move(pool), aGemeinsamerSlot);
        }
    };
    art(true, aTurnier.GemeinsameVorrundeEinzel(), SlotGE, reiter.Einzel);
    art(false, aTurnier.GemeinsameVorrundeDoppel(), SlotGD, reiter.Doppel);
    return reiter;
}

// The bye team takes a place in the list but no number. Eight entries including the bye give 8 as
// the next number, eight real teams give 9. The result holds only as long as the new team is not
// in the list yet.
int NeueTeamnummer(const TDisziplin& aDisziplin)
{
    const auto& teams = aDisziplin.Teams();
    const TTeam* freilos = aDisziplin.TeamFreilos();
    const bool mitFreilos = freilos && std::find(teams.begin(), teams.end(), freilos) != teams.end();
    return static_cast<int>(teams.size()) + (mitFreilos ? 0 : 1);
}

// ---- Buttons ---------------------------------------------------------------------------------

TKnopfReihe EinzelKnoepfe(const TTurnier& aTurnier, const TSpieler& aSpieler, const TAnmeldeModus& aModus,
                          bool aGruppenTeilung, const TKnopfTexte& aTexte)
{
    TKnopfReihe reihe;
    const QString praefix = aModus.Voranmeldung ? aTexte.Voranmelden : aTexte.Anmelden;
    const std::vector<int> eintraege = GetMoeglicheEinzeldisziplinen(aTurnier, aSpieler, aModus);
    // Runs apart from k, because a split DYP can yield no button, one or two.
    std::size_t naechster = 0;
    // Entries beyond the end of the row are dropped silently.
    const auto setze = [&reihe](std::size_t aIndex, QString aText, int aTag) {
        if (aIndex < reihe.size())
            reihe[aIndex] = {true, std::move(aText), aTag};
    };
    for (std::size_t k = 0; k < eintraege.size() && k < reihe.size(); ++k) {
        const int s = eintraege[k];
        const TDisziplin* d = aTurnier.Disziplin(s);
        const QString text = praefix + d->Bezeichnung();
        if (k >= 3) {
            // From the fourth entry on the buttons 4 to 6, whatever the split moved there.
            setze(k, text, s);
            continue;
        }
        // Only a DYP that is both monster and ostrabel is split into groups, and only in SlotDY.
        if (aGruppenTeilung && s == SlotDY && d->DYP() && d->MonsterDYP() && d->OstrabelDYP()) {
            // Group category 0 takes everybody. A player who fits neither group gets no button for
            // this discipline.
            const auto nimmt = [&aSpieler](int aKategorie) {
                return aKategorie == 0 || aKategorie == aSpieler.Kategorie();
            };
            // The group is added to the slot in the tag; SlotAusTag and GruppeAusTag take the two
            // apart again on registration.
            if (nimmt(d->KategorieDYPGrp_1()))
                setze(naechster++, text + QStringLiteral(" Grp 1"), s + TagGruppe1);
            if (nimmt(d->KategorieDYPGrp_2()))
                setze(naechster++, text + QStringLiteral(" Grp 2"), s + TagGruppe2);
            continue;
        }
        setze(naechster++, text, s);
    }
    return reihe;
}

TKnopfReihe PaarKnoepfe(const TTurnier& aTurnier, const TSpieler* aSpieler1, const TSpieler* aSpieler2,
                        const TAnmeldeModus& aModus, const TSlots& aReiter, const TKnopfTexte& aTexte)
{
    TKnopfReihe reihe;
    const QString praefix = aModus.Voranmeldung ? aTexte.Voranmelden : aTexte.Anmelden;
    // With both players known, the full eligibility test for pairs decides and the tabs are not
    // asked.
    if (aSpieler1 && aSpieler2) {
        const std::vector<int> eintraege = GetMoeglicheDoppeldisziplinen(aTurnier, *aSpieler1, *aSpieler2, aModus);
        for (std::size_t k = 0; k < eintraege.size() && k < reihe.size(); ++k)
            reihe[k] = {true, praefix + aTurnier.Disziplin(eintraege[k])->Bezeichnung(), eintraege[k]};
        return reihe;
    }
    // A single player, from whichever side, gets buttons here only in pre-registration, where the
    // partner may follow later.
    const TSpieler* spieler = aSpieler1 ? aSpieler1 : aSpieler2;
    if (!spieler || !aModus.Voranmeldung)
        return reihe;
    // A pre-registration without a partner yet.
    if (aTurnier.GemeinsameVorrundeDoppel() && InEinemGemeldet(*spieler, kDoppelSlots))
        return reihe;
    // Each slot is paired with whether the player alone fits it. Sex chooses between slots 2 and 4
    // and category between 6 and 8, so at most three fit: a man of category 4 gets 0, 2 and 6.
    const std::array<std::pair<int, bool>, 5> kandidaten = {{
        {0, true},
        {2, spieler->Geschlecht()},
        {4, !spieler->Geschlecht()},
        {6, spieler->Kategorie() == 4},
        {8, spieler->Kategorie() == 3},
    }};
    std::size_t naechster = 0;
    for (const auto& [slot, passt] : kandidaten) {
        if (naechster >= 3)
            break;
        const TDisziplin* d = aTurnier.Disziplin(slot);
        // This path does not go through SlotImModus, so the tab has to tell whether the slot is
        // open in the current mode.
        if (!d || !aReiter[static_cast<std::size_t>(slot)] || spieler->Disziplinen(slot) || !passt)
            continue;
        reihe[naechster++] = {true,
                              aTexte.Voranmelden + d->Bezeichnung() + QStringLiteral(" (") + aTexte.OhnePartner
                                  + QStringLiteral(")"),
                              slot};
    }
    return reihe;
}

int AnzahlSichtbar(const TKnopfReihe& aReihe)
{
    return static_cast<int>(std::count_if(aReihe.begin(), aReihe.end(), [](const TAnmeldeKnopf& k) { return k.Sichtbar; }));
}

int GruppenBreite(int aAnzahlKnoepfe)
{
    if (aAnzahlKnoepfe <= 0)
        return 295;
    return aAnzahlKnoepfe <= 2 ? 449 : 587;
}

// A plain tag is the slot itself; a group tag carries the group in the hundreds. A group tag of
// 210 gives slot 10 here and group 2 in GruppeAusTag, which works as long as slots stay below 100.
int SlotAusTag(int aTag)
{
    return aTag < TagGruppe1 ? aTag : aTag % 100;
}

// -1 means no group and is stored in the team as such.
int GruppeAusTag(int aTag)
{
    return aTag < TagGruppe1 ? -1 : aTag / 100;
}

// ---- Fees ------------------------------------------------------------------------------------

double SpielerStartgeld(const TTurnier& aTurnier, const TSpieler& aSpieler)
{
    // Category 4 pays the junior rate in all three parts of the fee: base fee, surcharge and
    // discipline fee.
    const bool junior = aSpieler.Kategorie() == 4;
    double betrag = junior ? aTurnier.StartgeldJunioren() : aTurnier.StartgeldMitglieder();
    const int status = aSpieler.Mitgliedsstatus();
    // In an ITSF tournament the surcharge depends on status 0 or -1 and is waived by a licence
    // number; elsewhere status 3, 4 or 5 alone decides.
    const bool aufschlag = aTurnier.ITSFTurnier() ? (status == 0 || status == -1) && aSpieler.Lizenznummer().isEmpty()
                                                  : status == 3 || status == 4 || status == 5;
    // Outside ITSF, a base fee of 10 and a surcharge of 5 make 15 for a player with status 5.
    if (aufschlag)
        betrag += junior ? aTurnier.AufschlagNichtMitgliederJunioren() : aTurnier.AufschlagNichtMitglieder();
    if (aTurnier.ITSFTurnier())
        betrag += junior ? aTurnier.StartgeldDisziplinJunioren() : aTurnier.StartgeldDisziplin();
    return betrag;
}

// Only a player without a team or without a discipline is charged, so a second registration costs
// nothing more. The counts are read at the time of the call.
double BerechneStartgeld(const TTurnier& aTurnier, const TSpieler* aSpieler1, const TSpieler* aSpieler2)
{
    double summe = 0;
    for (const TSpieler* s : {aSpieler1, aSpieler2})
        if (s && (s->AnzahlTeams() < 1 || s->AnzahlDiszip() < 1))
            summe += SpielerStartgeld(aTurnier, *s);
    return summe;
}

// Unlike BerechneStartgeld this charges both players in full, whatever else they are entered in.
double TeamStartgeld(const TTurnier& aTurnier, const TTeam& aTeam)
{
    double summe = 0;
    for (const TSpieler* s : {aTeam.Spieler1(), aTeam.Spieler2()})
        if (s)
            summe += SpielerStartgeld(aTurnier, *s);
    return summe;
}

// ---- Registering -----------------------------------------------------------------------------

TAnmeldeErgebnis TeamAnmelden(TTurnier& aTurnier, const TAnmeldeAuftrag& aAuftrag, const QDateTime& aJetzt)
{
    // All reasons to refuse are checked before the team is created, so an empty result means that
    // nothing was changed.
    TAnmeldeErgebnis ergebnis;
    const int slot = SlotAusTag(aAuftrag.Tag);
    TDisziplin* disziplin = aTurnier.Disziplin(slot);
    if (!disziplin)
        return ergebnis;
    // A single player in SlotDY counts as a singles team even if the discipline is not a singles
    // one; a pair entered there stays a pair.
    const bool einzel = !aAuftrag.Paar && (slot == SlotDY || disziplin->Einzel());

    TSpieler* spieler1 = nullptr;
    TSpieler* spieler2 = nullptr;
    if (!einzel) {
        // A lone player on the second side moves to position 1, since a team needs its first
        // player.
        spieler1 = aAuftrag.Spieler1 ? aAuftrag.Spieler1 : aAuftrag.Spieler2;
        spieler2 = aAuftrag.Spieler1 ? aAuftrag.Spieler2 : nullptr;
    } else {
        spieler1 = aAuftrag.SpielerSlot == 2 ? aAuftrag.Spieler2 : aAuftrag.Spieler1;
    }
    if (!spieler1)
        return ergebnis;
    if (!TTeam::NeueIDsFreiSonstMelden(1))
        return ergebnis;

    auto besitz = std::make_unique<TTeam>(-1, slot);
    // Kept because the ownership moves on below, to the discipline or into the result.
    TTeam* team = besitz.get();
    team->SetSpieler1(spieler1);
    team->SetSpieler2(spieler2);
    team->SetEinzel(einzel);
    team->SetKategorie(disziplin->Kategorie());
    team->SetVorangemeldet(aAuftrag.Modus.Voranmeldung);
    team->SetAngemeldet(true);
    team->SetBezahlt(aAuftrag.Bezahlt);
    team->SetTischtyp(aTurnier.MultiTableTurnier() ? aAuftrag.Tischtyp : 0);
    team->SetDYPGruppe(GruppeAusTag(aAuftrag.Tag));
    // Has to be set before the team enters the list, otherwise the team would count itself and get
    // a number one too high.
    team->SetTeamnr(NeueTeamnummer(*disziplin));
    team->SetZeitpunkt_Anmeldung(aJetzt);
    if (TNxLogger* log = getDefaultLogger(); log && log->isDebug())
        log->debug(kModulAnmelderegeln, QStringLiteral("Team ") + team->GetTeamBezeichnung(true, false, false, false, false, false)
                               + QStringLiteral(" mit TeamNr ") + QString::number(team->Teamnr())
                               + QStringLiteral(" erzeugt."), NXLCAT_NONE);
    // The players learn of the team before action 104 is sent, in a late registration as well.
    for (TSpieler* s : {spieler1, spieler2})
        if (s)
            s->AddTeam(team, disziplin, false);

    const auto aktion104 = [team] {
        if (TBackupController* controller = GBackupController())
            controller->AktionAusfuehren(TDatenbankAktion(team, AKTION_TEAM_ANMELDEN));
    };
    // A late team joins neither the discipline nor a preliminary here; the caller receives it for
    // insertion. The players have already been given it, so the caller must keep it alive.
    if (aAuftrag.Modus.Nachmeldung) {
        aktion104();
        ergebnis.Nachgemeldet = std::move(besitz);
        return ergebnis;
    }

    // From here on the discipline owns the team and besitz is empty; only the plain pointer may be
    // used.
    Haenge(*disziplin, team, true, std::move(besitz));
    ergebnis.Team = team;
    // Assigned before the action, which is built from the team and should find the number in
    // place.
    if (aAuftrag.Modus.Voranmeldung)
        team->SetVoranmeldungNr(aTurnier.GetVoranmeldungsnummer(Voranmeldungspool(aTurnier, slot, einzel)));
    aktion104();

    // Tells the caller which buttons to lock now; KnopfBleibtAktiv evaluates the value.
    ergebnis.Sperre = TeamInVorrunde(aTurnier, *disziplin, team, aAuftrag.Tag, aAuftrag.Modus.Voranmeldung);

    if (aAuftrag.Modus.Voranmeldung) {
        // With a limit of 32 and a count of 35, a team with number 35 waits and the waiting list
        // holds 3.
        const int grenze = PoolGrenze(aTurnier, slot, einzel);
        ergebnis.Warteliste = grenze != -1 && team->VoranmeldungNr() > grenze;
        if (ergebnis.Warteliste)
            ergebnis.WartelisteAnzahl =
                std::max(0, aTurnier.GetAnzahlVoranmeldungen(Voranmeldungspool(aTurnier, slot, einzel)) - grenze);
    }
    return ergebnis;
}

TKnopfSperre TeamInVorrunde(TTurnier& aTurnier, TDisziplin& aDisziplin, TTeam* aTeam, int aTag, bool aVoranmeldung)
{
    const int slot = aDisziplin.ID();
    // Table-type routing comes before the common preliminaries and excludes them. Without a
    // preliminary for this kind and table type the team stays in its own discipline and nothing is
    // locked.
    if (aTurnier.MultiTableTurnier()) {
        TDisziplin* vorrunde = MultitableVorrunde(aTurnier, aDisziplin.Einzel(), aTeam->Tischtyp());
        if (!vorrunde)
            return TKnopfSperre::Keine;
        Haenge(*vorrunde, aTeam, false);
        if (aDisziplin.Einzel())
            return aTag == SlotDY ? TKnopfSperre::Keine : TKnopfSperre::EinzelAusserDY;
        return TKnopfSperre::PaarAlle;
    }
    if (slot < SlotDY && aDisziplin.Einzel() && aTurnier.GemeinsameVorrundeEinzel()) {
        // A pre-registered team is not put into the preliminary yet, but the lock is returned all
        // the same, because its player may not enter a second discipline of this pool.
        if (TDisziplin* ge = aTurnier.Disziplin(SlotGE); ge && !aVoranmeldung)
            Haenge(*ge, aTeam, false);
        return TKnopfSperre::EinzelUnter13AusserDY;
    }
    if (slot < SlotDY && !aDisziplin.Einzel() && aTurnier.GemeinsameVorrundeDoppel()) {
        if (TDisziplin* gd = aTurnier.Disziplin(SlotGD); gd && !aVoranmeldung)
            Haenge(*gd, aTeam, false);
        return TKnopfSperre::PaarUnter11;
    }
    return TKnopfSperre::Keine;
}

// Judges one button by its kind and tag. After a singles entry with a common preliminary, for
// instance, the pair buttons, SlotDY and the further disciplines stay active, while the other
// singles buttons are locked.
bool KnopfBleibtAktiv(TKnopfSperre aSperre, bool aPaar, int aTag)
{
    switch (aSperre) {
    case TKnopfSperre::Keine:
        return true;
    case TKnopfSperre::EinzelAusserDY:
        return aPaar || aTag == SlotDY;
    case TKnopfSperre::EinzelUnter13AusserDY:
        return aPaar || aTag >= ErsterZusatzSlot || aTag == SlotDY;
    case TKnopfSperre::PaarAlle:
        return !aPaar;
    case TKnopfSperre::PaarUnter11:
        return !aPaar || aTag >= SlotGD;
    }
    return true;
}

// The player number identifies a participant, without regard to case; another object with the same
// number is refused too. False means that the list is unchanged.
bool NimmInTeilnehmerlisteAuf(TTurnier& aTurnier, TSpieler* aSpieler)
{
    if (!aSpieler)
        return false;
    for (const TTeilnehmer& t : aTurnier.Teilnehmer())
        if (t.Spielernummer.compare(aSpieler->Spielernummer(), Qt::CaseInsensitive) == 0)
            return false;
    aTurnier.AddTeilnehmer(aSpieler->Spielernummer(), aSpieler);
    return true;
}

// ---- Players ---------------------------------------------------------------------------------

std::unique_ptr<TSpieler> NeuerSpielerVorgabe(const TNeuerSpielerWahl& aWahl, const QString& aSpielernummer,
                                              const QDateTime& aJetzt)
{
    auto spieler = std::make_unique<TSpieler>();
    const int jahr = aJetzt.date().year();
    spieler->SetVorname(aWahl.Vorname.trimmed());
    spieler->SetNachname(aWahl.Nachname.trimmed());
    spieler->SetSpielernummer(aSpielernummer);
    spieler->SetLizenznummer(QString());
    spieler->SetGeschlecht(!aWahl.Damen);
    // The assumed ages of 25, 17 and 51 lie within the bounds of KategorieNachAlter, so birth year
    // and category agree: in 2020 they give 1995, 2003 and 1969.
    int geburtsjahr = jahr - 25;
    // Juniors win over seniors when both are chosen. Sex affects the category only for players who
    // are neither.
    if (aWahl.Junioren) {
        spieler->SetKategorie(4);
        geburtsjahr = jahr - 17;
    } else if (aWahl.Senioren) {
        spieler->SetKategorie(3);
        geburtsjahr = jahr - 51;
    } else {
        spieler->SetKategorie(aWahl.Damen ? 2 : 1);
    }
    spieler->SetGeburtsjahr(geburtsjahr);
    spieler->SetGeburtsdatum(QDate(geburtsjahr, 1, 1));
    spieler->SetNationalitaet(QStringLiteral("Deutschland"));
    spieler->SetNationKurz(QStringLiteral("GER"));
    spieler->SetAngepasst(false);
    spieler->SetTemporaer(true);
    spieler->SetOnline(false);
    // Status 5 makes a new player pay the non-member surcharge outside ITSF tournaments.
    spieler->SetMitgliedsstatus(5);
    spieler->SetErstellDatum(aJetzt);
    spieler->SetDBTimestamp(aJetzt);
    return spieler;
}

// Age goes before sex: 18 is still junior, 19 to 50 gives 1 or 2, and senior starts at 51.
int KategorieNachAlter(int aAlter, bool aMann)
{
    if (aAlter <= 18)
        return 4;
    if (aAlter > 50)
        return 3;
    return aMann ? 1 : 2;
}

TSpieler* SpielerFuerAuswahl(TDaten& aDaten, TSpieler* aZeile)
{
    // Only numbers with this prefix are looked up; any other row, or none, is returned as it is.
    if (!aZeile || !aZeile->Spielernummer().startsWith(QLatin1String("ne-0")))
        return aZeile;
    // The data hub is asked first by id and then by number, and only then the local register,
    // whose player is handed to the hub. This way no second object is added for a player the hub
    // already has.
    const auto eintrag = aDaten.SpielerListe().find(aZeile->ID());
    if (eintrag != aDaten.SpielerListe().end())
        return eintrag->second.get();
    if (TSpieler* nachNummer = aDaten.GetSpielerBySpielerNr(aZeile->Spielernummer()))
        return nachNummer;
    if (std::unique_ptr<TSpieler> lokal = aDaten.LiesLokalenSpieler(aZeile->ID()))
        return aDaten.AddSpieler(std::move(lokal));
    // Neither the hub nor the register knows him: the row's player is the only one there is.
    return aZeile;
}

bool DatenbankAktivUmschalten(TDaten& aDaten)
{
    // Only the multi-user server may switch. The return value says whether the switch was made,
    // not whether the database is active now.
    TNxLogger* log = getDefaultLogger();
    if (!aDaten.MultiuserServer()) {
        if (log)
            log->warn(kModulAnmelderegeln, QStringLiteral("Datenbank-Schalter auf einem Client abgelehnt."), NXLCAT_NONE);
        return false;
    }
    const bool aktiv = !aDaten.DatenbankAktiv();
    aDaten.SetDatenbankAktiv(aktiv);
    if (log)
        log->warn(kModulAnmelderegeln,
                  aktiv ? QStringLiteral("Aktionen gehen wieder an die zentrale Datenbank (Datenbank aktiv).")
                        : QStringLiteral("Aktionen gehen nicht mehr an die zentrale Datenbank (Datenbank inaktiv)."),
                  NXLCAT_NONE);
    return true;
}

// ---- Player list -----------------------------------------------------------------------------

QString LizenzText(const TSpieler& aSpieler, const TSpielerFilter& aFilter)
{
    // The text depends on the filter: a licence whose box is off gives an empty string, which
    // SpielerPasst reads as not shown. Anything other than A, B or C counts as no licence.
    const QString lizenz = aSpieler.Lizenz().toUpper();
    if (lizenz == QLatin1String("A"))
        return aFilter.LizenzA ? QStringLiteral("A") : QString();
    if (lizenz == QLatin1String("B"))
        return aFilter.LizenzB ? QStringLiteral("B") : QString();
    if (lizenz == QLatin1String("C"))
        return aFilter.LizenzC ? QStringLiteral("C") : QString();
    return aFilter.OhneLizenz ? QStringLiteral("keine") : QString();
}

bool SpielerPasst(const TSpieler& aSpieler, const TSpielerFilter& aFilter, bool aMitLizenz)
{
    // All conditions must hold together. The sex filter limits only at 1 (men) and 2 (women), and
    // the age filter compares the category, with 0 for no limit.
    if (!BeginntMit(aSpieler.Spielernummer(), aFilter.Nummer) || !BeginntMit(aSpieler.Nachname(), aFilter.Name)
        || !BeginntMit(aSpieler.Vorname(), aFilter.Vorname))
        return false;
    if ((aFilter.Geschlecht == 1 && !aSpieler.Geschlecht()) || (aFilter.Geschlecht == 2 && aSpieler.Geschlecht()))
        return false;
    if (aFilter.Alter != 0 && aSpieler.Kategorie() != aFilter.Alter)
        return false;
    // The licence boxes filter what the licence column would show.
    return !aMitLizenz || !LizenzText(aSpieler, aFilter).isEmpty();
}

// One matching player is enough, and the licence boxes are ignored.
bool SpielerPasstZuSuche(const TTeam& aTeam, const TSpielerFilter& aFilter)
{
    return (aTeam.Spieler1() && SpielerPasst(*aTeam.Spieler1(), aFilter, false))
           || (aTeam.Spieler2() && SpielerPasst(*aTeam.Spieler2(), aFilter, false));
}

int LizenzVergleich(const TSpieler* aSpieler1, const TSpieler* aSpieler2)
{
    // Both players must exist; SortiereSpieler makes sure of that before it compares.
    return NamenVergleich(aSpieler1->Lizenz(), aSpieler2->Lizenz());
}

int AnmeldezeitVergleich(const TTeam* aTeam1, const TTeam* aTeam2)
{
    const QDateTime& a = aTeam1->Zeitpunkt_Anmeldung();
    const QDateTime& b = aTeam2->Zeitpunkt_Anmeldung();
    return a < b ? -1 : (b < a ? 1 : 0);
}

void SortiereSpieler(std::vector<TSpieler*>& aSpieler, int aSpalte, bool aAufsteigend)
{
    using TVergleich = int (*)(const TSpieler*, const TSpieler*);
    // The position in this table is the column index, so the order must follow the columns of the
    // list.
    static constexpr std::array<TVergleich, AnzahlSpielerSpalten> vergleiche = {
        &SpielernummerVergleich, &NachnameVergleich, &VornameVergleich, &GeschlechtVergleich,
        &KategorieVergleich,     &VereinVergleich,   &LizenzVergleich,  &DisziplinenVergleich};
    // An unknown column leaves the list in its present order.
    if (aSpalte < 0 || aSpalte >= AnzahlSpielerSpalten)
        return;
    const TVergleich vergleich = vergleiche[static_cast<std::size_t>(aSpalte)];
    // A missing player goes last, so the order stays strict and weak.
    std::sort(aSpieler.begin(), aSpieler.end(),
              [vergleich](const TSpieler* a, const TSpieler* b) { return a && (!b || vergleich(a, b) < 0); });
    // Reversing the finished list puts missing players first in descending order.
    if (!aAufsteigend)
        std::reverse(aSpieler.begin(), aSpieler.end());
}

} // namespace anmeldung
