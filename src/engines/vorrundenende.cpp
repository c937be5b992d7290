/*
 * Ends a discipline's preliminaries and starts what follows: knock-out brackets, a finish at the
 * standings, or the hand-over of a common preliminary's teams to the disciplines it feeds. The two
 * commands behind the buttons ask for confirmation, fetch the dialog's answer through a hook of
 * the view and close the preliminaries before anything is started. Starting brackets means
 * assigning tables, fixing the placings, creating the brackets and then letting their matches run,
 * in that order, since each step uses the one before. The number functions supply the dialogs'
 * presets and check typed values without changing the tournament.
 */
#include "engines/vorrundenende.h"

#include <algorithm>

#include "engines/disziplinstart.h"
#include "engines/ansichtshilfen.h"
#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tvorrunde.h"
#include "model/idstext.h"
#include "model/ports/idisziplinframeport.h"
#include "model/ports/idisziplinrolloutport.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/irueckfrageport.h"
#include "model/ports/iuebersichtport.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/teinstellungen.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "utility/nxlogging.h"
#include "utility/textkatalog.h"

namespace {

using namespace ansichtshilfen;

const QString kModulVorrundenende = QStringLiteral("Vorrundenende");
const QString kKontextVorrundenende = QStringLiteral("Vorrundenende");

// A discipline counts as a table type's preliminary when it has this category and also lies in the
// slot range below; neither mark is enough alone.
constexpr int KategorieGemeinsamVorrundenende = 5;
constexpr int ErsterMultitableSlot = TDisziplin::ErsterFreierSlot;
// The range is inclusive, so the loops over these slots run with <=.
constexpr int LetzterMultitableSlot = 26;

QString TextVorrundenende(const char* aID)
{
    // The translation module decides the language; without it the tournament data's number does,
    // and German is left when both are absent. The clamp keeps the cast within 1 to 4: a stored 0
    // becomes 1, a 7 becomes 4.
    TSprache sprache = TSprache::Deutsch;
    if (const TDataModuleTranslation* modul = DataModuleTranslation())
        sprache = modul->Sprache();
    else if (const TDaten* daten = Daten())
        sprache = static_cast<TSprache>(std::clamp(daten->Sprache(), 1, 4));
    return TTextKatalog::Text(kKontextVorrundenende, QString::fromLatin1(aID), sprache);
}

QString IdsVorrundenende(const char* aID)
{
    return IdsText(QString::fromLatin1(aID));
}

IDisziplinRollOutPort* Panel(int aDiszID)
{
    // Null when there is no main window or it returns no panel for the discipline, so the callers
    // test the result.
    IHauptfensterPort* fenster = Hauptfenster();
    return fenster ? fenster->GetRollOut(aDiszID) : nullptr;
}

bool Gefragt(const QString& aFrage)
{
    // Without a port to ask through, the answer counts as no: no command goes on without an
    // explicit OK.
    IRueckfragePort* rueckfrage = Daten() ? Daten()->Rueckfrage() : nullptr;
    return rueckfrage && rueckfrage->Bestaetigen(aFrage, TRueckfrageKnoepfe::OkAbbrechen) == TRueckfrageAntwort::Ok;
}

void Aktion(TDisziplin& aDisziplin, int aAktion)
{
    if (TBackupController* dispatcher = GBackupController())
        dispatcher->AktionAusfuehren(TDatenbankAktion(&aDisziplin, aAktion));
}

// Every table of the tournament plays the discipline's rounds of kind aRundenart (1 to 3).
void TischeZuordnen(const TDisziplin& aDisziplin, int aRundenart)
{
    // The callers pass a bracket's constant plus 1 as the kind of round.
    if (const TDaten* daten = Daten()) {
        for (const auto& tisch : daten->TischListe())
            tisch->SetZuordnung(aDisziplin.ID(), aRundenart, true);
    }
}

void Statusdatei(TDisziplin& aDisziplin, const QString& aText)
{
    // A failed write is logged and the command goes on; by then the discipline has already changed
    // and is not rolled back.
    if (auto ergebnis = aDisziplin.SaveStatusAsXML(aText, false); !ergebnis)
        getDefaultLogger()->error(kModulVorrundenende, ergebnis.error(), NXLCAT_NONE);
}

void Tischsnapshot(const QString& aText)
{
    if (TDaten* daten = Daten())
        (void)daten->SaveTischeAsXML(aText);
}

void VorrundeAbschliessen(TDisziplin& aDisziplin)
{
    aDisziplin.SetVorrundeBeendet(true);
    // Remembered before the slot is cleared, because the tournament file is written again only
    // when a prepared round was really dropped.
    const bool verworfen = aDisziplin.TakeNaechsteRunde() != nullptr;
    aDisziplin.SetNaechsteRunde(nullptr);
    // The prepared round's id stays taken, and no snapshot names it any more: the tournament
    // file's round counter carries it to every later load, a client's and this PC's restore.
    if (TDaten* daten = Daten(); verworfen && daten) {
        if (const auto gespeichert = daten->SaveAsXML(); !gespeichert)
            getDefaultLogger()->error(kModulVorrundenende, gespeichert.error(), NXLCAT_NONE);
    }
}

// A knock-out dialog's answer; nothing when it was cancelled (an empty hook counts as that).
template <class TAuswahl>
std::optional<TAuswahl> Auswahl(const std::function<TAuswahl(TDisziplin*)>& aDialog, TDisziplin& aDisziplin)
{
    TAuswahl auswahl = aDialog ? aDialog(&aDisziplin) : TAuswahl{};
    if (auswahl.Abgebrochen)
        return std::nullopt;
    return auswahl;
}

// The preliminaries end; the knock-out rounds start, or the discipline ends at its standings.
template <class TAuswahl, class FStart>
bool Abschliessen(TDisziplin& aDisziplin, const TAuswahl& aAuswahl, const FStart& aStarten)
{
    // The preliminaries are closed on both paths before a bracket starts or the discipline ends,
    // so the snapshots written afterwards already show them as finished.
    VorrundeAbschliessen(aDisziplin);
    if (aAuswahl.KORunde)
        aStarten(aDisziplin, aAuswahl);
    else
        OhneKORundeBeenden(aDisziplin);
    return true;
}

// What follows the start of the brackets: the knock-out configuration, the settings menu item,
// the final placings, the screens, the tables and the snapshots.
void NachKOStart(TDisziplin& aDisziplin, const TVorrundenendeAnsicht& aAnsicht)
{
    Rufe(aAnsicht.Konfigurieren, &aDisziplin, false);
    // The menu item is shown only for slots below SlotDY.
    if (aDisziplin.ID() >= 0 && aDisziplin.ID() < TDisziplin::SlotDY)
        Rufe(aAnsicht.MenuItemSichtbar, aDisziplin.ID(), true);
    // The final placings are built once the brackets exist, and before the overviews are refreshed
    // and the snapshots written.
    aDisziplin.ErstelleEndPlatzierungen();
    TabellenUebersichten();
    Rufe(aAnsicht.Tischzuordnung);
    Tischsnapshot(aDisziplin.Bezeichnung() + IdsVorrundenende("IDS_118"));
    // The knock-out export is posted from here only when uploading is both active and set to
    // automatic.
    if (const TDaten* daten = Daten(); daten && daten->UploadAktiv() && daten->AutomatischerUpload())
        aDisziplin.PosteExport(NachrichtKORundenExport);
    Statusdatei(aDisziplin, aDisziplin.Bezeichnung() + IdsVorrundenende("IDS_141"));
}

// Lets the brackets' matches start, then updates the overview and the discipline's controls.
// Entries may be null, so callers pass brackets that were not created without testing them.
void KORundenLaufen(TDisziplin& aDisziplin, std::initializer_list<TKORunde*> aRunden)
{
    for (TKORunde* runde : aRunden) {
        if (runde)
            runde->StarteSpiele(QString(), false);
    }
    UebersichtAnpassen();
    aDisziplin.SetBtnVorrundenBeendenEnabled(false);
    if (IDisziplinRollOutPort* panel = Panel(aDisziplin.ID()))
        panel->SetKORundeLaeuft();
}

bool Anwesend(const TTeam& aTeam)
{
    // A byes entry, a team that has left and one that never registered all count as absent. The
    // Monster-DYP numbers and its qualification share this test, so the dialog and the draw count
    // the same people.
    return aTeam.Angemeldet() && !aTeam.Abgereist() && !aTeam.TeamFreilos();
}

bool IstMultitableVorrunde(const TDisziplin& aDisziplin)
{
    return aDisziplin.ID() >= ErsterMultitableSlot && aDisziplin.ID() <= LetzterMultitableSlot
        && aDisziplin.Kategorie() == KategorieGemeinsamVorrundenende;
}

// The fed discipline's team the preliminary does not hold, for the message.
QString Teamname(const TTeam& aTeam)
{
    // A team named "Adler" with id 12 reads "Adler (ID 12)"; with a blank name it is just "ID 12",
    // so the message can still be matched to a team.
    const QString name = aTeam.Teamname().trimmed();
    const QString id = QStringLiteral("ID ") + QString::number(aTeam.TeamID());
    return name.isEmpty() ? id : name + QStringLiteral(" (") + id + QLatin1Char(')');
}

// Checks every fed discipline before the first one changes.
bool UebergabeMoeglich(const std::vector<TDisziplin*>& aZiele, const TTeamQuelle& aQuelle)
{
    // Stops at the first team the source does not know and reports it. Nothing has been changed at
    // that point, so the caller can simply give up.
    for (const TDisziplin* ziel : aZiele) {
        for (const TTeam* team : ziel->Teams()) {
            if (!aQuelle(*team)) {
                Meldung(TextVorrundenende("TeamFehlt").arg(Teamname(*team), ziel->Bezeichnung()));
                return false;
            }
        }
    }
    return true;
}

// A fed discipline takes the preliminary's teams and waits for its knock-out rounds.
void Uebernehmen(TDisziplin& aZiel, const TTeamQuelle& aQuelle, const TVorrundenendeAnsicht& aAnsicht)
{
    (void)TeamsUebergeben(aZiel, aQuelle);
    // The standings are computed after the hand-over because they belong to the preliminary's team
    // objects the discipline now refers to. The exports and the status file follow, so that they
    // carry these standings.
    aZiel.ErstellePlatzierungen();
    aZiel.SetGestartet(true);
    Rufe(aAnsicht.DisziplinAnzeigen, &aZiel);
    aZiel.PosteExport(NachrichtVorrundeExport);
    aZiel.PosteExport(NachrichtVorrundePDF);
    Statusdatei(aZiel, IdsVorrundenende("IDS_163"));
}

void WiederaufrufeAnordnen(const TVorrundenendeAnsicht& aAnsicht)
{
    // The hook is called only when repeated calls are switched on in the settings.
    if (const TDaten* daten = Daten(); daten && daten->Einstellungen().Wiederaufrufe())
        Rufe(aAnsicht.WiederaufrufeAnordnen);
}

void Verstecken(int aDiszID)
{
    if (IDisziplinRollOutPort* panel = Panel(aDiszID))
        panel->SetVisible(false);
}

} // namespace

