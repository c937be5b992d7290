/*
 * Computes a tournament entry's points, averages, names, row colour and status text from the
 * opponents, results, durations and finished matches stored in it. Results are kept by round: the
 * point methods walk the opponent list and look up the result of each entry's round. The figures
 * build on one another, so points must be current in all teams concerned before averages and
 * Buchholz 1, Buchholz 1 before Buchholz 2, and the averages before the luck factor. Team ids come
 * from one atomic counter shared by all teams. The status methods turn an event into a line of
 * text and replay a stored event on the team's flags.
 */
#include "model/tteam.h"

#include <QStringList>

#include <algorithm>
#include <limits>

#include "engines/tdisziplin.h"
#include "engines/tvorrunde.h"
#include "model/idstext.h"
#include "model/ports/irueckfrageport.h"
#include "model/statuswert.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/tturnier.h"
#include "model/xmlfunktionen.h"
#include "model/zufall.h"
#include "utility/nxlogging.h"
#include "utility/zahlentext.h"

namespace {

const QString ModulTteam = QStringLiteral("TTeam");

// Names of the table types a team of a multitable tournament registers for, by index.
const QStringList& TischtypNamenTteam()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The position in the list is the value of FTischtyp; inserting a name in the middle
    // would relabel stored teams.
    static const QStringList namen{QStringLiteral("Standard"), QStringLiteral("Leonhart"), QStringLiteral("Ullrich"),
                                   QStringLiteral("Lettner"),  QStringLiteral("Tornado"),  QStringLiteral("Bonzini"),
                                   QStringLiteral("Roberto Sport"), QStringLiteral("Garlando"),
                                   QStringLiteral("Warrior")};
    return namen;
}

const QString Trenner = QStringLiteral(" / ");

// Null when there is no data hub or no tournament, so callers have to check the result before
// using it.
TDisziplin* DisziplinImSlotTteam(int aSlot)
{
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    return turnier ? turnier->Disziplin(aSlot) : nullptr;
}

} // namespace

TTeam::TTeam()
{
    Initialisiere();
}

TTeam::TTeam(int aTeamID, int aDiszi)
{
    TNxLogger* logger = getDefaultLogger();
    if (logger->isTrace())
        logger->trace(ModulTteam, QStringLiteral("Funktion Create(%1, %2) wird gestartet.").arg(aTeamID).arg(aDiszi),
                      NXLCAT_NONE);

    // -1 asks for a new id. If the counter is exhausted, NewTeamID returns -1 as well and the team
    // keeps that as its id; NeueIDsFrei tells beforehand whether this would happen.
    if (aTeamID == -1) {
        FTeamID = NewTeamID();
        if (logger->isDebug())
            logger->debug(ModulTteam, QStringLiteral("Neues Team mit TeamID %1 erstellt.").arg(FTeamID), NXLCAT_NONE);
    } else {
        FTeamID = aTeamID;
        // Keep the counter above every id in use.
        (void)ZaehlerUeber(aTeamID);
        if (logger->isDebug())
            logger->debug(ModulTteam, QStringLiteral("Neues Team mit vorhandener TeamID %1 erstellt.").arg(FTeamID),
                          NXLCAT_NONE);
    }

    // Runs after the id is set because its debug line prints FTeamID.
    Initialisiere();
    FDisziplinID = aDiszi;
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    // Keeps only the low 32 bits of the tournament's id: 4294967301 (2^32 + 5) becomes 5, and a
    // value with bit 31 set comes out negative.
    FTurnierID = turnier ? static_cast<int>(static_cast<quint32>(turnier->ID() & 0xFFFFFFFF)) : -1;

    if (logger->isTrace())
        logger->trace(ModulTteam, QStringLiteral("Funktion Create(%1, %2) wird beendet.").arg(aTeamID).arg(aDiszi),
                      NXLCAT_NONE);
}

TTeam::~TTeam() = default;

void TTeam::Initialisiere()
{
    // Empty result slots need NichtGespielt, since 0 would count as a draw. Durations start at -1,
    // which GetDurchschnittSpieldauer skips because it counts positive values only.
    FErgebnisse.assign(AnfangsRunden, NichtGespielt);
    FSpielDauer.assign(AnfangsRunden, -1);
    FZufallswert = NeuerZufallswert();
    TNxLogger* logger = getDefaultLogger();
    if (logger->isDebug())
        logger->debug(ModulTteam,
                      QStringLiteral("Zufallswert %1 für das Team mit der TeamID %2 erstellt.")
                          .arg(FormatFloatDelphi(u"0.######", FZufallswert))
                          .arg(FTeamID),
                      NXLCAT_NONE);
}

