/*
 * Builds a player's display and export texts and keeps the table of teams per discipline slot.
 * AddTeam and RemoveTeam change FTeams, FDisziplinen and their two counters together, while
 * GetTeam, IsBlockiert and the placement call work on the same table. The knock-out team lives
 * apart in FMDYPKOTeam and touches neither table nor counters. Texts that depend on the tournament
 * fetch it through Daten() at each call and cope with there being none.
 */
#include "model/tspieler.h"

#include <QStringList>

#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "model/tteam.h"
#include "model/tturnier.h"

namespace {

// One export cell: an equals sign and the text in double quotes (inner quotes doubled, so
// that the cell reads back as one).
QString CSVZelle(const QString& aText)
{
    QString text = aText;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    // Spreadsheets read ="007" as a formula that yields text, so leading zeros of a number
    // survive.
    return QStringLiteral("=\"") + text + QLatin1Char('"');
}

} // namespace

TSpieler::TSpieler() = default;

TSpieler::~TSpieler() = default;

// Copying is deleted for this class, so the fields are listed by hand: a new register field keeps
// its old value here until it is added. Empty values of aQuelle overwrite filled ones too.
void TSpieler::UebernehmeStammdaten(const TSpieler& aQuelle)
{
    FVorname = aQuelle.FVorname;
    FNachname = aQuelle.FNachname;
    FSpielernummer = aQuelle.FSpielernummer;
    FLizenznummer = aQuelle.FLizenznummer;
    FLizenz = aQuelle.FLizenz;
    FGeschlecht = aQuelle.FGeschlecht;
    FKategorie = aQuelle.FKategorie;
    FVerein = aQuelle.FVerein;
    FVereinssitz = aQuelle.FVereinssitz;
    FOrganisation = aQuelle.FOrganisation;
    FMitgliedsstatus = aQuelle.FMitgliedsstatus;
    FGeburtsjahr = aQuelle.FGeburtsjahr;
    FGeburtsdatum = aQuelle.FGeburtsdatum;
    FNationalitaet = aQuelle.FNationalitaet;
    FNationKurz = aQuelle.FNationKurz;
    FBearbeitungGesperrt = aQuelle.FBearbeitungGesperrt;
    FGesperrt = aQuelle.FGesperrt;
    FErstellDatum = aQuelle.FErstellDatum;
    FDBTimestamp = aQuelle.FDBTimestamp;
    FTemporaer = aQuelle.FTemporaer;
    FOnline = aQuelle.FOnline;
    FOnlineTeamID = aQuelle.FOnlineTeamID;
    FNTVBNummer = aQuelle.FNTVBNummer;
    FNTVBVerein = aQuelle.FNTVBVerein;
}

// For Anna Beispiel, aVorn gives "Anna Beispiel", with aSortname "Beispiel, Anna", with aKurz "A.
// Beispiel" and with both "Beispiel, A.". Without aVorn the surname stands alone, and aKurz and
// aSortname have no effect.
QString TSpieler::GetName(const TSpieler* aSpieler, bool aVorn, bool aSnr, bool aKurz, bool aLiz, bool aSortname)
{
    if (!aSpieler)
        return QStringLiteral("N.N.");

    QString name = aSpieler->FNachname;
    if (aVorn && aKurz) {
        const QString initiale = aSpieler->FVorname.left(1).toUpper();
        name = aSortname ? aSpieler->FNachname + QStringLiteral(", ") + initiale + QLatin1Char('.')
                         : initiale + QStringLiteral(". ") + aSpieler->FNachname;
    } else if (aVorn) {
        name = aSortname ? aSpieler->FNachname + QStringLiteral(", ") + aSpieler->FVorname
                         : aSpieler->FVorname + QLatin1Char(' ') + aSpieler->FNachname;
    }

    if (aSnr) {
        const TDaten* daten = Daten();
        const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
        // With no tournament loaded the player number is shown, as in a tournament that is not
        // ITSF. Only an ITSF tournament shows the licence number, or "(ohne)" when it is empty.
        if (!turnier || !turnier->ITSFTurnier())
            name += QStringLiteral(" (") + aSpieler->FSpielernummer + QLatin1Char(')');
        else if (aSpieler->FLizenznummer.isEmpty())
            name += QStringLiteral(" (ohne)");
        else
            name += QStringLiteral(" (") + aSpieler->FLizenznummer + QLatin1Char(')');
    }

    // This comes after the number, so both brackets can appear, as in "Beispiel (123) (A)". An
    // empty licence and the licence "Z" add nothing.
    if (aLiz && !aSpieler->FLizenz.isEmpty() && aSpieler->FLizenz != QLatin1String("Z"))
        name += QStringLiteral(" (") + aSpieler->FLizenz + QLatin1Char(')');
    return name;
}

QString TSpieler::GetDisziplinenStr() const
{
    const TDaten* daten = Daten();
    const TTurnier* turnier = daten ? daten->Turnier() : nullptr;
    if (!turnier)
        return QString();
    QStringList namen;
    // The names come out in ascending slot order. A slot that is marked but has no discipline in
    // the tournament is passed over, so no empty name gets between the commas.
    for (int slot = 0; slot < AnzahlSlots; ++slot) {
        if (!FDisziplinen[Index(slot)])
            continue;
        if (const TDisziplin* disziplin = turnier->Disziplin(slot))
            namen.append(disziplin->Bezeichnung());
    }
    return namen.join(QStringLiteral(", "));
}