// ---- Answers ------------------------------------------------------------------------------

int TKOMultitableAuswahl::GetAnzahlQualifizierteTeams(int aTischtyp) const
{
    // Table types count from 1, so entry 0 is not read here. A type outside the range has no
    // qualifiers instead of reaching past the array.
    if (aTischtyp < 1 || aTischtyp > AnzahlTischtypen)
        return 0;
    return QualiTeams[static_cast<std::size_t>(aTischtyp)];
}

int TKOMultitableAuswahl::QualiTeamsGes() const
{
    // This sum is both the size of the bracket and the border in MultitableQualifikation: the
    // teams that are out are numbered from the sum plus 1.
    int summe = 0;
    for (int typ = 1; typ <= AnzahlTischtypen; ++typ)
        summe += GetAnzahlQualifizierteTeams(typ);
    return summe;
}

// ---- Ordinary dialog ----------------------------------------------------------------------

const QStringList& KOTeamListe()
{
    // The entries must stay in ascending order, since KOListenIndex takes the first one that is
    // large enough.
    static const QStringList liste{QStringLiteral("4"),  QStringLiteral("8"),  QStringLiteral("12"),
                                   QStringLiteral("16"), QStringLiteral("20"), QStringLiteral("24"),
                                   QStringLiteral("32"), QStringLiteral("64"), QStringLiteral("128")};
    return liste;
}

