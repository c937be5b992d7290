// The action records built from their objects: one constructor per source kind and the
// contents each action number gives the three lists.

#include <array>

#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "engines/tvorrunde.h"
#include "model/idatenbank64.h"
#include "model/tdaten.h"
#include "model/tspielmodus.h"
#include "model/tzugangsdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "utility/delphidatetime.h"
#include "utility/zahlentext.h"

namespace {

// The low 32 bits of a 64-bit database id, as the tournament field of a record carries them.
int Untere32Bit(qint64 aID)
{
    // The casts keep the low half unchanged: 4294967301, which is 2 to the power of 32 plus 5,
    // becomes 5, and -1 stays -1, so the marker for a missing id survives the narrowing.
    return static_cast<int>(static_cast<quint32>(static_cast<quint64>(aID)));
}

// Looked up anew on each call and null without a data hub or a loaded tournament, so every caller
// has to handle null.
TTurnier* AktuellesTurnierTdatenbankaktionquellen()
{
    const TDaten* daten = Daten();
    return daten ? daten->Turnier() : nullptr;
}

// The current tournament's database id, -1 without a tournament.
int AktuelleTurnierID()
{
    const TTurnier* turnier = AktuellesTurnierTdatenbankaktionquellen();
    return turnier ? Untere32Bit(turnier->ID()) : -1;
}

// The object's tournament id; an object that has none yet gets the current tournament's.
template <class T>
int TurnierIDVon(T& aObjekt)
{
    // This is more than a read: the id is handed to the object, so building a record can change
    // the object it describes. Without a current tournament the id stays -1 and the next record
    // tries again.
    if (aObjekt.TurnierID() == -1)
        aObjekt.SetTurnierID(AktuelleTurnierID());
    return aObjekt.TurnierID();
}

// Called at most once per record, and only after the action number has been accepted, so that an
// ignored record uses up no number. Without a data hub the record gets 0.
int NaechsteTransaktion()
{
    TDaten* daten = Daten();
    return daten ? daten->GetTransaktionsnummer() : 0;
}

// Callers must expect null, both for a missing tournament and for a slot that holds no discipline.
TDisziplin* DisziplinImSlot(int aDisziplinID)
{
    const TTurnier* turnier = AktuellesTurnierTdatenbankaktionquellen();
    return turnier ? turnier->Disziplin(aDisziplinID) : nullptr;
}

// A discipline has two keys, its slot and its database id. Records that carry both get the second
// one from here, or -1 when the slot has no discipline.
qint64 DisziplinDBID(int aDisziplinID)
{
    const TDisziplin* disziplin = DisziplinImSlot(aDisziplinID);
    return disziplin ? disziplin->GetDBID() : -1;
}

// Gives the id by which the tournament knows the team, not its database id; -1 means that the
// discipline has no such team.
qint64 FreilosTeamID(const TDisziplin& aDisziplin)
{
    return aDisziplin.TeamFreilos() ? aDisziplin.TeamFreilos()->TeamID() : -1;
}

// This and the next two helpers turn a missing object into -1, so a list keeps its length and its
// positions whether or not the object exists.
qint64 SpielerID(const TSpieler* aSpieler)
{
    return aSpieler ? aSpieler->ID() : -1;
}

qint64 TischID(const TTisch* aTisch)
{
    return aTisch ? aTisch->TischID() : -1;
}

qint64 SpielIDVon(const TSpiel* aSpiel)
{
    return aSpiel ? aSpiel->SpielID() : -1;
}

// A valid date becomes midnight local time. An invalid date stays an invalid time, so a date that
// was not given does not turn into a real moment.
QDateTime AlsZeit(const QDate& aDatum)
{
    return aDatum.isValid() ? QDateTime(aDatum, QTime(0, 0)) : QDateTime();
}

// The four players of a match: team 1 player 1, team 1 player 2, team 2 player 1, team 2 player 2.
std::array<const TSpieler*, 4> SpielerDesSpiels(const TSpiel& aSpiel)
{
    // The order is fixed, because the fill methods place player s at offset s among the keys and
    // at 4 + s among the names. A missing team leaves both its places null, so team 2 never moves
    // up into the places of team 1.
    const TTeam* team1 = aSpiel.Team1();
    const TTeam* team2 = aSpiel.Team2();
    return {team1 ? team1->Spieler1() : nullptr, team1 ? team1->Spieler2() : nullptr,
            team2 ? team2->Spieler1() : nullptr, team2 ? team2->Spieler2() : nullptr};
}

// What the streaming service is told about a match.
struct TStreamingwerte {
    // Number of sets; -1 when a match outside the knock-out has no discipline or play mode to take
    // it from.
    int Saetze = 0;
    int Runde = 0;
    // The round's name for a match in a double knock-out, otherwise the round number as text.
    QString Rundentext;
    // 0 outside the knock-out, otherwise the knock-out round's id plus one.
    int KORunde = 0;
    int Disziplincode = 0;
    int Tischnummer = 0;
    // 0 as long as the match has no table.
    int Tischtyp = 0;
    std::array<const TSpieler*, 4> Spieler{};
};

// Gathers from the match, its discipline and the caller's details what actions 114, 133 and 140
// send alike. Each of them puts the values at its own indexes, so a new field here reaches no
// record until those places are extended.
TStreamingwerte Streamingwerte(const TSpiel& aSpiel, const TSpielAngaben& aAngaben)
{
    const TDisziplin* disziplin = DisziplinImSlot(aSpiel.DisziplinID());
    const TSpielmodus* modus = disziplin ? disziplin->SpielModusVorrunde() : nullptr;
    TStreamingwerte werte;
    // The play mode read above is the one of the preliminary round, so a knock-out match takes its
    // set count from the caller's details instead.
    if (aSpiel.IsKOSpiel())
        werte.Saetze = aAngaben.AnzahlSaetzeKO;
    else
        werte.Saetze = modus ? modus->AnzahlSaetze() : -1;
    werte.Runde = aSpiel.RundeKozoom();
    // The conjunction is evaluated before the choice: a single knock-out match gets its number
    // just like a preliminary one, so round 3 is sent as the text 3.
    werte.Rundentext = aSpiel.IsKOSpiel() && aAngaben.DoppelKO ? aSpiel.RundenBez() : QString::number(werte.Runde);
    // Knock-out ids start at 0, so one is added to keep 0 free for matches outside the knock-out:
    // id 0 is sent as 1 and id 2 as 3.
    werte.KORunde = aSpiel.IsKOSpiel() ? aSpiel.KORundenID() + 1 : 0;
    // Without its discipline a further discipline's category is unknown and gives code 0.
    werte.Disziplincode = TDatenbankAktion::Disziplincode(aSpiel.DisziplinID(), disziplin ? disziplin->Kategorie() : -1,
                                                         disziplin && disziplin->Einzel());
    werte.Tischnummer = aSpiel.TischNummer();
    werte.Tischtyp = aSpiel.Tisch() ? aSpiel.Tisch()->TischTypID() : 0;
    werte.Spieler = SpielerDesSpiels(aSpiel);
    return werte;
}

// A recall counts only while it is running. Once it has ended, a table swap sends 0 for its count
// and team, just as for a match that was never recalled.
bool AktiverWiederaufruf(const TSpiel& aSpiel)
{
    return aSpiel.Wiederaufruf() && !aSpiel.WiederaufrufBeendet();
}

} // namespace

