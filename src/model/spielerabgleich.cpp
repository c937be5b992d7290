/*
 * Matches player records read from a file against the player register and decides what happens to
 * each pair. TSpielerRegister finds the register player by national number, then ITSF number, then
 * name; VergleicheSpieler grades the pair as nothing to do, write or conflict, and fills gaps in
 * the file record on the way. For a conflict, VergleicheKonfliktFelder tells field by field what
 * differs, and UebernimmKonfliktFelder copies the chosen fields. The number and name lookups work
 * on tables that Indizieren builds, so it has to run after players were added or their ids,
 * numbers or names changed.
 */
#include "model/spielerabgleich.h"

#include <QRegularExpression>

#include <algorithm>

#include "model/tspieler.h"

namespace {

// One step's outcome: 0 nothing, 1 write, 2 conflict.
int Verschaerfe(int aErgebnis, int aSchritt)
{
    // Works because the outcomes are ordered by severity: a write found earlier survives a later
    // step with nothing to do, max(1, 0) = 1, and a conflict outranks both.
    return std::max(aErgebnis, aSchritt);
}

// A text field: file set and register empty gives 1; file empty and register set takes the
// register value; both set gives aBeideGesetzt (1 write, 2 conflict, 0 take).
template <class Get, class Set>
int VergleicheText(TSpieler& aDatei, const TSpieler& aDB, Get aGet, Set aSet, int aBeideGesetzt)
{
    const QString& datei = (aDatei.*aGet)();
    const QString& db = (aDB.*aGet)();
    // Two empty texts are equal and end here, so below at least one side has a value.
    if (datei == db)
        return VergleichNichtsZuTun;
    if (db.isEmpty())
        return VergleichSchreiben;
    // The file record is changed in place. With aBeideGesetzt 0 the register's text replaces even
    // a filled one: file "A", register "B" leaves "B" in the file record and nothing to write.
    if (datei.isEmpty() || aBeideGesetzt == VergleichNichtsZuTun) {
        (aDatei.*aSet)(db);
        return VergleichNichtsZuTun;
    }
    return aBeideGesetzt;
}

// Strictly newer: equal dates do not count, and a file record without a valid date is never newer.
// A dated file record beats a register player without a date.
bool Neuer(const TSpieler& aDatei, const TSpieler& aDB)
{
    const QDateTime& datei = aDatei.ErstellDatum();
    const QDateTime& db = aDB.ErstellDatum();
    return datei.isValid() && (!db.isValid() || datei > db);
}

// Status changes a newer file may make on its own (file status, register status).
bool ErlaubterStatuswechsel(int aDatei, int aDB)
{
    // File status 1 to 3 may replace any other status from 1 to 5, for instance 2 over 5. Status 4
    // may replace only 5, and a file status of 5 or outside the range replaces nothing.
    const bool dbGueltig = aDB >= 1 && aDB <= 5;
    switch (aDatei) {
    case 1:
    case 2:
    case 3:
        return dbGueltig && aDB != aDatei;
    case 4:
        return aDB == 5;
    default:
        return false;
    }
}

// The control character between the names keeps pairs apart that would otherwise join to the same
// text, such as "Ab" + "c" and "A" + "bc". The comparison is exact, including case and blanks.
QString NamensSchluessel(const QString& aNachname, const QString& aVorname)
{
    return aNachname + QChar(0x1F) + aVorname;
}

// Empty numbers stay out of the table; otherwise every file record without a number would be
// matched to some player without one.
void Eintragen(TSpielerListeSNr& aListe, const QString& aNummer, TSpieler* aSpieler)
{
    if (!aNummer.isEmpty())
        aListe.insert(aNummer, aSpieler);
}

} // namespace

