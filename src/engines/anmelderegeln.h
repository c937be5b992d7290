#pragma once

// The rules of registering players and teams into the disciplines of the current tournament,
// without a widget: which disciplines get a tab, which disciplines a player or a pair may still
// enter, the registration buttons a slot offers, the entry fee, the numbering of
// pre-registrations and their waiting lists, forming a team and routing it into the common
// preliminaries, a new player's defaults and the player list's filter and sort. The
// registration dialog applies them.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class TDaten;
class TDisziplin;
class TSpieler;
class TTeam;
class TTurnier;

namespace anmeldung {

inline constexpr int AnzahlSlots = 27;
inline constexpr int SlotDY = 10;
inline constexpr int SlotGD = 11;
inline constexpr int SlotGE = 12;
inline constexpr int ErsterZusatzSlot = 13;
// Buttons per player slot and for the pair.
inline constexpr int AnzahlKnoepfe = 6;
// Tags of the draw-your-partner group buttons: slot + 100 (group 1), slot + 200 (group 2).
inline constexpr int TagGruppe1 = 100;
inline constexpr int TagGruppe2 = 200;

using TSlots = std::array<bool, AnzahlSlots>;

// What the dialog was opened for.
struct TAnmeldeModus {
    // The slot the dialog is for; -1 all disciplines.
    int DisziplinID = -1;
    bool Nachmeldung = false;
    bool Voranmeldung = false;
};

// ---- Tabs ------------------------------------------------------------------------------------

// The slots that get a tab (aVorstart: the tournament has not started; aNachtraeglich: the
// disciplines added to a running tournament are being registered).
[[nodiscard]] TSlots BerechneReiter(const TTurnier& aTurnier, int aDiszi, bool aVorstart, bool aNachtraeglich);

// ---- Eligibility -----------------------------------------------------------------------------

// The slots, ascending, that aSpieler may still enter alone.
[[nodiscard]] std::vector<int> GetMoeglicheEinzeldisziplinen(const TTurnier& aTurnier, const TSpieler& aSpieler,
                                                             const TAnmeldeModus& aModus);
// The slots, ascending, that the two players may still enter together.
[[nodiscard]] std::vector<int> GetMoeglicheDoppeldisziplinen(const TTurnier& aTurnier, const TSpieler& aSpieler1,
                                                             const TSpieler& aSpieler2, const TAnmeldeModus& aModus);

// ---- Pools, limits and numbers ---------------------------------------------------------------

// The participant limit of a discipline: the tournament's singles or doubles limit when it runs
// the matching common preliminary and the slot is below 13, else the discipline's own; -1 none.
[[nodiscard]] int TeilnehmerGrenze(const TTurnier& aTurnier, const TDisziplin& aDisziplin);
// The numbering pool of a team of aSlot: 12 for a single team, 11 for a pair team when the
// tournament has that common preliminary and the slot is below 13, else the slot itself.
[[nodiscard]] int Voranmeldungspool(const TTurnier& aTurnier, int aSlot, bool aEinzelTeam);
// The limit that belongs to a pool (the tournament's for 11 and 12, else the discipline's).
[[nodiscard]] int PoolGrenze(const TTurnier& aTurnier, int aSlot, bool aEinzelTeam);
// A pre-registered team beyond its discipline's limit is on the waiting list.
[[nodiscard]] bool AufWarteliste(const TTurnier& aTurnier, const TTeam& aTeam);

// Which waiting-list tabs the pre-registration mode shows.
struct TWartelistenReiter {
    bool Einzel = false;
    bool Doppel = false;
};
// Numbers the pre-registered teams of every pool 1..n by registration time and stores each
// pool's count in the tournament.
TWartelistenReiter NummeriereVoranmeldungen(TTurnier& aTurnier);

// The number a new team of aDisziplin gets: the team count plus 1, without the plus 1 while the
// discipline's bye team is in its list.
[[nodiscard]] int NeueTeamnummer(const TDisziplin& aDisziplin);

// ---- Buttons ---------------------------------------------------------------------------------

struct TAnmeldeKnopf {
    bool Sichtbar = false;
    QString Text;
    int Tag = -1;
};
using TKnopfReihe = std::array<TAnmeldeKnopf, AnzahlKnoepfe>;

// The texts the buttons are made of, in the dialog's language.
struct TKnopfTexte {
    QString Anmelden = QStringLiteral("Anmelden ");
    QString Voranmelden = QStringLiteral("Voranmelden ");
    QString OhnePartner = QStringLiteral("ohne Partner");
};

// The buttons of one player slot. aGruppenTeilung: the two-group draw-your-partner split
// applies (slot 1 only).
[[nodiscard]] TKnopfReihe EinzelKnoepfe(const TTurnier& aTurnier, const TSpieler& aSpieler, const TAnmeldeModus& aModus,
                                        bool aGruppenTeilung, const TKnopfTexte& aTexte = {});
// The pair buttons of the two slots (either may be empty); aReiter: the slots with a tab.
[[nodiscard]] TKnopfReihe PaarKnoepfe(const TTurnier& aTurnier, const TSpieler* aSpieler1, const TSpieler* aSpieler2,
                                      const TAnmeldeModus& aModus, const TSlots& aReiter,
                                      const TKnopfTexte& aTexte = {});
[[nodiscard]] int AnzahlSichtbar(const TKnopfReihe& aReihe);
// The width of a player group box for n buttons of its slot: 295, 449 or 587.
[[nodiscard]] int GruppenBreite(int aAnzahlKnoepfe);

// Splits a button's tag into slot and draw-your-partner group (-1 none).
[[nodiscard]] int SlotAusTag(int aTag);
[[nodiscard]] int GruppeAusTag(int aTag);

// ---- Fees ------------------------------------------------------------------------------------

// One player's fee: base, surcharge for non-members and, in an ITSF tournament, the discipline fee.
[[nodiscard]] double SpielerStartgeld(const TTurnier& aTurnier, const TSpieler& aSpieler);
// The fee of the filled slots whose players are entered nowhere yet.
[[nodiscard]] double BerechneStartgeld(const TTurnier& aTurnier, const TSpieler* aSpieler1, const TSpieler* aSpieler2);
// The fee of a team: both players, whatever else they are entered in.
[[nodiscard]] double TeamStartgeld(const TTurnier& aTurnier, const TTeam& aTeam);

// ---- Registering -----------------------------------------------------------------------------

// Which registration buttons a registration switches off afterwards.
enum class TKnopfSperre {
    Keine,
    // Multitable, singles: every button of the player slot except tag 10.
    EinzelAusserDY,
    // Common singles preliminary: the slot's buttons with a tag below 13 other than 10.
    EinzelUnter13AusserDY,
    // Multitable, doubles: every pair button.
    PaarAlle,
    // Common doubles preliminary: the pair buttons with a tag below 11.
    PaarUnter11,
};

struct TAnmeldeAuftrag {
    int Tag = -1;
    // The player slot (1 or 2) the pressed button belongs to; 0 for a pair button.
    int SpielerSlot = 0;
    TSpieler* Spieler1 = nullptr;
    TSpieler* Spieler2 = nullptr;
    int Tischtyp = 0;
    bool Bezahlt = true;
    TAnmeldeModus Modus;
    // Both players form the team also in the draw-your-partner slot (an imported doubles list).
    bool Paar = false;
};

struct TAnmeldeErgebnis {
    // The team in its discipline (nullptr in late registration and on a refusal).
    TTeam* Team = nullptr;
    // Late registration: the team, for the caller to insert into the running discipline.
    std::unique_ptr<TTeam> Nachgemeldet;
    TKnopfSperre Sperre = TKnopfSperre::Keine;
    bool Warteliste = false;
    // Teams of the team's pool beyond its limit, at least 0.
    int WartelisteAnzahl = 0;
};

// Forms the team of the pressed button, records it in its players and its discipline (or, in
// late registration, hands it back), numbers pre-registrations, hands action 104 to the backup
// controller and routes it into the common or multitable preliminary. When the team counter has
// no id left, no team is formed and the director is told.
[[nodiscard]] TAnmeldeErgebnis TeamAnmelden(TTurnier& aTurnier, const TAnmeldeAuftrag& aAuftrag,
                                            const QDateTime& aJetzt = QDateTime::currentDateTime());

// Appends a registered team of aDisziplin to the preliminary its discipline feeds: the
// multitable preliminary of its kind and table type, else GE or GD below slot 10 (not while
// pre-registering); gives the buttons the registration switches off.
TKnopfSperre TeamInVorrunde(TTurnier& aTurnier, TDisziplin& aDisziplin, TTeam* aTeam, int aTag, bool aVoranmeldung);

// Whether a button of aTag stays enabled under aSperre (aPaar: a pair button; the player-slot
// rules hold for the pressed button's slot only).
[[nodiscard]] bool KnopfBleibtAktiv(TKnopfSperre aSperre, bool aPaar, int aTag);

// Adds aSpieler to the tournament's participant list when missing; true when added.
bool NimmInTeilnehmerlisteAuf(TTurnier& aTurnier, TSpieler* aSpieler);

// ---- Players ---------------------------------------------------------------------------------

struct TNeuerSpielerWahl {
    QString Vorname;
    QString Nachname;
    bool Damen = false;
    bool Junioren = false;
    bool Senioren = false;
};
// A new player made at the venue from the search edits and radios.
[[nodiscard]] std::unique_ptr<TSpieler> NeuerSpielerVorgabe(const TNeuerSpielerWahl& aWahl, const QString& aSpielernummer,
                                                            const QDateTime& aJetzt = QDateTime::currentDateTime());

// The category by age and sex: 18 or less juniors (4), above 50 seniors (3), else men (1) or
// women (2).
[[nodiscard]] int KategorieNachAlter(int aAlter, bool aMann);

// The player chosen in a list row: a player created here ("ne-0...") is taken from the hub's
// dictionaries, and read from the local register only when they do not have him (the hub then
// keeps him). Any other player is the row's own.
[[nodiscard]] TSpieler* SpielerFuerAuswahl(TDaten& aDaten, TSpieler* aZeile);

// Switches whether actions go to the central database: only on the data owner; every change is
// logged at warning level. True when it changed.
bool DatenbankAktivUmschalten(TDaten& aDaten);

// ---- Player list -----------------------------------------------------------------------------

struct TSpielerFilter {
    QString Nummer;
    QString Name;
    QString Vorname;
    // 0 all, 1 men, 2 women.
    int Geschlecht = 0;
    // 0 any age, 4 juniors, 3 seniors.
    int Alter = 0;
    bool LizenzA = true;
    bool LizenzB = true;
    bool LizenzC = true;
    bool OhneLizenz = true;
};

// The licence class as the list shows it: "A", "B", "C" or "keine", empty while filtered out.
[[nodiscard]] QString LizenzText(const TSpieler& aSpieler, const TSpielerFilter& aFilter);
// The player passes the search texts, sex and age, and (aMitLizenz) the licence boxes.
[[nodiscard]] bool SpielerPasst(const TSpieler& aSpieler, const TSpielerFilter& aFilter, bool aMitLizenz = true);
// A team is listed when one of its players passes the search texts, sex and age.
[[nodiscard]] bool SpielerPasstZuSuche(const TTeam& aTeam, const TSpielerFilter& aFilter);

// Licence class, ordinal.
[[nodiscard]] int LizenzVergleich(const TSpieler* aSpieler1, const TSpieler* aSpieler2);
// Teams by registration time, earliest first.
[[nodiscard]] int AnmeldezeitVergleich(const TTeam* aTeam1, const TTeam* aTeam2);

// The player grid's eight columns.
inline constexpr int AnzahlSpielerSpalten = 8;
// Sorts by the comparer of a grid column (0..7); descending is the ascending order reversed.
void SortiereSpieler(std::vector<TSpieler*>& aSpieler, int aSpalte, bool aAufsteigend);

} // namespace anmeldung
