/*
 * Holds the state of one hall table and tells others when it changes: a setter with an audience
 * stores its value first, then calls the display port or the main window if there is one. The
 * matrix FDisziplinen is what the assignment methods share: DisziplinZuweisen writes it, while
 * GetZugeordnet, DisziplinMenueEintraege and the free function TischBelegung read it. Occupation,
 * running match and discipline are separate fields; no setter here adjusts the other two, so
 * whoever moves a match sets all three. Data hub, controllers and display may each be absent, and
 * the steps that need them are then skipped.
 */
#include "model/ttisch.h"

#include <algorithm>

#include <utility>

#include "engines/tbackupcontroller.h"
#include "engines/tturniercontroller.h"
#include "model/idstext.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/ispielpanelablageport.h"
#include "model/ports/ispielpanelport.h"
#include "model/ports/itischanzeigeport.h"
#include "model/ports/iuebersichtport.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tdatenbankaktion.h"
#include "model/tspiel.h"
#include "model/tturnier.h"
#include "model/xmlfunktionen.h"

namespace {

constexpr int SlotGDTtisch = 11;
constexpr int SlotGETtisch = 12;
constexpr int SlotDYTtisch = 10;

bool GueltigeZuordnung(int aDisziplinID, int aRundenart)
{
    return aDisziplinID >= 0 && aDisziplinID < TTisch::AnzahlDisziplinen && aRundenart >= 0
        && aRundenart < TTisch::AnzahlRundenarten;
}

// The tournament's database id as the table keeps it: its low 32 bits.
int AktuelleTurnierIDTtisch()
{
    // Without a data hub or a tournament the result is -1. An id of -1 also stays -1 through the
    // casts, and 4294967301 (2^32 + 5) becomes 5.
    const TDaten* daten = Daten();
    if (!daten || !daten->Turnier())
        return -1;
    return static_cast<qint32>(static_cast<quint32>(daten->Turnier()->ID() & 0xFFFFFFFF));
}

bool HulkModus()
{
    const TDaten* daten = Daten();
    return daten && daten->Einstellungen().HulkModus();
}

} // namespace

TTischBelegung TischBelegung(const std::vector<std::unique_ptr<TTisch>>& aTische, int aDisziplinID, int aRundenart)
{
    // The single round kind is wrapped in a list so that both overloads count by the same rule.
    return TischBelegung(aTische, aDisziplinID, std::vector<int>{aRundenart});
}

TTischBelegung TischBelegung(const std::vector<std::unique_ptr<TTisch>>& aTische, int aDisziplinID,
                             const std::vector<int>& aRundenarten)
{
    TTischBelegung belegung;
    // Each entry must hold a table, as the pointers are used without a null check.
    for (const auto& tisch : aTische) {
        // A round kind listed twice changes nothing, one out of range matches no table, and an
        // empty list leaves both counts at 0.
        const bool zugeordnet = std::any_of(aRundenarten.begin(), aRundenarten.end(),
                                            [&](int aArt) { return tisch->Zuordnung(aDisziplinID, aArt); });
        // The lock plays no part here: a locked table without a match still counts as free.
        if (!tisch->Aktiv() || !zugeordnet)
            continue;
        (tisch->Belegt() ? belegung.Belegt : belegung.Frei) += 1;
    }
    return belegung;
}

TTisch::TTisch(int aTischnummer)
    : TTisch(aTischnummer, NaechsteID(IDCounter_Tische()))
{
}

// The tournament id is read once, at construction; a later change of tournament reaches the table
// only through SetTurnierID.
TTisch::TTisch(int aTischnummer, int aTischID)
    : FTischID(aTischID)
    , FTischnummer(aTischnummer)
    , FTischTyp(QStringLiteral("Standard"))
    , FTurnierID(AktuelleTurnierIDTtisch())
{
}

// FAnzeige is cleared before the call, so whatever TischFreigegeben sets off finds a table without
// a display.
TTisch::~TTisch()
{
    // The rows showing the table must not reach it afterwards.
    if (ITischAnzeigePort* anzeige = std::exchange(FAnzeige, nullptr))
        anzeige->TischFreigegeben();
}

void TTisch::SetGesperrt(bool aValue)
{
    // Stored before the port is called, because Nummernfarbe and Freitext both read it. An
    // unchanged value still refreshes the rows.
    FGesperrt = aValue;
    if (FAnzeige) {
        FAnzeige->SetNummernfarbe(Nummernfarbe(HulkModus()));
        FAnzeige->SetFreitext(Freitext());
    }
}

void TTisch::SetBelegt(bool aValue)
{
    // An unchanged value ends here, so swapping two occupied tables in TischeTauschen causes no
    // recount.
    if (FBelegt == aValue)
        return;
    // The new value must stand before the main window is told. Spiel() may still be the old one at
    // that moment: TischeTauschen changes the occupation first and the match afterwards.
    FBelegt = aValue;
    // Every way a table is taken or freed (a start, a result, a restore, a client's replay)
    // passes here, so the counters of free and occupied tables follow from this one place.
    if (const TDaten* daten = Daten(); daten && daten->Hauptfenster())
        daten->Hauptfenster()->TischBelegungGeaendert();
}