int TeamsOhneFreilos(const TDisziplin& aDisziplin)
{
    // Registration and departure are not looked at here, unlike in Anwesend; just the byes are
    // left out.
    return static_cast<int>(std::count_if(aDisziplin.Teams().begin(), aDisziplin.Teams().end(),
                                          [](const TTeam* aTeam) { return !aTeam->TeamFreilos(); }));
}

int ProfiKOVorgabe(int aTeams)
{
    // 41 teams give 16, 40 give 8, and 5 give 5, so the preset does not exceed the teams there
    // are.
    return aTeams > 40 ? 16 : std::clamp(aTeams, 0, 8);
}

int KOListenIndex(int aAnzahl, const QStringList& aEintraege)
{
    // Picks the first entry that is not smaller: 10 selects "12" at index 2 of KOTeamListe. A
    // number above all entries selects the last one, and an empty list gives -1.
    for (int i = 0; i < aEintraege.size(); ++i) {
        if (aEintraege.at(i).toInt() >= aAnzahl)
            return i;
    }
    return static_cast<int>(aEintraege.size()) - 1;
}

// Text that is no number gives nothing, while 0 or less keeps the previous value. Anything else is
// cut to the limit: 50 with a limit of 20 gives 20, and a negative limit counts as 0.
std::optional<int> KOAnzahlAusText(const QString& aText, int aBisher, int aObergrenze)
{
    bool ok = false;
    const int zahl = aText.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    if (zahl <= 0)
        return aBisher;
    return std::min(zahl, std::max(aObergrenze, 0));
}

// ---- Multitable dialog --------------------------------------------------------------------

int MultitableQualiVorgabe(int aKategorie)
{
    // The caller still cuts these presets down to the teams a table type really has; other
    // categories start with no qualifiers.
    switch (aKategorie) {
    case 0:
    case 1:
        return 15;
    case 2:
    case 3:
    case 4:
        return 3;
    default:
        return 0;
    }
}

// Collects for each table type the slot of its preliminary, the number of its teams in
// aDisziplin's category and the preset of qualifiers. A type without a matching preliminary keeps
// its defaults.
TJeTischtyp<TMultitableTyp> MultitableTypen(const TTurnier& aTurnier, const TDisziplin& aDisziplin)
{
    TJeTischtyp<TMultitableTyp> typen{};
    for (int slot = ErsterMultitableSlot; slot <= LetzterMultitableSlot; ++slot) {
        const TDisziplin* vorrunde = aTurnier.Disziplin(slot);
        // Singles feed singles and doubles feed doubles: a preliminary whose Einzel differs is
        // passed over.
        if (!vorrunde || vorrunde->Kategorie() != KategorieGemeinsamVorrundenende || vorrunde->Einzel() != aDisziplin.Einzel())
            continue;
        const int typ = vorrunde->Tischtyp();
        // The type is used as an index below, so a value outside 1 to AnzahlTischtypen has to be
        // dropped first.
        if (typ < 1 || typ > AnzahlTischtypen)
            continue;
        TMultitableTyp& eintrag = typen[static_cast<std::size_t>(typ)];
        eintrag.DisziplinID = slot;
        for (const TTeam* team : vorrunde->Teams()) {
            if (team->Kategorie() == aDisziplin.Kategorie())
                ++eintrag.Teams;
        }
    }
    for (int typ = 1; typ <= AnzahlTischtypen; ++typ) {
        TMultitableTyp& eintrag = typen[static_cast<std::size_t>(typ)];
        // Runs after the counting because the preset depends on the final number: with a preset of
        // 15, 9 teams give 9 and 20 teams give 15.
        eintrag.Quali = std::min(MultitableQualiVorgabe(aDisziplin.Kategorie()), eintrag.Teams);
    }
    return typen;
}

QStringList MultitableListe(int aTeams)
{
    // Entries smaller than the team count are taken, then the count itself is added. 10 teams give
    // 3, 4, 8, 10; the strict comparison keeps the 10 from appearing twice.
    static const int basis[] = {3, 4, 8, 10, 12, 15, 16, 20, 24, 32, 48, 64, 128};
    QStringList liste;
    for (const int zahl : basis) {
        if (zahl < aTeams)
            liste.push_back(QString::number(zahl));
    }
    liste.push_back(QString::number(std::max(aTeams, 0)));
    return liste;
}

std::optional<int> MultitableAnzahlAusText(const QString& aText, int aTeams)
{
    bool ok = false;
    const int zahl = aText.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    // Zero is a valid answer here, unlike in KOAnzahlAusText: a table type may send nobody. With
    // 12 teams, 30 becomes 12 and -2 becomes 0.
    return std::clamp(zahl, 0, std::max(aTeams, 0));
}

// ---- Monster-DYP dialog -------------------------------------------------------------------

TMDYPSpieler MDYPSpieler(const TDisziplin& aDisziplin)
{
    TMDYPSpieler spieler;
    spieler.Ostrabel = aDisziplin.OstrabelDYP();
    // Each present entry counts as one player. An entry whose group is neither 1 nor 2 raises the
    // total alone, so the two groups need not add up to it.
    for (const TTeam* team : aDisziplin.Teams()) {
        if (!Anwesend(*team))
            continue;
        ++spieler.Spieler;
        if (team->DYPGruppe() == 1)
            ++spieler.SpielerA;
        else if (team->DYPGruppe() == 2)
            ++spieler.SpielerB;
    }
    return spieler;
}

