/*
 * Builds the header and columns of the grid that assigns tables to rounds, and carries out the
 * clicks on it. BaueTischzuordnungSpalten turns the open disciplines into cells that carry a
 * discipline and a round type; the column and cell toggles take that pair back and change the
 * tables through Zuweisen. TischtypPasst decides whether a table may be assigned, while clearing
 * does not ask it. Changes to a table's own flags and new tables are recorded through Ausfuehren
 * once the table has its new values. Cells and returned lists hold plain pointers, so they must
 * not outlive the disciplines and tables.
 */
#include "engines/tischzuordnung.h"

#include <algorithm>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "model/ports/irueckfrageport.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/xmlfunktionen.h"
#include "utility/nxlogging.h"

namespace {

const QString kModulTischzuordnung = QStringLiteral("Tischzuordnung");

constexpr int SlotDY = 10;
constexpr int SlotGD = 11;
constexpr int SlotGE = 12;
constexpr int KategorieGemeinsamTischzuordnung = 5;
constexpr int BreiteRunde = 50;

QString Text(const QString& aID, TSprache aSprache)
{
    return TTextKatalog::Text(TischzuordnungKontext, aID, aSprache);
}

// Without a backup controller the action is dropped silently; the change already made to the table
// stays in memory.
void Ausfuehren(TTisch& aTisch, int aAktion)
{
    const TDatenbankAktion aktion(&aTisch, aAktion);
    if (TBackupController* controller = GBackupController())
        controller->AktionAusfuehren(aktion);
}

// A per-table-type preliminary of a multitable tournament: the only disciplines with a table
// type of their own.
bool IstTischtypVorrunde(const TDisziplin& aDisziplin, bool aMultitable)
{
    return aMultitable && aDisziplin.Kategorie() == KategorieGemeinsamTischzuordnung;
}

// Whether the discipline in aSlot plays its own preliminary round on the tables.
bool HatVorrundenspalte(const TTurnier& aTurnier, const TDisziplin& aDisziplin, int aSlot)
{
    // A finished preliminary has no column, whatever its slot and the tournament's settings.
    if (aDisziplin.VorrundeBeendet())
        return false;
    // In a multitable tournament the slot alone decides, so the common-preliminary settings below
    // are not asked.
    if (aTurnier.MultiTableTurnier())
        return aSlot >= TTurnier::ErsterFreierSlot;
    if (aSlot >= TTurnier::ErsterFreierSlot)
        return true;
    // A common singles preliminary is shown once, under slot 12; the other singles slots below
    // ErsterFreierSlot get no preliminary column of their own.
    if (aDisziplin.Einzel() && aTurnier.GemeinsameVorrundeEinzel())
        return aSlot == SlotGE;
    // The common doubles preliminary can stand under slot 10 or slot 11.
    if (!aDisziplin.Einzel() && aTurnier.GemeinsameVorrundeDoppel())
        return aSlot == SlotDY || aSlot == SlotGD;
    return true;
}

QString Disziplinkopf(const TTurnier& aTurnier, const TDisziplin& aDisziplin)
{
    // Table type 1 gives "Leo-E" for singles and "Leo-D" for doubles.
    if (IstTischtypVorrunde(aDisziplin, aTurnier.MultiTableTurnier()))
        return TischtypKurzname(aDisziplin.Tischtyp())
               + (aDisziplin.Einzel() ? QStringLiteral("-E") : QStringLiteral("-D"));
    return aDisziplin.Bezeichnung();
}

// Passes the discipline's state as it is at the moment of the change. The result is what the
// toggles return or add up as changes.
bool Zuweisen(TTisch& aTisch, const TDisziplin& aDisziplin, int aRundentyp, bool aZugewiesen)
{
    return aTisch.DisziplinZuweisen(aDisziplin.ID(), aRundentyp, aZugewiesen, DisziplinstandVon(&aDisziplin));
}

} // namespace