// The steps run in order and the first conflict ends the comparison. aDatei may already have taken
// over register values by then, and these stay in it even when the result is a conflict.
int VergleicheSpieler(TSpieler& aDatei, const TSpieler& aDB)
{
    using S = TSpieler;
    const bool neuer = Neuer(aDatei, aDB);
    int ergebnis = VergleichNichtsZuTun;

    // 1, 2: names and the national number.
    if (aDatei.Nachname() != aDB.Nachname() || aDatei.Vorname() != aDB.Vorname()
        || aDatei.Spielernummer() != aDB.Spielernummer())
        return VergleichKonflikt;

    // 3: the ITSF number.
    ergebnis = Verschaerfe(ergebnis, VergleicheText(aDatei, aDB, &S::Lizenznummer, &S::SetLizenznummer, VergleichKonflikt));
    if (ergebnis == VergleichKonflikt)
        return ergebnis;

    // 4: the licence class; a value of two or more letters is no class.
    if (aDatei.Lizenz() != aDB.Lizenz()) {
        // Reached only with differing values, so the file has a class here: "A" is written, "AB"
        // is a conflict. If the register has a class too, the dates decide and no conflict can
        // arise.
        if (aDB.Lizenz().isEmpty())
            ergebnis = Verschaerfe(ergebnis, aDatei.Lizenz().size() < 2 ? VergleichSchreiben : VergleichKonflikt);
        else
            ergebnis = Verschaerfe(ergebnis, VergleicheText(aDatei, aDB, &S::Lizenz, &S::SetLizenz,
                                                            neuer ? VergleichSchreiben : VergleichNichtsZuTun));
        if (ergebnis == VergleichKonflikt)
            return ergebnis;
    }

    // 5: club, club seat, organisation: a newer file wins, else the register's value stays.
    const int vereinBeide = neuer ? VergleichSchreiben : VergleichNichtsZuTun;
    // None of these three calls can return a conflict, which is why no check follows. From a file
    // that is not newer, a differing club is overwritten in aDatei by the register's.
    ergebnis = Verschaerfe(ergebnis, VergleicheText(aDatei, aDB, &S::Verein, &S::SetVerein, vereinBeide));
    ergebnis = Verschaerfe(ergebnis, VergleicheText(aDatei, aDB, &S::Vereinssitz, &S::SetVereinssitz, vereinBeide));
    ergebnis = Verschaerfe(ergebnis, VergleicheText(aDatei, aDB, &S::Organisation, &S::SetOrganisation, vereinBeide));

    // 6: sex.
    if (aDatei.Geschlecht() != aDB.Geschlecht())
        return VergleichKonflikt;

    // 7: category; a man the register files as senior by his birth year stays one.
    if (aDatei.Kategorie() != aDB.Kategorie()) {
        // Tolerated only for file category 1 against register category 3 when the register alone
        // knows the birth year. The result stays as it was and aDatei keeps its category; step 9
        // then copies the birth year into it.
        const bool seniorNachJahr =
            aDatei.Kategorie() == 1 && aDB.Kategorie() == 3 && aDB.Geburtsjahr() != 0 && aDatei.Geburtsjahr() == 0;
        if (!seniorNachJahr)
            return VergleichKonflikt;
    }

    // 8: membership status, only from a newer file.
    if (neuer && aDatei.Mitgliedsstatus() != aDB.Mitgliedsstatus()) {
        // Register status 5 against a newer file's 4 becomes a write, register status 1 against 4
        // a conflict. A differing status from a file that is not newer changes neither the result
        // nor aDatei.
        if (!ErlaubterStatuswechsel(aDatei.Mitgliedsstatus(), aDB.Mitgliedsstatus()))
            return VergleichKonflikt;
        ergebnis = Verschaerfe(ergebnis, VergleichSchreiben);
    }

    // 9: birth year.
    if (aDatei.Geburtsjahr() != aDB.Geburtsjahr()) {
        // Year 0 means unknown. Only two known, different years conflict; if one side is unknown,
        // the file's year is to be written or the register's year fills the gap.
        if (aDB.Geburtsjahr() == 0)
            ergebnis = Verschaerfe(ergebnis, VergleichSchreiben);
        else if (aDatei.Geburtsjahr() == 0)
            aDatei.SetGeburtsjahr(aDB.Geburtsjahr());
        else
            return VergleichKonflikt;
    }

    // 10: birth date.
    if (aDatei.Geburtsdatum() != aDB.Geburtsdatum()) {
        // Same rule as for the year, with an invalid date as unknown. Both fields are checked
        // separately, so equal years do not excuse different dates.
        if (!aDB.Geburtsdatum().isValid())
            ergebnis = Verschaerfe(ergebnis, VergleichSchreiben);
        else if (!aDatei.Geburtsdatum().isValid())
            aDatei.SetGeburtsdatum(aDB.Geburtsdatum());
        else
            return VergleichKonflikt;
    }

    // 11: nationality and country code.
    ergebnis = Verschaerfe(ergebnis,
                           VergleicheText(aDatei, aDB, &S::Nationalitaet, &S::SetNationalitaet, VergleichKonflikt));
    if (ergebnis == VergleichKonflikt)
        return ergebnis;
    ergebnis = Verschaerfe(ergebnis, VergleicheText(aDatei, aDB, &S::NationKurz, &S::SetNationKurz, VergleichKonflikt));
    if (ergebnis == VergleichKonflikt)
        return ergebnis;

    // 12: a player locked for editing is never written without a person.
    if (ergebnis == VergleichSchreiben && aDB.BearbeitungGesperrt())
        return VergleichKonflikt;
    // Only 0 or 1 gets here. A locked player with nothing to write also passes with 0, as the lock
    // matters just for writes.
    return ergebnis;
}