namespace {

// A team takes one player from each group. With 10 in A, 7 in B and 4 teams, 8 players go on, 6
// remain in A and 3 in B, 9 together.
TMDYPZahlen OstrabelZahlen(const TMDYPSpieler& aSpieler, int aTeams)
{
    TMDYPZahlen zahlen;
    zahlen.Teams = aTeams;
    zahlen.KOSpieler = 2 * aTeams;
    zahlen.RestA = aSpieler.SpielerA - aTeams;
    zahlen.RestB = aSpieler.SpielerB - aTeams;
    zahlen.Rest = aSpieler.SpielerA + aSpieler.SpielerB - 2 * aTeams;
    return zahlen;
}

} // namespace

TMDYPZahlen MDYPVorgabe(const TMDYPSpieler& aSpieler)
{
    if (aSpieler.Ostrabel) {
        // The smaller group limits the teams, and 16 players are offered only when both groups
        // have more than 12. Groups of 14 and 13 give min(26, 16) / 2 = 8 teams; 14 and 3 give
        // min(6, 8) / 2 = 3.
        const int kleiner = std::min(aSpieler.SpielerA, aSpieler.SpielerB);
        const int grenze = aSpieler.SpielerA > 12 && aSpieler.SpielerB > 12 ? 16 : 8;
        return OstrabelZahlen(aSpieler, std::min(2 * kleiner, grenze) / 2);
    }
    TMDYPZahlen zahlen;
    // From 25 players on the bracket starts at 16 players in 8 teams, below that at 8 players or
    // as many as there are.
    if (aSpieler.Spieler > 24) {
        zahlen.KOSpieler = 16;
        zahlen.Teams = 8;
    } else {
        zahlen.KOSpieler = std::min(aSpieler.Spieler, 8);
        zahlen.Teams = zahlen.KOSpieler / 2;
    }
    // The rest is counted from the full teams: 7 players make 3 teams and leave 1.
    zahlen.Rest = aSpieler.Spieler - 2 * zahlen.Teams;
    return zahlen;
}

int MDYPAmateurVorgabe(const TMDYPZahlen& aZahlen)
{
    // The second bracket is proposed from those left over by the first: 30 give 16, 9 give 8 and 5
    // give 5.
    return aZahlen.Rest > 24 ? 16 : std::min(aZahlen.Rest, 8);
}

// Recalculates the dialog's numbers after an entry. A missing or non-positive entry keeps the
// previous number, so half-typed text does not wipe out a bracket.
TMDYPZahlen MDYPNeu(const TMDYPSpieler& aSpieler, const TMDYPZahlen& aBisher, std::optional<int> aTop, bool aAmateur,
                    std::optional<int> aTopB)
{
    if (aSpieler.Ostrabel) {
        if (!aTop || *aTop <= 0)
            return aBisher;
        const int kleiner = std::min(aSpieler.SpielerA, aSpieler.SpielerB);
        // The division drops an odd player: groups of 6 and 5 with an entry of 9 give min(10, 9) /
        // 2 = 4 teams.
        return OstrabelZahlen(aSpieler, std::min(2 * kleiner, *aTop) / 2);
    }
    TMDYPZahlen zahlen = aBisher;
    if (aTop && *aTop > 0) {
        // Halving and doubling rounds down to an even number, as two players form a team: an entry
        // of 9 with 20 players gives 8.
        zahlen.KOSpieler = 2 * (std::min(aSpieler.Spieler, *aTop) / 2);
        zahlen.Teams = zahlen.KOSpieler / 2;
    }
    if (!aAmateur) {
        zahlen.KOSpieler_B = 0;
        zahlen.Teams_B = 0;
    } else if (aTopB && *aTopB > 0) {
        // The second bracket draws from the players the first leaves: with 20 players and 8 in the
        // first, an entry of 7 is cut to min(12, 7) and rounded down to 6.
        zahlen.KOSpieler_B = 2 * (std::min(aSpieler.Spieler - zahlen.KOSpieler, *aTopB) / 2);
        zahlen.Teams_B = zahlen.KOSpieler_B / 2;
    }
    // Applied even without a new entry for the second bracket, since a larger first one takes
    // players away from it. With 20 players and 8 in the second, raising the first to 16 leaves 4,
    // so 2 teams and a rest of 0.
    zahlen.KOSpieler_B = std::clamp(zahlen.KOSpieler_B, 0, std::max(aSpieler.Spieler - zahlen.KOSpieler, 0));
    zahlen.Teams_B = zahlen.KOSpieler_B / 2;
    zahlen.Rest = aSpieler.Spieler - zahlen.KOSpieler - zahlen.KOSpieler_B;
    return zahlen;
}

// ---- Placings -----------------------------------------------------------------------------

void PlatzierungenVorKO(TDisziplin& aDisziplin, int aQualifiziert)
{
    // The final placings are rebuilt from the standings, with each team's best and worst final
    // place both set to its present one. With 8 qualified, places 1 to 8 stay in and place 9
    // onwards is marked as out.
    aDisziplin.EndPlatzierungen().clear();
    int platz = 1;
    for (TTeam* team : aDisziplin.Platzierungen()) {
        team->SetPlatzierung(platz);
        team->SetEndPlatzierungMin(platz);
        team->SetEndPlatzierungMax(platz);
        team->SetAusgeschieden(platz > aQualifiziert);
        aDisziplin.EndPlatzierungen().push_back(team);
        ++platz;
    }
}

// With 0 qualified the test in PlatzierungenVorKO holds from place 1 on, so the winner of the
// standings is marked as out too, like the rest.
void PlatzierungenOhneKO(TDisziplin& aDisziplin)
{
    // Every team keeps its place for good: the final placings show the standings.
    PlatzierungenVorKO(aDisziplin, 0);
}

