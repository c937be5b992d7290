#pragma once

// The rules of the per-monitor settings page and of the search for monitors connected later:
// which right-side box a discipline gets and how it is captioned, which disciplines get a row of
// knock-out plan boxes, the switches that may not both be off (or both on), the reading of the
// typed sizes and speeds, and what a monitor search creates. Pure functions over plain values;
// the page and the dialog apply them to the widgets.

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace monitorregeln {

constexpr int AnzahlSlots = 27;
// Only the eleven classic disciplines (OD .. DYP) have knock-out rows on the page.
constexpr int AnzahlKOSlots = 11;
constexpr int SlotGD = 11;
constexpr int SlotGE = 12;
constexpr int KategorieGemeinsameVorrunde = 5;
constexpr int AnzahlKORunden = 3;

// What the rules need of the discipline in one slot.
struct TSlot {
    bool Vorhanden = false;
    bool Gestartet = false;
    bool VorrundeBeendet = false;
    bool Einzel = false;
    int Kategorie = 0;
    // Which knock-out rounds exist (0 professional, 1 amateur, 2 newcomer).
    std::array<bool, AnzahlKORunden> KORunden{};
};

struct TTurnierLage {
    bool MultiTable = false;
    bool GemeinsameVorrundeEinzel = false;
    bool GemeinsameVorrundeDoppel = false;
    std::array<TSlot, AnzahlSlots> Slots{};
};

// The caption word of a right-side box, or none when the slot gets no box.
enum class TRechtsArt { Keine, Meldungen, Tabelle, Platzierungen };

// The right-side box of slot aSlot: a discipline that plays in a common preliminary follows that
// preliminary's phase; any other follows its own.
[[nodiscard]] TRechtsArt RechteSeite(const TTurnierLage& aLage, int aSlot);

// The table of slot aSlot whose font a new table font size reaches: the registrations before the
// start (when the discipline shows them), the standings while the preliminaries run, the placings
// after them; the common preliminaries (slots 11 and 12) have only standings.
[[nodiscard]] TRechtsArt SchriftTabelle(int aSlot, const TSlot& aStand, bool aZeigeMeldungen);

// A row of knock-out plan boxes: the slot and which of its three boxes show.
struct TKOZeile {
    int Slot = 0;
    std::array<bool, AnzahlKORunden> Boxen{};
    bool operator==(const TKOZeile&) const = default;
};
// Rows for the slots 0 to 10, in order, whose discipline has finished its preliminaries.
[[nodiscard]] std::vector<TKOZeile> KOZeilen(const TTurnierLage& aLage);

// Two switches of which at least one stays on (main area and right side): after aGeklickt was
// set to aWert, the other one's state.
[[nodiscard]] bool AndererNachMindestensEinem(bool aWert, bool aAnderer);
// Two switches of which at most one is on (pending matches and knock-out plans).
[[nodiscard]] bool AndererNachHoechstensEinem(bool aWert, bool aAnderer);

// A font size as typed: only a whole number counts.
[[nodiscard]] std::optional<int> Schriftgroesse(const QString& aText);
// A scroll speed as typed: 1 when the text is no number.
[[nodiscard]] int Geschwindigkeit(const QString& aText);
// An overscan margin as typed: aBisher when the text is no number.
[[nodiscard]] int Rand(const QString& aText, int aBisher);
// The knock-out round of a plan box from its caption (the three captions in the current
// language); -1 for any other caption.
[[nodiscard]] int KORundeAusText(const QString& aBeschriftung, const std::array<QString, AnzahlKORunden>& aTexte);

// What a search for connected monitors does.
struct TSuchPlan {
    // Screens to create: the screen number (index in the list of screens) and its monitor.
    struct TNeu {
        int Nr = 0;
        int MonitorID = 0;
        bool operator==(const TNeu&) const = default;
    };
    std::vector<TNeu> NeueBildschirme;
    // The length of the list of screens afterwards (it never shrinks).
    int Bildschirme = 0;
    // Tab indexes that get a new tab and page, and tabs of monitors that are gone.
    std::vector<int> NeueTabs;
    std::vector<int> VerborgeneTabs;
};
// aPrimaer: per monitor index whether it is the primary one (its size is the monitor count);
// aBildschirmBelegt: per entry of the list of screens whether it holds a screen; aTabVorhanden:
// per tab index whether a tab exists.
[[nodiscard]] TSuchPlan MonitorSuche(const std::vector<bool>& aPrimaer, const std::vector<bool>& aBildschirmBelegt,
                                     const std::vector<bool>& aTabVorhanden);

} // namespace monitorregeln