// ---- Constructors ----------------------------------------------------------------------------

TDatenbankAktion::TDatenbankAktion(TTurnier* aTurnier, int aAktion, int aTransaktionsnr)
{
    // Beginne does not set the source kind, so each constructor does it before handing over to its
    // fill method.
    FSourceTyp = SourceTurnier;
    if (aTurnier)
        FuelleTurnier(*aTurnier, aAktion, aTransaktionsnr);
}

TDatenbankAktion::TDatenbankAktion(TDisziplin* aDisziplin, int aAktion, const TIntIntArray& aPlatzierungen)
{
    FSourceTyp = SourceDisziplin;
    if (aDisziplin)
        FuelleDisziplin(*aDisziplin, aAktion, aPlatzierungen);
}

TDatenbankAktion::TDatenbankAktion(TTeam* aTeam, int aAktion)
{
    FSourceTyp = SourceTeam;
    if (aTeam)
        FuelleTeam(*aTeam, aAktion);
}

TDatenbankAktion::TDatenbankAktion(TTisch* aTisch, int aAktion)
{
    FSourceTyp = SourceTisch;
    if (aTisch)
        FuelleTisch(*aTisch, aAktion);
}

TDatenbankAktion::TDatenbankAktion(TTisch* aTisch1, TTisch* aTisch2, int aAktion, const TSpielAngaben& aSpiel1,
                                   const TSpielAngaben& aSpiel2)
{
    FSourceTyp = SourceTisch;
    // The swap knows only this one action, so the number is checked here and the fill method can
    // take it, and both tables, for granted.
    if (aTisch1 && aTisch2 && aAktion == AKTION_TISCHE_TAUSCHEN)
        FuelleTischeTauschen(*aTisch1, *aTisch2, aSpiel1, aSpiel2);
}

TDatenbankAktion::TDatenbankAktion(TVorrunde* aVorrunde, TDisziplin* aDisziplin, int aAktion, bool aDisziplinstart,
                                   const TVorrundenAngaben& aAngaben)
{
    FSourceTyp = SourceVorrunde;
    // Both objects are needed: the round gives its ids and number, the discipline its system, slot
    // and tournament.
    if (aVorrunde && aDisziplin)
        FuelleVorrunde(*aVorrunde, *aDisziplin, aAktion, aDisziplinstart, aAngaben);
}

TDatenbankAktion::TDatenbankAktion(TSpiel* aSpiel, int aAktion, TTisch* aTisch, const TSpielAngaben& aAngaben)
{
    FSourceTyp = SourceSpiel;
    if (aSpiel)
        FuelleSpiel(*aSpiel, aAktion, aTisch, aAngaben);
}

TDatenbankAktion::TDatenbankAktion(TSpiel* aSpiel, TTeam* aTeam, int aAktion, const TSpielAngaben& aAngaben)
{
    FSourceTyp = SourceSpiel;
    if (!aSpiel || !aTeam || aAktion != AKTION_FREILOSTEAM_ERSETZEN)
        return;
    // The callback for event texts may be unset; the description then stays empty and the record
    // is built all the same.
    const QString beschreibung = aAngaben.Ereignistext ? aAngaben.Ereignistext(50) : QString();
    Beginne(aSpiel, TurnierIDVon(*aSpiel), aSpiel->DisziplinID(), aAktion, beschreibung);
    FTransaktionsnummer = NaechsteTransaktion();
    Dimensioniere(3, 0, 0);
    FInt_Param[0] = aSpiel->DisziplinID();
    FInt_Param[1] = aSpiel->SpielID();
    // The match is the source of this record, so the team passed in appears only here, by its id.
    FInt_Param[2] = aTeam->TeamID();
}

TDatenbankAktion::TDatenbankAktion(TKORunde* aKORunde, int aAktion, const TKORundenAngaben& aAngaben)
{
    FSourceTyp = SourceKORunde;
    if (aKORunde)
        FuelleKORunde(*aKORunde, aAktion, aAngaben);
}

TDatenbankAktion::TDatenbankAktion(TSpieler* aSpieler, int aAktion)
{
    FSourceTyp = SourceSpieler;
    if (aSpieler)
        FuelleSpieler(*aSpieler, aAktion);
}

// Leaves the transaction number and the source kind to the caller. A null source is allowed and
// gives the source id -1; such records name their objects through the arguments.
void TDatenbankAktion::Beginne(IDatenbank64* aSource, int aTurnierID, int aDisziplinID, int aAktion,
                               const QString& aBeschreibung)
{
    SetSource(aSource);
    FTurnierID = aTurnierID;
    FDisziplinID = aDisziplinID;
    // This is the moment the record is built, not the moment of the event; where an event has its
    // own time, the fill methods put that in the first time parameter.
    FZeitpunkt = JetztLokal();
    FAktion = aAktion;
    FBeschreibung = aBeschreibung;
}

// ---- Tournament ------------------------------------------------------------------------------

void TDatenbankAktion::FuelleTurnier(TTurnier& aTurnier, int aAktion, int aTransaktionsnr)
{
    QString beschreibung;
    // Choosing the description doubles as the filter of known actions: an unknown number returns
    // before anything is set or drawn, which leaves the action at 0. The other fill methods with
    // such a switch work the same way.
    switch (aAktion) {
    case AKTION_TURNIER_ERSTELLEN:
        beschreibung = QStringLiteral("Neues Turnier angelegt");
        break;
    case AKTION_TURNIER_AKTUALISIEREN:
        beschreibung = QStringLiteral("Turnier updaten");
        break;
    case AKTION_TURNIER_WIEDERHERSTELLEN:
        beschreibung = QStringLiteral("Turnier wiederherstellen");
        break;
    default:
        return;
    }
    Beginne(&aTurnier, TurnierIDVon(aTurnier), -1, aAktion, beschreibung);

    if (aAktion == AKTION_TURNIER_WIEDERHERSTELLEN) {
        // The restore continues the numbering of the run it restores.
        FTransaktionsnummer = aTransaktionsnr + 1;
        // The data hub is set to the number this record already took, so the next one drawn lies
        // above it. With 41 passed in, this record is 42 and later ones come after 42.
        if (TDaten* daten = Daten())
            daten->SetTransaktionsnummer(FTransaktionsnummer);
        Dimensioniere(2, 1, 0);
        // The list carries the number as passed in, not the raised one: 41 here when the record
        // itself is 42.
        FInt_Param[0] = aTransaktionsnr;
        FInt_Param[1] = aTurnier.Versionsnummer();
        FString_Param[0] = KontoWiederherstellung;
        return;
    }

    FTransaktionsnummer = NaechsteTransaktion();
    Dimensioniere(7, 3, 8);
    FInt_Param[0] = 1;
    // The integer list has no room for fractions, so the four amounts go through BetragZuCent
    // first.
    FInt_Param[1] = BetragZuCent(aTurnier.StartgeldMitglieder());
    FInt_Param[2] = BetragZuCent(aTurnier.StartgeldJunioren());
    FInt_Param[3] = BetragZuCent(aTurnier.AufschlagNichtMitglieder());
    FInt_Param[4] = BetragZuCent(aTurnier.AufschlagNichtMitgliederJunioren());
    FInt_Param[5] = aTurnier.MaxTeilnehmerEinzel();
    FInt_Param[6] = aTurnier.MaxTeilnehmerDoppel();
    FString_Param[0] = aTurnier.Name();
    FString_Param[1] = aTurnier.Ort();
    // The person in charge is the account of the central database's access data.
    if (const TDaten* daten = Daten())
        FString_Param[2] = daten->Zugangsdaten().Verantwortlicher();
    FBool_Param[0] = aTurnier.Gestartet();
    FBool_Param[1] = aTurnier.Beendet();
    FBool_Param[2] = aTurnier.Oeffentlich();
    FBool_Param[3] = aTurnier.GemeinsameVorrundeEinzel();
    FBool_Param[4] = aTurnier.GemeinsameVorrundeDoppel();
    FBool_Param[5] = aTurnier.VoranmeldungLaeuft();
    FBool_Param[6] = aTurnier.ITSFTurnier();
    FBool_Param[7] = aTurnier.MultiTableTurnier();
    FDouble_Param_1 = 0;
    FTime_Param_1 = aTurnier.Turnierstart();
    // Only the date of the end is kept: an end on 3 May at 18:30 becomes 3 May at 00:00, and an
    // invalid end stays invalid. The start above keeps its time of day.
    FTime_Param_2 = aTurnier.Turnierende().isValid() ? AlsZeit(aTurnier.Turnierende().date()) : QDateTime();
}