// Renumbers the teams so that the qualified of all table types fill the first places, as the
// bracket starts from place 1. Within both groups the order of the standings is kept.
void MultitableQualifikation(TDisziplin& aDisziplin, const TKOMultitableAuswahl& aAuswahl)
{
    aDisziplin.EndPlatzierungen().clear();
    int q = 1;
    // With quotas of 3 and 2 the qualified count from 1 and the others from 6.
    int u = aAuswahl.QualiTeamsGes() + 1;
    for (TTeam* team : aDisziplin.Platzierungen()) {
        const int kategorie = team->PlatzierungKategorie();
        // The place within the category is held against the quota of the team's own table type. A
        // value below 1 does not qualify.
        const bool weiter = kategorie >= 1 && kategorie <= aAuswahl.GetAnzahlQualifizierteTeams(team->Tischtyp());
        const int platz = weiter ? q++ : u++;
        team->SetPlatzierung(platz);
        team->SetEndPlatzierungMin(platz);
        team->SetEndPlatzierungMax(platz);
        team->SetAusgeschieden(!weiter);
        // The list keeps the order of the standings; the new places are on the teams and not in
        // their positions here.
        aDisziplin.EndPlatzierungen().push_back(team);
    }
}

// Works in two passes: the first marks who goes on, the second hands out the places. The places of
// those who are out depend on how many qualified, which is known only after the first pass.
void MonsterDYPQualifikation(TDisziplin& aDisziplin, int aSpieler)
{
    auto& liste = aDisziplin.Platzierungen();
    // The bracket draws the present players from the top of the standings; in two-group mode
    // half of them from each group.
    const bool ostrabel = aDisziplin.OstrabelDYP();
    std::vector<bool> weiter(liste.size(), false);
    int qualifiziert = 0;
    int gruppe[3] = {0, 0, 0};
    for (std::size_t i = 0; i < liste.size() && qualifiziert < aSpieler; ++i) {
        const TTeam* team = liste[i];
        // An absent entry, or one without a first player, is passed over and the next in the
        // standings moves up.
        if (!Anwesend(*team) || !team->Spieler1())
            continue;
        if (ostrabel) {
            const int g = team->DYPGruppe();
            // With 8 players each group supplies 4. Once a group is full its further players are
            // skipped, even when they stand above those of the other group.
            if (g < 1 || g > 2 || gruppe[g] >= aSpieler / 2)
                continue;
            ++gruppe[g];
        }
        weiter[i] = true;
        ++qualifiziert;
    }
    aDisziplin.EndPlatzierungen().clear();
    int q = 1;
    // Counts from those actually found: when 8 are wanted and 7 are present, the first one out
    // gets place 8 and no place stays empty.
    int u = qualifiziert + 1;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        TTeam* team = liste[i];
        if (weiter[i]) {
            team->SetPlatzierung(q);
            // The qualified also get their preliminary place, but their range of final places is
            // left untouched here; for the others it is fixed at once.
            team->SetVorrundenPlatzierung(q);
            team->SetAusgeschieden(false);
            ++q;
        } else {
            team->SetPlatzierung(u);
            team->SetEndPlatzierungMin(u);
            team->SetEndPlatzierungMax(u);
            team->SetAusgeschieden(true);
            ++u;
        }
        aDisziplin.EndPlatzierungen().push_back(team);
    }
}

// ---- Hand-over ----------------------------------------------------------------------------

tl::expected<void, QString> TeamsUebergeben(TDisziplin& aZiel, const TTeamQuelle& aQuelle)
{
    // Both lists are resolved completely before either is assigned. One unknown team therefore
    // returns an error and leaves the discipline as it was.
    std::vector<TTeam*> teams;
    teams.reserve(aZiel.Teams().size());
    for (const TTeam* team : aZiel.Teams()) {
        // An empty source is treated like one that does not know the team.
        TTeam* neu = aQuelle ? aQuelle(*team) : nullptr;
        if (!neu)
            return tl::make_unexpected(TextVorrundenende("TeamFehlt").arg(Teamname(*team), aZiel.Bezeichnung()));
        teams.push_back(neu);
    }
    std::vector<TTeam*> platzierungen;
    platzierungen.reserve(aZiel.Platzierungen().size());
    for (const TTeam* team : aZiel.Platzierungen()) {
        TTeam* neu = aQuelle(*team);
        if (!neu)
            return tl::make_unexpected(TextVorrundenende("TeamFehlt").arg(Teamname(*team), aZiel.Bezeichnung()));
        platzierungen.push_back(neu);
    }
    // The fed discipline refers to the preliminary's teams from now on; its own entries (when
    // it owned copies) stay alive as long as the discipline does.
    aZiel.SetTeamListe(std::move(teams));
    aZiel.Platzierungen() = std::move(platzierungen);
    return {};
}

std::vector<TDisziplin*> GemeinsamGefuettert(const TTurnier& aTurnier, const TDisziplin& aGemeinsam, int aBisSlot)
{
    std::vector<TDisziplin*> ziele;
    // aBisSlot is included. Of the slots up to there, those with the same Einzel and at least one
    // team remain; the common preliminary itself and SlotDY are left out.
    for (int slot = 0; slot <= aBisSlot && slot < TTurnier::AnzahlDisziplinen; ++slot) {
        TDisziplin* ziel = aTurnier.Disziplin(slot);
        if (!ziel || ziel == &aGemeinsam || slot == TDisziplin::SlotDY || ziel->Einzel() != aGemeinsam.Einzel()
            || ziel->Teams().empty())
            continue;
        ziele.push_back(ziel);
    }
    return ziele;
}

TTeamQuelle GemeinsameQuelle(const TDisziplin& aGemeinsam)
{
    // The returned function refers to the discipline and holds no copy, so it must not outlive it.
    // Teams are matched by their id.
    return [&aGemeinsam](const TTeam& aTeam) { return aGemeinsam.GetTeamByID(aTeam.TeamID()); };
}