void TTisch::SetBevorzugterTisch(bool aValue)
{
    FBevorzugterTisch = aValue;
    if (FAnzeige)
        FAnzeige->SetNummernfarbe(Nummernfarbe(HulkModus()));
}

void TTisch::SetSpiel(TSpiel* aSpiel)
{
    // Clearing the match resets the cached SpielID but leaves the history as it is.
    FSpiel = aSpiel;
    if (aSpiel) {
        FSpielID = aSpiel->SpielID();
        AddSpielHistorie(aSpiel);
    } else {
        FSpielID = -1;
    }
}

void TTisch::AddSpielHistorie(TSpiel* aSpiel)
{
    // Duplicates are kept: a match swapped to another table and back stands here twice. The
    // pointers are stored as given, null included.
    FTischHistorie.push_back(aSpiel);
}

bool TTisch::Zuordnung(int aDisziplinID, int aRundenart) const
{
    // The range check has to come first: && stops there, so slot 27 or round kind 4 never indexes
    // the array.
    return GueltigeZuordnung(aDisziplinID, aRundenart) && FDisziplinen[aDisziplinID][aRundenart];
}

void TTisch::SetZuordnung(int aDisziplinID, int aRundenart, bool aValue)
{
    if (GueltigeZuordnung(aDisziplinID, aRundenart))
        FDisziplinen[aDisziplinID][aRundenart] = aValue;
}

int TTisch::ErsteZugeordneteDisziplin() const
{
    for (int d = 0; d < AnzahlDisziplinen; ++d) {
        for (bool flag : FDisziplinen[d]) {
            if (flag)
                return d;
        }
    }
    return -1;
}

QList<QList<int>> TTisch::GetZuordnungenAsArray() const
{
    QList<QList<int>> zeilen;
    zeilen.reserve(AnzahlDisziplinen);
    for (const auto& zeile : FDisziplinen) {
        QList<int> werte;
        werte.reserve(AnzahlRundenarten);
        for (bool flag : zeile)
            werte.append(flag ? -1 : 0);
        zeilen.append(std::move(werte));
    }
    return zeilen;
}

bool TTisch::GetZugeordnet(const TDisziplinstaende& aStaende) const
{
    if (!FAktiv)
        return false;
    for (int d = 0; d < AnzahlDisziplinen; ++d) {
        const TDisziplinstand& stand = aStaende[d];
        if (!stand.Vorhanden || !stand.Gestartet)
            continue;
        // A running preliminary round without its flag does not end the test; the knock-out rounds
        // of the same discipline are still looked at.
        if (!stand.VorrundeBeendet && FDisziplinen[d][RundenartVorrunde])
            return true;
        // KORunden starts at 0 while round kind 0 is the preliminary round, hence k + 1: the
        // newcomer round is KORunden[2] and flag 3.
        for (int k = 0; k < 3; ++k) {
            const TKORundenstand& ko = stand.KORunden[k];
            if (ko.Vorhanden && ko.Gestartet && !ko.Beendet && FDisziplinen[d][k + 1])
                return true;
        }
    }
    return false;
}

int TTisch::Nummernfarbe(bool aHulkModus) const
{
    // The order of the tests is the precedence: a table both locked and preferred shows the locked
    // colour, and the preferred one returns on unlocking because both flags are kept.
    if (FGesperrt)
        return FarbeGesperrt;
    if (FBevorzugterTisch)
        return FarbeBevorzugt;
    return aHulkModus ? FarbeFreiHulk : FarbeFrei;
}

QString TTisch::Freitext() const
{
    return IdsText(FGesperrt ? QStringLiteral("IDS_84") : QStringLiteral("IDS_81"));
}

void TTisch::Translate()
{
    if (FAnzeige) {
        // The text area shows "Gesperrt" while the table is locked, so the lock is kept.
        FAnzeige->SetFreitext(Freitext());
        if (FAnzeige->HatMenue())
            FAnzeige->SetMenueTexte(IdsText(QStringLiteral("IDS_73")), IdsText(QStringLiteral("IDS_75")),
                                    IdsText(QStringLiteral("IDS_181")));
    }
    const TTurnierController* controller = GTurnierController();
    ISpielPanelAblagePort* ablage = controller ? controller->PanelAblage() : nullptr;
    // Without a panel store only the texts of the rows have been renewed.
    if (!ablage)
        return;
    if (ISpielPanelPort* panel = ablage->TischPanel(this, TSpielPanelAnsicht::Runden, 0))
        panel->Translate();
    if (ISpielPanelPort* panel = ablage->TischPanel(this, TSpielPanelAnsicht::Uebersicht, 0))
        panel->Translate();
    // Information panels are kept per screen, so each index is asked for; the two views above use
    // index 0. A screen without a panel for this table is passed over.
    const int bildschirme = static_cast<int>(Uebersichten().size());
    for (int i = 0; i < bildschirme; ++i) {
        if (ISpielPanelPort* panel = ablage->TischPanel(this, TSpielPanelAnsicht::Info, i))
            panel->Translate();
    }
}