// ---- Discipline ------------------------------------------------------------------------------

void TDatenbankAktion::FuelleDisziplin(TDisziplin& aDisziplin, int aAktion, const TIntIntArray& aPlatzierungen)
{
    QString beschreibung;
    // A new action needs a case in both switches: here to be recognised, and below to get its
    // contents. With only the first it would fall into the default branch there and send nothing
    // but the slot.
    switch (aAktion) {
    case AKTION_DISZIPLIN_ERSTELLEN:
        beschreibung = QStringLiteral("Neue Disziplin angelegt");
        break;
    case AKTION_START_SCHWEIZER_SYSTEM:
        beschreibung = QStringLiteral("Disziplin im Schweizer System gestartet");
        break;
    case AKTION_START_GRUPPENSPIELE:
        beschreibung = QStringLiteral("Disziplin gestartet (Gruppenspiele)");
        break;
    case AKTION_START_MONSTERDYP:
        beschreibung = QStringLiteral("Disziplin gestartet (MonsterDYP)");
        break;
    case AKTION_START_SINGLE_KO:
        beschreibung = QStringLiteral("Disziplin gestartet (Single-KO)");
        break;
    case AKTION_START_DOPPEL_KO:
        beschreibung = QStringLiteral("Disziplin gestartet (Doppel-KO)");
        break;
    case AKTION_GEMEINSAME_VORRUNDE_BEENDEN:
        beschreibung = QStringLiteral("Gemeinsame Vorrunde beendet");
        break;
    case AKTION_ENDPLATZIERUNGEN_AKTUALISIEREN:
        beschreibung = QStringLiteral("Endplatzierungen aktualisiert");
        break;
    case AKTION_DYP_GELOST:
        beschreibung = QStringLiteral("DYP gelost");
        break;
    case AKTION_DISZIPLIN_BEENDEN:
        beschreibung = QStringLiteral("Disziplin beenden");
        break;
    case AKTION_MULTITABLE_VORRUNDEN_BEENDEN:
        beschreibung = QStringLiteral("Multitable Vorrunden beendet");
        break;
    case AKTION_DISZIPLIN_AKTUALISIEREN:
        beschreibung = QStringLiteral("Disziplin aktualisiert");
        break;
    case AKTION_DISZIPLIN_AUSBLENDEN:
        beschreibung = QStringLiteral("Disziplin ausblenden");
        break;
    default:
        return;
    }
    Beginne(&aDisziplin, TurnierIDVon(aDisziplin), aDisziplin.ID(), aAktion, beschreibung);
    FTransaktionsnummer = NaechsteTransaktion();

    // The slot, not the database id. It stands at index 0 except for 101 and 138, which put the
    // database id first and the slot at 1, and for 137, which sends no slot at all.
    const int id = aDisziplin.ID();
    switch (aAktion) {
    case AKTION_DISZIPLIN_ERSTELLEN:
    case AKTION_DISZIPLIN_AKTUALISIEREN:
        Dimensioniere(7, 2, 2);
        // Both actions share one layout, but only the update names an existing database id;
        // creation fills the place with -1.
        FInt_Param[0] = aAktion == AKTION_DISZIPLIN_AKTUALISIEREN ? aDisziplin.GetDBID() : -1;
        FInt_Param[1] = id;
        FInt_Param[2] = aDisziplin.Kategorie();
        FInt_Param[3] = aDisziplin.MaxRunden();
        FInt_Param[4] = FreilosTeamID(aDisziplin);
        FInt_Param[5] = aDisziplin.Tischtyp();
        FInt_Param[6] = aDisziplin.MaxTeilnehmer();
        FString_Param[0] = aDisziplin.Bezeichnung();
        FString_Param[1] = aDisziplin.BezeichnungLang();
        FBool_Param[0] = aDisziplin.Einzel();
        FBool_Param[1] = aDisziplin.MonsterDYP();
        // The clock is read a second time here, so this value can lie slightly after the record's
        // own time.
        FTime_Param_1 = JetztLokal();
        break;
    case AKTION_START_SCHWEIZER_SYSTEM:
        // Indexes 3 to 8 belong to the play mode, which is why this start needs a longer list than
        // the others.
        Dimensioniere(9, 1, 0);
        FInt_Param[0] = id;
        FInt_Param[1] = aDisziplin.MaxRunden();
        FInt_Param[2] = FreilosTeamID(aDisziplin);
        FString_Param[0] = aDisziplin.BezeichnungLang();
        // The play mode chosen at the start decides the standings: the clients take it over.
        if (const TSpielmodus* modus = aDisziplin.SpielModusVorrunde()) {
            FInt_Param[3] = modus->ModusID();
            FInt_Param[4] = modus->AnzahlSaetze();
            FInt_Param[5] = modus->ToreSatzgewinn();
            // The two yes/no settings go in as 1 or 0 so that all six play mode values stay
            // together in the integer list.
            FInt_Param[6] = modus->EntscheidungssatzVerl() ? 1 : 0;
            FInt_Param[7] = modus->MaxToreEntscheidungssatz();
            FInt_Param[8] = modus->UnentschiedenMoeglich() ? 1 : 0;
        } else {
            // Marks that there is no play mode. Indexes 4 to 8 then keep the zeros from
            // Dimensioniere and must not be read as settings.
            FInt_Param[3] = -1;
        }
        break;
    case AKTION_START_GRUPPENSPIELE:
        Dimensioniere(2, 1, 0);
        FInt_Param[0] = id;
        FInt_Param[1] = FreilosTeamID(aDisziplin);
        FString_Param[0] = aDisziplin.BezeichnungLang();
        break;
    case AKTION_START_MONSTERDYP:
    case AKTION_START_SINGLE_KO:
    case AKTION_START_DOPPEL_KO:
    case AKTION_DISZIPLIN_BEENDEN:
        Dimensioniere(1, 1, 0);
        FInt_Param[0] = id;
        FString_Param[0] = aDisziplin.BezeichnungLang();
        break;
    case AKTION_ENDPLATZIERUNGEN_AKTUALISIEREN:
        Dimensioniere(1, 0, 0);
        FInt_Param[0] = id;
        // The placings travel in their own table, which the text line does not carry; a record of
        // 124 read back from its line has only the slot.
        FIntIntArray = aPlatzierungen;
        break;
    case AKTION_MULTITABLE_VORRUNDEN_BEENDEN:
        Dimensioniere(0, 0, 1);
        FBool_Param[0] = aDisziplin.Einzel();
        break;
    case AKTION_DISZIPLIN_AUSBLENDEN:
        Dimensioniere(1, 0, 1);
        // Has to stay at index 0: for this action AsString also writes the first integer as the
        // source id.
        FInt_Param[0] = id;
        FBool_Param[0] = false;
        break;
    default: // 121, 132
        Dimensioniere(1, 0, 0);
        FInt_Param[0] = id;
        break;
    }
}