TTeamQuelle MultitableQuelle(const TTurnier& aTurnier)
{
    // Holds a reference to the tournament, which must outlive the function.
    return [&aTurnier](const TTeam& aTeam) -> TTeam* {
        for (int slot = ErsterMultitableSlot; slot <= LetzterMultitableSlot; ++slot) {
            const TDisziplin* vorrunde = aTurnier.Disziplin(slot);
            // The first slot with the team's Einzel and table type decides. When that one does not
            // hold the id the answer is null, and no later slot is tried.
            if (vorrunde && vorrunde->Einzel() == aTeam.Einzel() && vorrunde->Tischtyp() == aTeam.Tischtyp())
                return vorrunde->GetTeamByID(aTeam.TeamID());
        }
        return nullptr;
    };
}

// ---- Commands -----------------------------------------------------------------------------

void KORundenStarten(TDisziplin& aDisziplin, const TKOAuswahl& aAuswahl, const TVorrundenendeAnsicht& aAnsicht)
{
    if (aAuswahl.ProfiKO)
        TischeZuordnen(aDisziplin, TKORunde::Profi + 1);
    if (aAuswahl.AmateurKO)
        TischeZuordnen(aDisziplin, TKORunde::Amateur + 1);
    if (aAuswahl.RookieKO)
        TischeZuordnen(aDisziplin, TKORunde::Rookie + 1);
    // The brackets below start at fixed places, so the placings have to be set first. With 16, 8
    // and 4 teams, 28 are qualified and the brackets start at places 1, 17 and 25.
    PlatzierungenVorKO(aDisziplin, aAuswahl.ProfiKOTeams + aAuswahl.AmateurKOTeams + aAuswahl.RookieKOTeams);
    if (aAuswahl.ProfiKO)
        aDisziplin.StarteProfiKO(1, aAuswahl.ProfiKOSystem, aAuswahl.ProfiKOTeams, aAuswahl.ProfiSpielPlatz3);
    if (aAuswahl.AmateurKO)
        aDisziplin.StarteAmateurKO(aAuswahl.ProfiKOTeams + 1, aAuswahl.AmateurKOSystem, aAuswahl.AmateurKOTeams,
                                   aAuswahl.AmateurSpielPlatz3);
    if (aAuswahl.RookieKO)
        aDisziplin.StarteRookieKO(aAuswahl.ProfiKOTeams + aAuswahl.AmateurKOTeams + 1, aAuswahl.RookieKOSystem,
                                  aAuswahl.RookieKOTeams, aAuswahl.RookieSpielPlatz3);
    NachKOStart(aDisziplin, aAnsicht);
    KORundeErstelltMelden(aDisziplin);
    // The matches run only after the brackets have been configured, saved and reported. Brackets
    // that were not chosen may be null here.
    KORundenLaufen(aDisziplin, {aDisziplin.ProfiKO(), aDisziplin.AmateurKO(), aDisziplin.RookieKO()});
}

void MultitableKORundeStarten(TDisziplin& aDisziplin, const TKOMultitableAuswahl& aAuswahl,
                              const TVorrundenendeAnsicht& aAnsicht)
{
    TischeZuordnen(aDisziplin, TKORunde::Profi + 1);
    // Must come before the bracket, which takes places 1 to QualiTeamsGes: only this renumbering
    // puts the qualified of the different table types there.
    MultitableQualifikation(aDisziplin, aAuswahl);
    // There is one bracket for all table types, and the match for third place is always played.
    aDisziplin.StarteProfiKO(1, aAuswahl.KOSystem, aAuswahl.QualiTeamsGes(), true);
    NachKOStart(aDisziplin, aAnsicht);
    KORundenLaufen(aDisziplin, {aDisziplin.ProfiKO()});
}

void OhneKORundeBeenden(TDisziplin& aDisziplin)
{
    // The placings are set before the frame shows them and before the status file is written.
    PlatzierungenOhneKO(aDisziplin);
    // The final ranking tab showed the registrations until now: it is read at the prize-giving.
    if (IDisziplinFramePort* frame = aDisziplin.Frame())
        frame->UpdateEndplatzierungen();
    // The overview below drops the tables without a running discipline, so the end has to be
    // recorded before it is refreshed.
    aDisziplin.SetBeendet(true);
    if (IDisziplinRollOutPort* panel = Panel(aDisziplin.ID()))
        panel->SetBeendet();
    // The tables no discipline plays on any more leave the overview at once.
    UebersichtAnpassen();
    TabellenUebersichten();
    Statusdatei(aDisziplin, aDisziplin.Bezeichnung() + IdsVorrundenende("IDS_145"));
}

void MonsterDYPKOStarten(TDisziplin& aDisziplin, const TMDYPKOAuswahl& aAuswahl, const TVorrundenendeAnsicht& aAnsicht)
{
    // Two-group mode has no second bracket, so a choice of one is ignored there. The flag is used
    // for the tables, the number of qualified and the start alike, to keep the three in agreement.
    const bool amateur = aAuswahl.KORunde_B && !aDisziplin.OstrabelDYP();
    TischeZuordnen(aDisziplin, TKORunde::Profi + 1);
    if (amateur)
        TischeZuordnen(aDisziplin, TKORunde::Amateur + 1);
    aDisziplin.SetSpielPlatz3(aAuswahl.SpielPlatz3);
    // Both brackets draw from one list of qualified players: 16 in the first and 8 in the second
    // mark 24 as going on.
    MonsterDYPQualifikation(aDisziplin, aAuswahl.KOSpieler + (amateur ? aAuswahl.KOSpieler_B : 0));
    if (aDisziplin.OstrabelDYP())
        aDisziplin.StarteMonsterDYPKO_Ostrabel(aAuswahl.KOSystem, aAuswahl.KOSpieler, aAuswahl.TeamsLosen,
                                               aAuswahl.SpielPlatz3);
    else if (amateur)
        aDisziplin.StarteMonsterDYPKO(aAuswahl.KOSystem, aAuswahl.KOSpieler, aAuswahl.TeamsLosen, aAuswahl.SpielPlatz3,
                                      true, aAuswahl.KOSystem_B, aAuswahl.KOSpieler_B, aAuswahl.TeamsLosen_B,
                                      aAuswahl.SpielPlatz3_B);
    else
        aDisziplin.StarteMonsterDYPKO(aAuswahl.KOSystem, aAuswahl.KOSpieler, aAuswahl.TeamsLosen, aAuswahl.SpielPlatz3,
                                      false, -1, 0, 1, false);
    // From here on this does its own follow-up and does not go through NachKOStart, so a step
    // added there does not reach Monster-DYP.
    aDisziplin.ErstelleEndPlatzierungen();
    TabellenUebersichten();
    Rufe(aAnsicht.AnsichtAktualisieren);
    Rufe(aAnsicht.Tischzuordnung);
    Tischsnapshot(aDisziplin.Bezeichnung() + IdsVorrundenende("IDS_118"));
    Statusdatei(aDisziplin, aDisziplin.Bezeichnung() + IdsVorrundenende("IDS_141"));
    KORundenLaufen(aDisziplin, {aDisziplin.ProfiKO(), amateur ? aDisziplin.AmateurKO() : nullptr});
}