double TTeam::NeuerZufallswert()
{
    // Drawn again on 0 rather than from a narrower range: a seeded run keeps the values it
    // gave before.
    int zahl = 0;
    while (zahl == 0)
        zahl = ZufallsZahl(100000);
    // The divisor must be a double: integer division would turn a draw such as 12345 into 0
    // instead of 0.12345.
    return zahl / 100000.0;
}

int TTeam::NewTeamID()
{
    std::atomic<int>& zaehler = IDCounter_Teams();
    int aktuell = zaehler.load();
    int id = 0;
    // The counter holds the next id to give, not the last one given: at 7 the caller gets 7 and
    // the counter moves to 8; at 0 the caller gets 1 and it moves to 2. If another thread moves it
    // in between, the exchange fails, reloads aktuell and the loop works out a new id, so two
    // threads cannot receive the same one.
    do {
        id = aktuell == 0 ? 1 : aktuell;
        // An id the readers refuse would make the tournament file unreadable: the counter
        // stays where it is and never turns round.
        if (!IDMitNachfolger(id)) {
            getDefaultLogger()->error(ModulTteam, QStringLiteral("Keine TeamID mehr frei (Zähler %1).").arg(aktuell),
                                      NXLCAT_NONE);
            return -1;
        }
    } while (!zaehler.compare_exchange_weak(aktuell, id + 1));

    TNxLogger* logger = getDefaultLogger();
    if (logger->isDebug())
        logger->debug(ModulTteam, QStringLiteral("Neue TeamID %1 erstellt.").arg(id), NXLCAT_NONE);
    return id;
}

bool TTeam::NeueIDsFrei(int aAnzahl)
{
    // 0 is never handed out: a counter at 0 hands out 1 first.
    const qint64 erste = std::max(IDCounter_Teams().load(), 1);
    // Added in 64 bits so that the sum cannot overflow near the top of the int range. With the
    // counter at 2147483645 two more ids fit, the counter then ending at 2147483647, but three do
    // not. A negative count is taken as 0.
    return erste + std::max(aAnzahl, 0) <= std::numeric_limits<int>::max();
}

bool TTeam::NeueIDsFreiSonstMelden(int aAnzahl)
{
    if (NeueIDsFrei(aAnzahl))
        return true;
    const QString text = QStringLiteral("Das Turnier hat keine freien Team-IDs mehr. Es wird kein Team hinzugefügt; "
                                        "die bisherigen Teams bleiben erhalten.");
    getDefaultLogger()->error(ModulTteam, text, NXLCAT_NONE);
    // The log entry above is written in any case; the prompt also needs a data hub with a prompt
    // port. It offers only OK, so the answer is dropped.
    if (const TDaten* daten = Daten(); daten && daten->Rueckfrage())
        (void)daten->Rueckfrage()->Bestaetigen(text, TRueckfrageKnoepfe::Ok);
    return false;
}

int TTeam::ZaehlerUeber(int aTeamID)
{
    std::atomic<int>& zaehler = IDCounter_Teams();
    int aktuell = zaehler.load();
    // Ends as soon as the counter is above aTeamID, whether raised here or by another thread. A
    // counter at 5 and id 9 give a counter of 10 and return 5. The largest int is left out because
    // aTeamID + 1 would overflow.
    while (aktuell <= aTeamID && aTeamID < std::numeric_limits<int>::max()
           && !zaehler.compare_exchange_weak(aktuell, aTeamID + 1)) {
    }
    return aktuell;
}

int TTeam::Ergebnis(int aRunde) const
{
    if (aRunde < 0 || static_cast<std::size_t>(aRunde) >= FErgebnisse.size())
        return NichtGespielt;
    return FErgebnisse[static_cast<std::size_t>(aRunde)];
}

void TTeam::SetErgebnis(int aRunde, int aErgebnis)
{
    if (aRunde < 0)
        return;
    const auto index = static_cast<std::size_t>(aRunde);
    // Rounds skipped by the growth must read as not played. Writing round 25 into 21 slots makes
    // 26, and rounds 21 to 24 get NichtGespielt.
    if (index >= FErgebnisse.size())
        FErgebnisse.resize(index + 1, NichtGespielt);
    FErgebnisse[index] = aErgebnis;
}