// ---- Team ------------------------------------------------------------------------------------

void TDatenbankAktion::FuelleTeam(TTeam& aTeam, int aAktion)
{
    QString beschreibung;
    bool mitSource = true;
    switch (aAktion) {
    case AKTION_TEAM_ANMELDEN:
        beschreibung = QStringLiteral("Neues Team hinzugefügt");
        break;
    case AKTION_TEAM_ENTFERNEN:
        beschreibung = QStringLiteral("Team entfernt");
        // A removal holds no pointer to the team and its source id is -1, so the team is
        // identified by the arguments alone.
        mitSource = false;
        break;
    case AKTION_TEAM_AKTUALISIEREN:
        beschreibung = QStringLiteral("Team updaten");
        break;
    case AKTION_TEAM_ABGEREIST:
        beschreibung = aTeam.GetBezeichnung(9);
        break;
    case AKTION_TEAM_ZURUECK:
        beschreibung = aTeam.GetBezeichnung(12);
        break;
    case AKTION_FREILOSTEAM_ERSTELLT:
        beschreibung = aTeam.GetBezeichnung(51);
        break;
    default:
        return;
    }
    Beginne(mitSource ? &aTeam : nullptr, TurnierIDVon(aTeam), aTeam.DisziplinID(), aAktion, beschreibung);
    FTransaktionsnummer = NaechsteTransaktion();

    switch (aAktion) {
    case AKTION_TEAM_ANMELDEN:
    case AKTION_TEAM_AKTUALISIEREN:
        // Only player objects count here: a place without one is sent as -1, whereas
        // ZentraleTeamanmeldung falls back on the ids stored in the team.
        FuelleTeamdaten(aTeam, aAktion, SpielerID(aTeam.Spieler1()), SpielerID(aTeam.Spieler2()));
        break;
    case AKTION_TEAM_ENTFERNEN:
        FuelleTeamentfernung(aTeam.TeamID(), aTeam.DisziplinID(), aTeam.Teamnr());
        break;
    case AKTION_TEAM_ABGEREIST:
    case AKTION_TEAM_ZURUECK:
        Dimensioniere(2, 0, 2);
        // Database id first, then the id within the tournament; 139 below keeps the same order.
        FInt_Param[0] = aTeam.DBID();
        FInt_Param[1] = aTeam.TeamID();
        // Both flags show the team's present state and do not follow from the action number, so
        // the team must be changed before its record is built.
        FBool_Param[0] = aTeam.Abgereist();
        FBool_Param[1] = aTeam.Angemeldet();
        break;
    default: // 139
        Dimensioniere(2, 0, 0);
        FInt_Param[0] = aTeam.DBID();
        FInt_Param[1] = aTeam.TeamID();
        break;
    }
}

// Takes the player ids as parameters because its two callers find them in different ways. It uses
// neither the data hub nor the current tournament, and ZentraleTeamanmeldung depends on that to
// run on any thread.
void TDatenbankAktion::FuelleTeamdaten(const TTeam& aTeam, int aAktion, qint64 aSpieler1ID, qint64 aSpieler2ID)
{
    Dimensioniere(9, 0, 6);
    // A registration has no database id to name yet and sends -1; the update sends the team's own.
    FInt_Param[0] = aAktion == AKTION_TEAM_AKTUALISIEREN ? aTeam.DBID() : -1;
    FInt_Param[1] = aTeam.TeamID();
    FInt_Param[2] = aTeam.Teamnr();
    // TeamDisziplinID reads the slot back from index 3 for 104 and 130. If it moved, the team of a
    // record read from its line would be looked up in the wrong slot.
    FInt_Param[3] = aTeam.DisziplinID();
    FInt_Param[4] = aTeam.Kategorie();
    FInt_Param[5] = aSpieler1ID;
    FInt_Param[6] = aSpieler2ID;
    FInt_Param[7] = aTeam.VoranmeldungNr();
    FInt_Param[8] = aTeam.Tischtyp();
    FBool_Param[0] = aTeam.Einzel();
    FBool_Param[1] = aTeam.Vorangemeldet();
    FBool_Param[2] = aTeam.Gesetzt();
    FBool_Param[3] = aTeam.Angemeldet();
    FBool_Param[4] = aTeam.TeamFreilos();
    FBool_Param[5] = aTeam.Bezahlt();
    FDouble_Param_1 = aTeam.Zufallswert();
    FTime_Param_1 = aTeam.Zeitpunkt_Anmeldung();
}

// Works on plain numbers so that a removal can be built without a team object. TeamDisziplinID
// relies on the slot being at index 1.
void TDatenbankAktion::FuelleTeamentfernung(int aTeamID, int aDisziplinID, int aTeamnr)
{
    Dimensioniere(3, 0, 0);
    FInt_Param[0] = aTeamID;
    FInt_Param[1] = aDisziplinID;
    FInt_Param[2] = aTeamnr;
}

// Sets the fields one by one, because Beginne would keep a pointer to the team and
// NaechsteTransaktion would go to the data hub. The transaction number therefore stays 0.
TDatenbankAktion TDatenbankAktion::ZentraleTeamanmeldung(const TTeam& aTeam, int aTurnierID)
{
    TDatenbankAktion aktion;
    aktion.FSourceTyp = SourceTeam;
    // Only the id is taken over, so the record does not depend on how long aTeam lives.
    aktion.FSourceID = aTeam.TeamID();
    // Used as passed in; TurnierIDVon would consult the current tournament and could write its id
    // into the team.
    aktion.FTurnierID = aTurnierID;
    aktion.FDisziplinID = aTeam.DisziplinID();
    aktion.FZeitpunkt = JetztLokal();
    aktion.FAktion = AKTION_TEAM_ANMELDEN;
    aktion.FBeschreibung = QStringLiteral("Neues Team hinzugefügt");
    // A team read from the central list names its players by id until it joins a tournament.
    const qint64 spieler1 = aTeam.Spieler1() ? aTeam.Spieler1()->ID() : aTeam.Spieler1ID();
    const qint64 spieler2 = aTeam.Spieler2() ? aTeam.Spieler2()->ID() : aTeam.Spieler2ID();
    aktion.FuelleTeamdaten(aTeam, AKTION_TEAM_ANMELDEN, spieler1, spieler2);
    return aktion;
}