// Ends a common preliminary and hands its teams to the disciplines it feeds. Returns false, with
// nothing changed, when there is no tournament or a fed discipline holds a team the preliminary
// does not know.
bool GemeinsameVorrundeBeenden(TDisziplin& aDisziplin, const TVorrundenendeAnsicht& aAnsicht)
{
    TTurnier* turnier = Turnier();
    if (!turnier)
        return false;
    const std::vector<TDisziplin*> ziele = GemeinsamGefuettert(*turnier, aDisziplin, TDisziplin::SlotGE);
    const TTeamQuelle quelle = GemeinsameQuelle(aDisziplin);
    if (!UebergabeMoeglich(ziele, quelle))
        return false;
    Rufe(aAnsicht.MenuItemSichtbar, aDisziplin.ID(), false);
    aDisziplin.SetZeigePlatzierungenInfo(false);
    // The fed disciplines take over their teams while the preliminary is still open; it is closed
    // and marked as finished after that.
    for (TDisziplin* ziel : ziele)
        Uebernehmen(*ziel, quelle, aAnsicht);
    Verstecken(aDisziplin.ID());
    WiederaufrufeAnordnen(aAnsicht);
    VorrundeAbschliessen(aDisziplin);
    aDisziplin.SetBeendet(true);
    // The tables of the common preliminary leave the overview at once; the fed disciplines
    // get theirs when their knock-out rounds start.
    UebersichtAnpassen();
    Aktion(aDisziplin, AKTION_GEMEINSAME_VORRUNDE_BEENDEN);
    Statusdatei(aDisziplin, IdsVorrundenende("IDS_163"));
    TabellenUebersichten();
    return true;
}

// Ends the preliminary of one table type. While another with the same Einzel still plays, this one
// just closes and waits; the last to end hands the teams of all of them to the fed disciplines.
bool MultitableVorrundeBeenden(TDisziplin& aDisziplin, const TVorrundenendeAnsicht& aAnsicht)
{
    TTurnier* turnier = Turnier();
    if (!turnier)
        return false;
    const bool einzel = aDisziplin.Einzel();
    std::vector<int> vorrunden;
    bool alleBeendet = true;
    for (int slot = ErsterMultitableSlot; slot <= LetzterMultitableSlot; ++slot) {
        const TDisziplin* vorrunde = turnier->Disziplin(slot);
        if (!vorrunde || vorrunde->Kategorie() != KategorieGemeinsamVorrundenende || vorrunde->Einzel() != einzel)
            continue;
        vorrunden.push_back(slot);
        // The discipline being ended is left out of the test, because it is marked as finished
        // only further down.
        if (vorrunde != &aDisziplin && !vorrunde->VorrundeBeendet())
            alleBeendet = false;
    }
    std::vector<TDisziplin*> ziele;
    const TTeamQuelle quelle = MultitableQuelle(*turnier);
    if (alleBeendet) {
        // The common preliminary's own slot is kept out of the targets, as it is no discipline
        // with a bracket to feed.
        const int gemeinsamerSlot = einzel ? TDisziplin::SlotGE : TDisziplin::SlotGD;
        for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
            TDisziplin* ziel = turnier->Disziplin(slot);
            if (ziel && ziel->Einzel() == einzel && ziel->Kategorie() != KategorieGemeinsamVorrundenende && slot != TDisziplin::SlotDY
                && slot != gemeinsamerSlot)
                ziele.push_back(ziel);
        }
        // Asked before this preliminary is closed, so a refusal leaves it running and the command
        // can be given again.
        if (!UebergabeMoeglich(ziele, quelle))
            return false;
    }
    Rufe(aAnsicht.MenuItemSichtbar, aDisziplin.ID(), false);
    aDisziplin.SetZeigePlatzierungenInfo(false);
    VorrundeAbschliessen(aDisziplin);
    // The tables of its table type are free, also while the other preliminaries still play.
    UebersichtAnpassen();
    if (!alleBeendet) {
        // The panel stays visible in its waiting state until the last preliminary ends; then the
        // panels of all of them are hidden together.
        if (IDisziplinRollOutPort* panel = Panel(aDisziplin.ID()))
            panel->SetVorKORunde();
        Statusdatei(aDisziplin, IdsVorrundenende("IDS_163"));
        TabellenUebersichten();
        return true;
    }
    for (const int slot : vorrunden)
        Verstecken(slot);
    for (TDisziplin* ziel : ziele)
        Uebernehmen(*ziel, quelle, aAnsicht);
    WiederaufrufeAnordnen(aAnsicht);
    Aktion(aDisziplin, AKTION_MULTITABLE_VORRUNDEN_BEENDEN);
    Statusdatei(aDisziplin, IdsVorrundenende("IDS_163"));
    TabellenUebersichten();
    return true;
}

