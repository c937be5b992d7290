#pragma once

// Creating and editing a tournament or a pre-registration from the values of the set-up form:
// the rules the form applies while it is filled in (common preliminaries, participant limits,
// fee captions, the code of a further discipline) and the step that builds the tournament and
// its disciplines, tells the central database and writes the file. Headless: the form hands
// over a plain record of what it shows. User-interface thread only.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>
#include <vector>

#include <tl/expected.hpp>

#include "utility/textkatalog.h"

class TDisziplin;
class TTurnier;

// The catalogue context of the set-up form's texts (codes and long names of the fixed slots,
// fee captions, the further-discipline tab).
inline const QString NeuesTurnierKontext = QStringLiteral("NeuesTurnierDlgV2");

// The fixed slots of the form: 0 to 9 the ten categories (even doubles, odd singles), 10 DYP,
// 11 and 12 the common doubles and singles preliminaries.
inline constexpr int AnzahlFesteSlots = 13;
inline constexpr int SlotDYP = 10;
inline constexpr int SlotGemeinsamDoppel = 11;
inline constexpr int SlotGemeinsamEinzel = 12;

// One further-discipline tab as the form shows it.
struct TZusatzDisziplinWerte {
    // The existing discipline the tab shows (not owned), nullptr for a new tab.
    TDisziplin* Disziplin = nullptr;
    // The code passed the code check.
    bool Possible = false;
    QString Kurz;
    QString Lang;
    bool Einzel = false;
    bool Mannschaft = false;
    // The checked category: 0 open, 1 men, 2 women, 3 seniors, 4 juniors, 6 DYP, 8 mixed.
    int Kategorie = 0;
};

// Everything the confirm step reads of the form.
struct TNeuesTurnierWerte {
    bool Voranmeldung = false;
    bool Nachtraeglich = false;
    QString Name;
    QString Ort;
    QDate Startdatum;
    QTime Startzeit;
    QDate Enddatum;
    bool Liveticker = false;
    bool ITSF = false;
    // The multitable option is shown and checked.
    bool Multitable = false;
    double StartgeldMitglieder = 0;
    double StartgeldJunioren = 0;
    double AufschlagNichtMitglieder = 0;
    double AufschlagNichtMitgliederJunioren = 0;
    double StartgeldDisziplin = 0;
    double StartgeldDisziplinJunioren = 0;
    // Per fixed slot: box checked, box enabled, the limit edit's text (11 and 12: the common
    // limits; 10 has none).
    std::array<bool, AnzahlFesteSlots> Angehakt{};
    std::array<bool, AnzahlFesteSlots> Aktiviert{};
    std::array<QString, AnzahlFesteSlots> Limit{};
    bool MonsterDYP = false;
    std::vector<TZusatzDisziplinWerte> Tabs;
    // The pre-registration chosen in the choice box (not owned), nullptr for none; read for new
    // tournaments only.
    const TTurnier* GewaehlteVoranmeldung = nullptr;
    QString VoranmeldungDatei;
    // Pre-registration mode: the file of another pre-registration that the director agreed to
    // replace (VoranmeldungsdateiDerWerte); the confirm replaces no other.
    QString VoranmeldungErsetzen;
};

struct TNeuesTurnierErgebnis {
    // The created or edited tournament (the data hub's current one in the new branch).
    TTurnier* Turnier = nullptr;
    bool NeueDisziplin = false;
    // The file write; a failure is also logged.
    tl::expected<void, QString> Datei;
};

// Builds a new tournament (aTurnier nullptr) or updates aTurnier from aWerte: the disciplines
// of newly checked slots and new tabs, the messages to the database worker (live ticker,
// backup folder unless a pre-registration, the tournament action) in that order followed by
// the discipline actions, and the tournament or pre-registration file. A new tournament becomes
// the data hub's current one and the controllers' tournament. aSprache chooses the codes and
// long names of the fixed slots; a new discipline never takes a code another discipline of the
// tournament has (a fixed slot then goes by its code in another language).
TNeuesTurnierErgebnis NeuesTurnierBestaetigen(const TNeuesTurnierWerte& aWerte, TTurnier* aTurnier,
                                              TSprache aSprache);

// The pre-registration file the confirm step would write for aWerte (name and start as the
// step stores them); empty outside pre-registration mode.
[[nodiscard]] QString VoranmeldungsdateiDerWerte(const TNeuesTurnierWerte& aWerte);
// The question before a pre-registration's save replaces aPfad, the file of another one (in
// German, for the prompt): "Ja" replaces it, "Nein" goes back to change name or date.
[[nodiscard]] QString VoranmeldungErsetzenFrage(const QString& aPfad);

// ---- Rules of the form -----------------------------------------------------------------

// A participant limit as typed: the number, -1 for empty or non-numeric text.
[[nodiscard]] int LimitAusText(const QString& aText);

// A common preliminary's box: shown only with at least two categories of its kind; hiding it
// unchecks it when it is enabled; shown, it is enabled unless the tournament already has one.
struct TGemeinsameVorrunde {
    bool Sichtbar = false;
    bool Aktiviert = true;
    bool Angehakt = false;
};
[[nodiscard]] TGemeinsameVorrunde CheckGemeinsameVorrunde(int aAnzahlKategorien, const TGemeinsameVorrunde& aBox,
                                                          bool aVorhanden);

// The participant-limit controls of a pre-registration, from the checked slots and the checked
// limit boxes. A category's limit is offered while the category is checked and the common
// preliminary of its kind is not; the common limit while the common box is checked.
struct TLimitSteuerung {
    std::array<bool, AnzahlFesteSlots> Sichtbar{};
    std::array<bool, AnzahlFesteSlots> EditAktiviert{};
    bool TitelDoppel = false;
    bool TitelEinzel = false;
};
[[nodiscard]] TLimitSteuerung BerechneLimitSteuerung(const std::array<bool, AnzahlFesteSlots>& aAngehakt,
                                                     const std::array<bool, AnzahlFesteSlots>& aLimitAngehakt);

// The fee captions: the organisation fees of an international tournament (with the discipline
// fees shown) or the entry fees.
struct TStartgeldTexte {
    QString Gruppe;
    QString Standard;
    QString Junioren;
    QString Aufschlag;
    bool DisziplinGruppeSichtbar = false;
};
[[nodiscard]] TStartgeldTexte StartgeldTexte(bool aITSF, TSprache aSprache);

// Whether a further discipline may take the code aCode (trimmed here): a code that names the
// discipline's folder and snapshots as it is (KuerzelTaugt); not the code of another discipline
// of aVergleich (aEigene excepted), or of a fixed slot (FesteDisziplinCodes) when there is no
// tournament; not the code of another tab.
[[nodiscard]] bool ZusatzCodeErlaubt(const QString& aCode, const TTurnier* aVergleich, const TDisziplin* aEigene,
                                     const QStringList& aAndereTabs);