// The source id stays -1, as in a removal built by FuelleTeam, and the transaction number stays 0.
TDatenbankAktion TDatenbankAktion::ZentraleTeamentfernung(int aTurnierID, int aTeamID, int aDisziplinID, int aTeamnr)
{
    TDatenbankAktion aktion;
    aktion.FSourceTyp = SourceTeam;
    aktion.FTurnierID = aTurnierID;
    aktion.FDisziplinID = aDisziplinID;
    aktion.FZeitpunkt = JetztLokal();
    aktion.FAktion = AKTION_TEAM_ENTFERNEN;
    aktion.FBeschreibung = QStringLiteral("Team entfernt");
    aktion.FuelleTeamentfernung(aTeamID, aDisziplinID, aTeamnr);
    return aktion;
}

int TDatenbankAktion::TeamDisziplinID() const
{
    // Slot 0 is a valid discipline, so only negative values count as unknown.
    if (FDisziplinID >= 0)
        return FDisziplinID;
    // A record read back from its line carries its discipline only in its arguments.
    qsizetype index = -1;
    // These indexes mirror FuelleTeamdaten and FuelleTeamentfernung. The other team actions carry
    // no slot in their arguments, so they end in -1.
    if (FAktion == AKTION_TEAM_ANMELDEN || FAktion == AKTION_TEAM_AKTUALISIEREN)
        index = 3;
    else if (FAktion == AKTION_TEAM_ENTFERNEN)
        index = 1;
    // Covers a list that is too short, a negative slot and a value above the largest int,
    // 0x7fffffff, so the cast below cannot change the number.
    if (index < 0 || index >= FInt_Param.size() || FInt_Param[index] < 0 || FInt_Param[index] > 0x7fffffff)
        return -1;
    return static_cast<int>(FInt_Param[index]);
}

// ---- Tables ----------------------------------------------------------------------------------

void TDatenbankAktion::FuelleTisch(TTisch& aTisch, int aAktion)
{
    QString beschreibung;
    switch (aAktion) {
    case AKTION_TISCH_ERSTELLEN:
        beschreibung = QStringLiteral("Neuer Tisch hinzugefügt");
        break;
    case AKTION_TISCH_ZUWEISEN:
        beschreibung = QStringLiteral("Tisch zugeordnet/entfernt");
        break;
    case AKTION_TISCH_AKTUALISIEREN:
        beschreibung = QStringLiteral("Tisch aktualisiert");
        break;
    default:
        return;
    }
    // Only the new table is the record's source; assignment and update carry the table's
    // discipline instead.
    const bool neu = aAktion == AKTION_TISCH_ERSTELLEN;
    Beginne(neu ? &aTisch : nullptr, TurnierIDVon(aTisch), neu ? -1 : aTisch.DisziplinID(), aAktion, beschreibung);
    FTransaktionsnummer = NaechsteTransaktion();

    switch (aAktion) {
    case AKTION_TISCH_ERSTELLEN:
        Dimensioniere(5, 1, 2);
        // The place where 116 sends the database id; a new table sends -1. Indexes 1 to 4 mean the
        // same in both actions.
        FInt_Param[0] = -1;
        FInt_Param[1] = aTisch.TischID();
        FInt_Param[2] = aTisch.Tischnummer();
        FInt_Param[3] = aTisch.Position();
        FInt_Param[4] = aTisch.TischTypID();
        FString_Param[0] = aTisch.TischTyp();
        FBool_Param[0] = aTisch.Aktiv();
        FBool_Param[1] = aTisch.BevorzugterTisch();
        FTime_Param_1 = JetztLokal();
        break;
    case AKTION_TISCH_ZUWEISEN:
        // The table menu puts in the assigned discipline, the round kind and the flag.
        Dimensioniere(3, 0, 1);
        // Until the caller completes the record, index 2 is 0 and the flag is false, the values
        // left by Dimensioniere.
        FInt_Param[0] = aTisch.TischID();
        FInt_Param[1] = aTisch.DisziplinID();
        break;
    default: { // 116
        // Null when no match is at the table; only its database id at index 8 is taken from this
        // object, with -1 in that case.
        const TSpiel* spiel = aTisch.Spiel();
        Dimensioniere(9, 1, 3);
        FInt_Param[0] = aTisch.GetDBID();
        FInt_Param[1] = aTisch.TischID();
        FInt_Param[2] = aTisch.Tischnummer();
        FInt_Param[3] = aTisch.Position();
        FInt_Param[4] = aTisch.TischTypID();
        FInt_Param[5] = aTisch.DisziplinID();
        FInt_Param[6] = aTisch.DisziplinID() == -1 ? -1 : DisziplinDBID(aTisch.DisziplinID());
        // A table without a discipline has no slot to look up, so -1 is sent without asking the
        // tournament.
        FInt_Param[7] = aTisch.SpielID();
        FInt_Param[8] = spiel ? spiel->DBID() : -1;
        FString_Param[0] = aTisch.TischTyp();
        FBool_Param[0] = aTisch.Aktiv();
        FBool_Param[1] = aTisch.BevorzugterTisch();
        FBool_Param[2] = aTisch.Belegt();
        FTime_Param_1 = JetztLokal();
        break;
    }
    }
}