bool VorrundenBeenden(TDisziplin& aDisziplin, const QString& aKnopftext, const TVorrundenendeAnsicht& aAnsicht)
{
    // The caption of the pressed button decides which question is put, so the comparison depends
    // on the text in the current language.
    if (!Gefragt(aKnopftext == IdsVorrundenende("IDS_55") ? IdsVorrundenende("IDS_157") : IdsVorrundenende("IDS_158")))
        return false;
    const TTurnier* turnier = Turnier();
    const bool multitable = turnier && turnier->MultiTableTurnier();
    // The order of the tests matters: preliminaries that feed other disciplines are handled first
    // and see no dialog. Only a discipline with a bracket of its own goes on to one of the two
    // dialogs.
    if (multitable && IstMultitableVorrunde(aDisziplin))
        return MultitableVorrundeBeenden(aDisziplin, aAnsicht);
    if (aDisziplin.ID() == TDisziplin::SlotGD || aDisziplin.ID() == TDisziplin::SlotGE)
        return GemeinsameVorrundeBeenden(aDisziplin, aAnsicht);
    if (multitable) {
        const auto auswahl = Auswahl(aAnsicht.KORundeMultitableAuswahl, aDisziplin);
        // A cancelled dialog gives false before Abschliessen is reached, so the preliminaries stay
        // open.
        return auswahl && Abschliessen(aDisziplin, *auswahl, [&aAnsicht](TDisziplin& aZiel, const auto& aWahl) {
                   MultitableKORundeStarten(aZiel, aWahl, aAnsicht);
               });
    }
    const auto auswahl = Auswahl(aAnsicht.KORundeAuswahl, aDisziplin);
    return auswahl && Abschliessen(aDisziplin, *auswahl, [&aAnsicht](TDisziplin& aZiel, const auto& aWahl) {
               KORundenStarten(aZiel, aWahl, aAnsicht);
           });
}

bool MonsterDYPVorrundeBeenden(TDisziplin& aDisziplin, const TVorrundenendeAnsicht& aAnsicht)
{
    if (!Gefragt(IdsVorrundenende("IDS_139")))
        return false;
    const auto auswahl = Auswahl(aAnsicht.MDYPKORundeAuswahl, aDisziplin);
    if (!auswahl)
        return false;
    // A hidden table is revealed only after the question and the dialog have been answered, so
    // cancelling leaves it hidden.
    if (!aDisziplin.TabelleSichtbar()) {
        aDisziplin.SetTabelleSichtbar(true);
        Rufe(aAnsicht.TabelleZeigen, &aDisziplin);
        TabellenUebersichten();
    }
    return Abschliessen(aDisziplin, *auswahl, [&aAnsicht](TDisziplin& aZiel, const auto& aWahl) {
        MonsterDYPKOStarten(aZiel, aWahl, aAnsicht);
    });
}

void NeueRunde(TDisziplin& aDisziplin, const QString& aKnopftext)
{
    // The button's caption selects the path: with any text other than this one a Monster-DYP round
    // is created, with it an ordinary round.
    if (aKnopftext != IdsVorrundenende("IDS_58")) {
        aDisziplin.ErstelleMonsterDYPRunde();
        aDisziplin.SetBtnBeendenEnabled(false);
        // Once a next round is prepared the button is locked, so that no second one is requested
        // on top of it.
        if (aDisziplin.NaechsteRunde())
            aDisziplin.SetBtnNeueRundeEnabled(false);
        return;
    }
    // Matches are started only when a new round was really created.
    if (aDisziplin.ErstelleNeueRunde())
        aDisziplin.StarteSpiele(aDisziplin.Bezeichnung() + IdsVorrundenende("IDS_146"), false);
}

void KOTischeNachDialog(TDisziplin& aDisziplin, int aLevel)
{
    TKORunde* runde = aDisziplin.KORunde(aLevel);
    // A bracket that is absent or has not started yet gets no tables, and then neither the
    // overview nor the snapshot is touched.
    if (!runde || !runde->Gestartet())
        return;
    runde->StarteSpiele(QString(), true);
    UebersichtAnpassen();
    Tischsnapshot(IdsVorrundenende("IDS_149"));
}

// Restores the links between the common preliminaries and their fed disciplines after a load. It
// returns the messages of the refused hand-overs; an empty list means that none was refused.
QStringList GemeinsameVorrundenWiederherstellen(TTurnier& aTurnier)
{
    QStringList abgelehnt;
    for (const int slot : {TDisziplin::SlotGE, TDisziplin::SlotGD}) {
        TDisziplin* gemeinsam = aTurnier.Disziplin(slot);
        if (!gemeinsam || !gemeinsam->Gestartet())
            continue;
        // A preliminary still being played has handed over nothing yet, so its standings are all
        // that is rebuilt.
        if (!gemeinsam->VorrundeBeendet()) {
            gemeinsam->ErstellePlatzierungen();
            continue;
        }
        gemeinsam->SetZeigePlatzierungenInfo(false);
        const TTeamQuelle quelle = GemeinsameQuelle(*gemeinsam);
        // The bound is inclusive, so the slots searched are those before SlotDY.
        for (TDisziplin* ziel : GemeinsamGefuettert(aTurnier, *gemeinsam, TDisziplin::SlotDY - 1)) {
            // A discipline that already has its main bracket keeps its teams, since the bracket's
            // placings build on them.
            if (ziel->ProfiKO())
                continue;
            // A refused discipline is logged and skipped while the others are still restored. Its
            // standings and its started state stay as they were.
            if (auto uebergeben = TeamsUebergeben(*ziel, quelle); !uebergeben) {
                getDefaultLogger()->error(kModulVorrundenende, uebergeben.error(), NXLCAT_NONE);
                abgelehnt.push_back(uebergeben.error());
                continue;
            }
            ziel->ErstellePlatzierungen();
            ziel->SetGestartet(true);
            if (IDisziplinRollOutPort* panel = Panel(ziel->ID()))
                panel->SetVorKORunde();
        }
    }
    return abgelehnt;
}