// The pattern may sit anywhere in the text, so surrounding characters do not matter: "x12-34567"
// passes as Velmo because it contains "12-3456".
bool IstWohlgeformteSpielernummer(TSpielerdateiArt aArt, const QString& aSpielernummer)
{
    // Character classes, searched anywhere: the federations' files rely on exactly these.
    static const QRegularExpression velmo(QStringLiteral("([0-9]{2})[\\-]([0-9]{4})"));
    // The brackets list allowed letters, not a fixed prefix: "nl00123" passes and so does
    // "ln00123", but "NL00123" does not, since case counts.
    static const QRegularExpression ntvb(QStringLiteral("([nl]{2})([0-9]{5})"));
    static const QRegularExpression stf(QStringLiteral("([ch]{2})([0-9]{5})"));
    switch (aArt) {
    case TSpielerdateiArt::NTVB:
        return ntvb.match(aSpielernummer).hasMatch();
    case TSpielerdateiArt::STF:
        return stf.match(aSpielernummer).hasMatch();
    // Velmo leaves the switch for the common return at the end, which also serves any value
    // outside the three cases.
    case TSpielerdateiArt::Velmo:
        break;
    }
    return velmo.match(aSpielernummer).hasMatch();
}

// Copies the id as well. On a player already held by a TSpielerRegister this can upset the id
// order of FNachID until Indizieren runs.
void KopiereRegisterfelder(const TSpieler& aVon, TSpieler& aNach)
{
    aNach.SetID(aVon.ID());
    aNach.SetNachname(aVon.Nachname());
    aNach.SetVorname(aVon.Vorname());
    aNach.SetSpielernummer(aVon.Spielernummer());
    aNach.SetLizenznummer(aVon.Lizenznummer());
    aNach.SetLizenz(aVon.Lizenz());
    aNach.SetNTVBNummer(aVon.NTVBNummer());
    aNach.SetGeschlecht(aVon.Geschlecht());
    aNach.SetKategorie(aVon.Kategorie());
    aNach.SetVerein(aVon.Verein());
    aNach.SetVereinssitz(aVon.Vereinssitz());
    aNach.SetOrganisation(aVon.Organisation());
    aNach.SetMitgliedsstatus(aVon.Mitgliedsstatus());
    aNach.SetGeburtsjahr(aVon.Geburtsjahr());
    aNach.SetGeburtsdatum(aVon.Geburtsdatum());
    aNach.SetNationalitaet(aVon.Nationalitaet());
    aNach.SetNationKurz(aVon.NationKurz());
    aNach.SetBearbeitungGesperrt(aVon.BearbeitungGesperrt());
    aNach.SetGesperrt(aVon.Gesperrt());
    aNach.SetTemporaer(aVon.Temporaer());
    aNach.SetTemporaerIDs(aVon.TemporaerIDs());
    aNach.SetErstellDatum(aVon.ErstellDatum());
    aNach.SetDBTimestamp(aVon.DBTimestamp());
}