// Points of the played rounds among the opponents' rounds, and the games counted.
void TTeam::ZaehleErgebnisse(double aSieg, double aUnentschieden)
{
    // Reset first, so that repeated calls do not add up and a bye team ends with 0 points and 0
    // games.
    FPunkte = 0;
    FSpiele = 0;
    if (FTeamFreilos)
        return;
    // Led by the opponent entries, not by FErgebnisse: a result in a round without an opponent
    // entry is not counted.
    for (const TGegnerEintrag& eintrag : FGegner) {
        const int ergebnis = Ergebnis(eintrag.Runde);
        if (ergebnis == 1)
            FPunkte += aSieg;
        else if (ergebnis == 0)
            FPunkte += aUnentschieden;
        // A loss adds no points but still counts as a game, which lowers the average.
        if (ergebnis != NichtGespielt)
            ++FSpiele;
    }
}

void TTeam::BerechnePunkte()
{
    // Seed 1 gets 999 points, seed 2 gets 998. This path leaves FSpiele as it was, because the
    // results are not counted.
    if (FTopSeed != -1) {
        // A top seed always ranks first, the best seed highest.
        FPunkte = 1000 - FTopSeed;
        return;
    }
    ZaehleErgebnisse(1.0, 0.5);
}

void TTeam::BerechnePunkteGruppe()
{
    // Two wins, a draw and a loss give 5 points from 4 games. Unlike BerechnePunkte, a top seed
    // gets no special value here.
    ZaehleErgebnisse(2.0, 1.0);
}

void TTeam::BerechnePunkteMonsterDYP()
{
    // Counts wins, draws and losses separately because BerechnePunkteDurchschnittFair divides by
    // their sum. 3 wins, 1 draw and 2 losses give 7 points from 6 games.
    FPunkte = 0;
    FSpiele = 0;
    FSiege = 0;
    FUnentschieden = 0;
    FNiederlagen = 0;
    if (FTeamFreilos)
        return;
    for (const TGegnerEintrag& eintrag : FGegner) {
        const int ergebnis = Ergebnis(eintrag.Runde);
        if (ergebnis == 1)
            ++FSiege;
        else if (ergebnis == 0)
            ++FUnentschieden;
        else if (ergebnis == -1)
            ++FNiederlagen;
        if (ergebnis != NichtGespielt)
            ++FSpiele;
    }
    FPunkte = 2.0 * FSiege + FUnentschieden;
}

void TTeam::BerechnePunkteDurchschnitt()
{
    // Uses the points and games left by the last point method, including games added through
    // IncSpielanzahl: 7 points from 4 games give 1.75.
    FDurchschnitt = FSpiele > 0 ? FPunkte / FSpiele : 0.0;
}

void TTeam::BerechnePunkteDurchschnittFair(int aMaxSpiele)
{
    // A player with fewer than 70 % of the most games played is divided by 70 % of that number.
    double mindestens = 0.7 * aMaxSpiele;
    // Nobody has played yet; the divisor 1 avoids a division by zero.
    if (mindestens == 0.0)
        mindestens = 1.0;
    // Taken from wins, draws and losses rather than from FSpiele, so games added through
    // IncSpielanzahl do not count here.
    const int gespielt = FSiege + FUnentschieden + FNiederlagen;
    FFairerDurchschnitt = gespielt > mindestens ? FPunkte / gespielt : FPunkte / mindestens;
}

// Both Buchholz sums run over the opponents of the team's finished matches: an entry whose
// round has no result yet (paired, running, put back or restarted) is left out, as it is left
// out of the points. Judged by the result rather than by the current opponent, the sums do not
// depend on which of the unfinished matches a reload makes the current one, so the standings
// read the same before and after it. An opponent met twice counts twice.
const TTeam* TTeam::BuchholzGegner(const TGegnerEintrag& aEintrag) const
{
    if (!aEintrag.Gegner || Ergebnis(aEintrag.Runde) == NichtGespielt)
        return nullptr;
    return aEintrag.Gegner;
}

void TTeam::BerechneBuchholz_1()
{
    // Reads the points stored in the opponents, which must therefore be computed for all teams
    // first. Finished matches against teams with 3 and 2.5 points give 5.5; a running match
    // against a third team adds nothing.
    FBuchholz1 = 0;
    if (FTeamFreilos)
        return;
    for (const TGegnerEintrag& eintrag : FGegner) {
        if (const TTeam* gegner = BuchholzGegner(eintrag))
            FBuchholz1 += gegner->Punkte();
    }
}