// Interleaves the integers of the two tables and keeps their strings in blocks. The first table is
// always the even place of a pair, so the order of the arguments matters to whoever reads the
// record.
void TDatenbankAktion::FuelleTischeTauschen(TTisch& aTisch1, TTisch& aTisch2, const TSpielAngaben& aSpiel1,
                                            const TSpielAngaben& aSpiel2)
{
    // Neither table is the source, and both are named in the arguments. The tournament id is taken
    // from the first table alone.
    Beginne(nullptr, TurnierIDVon(aTisch1), -1, AKTION_TISCHE_TAUSCHEN, QStringLiteral("Tische getauscht"));
    FTransaktionsnummer = NaechsteTransaktion();
    // The sizes follow from the layout: 2 table ids and nine pairs make 20 integers, two blocks of
    // eight and two round texts make 18 strings, and there is one flag per table.
    Dimensioniere(20, 18, 2);
    FInt_Param[0] = aTisch1.TischID();
    FInt_Param[1] = aTisch2.TischID();

    // The index ties a table's match to its details, so aSpiel1 must describe the match at aTisch1
    // and aSpiel2 the one at aTisch2.
    const std::array<const TSpiel*, 2> spiele = {aTisch1.Spiel(), aTisch2.Spiel()};
    const std::array<const TSpielAngaben*, 2> angaben = {&aSpiel1, &aSpiel2};
    for (qsizetype i = 0; i < 2; ++i) {
        const TSpiel* spiel = spiele[static_cast<std::size_t>(i)];
        // Written before the check, so that a table without a match sends -1 here. Its other
        // values stay zero or empty, and only this -1 tells them from real ones.
        FInt_Param[2 + i] = SpielIDVon(spiel);
        if (!spiel)
            continue;
        const TStreamingwerte werte = Streamingwerte(*spiel, *angaben[static_cast<std::size_t>(i)]);
        const bool wiederaufruf = AktiverWiederaufruf(*spiel);
        FInt_Param[4 + i] = werte.Saetze;
        FInt_Param[6 + i] = werte.Runde;
        // This number comes from the match, not from aTisch1 or aTisch2.
        FInt_Param[8 + i] = werte.Tischnummer;
        FInt_Param[10 + i] = werte.Disziplincode;
        FInt_Param[12 + i] = werte.KORunde;
        FInt_Param[14 + i] = wiederaufruf ? spiel->WiederaufrufAnzahl() : 0;
        FInt_Param[16 + i] = werte.Tischtyp;
        FInt_Param[18 + i] = wiederaufruf ? spiel->WiederaufrufTeamNr() : 0;
        for (qsizetype s = 0; s < 4; ++s) {
            const TSpieler* spieler = werte.Spieler[static_cast<std::size_t>(s)];
            // For the second table (i = 1) and the third player (s = 2) the key goes to 8 + 2 = 10
            // and the name to 8 + 4 + 2 = 14.
            FString_Param[8 * i + s] = Spielerschluessel(spieler);
            FString_Param[8 * i + 4 + s] = Spielername(spieler);
        }
        FString_Param[16 + i] = werte.Rundentext;
        FBool_Param[i] = spiel->Aufgerufen();
    }
    FTime_Param_1 = JetztLokal();
}

// ---- Preliminary round and knock-out round ---------------------------------------------------

void TDatenbankAktion::FuelleVorrunde(TVorrunde& aVorrunde, TDisziplin& aDisziplin, int aAktion, bool aDisziplinstart,
                                      const TVorrundenAngaben& aAngaben)
{
    // A preliminary round's system is its discipline's round system.
    const int system = aDisziplin.RundenSystem();
    QString beschreibung;
    switch (aAktion) {
    case AKTION_VORRUNDE_ERSTELLEN:
        // The system changes only the wording here; the arguments have the same layout for all
        // systems, with the system itself at index 2.
        if (system == TDisziplin::SystemMonsterDYP)
            beschreibung = QStringLiteral("Neue Runde angelegt");
        else if (system == TDisziplin::SystemGruppen)
            beschreibung = QStringLiteral("Gruppenspiele angelegt");
        else
            beschreibung = QStringLiteral("Neue Vorrunde angelegt");
        break;
    case AKTION_VORRUNDE_BEENDEN:
        beschreibung = QStringLiteral("Vorrunde beendet");
        break;
    default:
        return;
    }
    // The round belongs to the tournament of its discipline.
    Beginne(&aVorrunde, TurnierIDVon(aDisziplin), aDisziplin.ID(), aAktion, beschreibung);
    FTransaktionsnummer = NaechsteTransaktion();

    if (aAktion == AKTION_VORRUNDE_ERSTELLEN) {
        Dimensioniere(6, 0, 4);
        FInt_Param[0] = aDisziplin.ID();
        // A new round is sent with -1 here, while 120 sends the round's database id at index 0.
        // The two layouts differ, so the action number must be known before the list is read.
        FInt_Param[1] = -1;
        FInt_Param[2] = system;
        FInt_Param[3] = aVorrunde.RundenID();
        FInt_Param[4] = aVorrunde.Rundennummer();
        FInt_Param[5] = FreilosTeamID(aDisziplin);
        FBool_Param[0] = aAngaben.Gestartet;
        FBool_Param[1] = aAngaben.Beendet;
        FBool_Param[2] = aAngaben.ErsteRunde;
        FBool_Param[3] = aDisziplinstart;
        FTime_Param_1 = JetztLokal();
    } else {
        Dimensioniere(3, 0, 0);
        FInt_Param[0] = aVorrunde.GetDBID();
        FInt_Param[1] = aDisziplin.ID();
        FInt_Param[2] = aVorrunde.RundenID();
    }
}

void TDatenbankAktion::FuelleKORunde(TKORunde& aKORunde, int aAktion, const TKORundenAngaben& aAngaben)
{
    if (aAktion != AKTION_KORUNDE_ERSTELLEN)
        return;
    QString beschreibung;
    // Only the ids 0 to 2 have a text; another id still gives a complete record, with an empty
    // description.
    switch (aKORunde.KORundenID()) {
    case 0:
        beschreibung = QStringLiteral("Profi-KO angelegt");
        break;
    case 1:
        beschreibung = QStringLiteral("Amateur-KO angelegt");
        break;
    case 2:
        beschreibung = QStringLiteral("Neulinge-KO angelegt");
        break;
    default:
        break;
    }
    // The tournament of the knock-out round's discipline.
    TDisziplin* disziplin = DisziplinImSlot(aKORunde.DisziplinID());
    // TurnierIDVon may store the id in the discipline, hence the non-const pointer. Without a
    // discipline the current tournament's id is used and nothing is written back.
    const int turnierID = disziplin ? TurnierIDVon(*disziplin) : AktuelleTurnierID();
    Beginne(&aKORunde, turnierID, aKORunde.DisziplinID(), aAktion, beschreibung);
    FTransaktionsnummer = NaechsteTransaktion();
    Dimensioniere(9, 0, 1);
    FInt_Param[0] = -1;
    // Both keys of the discipline are sent, the database id here and the slot after it; an empty
    // slot gives -1 here.
    FInt_Param[1] = DisziplinDBID(aKORunde.DisziplinID());
    FInt_Param[2] = aKORunde.DisziplinID();
    FInt_Param[3] = aKORunde.KORundenID();
    // Sent as 1 or 0 among the integers; the flag list of this action holds only whether the round
    // has started.
    FInt_Param[4] = aAngaben.DoppelKO ? 1 : 0;
    FInt_Param[5] = aAngaben.StartPlatzierung;
    FInt_Param[6] = aAngaben.TeamanzahlTurnier;
    FInt_Param[7] = aAngaben.NrErsteRunde;
    FInt_Param[8] = aAngaben.Rundenanzahl;
    FBool_Param[0] = aAngaben.Gestartet;
    FTime_Param_1 = JetztLokal();
}

// ---- Match -----------------------------------------------------------------------------------