// Both lock flags always come from the register, whatever the file says; the NTVB number only
// fills a gap. VergleicheSpieler does not compare these values between the two records.
void BehalteRegisterfelder(TSpieler& aDatei, const TSpieler& aDB)
{
    aDatei.SetBearbeitungGesperrt(aDB.BearbeitungGesperrt());
    aDatei.SetGesperrt(aDB.Gesperrt());
    if (aDatei.NTVBNummer().isEmpty())
        aDatei.SetNTVBNummer(aDB.NTVBNummer());
}

// The register takes over the players; FNachID and the lookup tables only point to the objects
// that FListe owns. Indizieren sorts FNachID, so the filling order does not matter here.
TSpielerRegister::TSpielerRegister(TSpielerListe aListe) : FListe(std::move(aListe))
{
    FNachID.reserve(FListe.size());
    for (const auto& [id, spieler] : FListe) {
        (void)id;
        FNachID.push_back(spieler.get());
    }
    Indizieren();
}

TSpieler* TSpielerRegister::SucheID(qint64 aID) const
{
    // Searched by the players' current ids (a take-over gives a player another one).
    const auto it = std::lower_bound(FNachID.begin(), FNachID.end(), aID,
                                     [](const TSpieler* s, qint64 id) { return s->ID() < id; });
    if (it != FNachID.end() && (*it)->ID() == aID)
        return *it;
    // The binary search can miss while the order is stale. If ids 1, 2, 3 became 1, 9, 3, the
    // search for 3 stops at 9, and only this walk finds it.
    for (TSpieler* s : FNachID) {
        if (s->ID() == aID)
            return s;
    }
    return nullptr;
}

// aSpieler must not be null. The new player is found by id at once, but Finde does not see it by
// number or name until Indizieren has run.
void TSpielerRegister::Aufnehmen(std::unique_ptr<TSpieler> aSpieler)
{
    TSpieler* neu = aSpieler.get();
    // Creates an empty slot when the id is new, so a filled slot means the id is already listed.
    auto& platz = FListe[neu->ID()];
    if (platz) {
        // An id given twice: the listed player takes the new values and stays the same object
        // (conflicts and the list refer to it).
        KopiereRegisterfelder(*neu, *platz);
        // The passed object is freed on return; pointers to it must not be kept.
        return;
    }
    platz = std::move(aSpieler);
    // Inserting at the upper bound keeps FNachID sorted without a full sort, provided it was
    // sorted before.
    const auto stelle = std::upper_bound(FNachID.begin(), FNachID.end(), neu->ID(),
                                         [](qint64 id, const TSpieler* s) { return id < s->ID(); });
    FNachID.insert(stelle, neu);
}

void TSpielerRegister::Indizieren()
{
    // A take-over gives a player a new id: the order is restored first.
    std::sort(FNachID.begin(), FNachID.end(), [](const TSpieler* a, const TSpieler* b) { return a->ID() < b->ID(); });
    FNachVelmo.clear();
    FNachITSF.clear();
    FNachName.clear();
    // Walking in id order settles duplicates: of two players with the same number the one with the
    // higher id is found, while namesakes are listed with the lowest id first.
    for (TSpieler* s : FNachID) {
        Eintragen(FNachVelmo, s->Spielernummer(), s);
        Eintragen(FNachITSF, s->Lizenznummer(), s);
        FNachName[NamensSchluessel(s->Nachname(), s->Vorname())].push_back(s);
    }
}