// The standings compute every team's Buchholz 1 before any Buchholz 2.
void TTeam::BerechneBuchholz_2()
{
    FBuchholz2 = 0;
    if (FTeamFreilos)
        return;
    for (const TGegnerEintrag& eintrag : FGegner) {
        if (const TTeam* gegner = BuchholzGegner(eintrag))
            FBuchholz2 += gegner->Buchholz1();
    }
}

// Rebuilds the set and goal figures from the finished matches alone, without the opponent list or
// the stored results.
void TTeam::BerechneTorverhaeltnis()
{
    FSaetzePlus = 0;
    FSaetzeMinus = 0;
    FTorePlus = 0;
    FToreMinus = 0;
    if (FTeamFreilos)
        return;
    for (const TBeendetesSpiel& beendet : FBeendeteSpiele) {
        const TSpiel* spiel = beendet.Spiel;
        if (!spiel)
            continue;
        // The side this team played on decides which goals are its own. A match that names it on
        // neither side is skipped, so that foreign goals are not counted.
        const bool alsTeam1 = spiel->Team1() == this;
        const bool alsTeam2 = !alsTeam1 && spiel->Team2() == this;
        if (!alsTeam1 && !alsTeam2)
            continue;
        // As team 2 with sets of 5:7 and 6:6, the team gets 1 set won, 1 not won and 13:11 goals.
        for (const auto& [nummer, satz] : spiel->Saetze()) {
            const int eigene = alsTeam1 ? satz.ToreTeam1() : satz.ToreTeam2();
            const int andere = alsTeam1 ? satz.ToreTeam2() : satz.ToreTeam1();
            // A drawn set is a set not won.
            if (eigene > andere)
                ++FSaetzePlus;
            else
                ++FSaetzeMinus;
            FTorePlus += eigene;
            FToreMinus += andere;
        }
    }
}

void TTeam::BerechneGluecksfaktor()
{
    // Mean of the teams' averages. An empty list gives 0 through the divisor 1; a null entry adds
    // nothing to the sum but still counts in the divisor.
    const auto mittel = [](const std::vector<TTeam*>& teams) {
        double summe = 0;
        for (const TTeam* team : teams) {
            if (team)
                summe += team->Durchschnitt();
        }
        return summe / (teams.size() < 2 ? 1.0 : static_cast<double>(teams.size()));
    };
    // Positive when the partners were stronger on average than the opponents: partners at 1.25 and
    // opponents at 1.0 give 0.25. Both lists are filled through their accessors, not by
    // AddMDYPSpiel.
    FGluecksfaktor = mittel(FMDYPMitspieler) - mittel(FMDYPGegenspieler);
}

bool TTeam::HatGespieltGegen(const TTeam* aTeam) const
{
    if (!aTeam)
        return false;
    // Compares Teamnr, not the pointer or TeamID, so the numbers must be assigned before. The
    // result is not looked at: a pairing still unfinished counts as met.
    return std::any_of(FGegner.begin(), FGegner.end(), [aTeam](const TGegnerEintrag& eintrag) {
        return eintrag.Gegner && eintrag.Gegner->Teamnr() == aTeam->Teamnr();
    });
}

bool TTeam::IsBlockiert(const TSpiel* aSpiel) const
{
    if (FTeamFreilos)
        return false;
    // A team-competition entry is judged by its member list alone; FSpieler1 and FSpieler2 are not
    // asked.
    if (FMannschaft)
        return std::any_of(FTeamMitglieder.begin(), FTeamMitglieder.end(),
                           [aSpiel](const TSpieler* mitglied) { return mitglied && mitglied->IsBlockiert(aSpiel); });
    if (FSpieler1 && FSpieler1->IsBlockiert(aSpiel))
        return true;
    return !FEinzel && FSpieler2 && FSpieler2->IsBlockiert(aSpiel);
}

TSpieler* TTeam::GetTeamPartner(const TSpieler* aSpieler) const
{
    if (!aSpieler)
        return nullptr;
    // Null means either that the player is not in this pair or that the other place is empty. The
    // member list is not searched.
    if (FSpieler1 == aSpieler)
        return FSpieler2;
    if (FSpieler2 == aSpieler)
        return FSpieler1;
    return nullptr;
}