void TDatenbankAktion::FuelleSpiel(TSpiel& aSpiel, int aAktion, TTisch* aTisch, const TSpielAngaben& aAngaben)
{
    // Stays -1 when an action is known but has no text for this type of match, such as 112 for a
    // match that is neither preliminary nor knock-out. The record is then still built, with an
    // empty description; only the default branch gives it up.
    int ereignis = -1;
    switch (aAktion) {
    case AKTION_SPIEL_ERSTELLEN:
        if (aSpiel.SpielTyp() == TSpiel::TypVorrunde)
            ereignis = aSpiel.Vorgezogen() ? 7 : 18;
        else if (aSpiel.SpielTyp() == TSpiel::TypKO)
            ereignis = 17;
        break;
    case AKTION_MDYPSPIEL_ERSTELLEN:
        if (aSpiel.SpielTyp() == TSpiel::TypKO)
            ereignis = 17;
        else if (aSpiel.SpielTyp() == TSpiel::TypMonsterDYP)
            ereignis = 18;
        break;
    case AKTION_SPIEL_STARTEN:
        ereignis = 0;
        break;
    case AKTION_SPIEL_AUFRUFEN:
        // Chosen by the match's present state: 2 when it is called, 3 when it is not. The match
        // must therefore be changed before its record is built; the same holds for the lock in
        // 119.
        ereignis = aSpiel.Aufgerufen() ? 2 : 3;
        break;
    case AKTION_SPIEL_BEENDEN:
    case AKTION_KOSPIEL_BEENDEN:
    case AKTION_MDYPSPIEL_BEENDEN:
        ereignis = 1;
        break;
    case AKTION_SPIEL_ZURUECKSTELLEN:
        ereignis = 6;
        break;
    case AKTION_FREILOSSPIEL_BEENDEN:
        ereignis = 11;
        break;
    case AKTION_SPIEL_SPERREN:
        ereignis = aSpiel.Gesperrt() ? 4 : 5;
        break;
    case AKTION_ERGEBNIS_AENDERN:
        ereignis = 8;
        break;
    case AKTION_WIEDERAUFRUF:
        ereignis = 40;
        break;
    case AKTION_WIEDERAUFRUF_BEENDEN:
        ereignis = 41;
        break;
    case AKTION_WIEDERAUFRUF_ZURUECKSETZEN:
        ereignis = 42;
        break;
    case AKTION_SPIEL_NEU_STARTEN:
        ereignis = 10;
        break;
    default:
        return;
    }
    const QString beschreibung = ereignis >= 0 && aAngaben.Ereignistext ? aAngaben.Ereignistext(ereignis) : QString();
    Beginne(&aSpiel, TurnierIDVon(aSpiel), aSpiel.DisziplinID(), aAktion, beschreibung);
    FTransaktionsnummer = NaechsteTransaktion();

    const qint64 spielID = aSpiel.SpielID();
    switch (aAktion) {
    case AKTION_SPIEL_ERSTELLEN: {
        const TTeam* team1 = aSpiel.Team1();
        const TTeam* team2 = aSpiel.Team2();
        // Each team is sent twice, by its tournament id at 2 and 3 and by its database id at 4 and
        // 5, with -1 in both places for a missing team.
        Dimensioniere(14, 2, 2);
        FInt_Param[0] = spielID;
        FInt_Param[1] = -1;
        FInt_Param[2] = team1 ? team1->TeamID() : -1;
        FInt_Param[3] = team2 ? team2->TeamID() : -1;
        FInt_Param[4] = team1 ? team1->DBID() : -1;
        FInt_Param[5] = team2 ? team2->DBID() : -1;
        FInt_Param[6] = aSpiel.DisziplinID();
        FInt_Param[7] = DisziplinDBID(aSpiel.DisziplinID());
        FInt_Param[8] = aSpiel.Spielnummer();
        FInt_Param[9] = aSpiel.Rundennummer();
        FInt_Param[10] = aSpiel.SpielTyp();
        FInt_Param[11] = aSpiel.KORundenID();
        // The two linked matches are sent by their match ids, with -1 where no link is set.
        FInt_Param[12] = SpielIDVon(aSpiel.SpielGewinner());
        FInt_Param[13] = SpielIDVon(aSpiel.SpielVerlierer());
        FString_Param[0] = aSpiel.DisziplinBez();
        FString_Param[1] = aSpiel.RundenBez();
        FBool_Param[0] = aSpiel.Vorgezogen();
        FBool_Param[1] = aSpiel.Finale();
        FTime_Param_1 = JetztLokal();
        break;
    }
    case AKTION_MDYPSPIEL_ERSTELLEN: {
        Dimensioniere(16, 2, 2);
        FInt_Param[0] = spielID;
        FInt_Param[1] = -1;
        const std::array<const TTeam*, 2> teams = {aSpiel.Team1(), aSpiel.Team2()};
        for (qsizetype i = 0; i < 2; ++i) {
            const TTeam* team = teams[static_cast<std::size_t>(i)];
            // A bye team is treated like a missing one: the team and both its players are sent as
            // -1.
            const bool echt = team && !team->TeamFreilos();
            FInt_Param[2 + i] = echt ? team->TeamID() : -1;
            // Team 1 takes index 2 with its players at 4 and 5, team 2 takes index 3 with its
            // players at 6 and 7, so the common values go on at 8.
            FInt_Param[4 + 2 * i] = echt ? SpielerID(team->Spieler1()) : -1;
            FInt_Param[5 + 2 * i] = echt ? SpielerID(team->Spieler2()) : -1;
        }
        FInt_Param[8] = aSpiel.DisziplinID();
        FInt_Param[9] = DisziplinDBID(aSpiel.DisziplinID());
        FInt_Param[10] = aSpiel.Spielnummer();
        FInt_Param[11] = aSpiel.Rundennummer();
        FInt_Param[12] = aSpiel.SpielTyp();
        FInt_Param[13] = aSpiel.KORundenID();
        FInt_Param[14] = SpielIDVon(aSpiel.SpielGewinner());
        FInt_Param[15] = SpielIDVon(aSpiel.SpielVerlierer());
        FString_Param[0] = aSpiel.DisziplinBez();
        FString_Param[1] = aSpiel.RundenBez();
        // The two flags stand in the opposite order to 112, where the Vorgezogen flag comes first.
        FBool_Param[0] = aSpiel.Finale();
        FBool_Param[1] = aSpiel.Vorgezogen();
        FTime_Param_1 = JetztLokal();
        break;
    }
    case AKTION_SPIEL_STARTEN:
        Dimensioniere(2, 0, 0);
        FInt_Param[0] = spielID;
        FInt_Param[1] = TischID(aSpiel.Tisch());
        FTime_Param_1 = aSpiel.Startzeit();
        break;
    case AKTION_SPIEL_AUFRUFEN: {
        const TStreamingwerte werte = Streamingwerte(aSpiel, aAngaben);
        // The 21 strings are four keys, four names, the round text at 8 and three details for each
        // of the four players from 9 to 20.
        Dimensioniere(9, 21, 1);
        FInt_Param[0] = spielID;
        FInt_Param[1] = werte.Saetze;
        FInt_Param[2] = werte.Runde;
        FInt_Param[3] = werte.Tischnummer;
        FInt_Param[4] = werte.KORunde;
        FInt_Param[5] = werte.Disziplincode;
        // Index 6 is not assigned and keeps its 0, so the table type stands at 7 and not directly
        // after the discipline code.
        FInt_Param[7] = werte.Tischtyp;
        for (qsizetype s = 0; s < 4; ++s) {
            const TSpieler* spieler = werte.Spieler[static_cast<std::size_t>(s)];
            FString_Param[s] = Spielerschluessel(spieler);
            FString_Param[4 + s] = Spielername(spieler);
            // The key and name helpers accept a null player, but the members read here need an
            // object. A missing player leaves three strings empty and the others where they are.
            if (spieler) {
                // The details come in steps of three: the first player (s = 0) fills 9 to 11, the
                // last (s = 3) fills 18 to 20.
                FString_Param[9 + 3 * s] = spieler->Spielernummer();
                FString_Param[10 + 3 * s] = spieler->Vorname();
                FString_Param[11 + 3 * s] = spieler->Nachname();
            }
        }
        FString_Param[8] = werte.Rundentext;
        FBool_Param[0] = aSpiel.Aufgerufen();
        FTime_Param_1 = aSpiel.Aufrufzeit();
        break;
    }
    case AKTION_SPIEL_BEENDEN:
    case AKTION_KOSPIEL_BEENDEN:
    case AKTION_MDYPSPIEL_BEENDEN:
        Dimensioniere(3, 1, 0);
        FInt_Param[0] = spielID;
        // The table is the one passed in, not the one the match holds, so the caller decides which
        // table is named; null gives -1.
        FInt_Param[1] = TischID(aTisch);
        FInt_Param[2] = aSpiel.Gewinner();
        FString_Param[0] = aSpiel.GetErgebnisString(true);
        FTime_Param_1 = aSpiel.Stopzeit();
        break;
    case AKTION_SPIEL_ZURUECKSTELLEN:
        Dimensioniere(2, 0, 0);
        FInt_Param[0] = spielID;
        // Read from the match itself, so the record must be built while the match still has its
        // table; otherwise -1 is sent.
        FInt_Param[1] = TischID(aSpiel.Tisch());
        break;
    case AKTION_FREILOSSPIEL_BEENDEN:
        Dimensioniere(3, 1, 0);
        FInt_Param[0] = spielID;
        // The order differs from 115, 123 and 128: the winner is at 1 and the table at 2 here, and
        // the other way round there.
        FInt_Param[1] = aSpiel.Gewinner();
        FInt_Param[2] = TischID(aTisch);
        FString_Param[0] = aSpiel.GetErgebnisString(true);
        FTime_Param_1 = aSpiel.Stopzeit();
        break;
    case AKTION_SPIEL_SPERREN:
        Dimensioniere(1, 0, 1);
        FInt_Param[0] = spielID;
        FBool_Param[0] = aSpiel.Gesperrt();
        break;
    case AKTION_ERGEBNIS_AENDERN:
        // Neither a table nor a time goes along, so the first time parameter stays unset; when the
        // change was recorded is shown only by the record's own time.
        Dimensioniere(2, 1, 0);
        FInt_Param[0] = spielID;
        FInt_Param[1] = aSpiel.Gewinner();
        FString_Param[0] = aSpiel.GetErgebnisString(true);
        break;
    case AKTION_WIEDERAUFRUF: {
        const TStreamingwerte werte = Streamingwerte(aSpiel, aAngaben);
        // The streaming values start two places later than in 114, because the recalled team and
        // the count come first: the sets are at 3 and not at 1. There is no gap before the table
        // type, which is at 8. The nine strings are laid out like the first nine of 114.
        Dimensioniere(9, 9, 0);
        FInt_Param[0] = spielID;
        FInt_Param[1] = aSpiel.WiederaufrufTeamNr();
        FInt_Param[2] = aSpiel.WiederaufrufAnzahl();
        FInt_Param[3] = werte.Saetze;
        FInt_Param[4] = werte.Runde;
        FInt_Param[5] = werte.Tischnummer;
        FInt_Param[6] = werte.KORunde;
        FInt_Param[7] = werte.Disziplincode;
        FInt_Param[8] = werte.Tischtyp;
        for (qsizetype s = 0; s < 4; ++s) {
            const TSpieler* spieler = werte.Spieler[static_cast<std::size_t>(s)];
            FString_Param[s] = Spielerschluessel(spieler);
            FString_Param[4 + s] = Spielername(spieler);
        }
        FString_Param[8] = werte.Rundentext;
        FTime_Param_1 = aSpiel.LetzterWiederaufrufZeitpunkt();
        break;
    }
    case AKTION_WIEDERAUFRUF_BEENDEN:
        Dimensioniere(1, 0, 0);
        FInt_Param[0] = spielID;
        FTime_Param_1 = aSpiel.WiederaufrufBeendetZeitpunkt();
        break;
    default: // 142, 143
        Dimensioniere(1, 0, 0);
        FInt_Param[0] = spielID;
        break;
    }
}

