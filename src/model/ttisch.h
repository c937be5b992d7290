#pragma once

// One numbered table of the hall: which disciplines and round kinds may use it, whether it is
// active, locked or a preferred ("Kameratisch") table, the running match and the matches that
// ran on it before. The data hub holds the tables; the rows that show a table are widgets and
// read the colour and text from here.

#include <QList>
#include <QString>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "model/idatenbank64.h"

class ITischAnzeigePort;
class TSpiel;

// What the table's assignment needs to know of one discipline slot; the caller fills it from
// the live discipline (the table does not reach into the disciplines itself).
struct TKORundenstand {
    bool Vorhanden = false;
    bool Gestartet = false;
    bool Beendet = false;
};

struct TDisziplinstand {
    bool Vorhanden = false;
    QString Bezeichnung;
    bool Einzel = false;
    bool Gestartet = false;
    bool VorrundeBeendet = false;
    // Professional, amateur, newcomer.
    std::array<TKORundenstand, 3> KORunden{};
};

// One entry of a table's disciplines menu.
struct TDisziplinMenueEintrag {
    int DisziplinID = -1;
    int Rundenart = 0;
    QString Beschriftung;
    bool Haken = false;
};

class TTisch;

// The active tables of aTische assigned to round kind aRundenart of the discipline in slot
// aDisziplinID: how many are free and how many occupied.
struct TTischBelegung {
    int Frei = 0;
    int Belegt = 0;
};
[[nodiscard]] TTischBelegung TischBelegung(const std::vector<std::unique_ptr<TTisch>>& aTische, int aDisziplinID,
                                           int aRundenart);
// The same over the round kinds aRundenarten together (the knock-out levels of a discipline): a
// table assigned to several of them counts once.
[[nodiscard]] TTischBelegung TischBelegung(const std::vector<std::unique_ptr<TTisch>>& aTische, int aDisziplinID,
                                           const std::vector<int>& aRundenarten);

class TTisch : public IDatenbank64
{
public:
    static constexpr int AnzahlDisziplinen = 27;
    // 0 preliminary round, 1 professional, 2 amateur, 3 newcomer knock-out round.
    static constexpr int AnzahlRundenarten = 4;
    static constexpr int RundenartVorrunde = 0;

    using TZuordnungen = std::array<std::array<bool, AnzahlRundenarten>, AnzahlDisziplinen>;
    using TDisziplinstaende = std::array<TDisziplinstand, AnzahlDisziplinen>;

    // Colours of the number boxes ($BBGGRR).
    static constexpr int FarbeGesperrt = 204;     // red 204
    static constexpr int FarbeBevorzugt = 0x008000; // green 128
    static constexpr int FarbeFrei = 0x00FFFF;    // yellow
    static constexpr int FarbeFreiHulk = 52480;   // green 205

    // A new table; takes its id from IDCounter_Tische and raises the counter.
    explicit TTisch(int aTischnummer);
    // A table whose id is known (received from the data owner); the counter stays.
    TTisch(int aTischnummer, int aTischID);
    ~TTisch() override;
    TTisch(const TTisch&) = delete;
    TTisch& operator=(const TTisch&) = delete;

    qint64 GetID() const override { return FTischID; }
    qint64 GetDBID() const override { return FDBID.load(std::memory_order_relaxed); }
    void SetDBID(qint64 aValue) override { FDBID.store(aValue, std::memory_order_relaxed); }

    int TischID() const { return FTischID; }
    void SetTischID(int aValue) { FTischID = aValue; }
    // The number shown to the players.
    int Tischnummer() const { return FTischnummer; }
    void SetTischnummer(int aValue) { FTischnummer = aValue; }
    const QString& TischTyp() const { return FTischTyp; }
    void SetTischTyp(const QString& aValue) { FTischTyp = aValue; }
    int TischTypID() const { return FTischTypID; }
    void SetTischTypID(int aValue) { FTischTypID = aValue; }
    // The table is in use for this tournament.
    bool Aktiv() const { return FAktiv; }
    void SetAktiv(bool aValue) { FAktiv = aValue; }
    // A match occupies the table (kept by the match operations). A change is told to the main
    // window, whose control panels count the free and occupied tables.
    bool Belegt() const { return FBelegt; }
    void SetBelegt(bool aValue);
    // Locked by the director: skipped when free tables are sought. The rows showing the table
    // follow (number colour, "Gesperrt" or "Frei").
    bool Gesperrt() const { return FGesperrt; }
    void SetGesperrt(bool aValue);
    // Discipline of the running match, -1 when none.
    int DisziplinID() const { return FDisziplinID; }
    void SetDisziplinID(int aValue) { FDisziplinID = aValue; }
    // Place of the row on the overview (set by the overview layout).
    int Position() const { return FPosition; }
    void SetPosition(int aValue) { FPosition = aValue; }
    // Database id of the tournament (low 32 bits), -1 when there was none at creation.
    int TurnierID() const { return FTurnierID; }
    void SetTurnierID(int aValue) { FTurnierID = aValue; }
    // A preferred table ("Kameratisch"); the rows showing the table take its number colour.
    bool BevorzugterTisch() const { return FBevorzugterTisch; }
    void SetBevorzugterTisch(bool aValue);