QString TTeam::GetDisziplinBezeichnung(int /*aSprache*/) const
{
    const TDisziplin* disziplin = DisziplinImSlotTteam(FDisziplinID);
    return disziplin ? disziplin->Bezeichnung() : QString();
}

int TTeam::Color() const
{
    // The first match wins: a marked team keeps the mark colour even when it has left, and a
    // barred team that is not registered shows grey.
    if (FTeamFreilos)
        return FarbeKeine;
    if (FMarkiert)
        return FarbeMarkiert;
    if (FAbgereist || !FAngemeldet)
        return FarbeGrau;
    if (FGesperrt)
        return FarbeGesperrt;
    return FarbeKeine;
}

QString TTeam::EndrundenPlatzierung() const
{
    const TDaten* daten = Daten();
    // Without a data hub the setting counts as off and FPlatzierung is shown.
    return EndrundenPlatzierung(daten && daten->Einstellungen().PlatzierungenFortlaufend());
}

QString TTeam::EndrundenPlatzierung(bool aPlatzierungenFortlaufend) const
{
    if (!aPlatzierungenFortlaufend)
        return QString::number(FPlatzierung) + QStringLiteral(". ");
    // Equal bounds of 3 give "3. ", bounds of 5 and 8 give "5.-8. ".
    if (FEndPlatzierungMin == FEndPlatzierungMax)
        return QString::number(FEndPlatzierungMin) + QStringLiteral(". ");
    return QStringLiteral("%1.-%2. ").arg(FEndPlatzierungMin).arg(FEndPlatzierungMax);
}

int TTeam::GetDurchschnittSpieldauer() const
{
    // Summed in 64 bits so that long lists cannot overflow. Slots of -1, 0, 300 and 301 give 601 /
    // 2 = 300.5, rounded to the even 300.
    qint64 summe = 0;
    int anzahl = 0;
    for (const int dauer : FSpielDauer) {
        if (dauer > 0) {
            summe += dauer;
            ++anzahl;
        }
    }
    if (anzahl == 0)
        return -1;
    return static_cast<int>(RundeBankers(static_cast<double>(summe) / anzahl));
}

void TTeam::SetSpieldauer(int aRunde, int aSpieldauer)
{
    if (aRunde < 0)
        return;
    const auto index = static_cast<std::size_t>(aRunde);
    // Slots added here are filled with 0, the initial ones with -1; the average skips both.
    if (index >= FSpielDauer.size())
        FSpielDauer.resize(index + 1, 0);
    FSpielDauer[index] = aSpieldauer;
}

QString TTeam::SpielerNamen(bool aVorn, bool aSnr, bool aKurz, bool aLiz, bool aSortname) const
{
    // The static GetName takes the pointer itself, so a missing first player needs no check here.
    // The second name comes from a member call and does need one. A single entry shows no second
    // name, even if FSpieler2 is set.
    QString namen = TSpieler::GetName(FSpieler1, aVorn, aSnr, aKurz, aLiz, aSortname);
    if (!FEinzel) {
        namen += Trenner;
        namen += FSpieler2 ? FSpieler2->GetName(aVorn, aSnr, aKurz, aLiz, aSortname)
                           : IdsText(QStringLiteral("IDS_416"));
    }
    return namen;
}

QString TTeam::GetTeamBezeichnung(bool aVorn, bool aSnr, bool aKurz, bool aLiz, bool aSortname, bool aTisch) const
{
    if (FTeamFreilos)
        return IdsText(QStringLiteral("IDS_82"));
    // The display flags passed in are ignored for a departed team's bye; the names appear in
    // brackets with every flag off.
    if (FAbgereistFreilos)
        return IdsText(QStringLiteral("IDS_417")) + QStringLiteral(" (") + SpielerNamen(false, false, false, false, false)
               + QLatin1Char(')');
    if (FMannschaft && !FMannschaftsname.isEmpty())
        return FMannschaftsname;

    QString bezeichnung = SpielerNamen(aVorn, aSnr, aKurz, aLiz, aSortname);
    // Type 0 adds no suffix, and the upper bound keeps a stored value outside the list away from
    // at().
    if (aTisch && FTischtyp > 0 && FTischtyp < TischtypNamenTteam().size())
        bezeichnung += QStringLiteral(" [") + TischtypNamenTteam().at(FTischtyp) + QLatin1Char(']');
    return bezeichnung;
}