std::vector<TDisziplinMenueEintrag> TTisch::DisziplinMenueEintraege(const TDisziplinstaende& aStaende) const
{
    // The order must match KORunden, since the same k picks the name, the round and the flag k +
    // 1.
    static const std::array<QString, 3> koNamen{QStringLiteral("Profirunde"), QStringLiteral("Amateurrunde"),
                                                QStringLiteral("Neulingerunde")};
    // Presence alone decides: a common round that is already finished still keeps the other
    // disciplines from getting a preliminary entry.
    const bool mitGD = aStaende[SlotGDTtisch].Vorhanden;
    const bool mitGE = aStaende[SlotGETtisch].Vorhanden;

    std::vector<TDisziplinMenueEintrag> eintraege;
    for (int d = 0; d < AnzahlDisziplinen; ++d) {
        const TDisziplinstand& stand = aStaende[d];
        if (!stand.Vorhanden)
            continue;
        // A discipline with a finished preliminary round and no knock-out round yet gets no entry
        // at all.
        if (stand.VorrundeBeendet) {
            for (int k = 0; k < 3; ++k) {
                if (stand.KORunden[k].Vorhanden)
                    eintraege.push_back({d, k + 1, stand.Bezeichnung + QLatin1Char(' ') + koNamen[k],
                                         FDisziplinen[d][k + 1]});
            }
            continue;
        }
        // Disciplines that play in a common preliminary round are assigned through it.
        if (d != SlotDYTtisch) {
            // With GD present, a doubles discipline in slot 5 is skipped here, while slot 11
            // itself goes on to its entry.
            if (!stand.Einzel && mitGD && d != SlotGDTtisch)
                continue;
            if (stand.Einzel && mitGE && d != SlotGETtisch)
                continue;
        }
        eintraege.push_back({d, RundenartVorrunde, stand.Bezeichnung + QStringLiteral(" Vorrunden"),
                             FDisziplinen[d][RundenartVorrunde]});
    }
    return eintraege;
}

bool TTisch::DisziplinZuweisen(int aDisziplinID, int aRundenart, bool aZugewiesen, const TDisziplinstand& aStand)
{
    // This check also protects the next one: past it, a knock-out kind is 1 to 3, so aRundenart -
    // 1 stays within KORunden.
    if (!GueltigeZuordnung(aDisziplinID, aRundenart) || !aStand.Vorhanden)
        return false;
    if (aRundenart != RundenartVorrunde && !aStand.KORunden[aRundenart - 1].Vorhanden)
        return false;

    // Set before the action is built from this table, so the action meets the new state. Nothing
    // compares old and new, so repeating an assignment dispatches it again.
    FDisziplinen[aDisziplinID][aRundenart] = aZugewiesen;

    TDatenbankAktion aktion(this, AKTION_TISCH_ZUWEISEN);
    // The parameter lists are written by index, so their sizes are checked first; Int_Param()[0]
    // is left as the constructor made it.
    if (aktion.Aktion() == AKTION_TISCH_ZUWEISEN && aktion.Bool_Param().size() >= 1
        && aktion.Int_Param().size() >= 3) {
        aktion.Bool_Param()[0] = aZugewiesen;
        aktion.Int_Param()[1] = aDisziplinID;
        aktion.Int_Param()[2] = aRundenart;
        // Without a backup controller the change is not dispatched, yet the flag stays set and the
        // result is still true.
        if (TBackupController* controller = GBackupController())
            controller->AktionAusfuehren(aktion);
    }

    TDaten* daten = Daten();
    if (!daten)
        return true;
    // The next start of matches writes a table snapshot.
    daten->SetTischeGeaendert(true);
    if (aRundenart == RundenartVorrunde && daten->Hauptfenster())
        daten->Hauptfenster()->UpdateRollOuts();
    return true;
}

bool TTisch::SperrenUmschalten()
{
    // Goes through the setter, not the field, so that colour and text of the rows follow.
    SetGesperrt(!FGesperrt);
    return FGesperrt;
}

bool TTisch::BevorzugterTischUmschalten()
{
    SetBevorzugterTisch(!FBevorzugterTisch);
    TDaten* daten = Daten();
    // Without the data hub only the flag and the row colour have changed.
    if (!daten)
        return FBevorzugterTisch;
    daten->SetBevorzugterTisch(this, FBevorzugterTisch);
    // Only switching off touches matches, and only those in SpieleOffen; a match that prefers
    // another table keeps its choice.
    if (!FBevorzugterTisch && daten->Turnier()) {
        for (TSpiel* spiel : daten->Turnier()->SpieleOffen()) {
            if (spiel && spiel->BevorzugterTisch() == this)
                spiel->SetBevorzugterTisch(nullptr);
        }
    }
    return FBevorzugterTisch;
}