TTischzuordnungSpalten BaueTischzuordnungSpalten(const TTurnier& aTurnier, TSprache aSprache)
{
    TTischzuordnungSpalten spalten;
    struct TFest {
        const char* ID;
        int Breite;
    };
    // The order must match TTischzuordnungSpalte, whose values are the positions these cells get
    // in Spalten.
    constexpr TFest feste[] = {{"Tischnr", 75}, {"Tischtyp", 150}, {"Aktiv", 50}, {"Kamera", 50}};
    for (const TFest& fest : feste) {
        TTischeSpalte zelle;
        zelle.Spaltenname = Text(QString::fromLatin1(fest.ID), aSprache);
        zelle.Spaltenhoehe = 2;
        // Read before the push, the size is the index the new column is about to get.
        zelle.ErsteSpalte = static_cast<int>(spalten.Spalten.size());
        spalten.Breiten.push_back(fest.Breite);
        spalten.Spalten.push_back(zelle);
        spalten.Kopfzellen.push_back(zelle);
    }

    // Indexed by round type: 0 is the preliminary, and a bracket's id plus one gives its name.
    // TKORunde::StarteSpiele asks for free tables with the same offset, so both must change
    // together.
    const QString rundenIDs[] = {QStringLiteral("Vorrunde"), QStringLiteral("Profi"), QStringLiteral("Amateur"),
                                 QStringLiteral("Neulinge")};
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        TDisziplin* disziplin = aTurnier.Disziplin(slot);
        if (!disziplin || disziplin->Beendet())
            continue;
        std::vector<int> runden;
        if (HatVorrundenspalte(aTurnier, *disziplin, slot))
            runden.push_back(0);
        for (int ko = 0; ko < 3; ++ko) {
            const TKORunde* runde = disziplin->KORunde(ko);
            if (runde && !runde->Beendet())
                runden.push_back(ko + 1);
        }
        // Without an open round the discipline gets no header cell, which would otherwise span
        // zero columns.
        if (runden.empty())
            continue;
        // The discipline cell goes into Kopfzellen only, so its start is the index of the round
        // column pushed next. If the first open discipline has a preliminary and two brackets, its
        // cell starts at 4 and spans 3, and the next discipline starts at 7.
        TTischeSpalte kopf;
        kopf.Spaltenname = Disziplinkopf(aTurnier, *disziplin);
        kopf.Spaltenbreite = static_cast<int>(runden.size());
        kopf.ErsteSpalte = static_cast<int>(spalten.Spalten.size());
        kopf.Disziplin = disziplin;
        spalten.Kopfzellen.push_back(kopf);
        for (int rundentyp : runden) {
            TTischeSpalte zelle;
            zelle.Spaltenname = Text(rundenIDs[rundentyp], aSprache);
            zelle.ErsteSpalte = static_cast<int>(spalten.Spalten.size());
            zelle.ErsteZeile = 1;
            zelle.Disziplin = disziplin;
            zelle.Rundentyp = rundentyp;
            spalten.Breiten.push_back(BreiteRunde);
            spalten.Spalten.push_back(zelle);
            spalten.Kopfzellen.push_back(zelle);
        }
    }
    return spalten;
}

QString TischtypKurzname(int aTischtyp)
{
    static const QStringList namen{QStringLiteral("Std"), QStringLiteral("Leo"), QStringLiteral("Ull"),
                                   QStringLiteral("Let"), QStringLiteral("Tor"), QStringLiteral("Bon"),
                                   QStringLiteral("Rob"), QStringLiteral("Gar"), QStringLiteral("War")};
    return namen.value(aTischtyp);
}

const QStringList& TischtypNamen()
{
    static const QStringList namen{QStringLiteral("Standard"), QStringLiteral("Leonhart"), QStringLiteral("Ullrich"),
                                   QStringLiteral("Lettner"),  QStringLiteral("Tornado"),  QStringLiteral("Bonzini"),
                                   QStringLiteral("Roberto Sport"), QStringLiteral("Garlando"), QStringLiteral("Beast"),
                                   QStringLiteral("Guardian"), QStringLiteral("Warrior")};
    return namen;
}

TDisziplinstand DisziplinstandVon(const TDisziplin* aDisziplin)
{
    TDisziplinstand stand;
    if (!aDisziplin)
        return stand;
    stand.Vorhanden = true;
    stand.Bezeichnung = aDisziplin->Bezeichnung();
    stand.Einzel = aDisziplin->Einzel();
    stand.Gestartet = aDisziplin->Gestartet();
    stand.VorrundeBeendet = aDisziplin->VorrundeBeendet();
    // A missing bracket keeps the default entry; the leading true marks one that exists.
    for (int id = 0; id < 3; ++id) {
        if (const TKORunde* runde = aDisziplin->KORunde(id))
            stand.KORunden[static_cast<std::size_t>(id)] = {true, runde->Gestartet(), runde->Beendet()};
    }
    return stand;
}

bool TischtypPasst(const TTisch& aTisch, const TDisziplin& aDisziplin, bool aMultitable)
{
    return !IstTischtypVorrunde(aDisziplin, aMultitable) || aTisch.TischTypID() == aDisziplin.Tischtyp();
}

// Null and inactive tables are skipped, so an empty list or one without an active table that fits
// counts as full. An assigned table counts as assigned even if its type does not fit.
bool SpalteVollZugeordnet(const std::vector<TTisch*>& aTische, const TDisziplin& aDisziplin, int aRundentyp,
                          bool aMultitable)
{
    return std::all_of(aTische.begin(), aTische.end(), [&](const TTisch* tisch) {
        return !tisch || !tisch->Aktiv() || tisch->Zuordnung(aDisziplin.ID(), aRundentyp)
               || !TischtypPasst(*tisch, aDisziplin, aMultitable);
    });
}