QString TTeam::Teamname() const
{
    if (FTeamFreilos)
        return IdsText(QStringLiteral("IDS_82"));
    // The entry's own name needs FEinzel here as well, while GetTeamBezeichnung asks for
    // FMannschaft only. The display flags are the team's own fields, not parameters.
    if (FEinzel && FMannschaft && !FMannschaftsname.isEmpty())
        return FMannschaftsname;
    return SpielerNamen(FAnzSpielerVorname, FAnzSpielerNr, FAnzSpielerKurz, FAnzLizenz, false);
}

namespace {

// A player's name as TSpieler::GetName(aSpieler, true, false, false, false, false) gives it:
// first name, blank, surname; "N.N." without a player.
const QString OhneSpielerTteam = QStringLiteral("N.N.");

// Must match what VollerNameAnhaengenTteam appends; the 1 is the blank. A first name of 3 and a
// surname of 6 characters give 10. In TeamnameVoll a mismatch would cost memory or a second
// allocation but not change the text.
qsizetype VollerNameLaengeTteam(const TSpieler* aSpieler)
{
    return aSpieler ? aSpieler->Vorname().size() + 1 + aSpieler->Nachname().size() : OhneSpielerTteam.size();
}

void VollerNameAnhaengenTteam(QString& aZiel, const TSpieler* aSpieler)
{
    if (!aSpieler) {
        aZiel += OhneSpielerTteam;
        return;
    }
    aZiel += aSpieler->Vorname();
    aZiel += QLatin1Char(' ');
    aZiel += aSpieler->Nachname();
}

} // namespace

QString TTeam::TeamnameVoll() const
{
    // The bye team's and a team's own name are shared, not copied.
    if (FTeamFreilos)
        return IdsText(QStringLiteral("IDS_82"));
    if (FEinzel && FMannschaft && !FMannschaftsname.isEmpty())
        return FMannschaftsname;
    QString name;
    name.reserve(TeamnameVollLaenge());
    TeamnameVollAnhaengen(name);
    return name;
}

qsizetype TTeam::TeamnameVollLaenge() const
{
    if (FTeamFreilos)
        return IdsText(QStringLiteral("IDS_82")).size();
    // The branches follow the same order as TeamnameVollAnhaengen and have to change together with
    // it. A pair with a full name of 10 characters and no second player gives 10 + 3 + 4 = 17.
    if (!FEinzel)
        return VollerNameLaengeTteam(FSpieler1) + Trenner.size() + VollerNameLaengeTteam(FSpieler2);
    if (FMannschaft && !FMannschaftsname.isEmpty())
        return FMannschaftsname.size();
    return VollerNameLaengeTteam(FSpieler1);
}

void TTeam::TeamnameVollAnhaengen(QString& aZiel) const
{
    if (FTeamFreilos) {
        aZiel += IdsText(QStringLiteral("IDS_82"));
    } else if (!FEinzel) {
        VollerNameAnhaengenTteam(aZiel, FSpieler1);
        aZiel += Trenner;
        VollerNameAnhaengenTteam(aZiel, FSpieler2);
    } else if (FMannschaft && !FMannschaftsname.isEmpty()) {
        aZiel += FMannschaftsname;
    } else {
        VollerNameAnhaengenTteam(aZiel, FSpieler1);
    }
}

QString TTeam::GetTeamnameForXML(bool aHtml) const
{
    const auto name = [aHtml](const TSpieler* spieler) {
        if (!spieler)
            return QString();
        QString text = spieler->Nachname() + QStringLiteral(", ") + spieler->Vorname();
        if (aHtml && spieler->Spielernummer().startsWith(QLatin1String("ne-")))
            text += QStringLiteral(" *");
        return text;
    };
    // Surname first, and without a look at the bye flag, FEinzel or the entry's own name. A
    // missing first player leaves an empty text before the separator.
    QString text = name(FSpieler1);
    if (FSpieler2)
        text += Trenner + name(FSpieler2);
    return text;
}

void TTeam::AddMDYPSpiel(int aRunde, TTeam* aMitspieler, TTeam* aGegner1, TTeam* aGegner2)
{
    // The new game keeps KeinErgebnis until SetMDYPSpielErgebnis finds it by its round. Rounds are
    // not checked for duplicates, and only the first game of a round would receive the result.
    FMDYPSpiele.emplace_back(aRunde, aMitspieler, aGegner1, aGegner2);
}