QString TSpieler::GetKategorieStr() const
{
    switch (FKategorie) {
    case 2:
        return QStringLiteral("D");
    case 3:
        return QStringLiteral("S");
    case 4:
        return QStringLiteral("J");
    default:
        return QStringLiteral("H");
    }
}

QString TSpieler::GetAsCSVStr() const
{
    // A category outside 1 to 4 gives an empty cell, as the status cell does for other values.
    QString kategorie;
    // The range is tested first because GetKategorieStr would turn 0 into "H".
    if (FKategorie >= 1 && FKategorie <= 4)
        kategorie = FKategorie == 1 ? QStringLiteral("H") : GetKategorieStr();

    QString status;
    switch (FMitgliedsstatus) {
    case 1:
        status = QStringLiteral("Aktiv");
        break;
    case 2:
        status = QStringLiteral("Passiv");
        break;
    case -1:
        status = QStringLiteral("unbekannt");
        break;
    default:
        break;
    }

    // The order here is the column order of the export. Empty values still give a cell, so each
    // line has twelve cells and the columns stay aligned.
    const QStringList zellen{CSVZelle(FNachname),
                             CSVZelle(FVorname),
                             CSVZelle(QString::number(ID())),
                             CSVZelle(FSpielernummer),
                             CSVZelle(FLizenznummer),
                             CSVZelle(FGeschlecht ? QStringLiteral("M") : QStringLiteral("W")),
                             CSVZelle(kategorie),
                             CSVZelle(FVerein),
                             CSVZelle(FVereinssitz),
                             CSVZelle(FOrganisation),
                             CSVZelle(status),
                             CSVZelle(QString::number(FGeburtsjahr))};
    return zellen.join(QLatin1Char('\t'));
}

// With aMDYPKOTeam set, only the separate pointer changes and aDisziplin may be null. Otherwise a
// null discipline or an ID outside 0 to 26 leaves the player as it was. Starting empty, a team in
// slot 3 and another in slot 11 give two teams but one discipline.
void TSpieler::AddTeam(TTeam* aTeam, const TDisziplin* aDisziplin, bool aMDYPKOTeam)
{
    if (aMDYPKOTeam) {
        FMDYPKOTeam = aTeam;
        return;
    }
    if (!aDisziplin || !GueltigerSlot(aDisziplin->ID()))
        return;
    const int slot = aDisziplin->ID();
    // Only a free slot raises the count, so replacing a team does not count it twice.
    if (!FTeams[Index(slot)])
        ++FAnzahlTeams;
    FTeams[Index(slot)] = aTeam;
    if (slot == SlotGD || slot == SlotGE)
        return;
    // SetDisziplinen can have set the flag before, without touching the counter; the discipline is
    // then not counted here.
    if (!FDisziplinen[Index(slot)])
        ++FAnzahlDiszip;
    FDisziplinen[Index(slot)] = true;
}

bool TSpieler::RemoveTeam(int aDisziplinID, const TTeam* aTeam)
{
    if (!GueltigerSlot(aDisziplinID) || !aTeam)
        return false;
    // A reference to the array element, so that clearing it below empties the slot itself and not
    // a copy of the pointer.
    TTeam*& eintrag = FTeams[Index(aDisziplinID)];
    // Teams are matched by TeamID, not by address, so a different object with the same id also
    // clears the slot.
    if (!eintrag || eintrag->TeamID() != aTeam->TeamID())
        return false;
    eintrag = nullptr;
    --FAnzahlTeams;
    // The mirror of AddTeam: the common preliminary slots never counted as a discipline.
    if (aDisziplinID != SlotGD && aDisziplinID != SlotGE && FDisziplinen[Index(aDisziplinID)]) {
        FDisziplinen[Index(aDisziplinID)] = false;
        --FAnzahlDiszip;
    }
    return true;
}

TTeam* TSpieler::GetTeam(int aDisziplinID, bool aMDYPKOTeam) const
{
    // aDisziplinID is ignored in this case.
    if (aMDYPKOTeam)
        return FMDYPKOTeam;
    return GueltigerSlot(aDisziplinID) ? FTeams[Index(aDisziplinID)] : nullptr;
}

bool TSpieler::IsBlockiert(const TSpiel* aSpiel) const
{
    for (const TTeam* team : FTeams) {
        // The match aSpiel itself does not block, so a player can be checked for a match that is
        // already running on his own team.
        if (team && team->SpieltGerade() && (!aSpiel || team->AktSpiel() != aSpiel))
            return true;
    }
    return false;
}

void TSpieler::SetMonsterDYPEndrundenPlatzierung(int aPlatz, bool aAusgeschieden)
{
    // The placement goes to the team in the player's own slot, not to FMDYPKOTeam. With an empty
    // slot nothing happens.
    if (TTeam* team = FTeams[Index(SlotDY)]) {
        team->SetPlatzierung(aPlatz);
        team->SetAusgeschieden(aAusgeschieden);
    }
}