    // The running match or nullptr. Setting a match records it in the history.
    TSpiel* Spiel() const { return FSpiel; }
    void SetSpiel(TSpiel* aSpiel);
    // SpielID of the running match, -1 when none.
    int SpielID() const { return FSpielID; }

    // Matches played on the table, in the order they were set (not owned). Only grows.
    const std::vector<TSpiel*>& TischHistorie() const { return FTischHistorie; }
    void AddSpielHistorie(TSpiel* aSpiel);

    // ---- Assignment: which round kinds of which disciplines may use the table.
    const TZuordnungen& Disziplinen() const { return FDisziplinen; }
    void SetDisziplinen(const TZuordnungen& aValue) { FDisziplinen = aValue; }
    // One flag; false (and nothing stored) outside 0-26 x 0-3.
    [[nodiscard]] bool Zuordnung(int aDisziplinID, int aRundenart) const;
    void SetZuordnung(int aDisziplinID, int aRundenart, bool aValue);
    // The first discipline slot with any of its four flags set, -1 for an unassigned table.
    [[nodiscard]] int ErsteZugeordneteDisziplin() const;
    // The matrix as 27 rows of 4 integers, -1 for a set flag and 0 for a clear one.
    [[nodiscard]] QList<QList<int>> GetZuordnungenAsArray() const;

    // True when the table is active and some started discipline may play on it right now: its
    // preliminary round runs and flag 0 is set, or one of its knock-out rounds runs and that
    // round's flag is set.
    [[nodiscard]] bool GetZugeordnet(const TDisziplinstaende& aStaende) const;

    // ---- What the table's rows show
    // Colour of the number boxes: locked, preferred, otherwise free (green in HulkModus).
    [[nodiscard]] int Nummernfarbe(bool aHulkModus) const;
    // Text of the row's text area: "Gesperrt" while locked, "Frei" otherwise (translated).
    [[nodiscard]] QString Freitext() const;

    // The rows that show the table (not owned; nullptr while it has none).
    ITischAnzeigePort* Anzeige() const { return FAnzeige; }
    void SetAnzeige(ITischAnzeigePort* aAnzeige) { FAnzeige = aAnzeige; }
    // Re-reads the language-dependent texts: the rows' text areas, the table's own match
    // panels (round list, overview, every information screen) and, where the menu exists,
    // its captions.
    void Translate();

    // ---- The commands of the table's menu (data owner only)

    // The disciplines menu: per slot 0-26 the knock-out rounds of a discipline whose
    // preliminary round is finished, else its preliminary round; with the common preliminary
    // rounds GD (slot 11) or GE (slot 12) present the other doubles or singles disciplines get
    // no preliminary entry (DY, slot 10, always does).
    [[nodiscard]] std::vector<TDisziplinMenueEintrag> DisziplinMenueEintraege(const TDisziplinstaende& aStaende) const;

    // Assigns the table to (or removes it from) round kind aRundenart of the discipline
    // described by aStand and dispatches the change as action 103. Nothing changes and false
    // is returned when the discipline (or, for a knock-out kind, its round) does not exist.
    // Marks the tables as changed (the next start of matches writes a table snapshot); the
    // caller then lets the discipline start waiting matches when it has started.
    bool DisziplinZuweisen(int aDisziplinID, int aRundenart, bool aZugewiesen, const TDisziplinstand& aStand);

    // Inverts the lock; returns the new state. A running match is put back and waiting matches
    // of ErsteZugeordneteDisziplin are started by the caller (the match flow).
    bool SperrenUmschalten();

    // Inverts the preferred flag, keeps the data hub's list of preferred tables and, when the
    // table stops being preferred, takes it from every open match of the tournament that
    // preferred it. Returns the new state.
    bool BevorzugterTischUmschalten();

private:
    std::atomic<qint64> FDBID{0};
    int FTischID = 0;
    int FTischnummer = 0;
    QString FTischTyp;
    int FTischTypID = 0;
    bool FAktiv = false;
    bool FBelegt = false;
    bool FGesperrt = false;
    int FDisziplinID = -1;
    TSpiel* FSpiel = nullptr;
    int FSpielID = -1;
    TZuordnungen FDisziplinen{};
    int FPosition = 0;
    int FTurnierID = -1;
    bool FBevorzugterTisch = false;
    std::vector<TSpiel*> FTischHistorie;
    ITischAnzeigePort* FAnzeige = nullptr;
};