void TTeam::SetMDYPSpielErgebnis(int aRunde, int aErgebnis)
{
    const auto it = std::find_if(FMDYPSpiele.begin(), FMDYPSpiele.end(),
                                 [aRunde](const TMonsterDYPSpiel& spiel) { return spiel.Runde() == aRunde; });
    if (it != FMDYPSpiele.end())
        it->SetErgebnis(aErgebnis);
}

int TTeam::GetMDYPSpieleMitSpieler(const TTeam* aMitspieler) const
{
    if (!aMitspieler)
        return 0;
    // Teams are compared by TeamID, unlike in HatGespieltGegen, which uses Teamnr.
    return static_cast<int>(std::count_if(FMDYPSpiele.begin(), FMDYPSpiele.end(), [aMitspieler](const TMonsterDYPSpiel& spiel) {
        return spiel.Mitspieler() && spiel.Mitspieler()->TeamID() == aMitspieler->TeamID();
    }));
}

int TTeam::GetMDYPSpieleGegenSpieler(const TTeam* aGegenspieler) const
{
    if (!aGegenspieler)
        return 0;
    const auto gleich = [aGegenspieler](const TTeam* team) { return team && team->TeamID() == aGegenspieler->TeamID(); };
    int anzahl = 0;
    // The given team may stand in either opponent place, so both are checked in each game.
    for (const TMonsterDYPSpiel& spiel : FMDYPSpiele)
        anzahl += (gleich(spiel.Gegenspieler1()) ? 1 : 0) + (gleich(spiel.Gegenspieler2()) ? 1 : 0);
    return anzahl;
}

QString TTeam::GetBezeichnung(int aEreignis) const
{
    QString ereignis;
    // The events 9, 12, 13 and 14 are the ones SetFromStatusStr replays; 51 shares the text of 14
    // but changes nothing there. An unknown event gives an empty text.
    switch (aEreignis) {
    case 9:
        ereignis = IdsText(QStringLiteral("IDS_89"));
        break;
    case 12:
        ereignis = IdsText(QStringLiteral("IDS_91"));
        break;
    case 13:
        ereignis = IdsText(QStringLiteral("IDS_93"));
        break;
    case 14:
    case 51:
        ereignis = IdsText(QStringLiteral("IDS_103"));
        break;
    default:
        return QString();
    }
    return GetDisziplinBezeichnung() + IdsText(QStringLiteral("IDS_88")) + TeamnameVoll() + ereignis;
}

QString TTeam::GetStatusStr(int aStatustyp) const
{
    // The discipline is the team's own slot; a search by label could meet a second
    // discipline of the same name.
    const TDaten* daten = Daten();
    // Without a data hub the line carries transaction number 0.
    const int transaktion = daten ? daten->AktuelleTransaktionsnummer() : 0;
    const QString trenner = QStringLiteral("###");
    // Five fields joined by ###: slot 2, event 9, transaction 17 and team id 5 give
    // 2###9###DBT17###5### followed by the description. Only the description holds free text such
    // as player names, and only it goes through BereinigeStatuswert.
    return QString::number(FDisziplinID) + trenner + QString::number(aStatustyp) + trenner + QStringLiteral("DBT")
           + QString::number(transaktion) + trenner + QString::number(FTeamID) + trenner
           + BereinigeStatuswert(GetBezeichnung(aStatustyp));
}

void TTeam::SetFromStatusStr(const TTurnierFortschritt& aStatus)
{
    // Sets the flags directly and writes no new status line. Event types not listed leave the team
    // unchanged.
    switch (aStatus.Statustyp()) {
    case 9:
        FAbgereist = true;
        break;
    case 12: {
        FAbgereist = false;
        // Back in time for the pre-paired next round: it plays that round again.
        const TDisziplin* disziplin = DisziplinImSlotTteam(FDisziplinID);
        TVorrunde* naechste = disziplin ? disziplin->NaechsteRunde() : nullptr;
        // A team that still has a current match is not added. The search before the insertion
        // keeps the team from standing in the round twice when the event is replayed again.
        if (naechste && !FAktSpiel) {
            std::vector<TTeam*>& teams = naechste->Teams();
            if (std::find(teams.begin(), teams.end(), this) == teams.end())
                teams.push_back(this);
        }
        break;
    }
    case 13:
        FAngemeldet = false;
        break;
    case 14:
        FAngemeldet = true;
        break;
    default:
        break;
    }
}