// ---- Player ----------------------------------------------------------------------------------

void TDatenbankAktion::FuelleSpieler(TSpieler& aSpieler, int aAktion)
{
    QString beschreibung;
    switch (aAktion) {
    case AKTION_SPIELER_ANLEGEN:
        beschreibung = QStringLiteral("Neuer nicht gemeldeter Spieler angelegt");
        break;
    case AKTION_SPIELER_AKTUALISIEREN:
        beschreibung = QStringLiteral("Spielerdaten aktualisiert");
        break;
    default:
        return;
    }
    // Player-register changes belong to no tournament and draw no transaction number.
    Beginne(&aSpieler, -1, -1, aAktion, beschreibung);
    // Replaces the default 0, which is what other records have when no number could be drawn, so
    // player records can be told from them.
    FTransaktionsnummer = -1;
    Dimensioniere(4, 10, 4);
    FInt_Param[0] = aSpieler.ID();
    FInt_Param[1] = aSpieler.Mitgliedsstatus();
    // The birth year is sent on its own besides the full date below. Only the year is part of the
    // text line, which writes just the first of the three times.
    FInt_Param[2] = aSpieler.Geburtsjahr();
    FInt_Param[3] = aSpieler.Kategorie();
    FString_Param[0] = aSpieler.Nachname();
    FString_Param[1] = aSpieler.Vorname();
    FString_Param[2] = aSpieler.Spielernummer();
    FString_Param[3] = aSpieler.Lizenznummer();
    FString_Param[4] = aSpieler.GetKategorieStr();
    FString_Param[5] = aSpieler.Verein();
    FString_Param[6] = aSpieler.Vereinssitz();
    FString_Param[7] = aSpieler.Organisation();
    FString_Param[8] = aSpieler.Nationalitaet();
    FString_Param[9] = aSpieler.NationKurz();
    FBool_Param[0] = aSpieler.Geschlecht();
    FBool_Param[1] = aSpieler.BearbeitungGesperrt();
    FBool_Param[2] = aSpieler.Gesperrt();
    FBool_Param[3] = aSpieler.Temporaer();
    FTime_Param_1 = aSpieler.ErstellDatum();
    // Sent as midnight of that day, or as an invalid time when the birth date is not known.
    FTime_Param_2 = AlsZeit(aSpieler.Geburtsdatum());
    FTime_Param_3 = aSpieler.DBTimestamp();
}