// Returns nullptr when nobody fits. A number match wins outright, without a look at name or birth
// date; the name is tried only after both numbers failed.
TSpieler* TSpielerRegister::Finde(const TSpieler& aDatei, bool aWohlgeformt) const
{
    if (TSpieler* s = FNachVelmo.value(aDatei.Spielernummer()))
        return s;
    if (TSpieler* s = FNachITSF.value(aDatei.Lizenznummer()))
        return s;
    const auto it = FNachName.constFind(NamensSchluessel(aDatei.Nachname(), aDatei.Vorname()));
    if (it == FNachName.cend())
        return nullptr;
    for (TSpieler* s : *it) {
        // A namesake with a number of his own was already missed by both number lookups. With
        // aWohlgeformt set, only namesakes without any number remain candidates.
        if (aWohlgeformt && (!s->Spielernummer().isEmpty() || !s->Lizenznummer().isEmpty()))
            continue;
        // An unknown birth date on either side counts as fitting, so only two known, different
        // dates rule a namesake out. The first fitting one is taken, even if a later one has the
        // identical date.
        const bool datumPasst = !s->Geburtsdatum().isValid() || !aDatei.Geburtsdatum().isValid()
                                || s->Geburtsdatum() == aDatei.Geburtsdatum();
        if (datumPasst)
            return s;
    }
    return nullptr;
}

// Each field gets two flags: whether the values differ, and whether they differ and the file has a
// value to offer.
TKonfliktFeldStaende VergleicheKonfliktFelder(const TSpieler& aDB, const TSpieler& aDatei)
{
    TKonfliktFeldStaende staende;
    // Register "X" against an empty file text gives {true, false}; against "Y" it gives {true,
    // true}.
    const auto text = [&staende](int aFeld, const QString& aDB, const QString& aDatei) {
        staende[static_cast<std::size_t>(aFeld)] = {aDB != aDatei, aDB != aDatei && !aDatei.isEmpty()};
    };
    // For number fields where no value counts as unset, so both flags are the same.
    const auto immer = [&staende](int aFeld, bool aVerschieden) {
        staende[static_cast<std::size_t>(aFeld)] = {aVerschieden, aVerschieden};
    };
    // For fields whose unset state is not an empty text: the caller passes whether the file's year
    // is not 0 or its date is valid.
    const auto gesetzt = [&staende](int aFeld, bool aVerschieden, bool aDateiGesetzt) {
        staende[static_cast<std::size_t>(aFeld)] = {aVerschieden, aVerschieden && aDateiGesetzt};
    };
    text(KonfliktNachname, aDB.Nachname(), aDatei.Nachname());
    text(KonfliktVorname, aDB.Vorname(), aDatei.Vorname());
    text(KonfliktSpielernummer, aDB.Spielernummer(), aDatei.Spielernummer());
    text(KonfliktLizenznummer, aDB.Lizenznummer(), aDatei.Lizenznummer());
    text(KonfliktNTVBNummer, aDB.NTVBNummer(), aDatei.NTVBNummer());
    immer(KonfliktGeschlecht, aDB.Geschlecht() != aDatei.Geschlecht());
    immer(KonfliktKategorie, aDB.Kategorie() != aDatei.Kategorie());
    text(KonfliktVerein, aDB.Verein(), aDatei.Verein());
    text(KonfliktVereinssitz, aDB.Vereinssitz(), aDatei.Vereinssitz());
    text(KonfliktOrganisation, aDB.Organisation(), aDatei.Organisation());
    immer(KonfliktMitgliedsstatus, aDB.Mitgliedsstatus() != aDatei.Mitgliedsstatus());
    gesetzt(KonfliktGeburtsjahr, aDB.Geburtsjahr() != aDatei.Geburtsjahr(), aDatei.Geburtsjahr() != 0);
    gesetzt(KonfliktGeburtsdatum, aDB.Geburtsdatum() != aDatei.Geburtsdatum(), aDatei.Geburtsdatum().isValid());
    text(KonfliktNationalitaet, aDB.Nationalitaet(), aDatei.Nationalitaet());
    text(KonfliktNationKurz, aDB.NationKurz(), aDatei.NationKurz());
    gesetzt(KonfliktErstellDatum, aDB.ErstellDatum() != aDatei.ErstellDatum(), aDatei.ErstellDatum().isValid());
    gesetzt(KonfliktDBTimestamp, aDB.DBTimestamp() != aDatei.DBTimestamp(), aDatei.DBTimestamp().isValid());
    return staende;
}