int SpalteUmschalten(const std::vector<TTisch*>& aTische, const TDisziplin& aDisziplin, int aRundentyp,
                     bool aMultitable)
{
    // Decided once before the loop, because each assignment made there could change the answer.
    // With two of three active tables assigned, the first click assigns the third (1 change) and
    // the next click clears all three (3 changes).
    const bool voll = SpalteVollZugeordnet(aTische, aDisziplin, aRundentyp, aMultitable);
    int aenderungen = 0;
    for (TTisch* tisch : aTische) {
        if (!tisch || !tisch->Aktiv())
            continue;
        const bool zugeordnet = tisch->Zuordnung(aDisziplin.ID(), aRundentyp);
        // In a full column no active, fitting table is unassigned, so a clearing click never
        // assigns anything. In a column that is not full, the tables already assigned stay as they
        // are.
        if (!zugeordnet && TischtypPasst(*tisch, aDisziplin, aMultitable))
            aenderungen += Zuweisen(*tisch, aDisziplin, aRundentyp, true) ? 1 : 0;
        else if (zugeordnet && voll)
            aenderungen += Zuweisen(*tisch, aDisziplin, aRundentyp, false) ? 1 : 0;
    }
    return aenderungen;
}

bool ZelleUmschalten(TTisch& aTisch, const TDisziplin& aDisziplin, int aRundentyp, bool aMultitable)
{
    if (!aTisch.Aktiv())
        return false;
    // Clearing comes before the type check, so an assignment to a table of another type can be
    // removed here but not set again.
    if (aTisch.Zuordnung(aDisziplin.ID(), aRundentyp))
        return Zuweisen(aTisch, aDisziplin, aRundentyp, false);
    return TischtypPasst(aTisch, aDisziplin, aMultitable) && Zuweisen(aTisch, aDisziplin, aRundentyp, true);
}

void AktivUmschalten(TTisch& aTisch)
{
    aTisch.SetAktiv(!aTisch.Aktiv());
    // Cleared in both directions: a table that is switched on again starts without assignments.
    // The single action follows both changes so that it covers them together.
    aTisch.SetDisziplinen({});
    Ausfuehren(aTisch, AKTION_TISCH_AKTUALISIEREN);
}

bool KameraUmschalten(TTisch& aTisch)
{
    if (!aTisch.Aktiv())
        return false;
    aTisch.BevorzugterTischUmschalten();
    Ausfuehren(aTisch, AKTION_TISCH_AKTUALISIEREN);
    return true;
}

std::vector<TTisch*> TischeHinzufuegen(int aAnzahl, int aErsteNummer, int aTischtyp)
{
    std::vector<TTisch*> neue;
    TDaten* daten = Daten();
    if (!daten || aAnzahl <= 0)
        return neue;
    // A table takes its id from the counter; one the readers refuse (or none) would make the
    // file unreadable. All or none: a part of the tables asked for would leave the director
    // with numbers that do not follow the start number given.
    if (!IDsFrei(IDCounter_Tische(), aAnzahl)) {
        // The refusal is logged as well as shown, so it leaves a trace when no prompt port is set.
        const QString text = QStringLiteral("Das Turnier hat nicht mehr genug freie Tisch-IDs für die neuen Tische. Es wird "
                                            "kein Tisch hinzugefügt; die bisherigen Tische bleiben erhalten.");
        if (TNxLogger* logger = getDefaultLogger())
            logger->error(kModulTischzuordnung, text, NXLCAT_NONE);
        if (IRueckfragePort* rueckfrage = daten->Rueckfrage())
            (void)rueckfrage->Bestaetigen(text, TRueckfrageKnoepfe::Ok);
        return neue;
    }
    // The numbers are consecutive, so a start above the highest existing number, as
    // PruefeStartTischnummer returns it, keeps them all unique.
    for (int i = 0; i < aAnzahl; ++i) {
        auto tisch = std::make_unique<TTisch>(aErsteNummer + i);
        // A type id outside the list gets the first name, "Standard".
        tisch->SetTischTyp(TischtypNamen().value(aTischtyp, TischtypNamen().first()));
        tisch->SetTischTypID(aTischtyp);
        tisch->SetAktiv(true);
        tisch->SetBevorzugterTisch(false);
        // Ownership passes to the data hub here. From now on only the returned pointer may be
        // used, and the caller receives it without owning the table.
        TTisch* neu = daten->AddTisch(std::move(tisch));
        Ausfuehren(*neu, AKTION_TISCH_ERSTELLEN);
        neue.push_back(neu);
    }
    return neue;
}

// With 12 as the highest number, "20" stays 20, while "5" and "abc" both give 13. Without tables
// the highest counts as 0, so "0" or a negative number gives 1.
int PruefeStartTischnummer(const QString& aText)
{
    int hoechste = 0;
    if (const TDaten* daten = Daten()) {
        for (const auto& tisch : daten->TischListe())
            hoechste = std::max(hoechste, tisch->Tischnummer());
    }
    bool ok = false;
    // toInt also fails on an empty text and on a number beyond the int range; both then count as
    // 1.
    int nummer = aText.trimmed().toInt(&ok);
    if (!ok)
        nummer = 1;
    return nummer <= hoechste ? hoechste + 1 : nummer;
}