// Returns false and leaves aZiel untouched when nothing is chosen. If aZiel belongs to a register,
// changed names or numbers reach Finde only after Indizieren.
bool UebernimmKonfliktFelder(TSpieler& aZiel, const TSpieler& aDateiWerte, const TKonfliktAuswahl& aAuswahl)
{
    const auto an = [&aAuswahl](int aFeld) { return aAuswahl[static_cast<std::size_t>(aFeld)]; };
    if (std::none_of(aAuswahl.begin(), aAuswahl.end(), [](bool b) { return b; }))
        return false;
    const TSpieler& d = aDateiWerte;
    // A chosen field is taken as it is, apart from trimming texts: choosing an empty club clears
    // the one in aZiel.
    if (an(KonfliktNachname))
        aZiel.SetNachname(d.Nachname().trimmed());
    if (an(KonfliktVorname))
        aZiel.SetVorname(d.Vorname().trimmed());
    if (an(KonfliktSpielernummer))
        aZiel.SetSpielernummer(d.Spielernummer().trimmed());
    if (an(KonfliktLizenznummer))
        aZiel.SetLizenznummer(d.Lizenznummer().trimmed());
    if (an(KonfliktNTVBNummer))
        aZiel.SetNTVBNummer(d.NTVBNummer().trimmed());
    if (an(KonfliktGeschlecht))
        aZiel.SetGeschlecht(d.Geschlecht());
    if (an(KonfliktKategorie))
        aZiel.SetKategorie(d.Kategorie());
    if (an(KonfliktVerein))
        aZiel.SetVerein(d.Verein().trimmed());
    if (an(KonfliktVereinssitz))
        aZiel.SetVereinssitz(d.Vereinssitz().trimmed());
    if (an(KonfliktOrganisation))
        aZiel.SetOrganisation(d.Organisation().trimmed());
    if (an(KonfliktMitgliedsstatus))
        aZiel.SetMitgliedsstatus(d.Mitgliedsstatus());
    if (an(KonfliktGeburtsjahr))
        aZiel.SetGeburtsjahr(d.Geburtsjahr());
    if (an(KonfliktGeburtsdatum))
        aZiel.SetGeburtsdatum(d.Geburtsdatum());
    if (an(KonfliktNationalitaet))
        aZiel.SetNationalitaet(d.Nationalitaet().trimmed());
    if (an(KonfliktNationKurz))
        aZiel.SetNationKurz(d.NationKurz().trimmed());
    if (an(KonfliktErstellDatum))
        aZiel.SetErstellDatum(d.ErstellDatum());
    // The last change is the time of this resolution.
    aZiel.SetDBTimestamp(QDateTime::currentDateTime());
    // Also reached when KonfliktDBTimestamp is the only choice; the file's timestamp itself is not
    // copied.
    return true;
}

// The whole text has to be a number: " 1985 " gives 1985, while "1985a" and an empty text give 0,
// the value the comparison treats as an unknown year.
int GeburtsjahrAusText(const QString& aText)
{
    bool ok = false;
    const int jahr = aText.trimmed().toInt(&ok);
    return ok ? jahr : 0;
}
