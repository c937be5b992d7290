#include "engines/neuesturnier.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QVariant>

#include <memory>
#include <optional>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "engines/tturniercontroller.h"
#include "model/aktionslog.h"
#include "model/disziplinkuerzel.h"
#include "model/ordnerpfad.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tdatenbankaktion.h"
#include "model/teinstellungen.h"
#include "model/tturnier.h"
#include "model/voranmeldungsteamzaehler.h"
#include "model/xmlfunktionen.h"
#include "utility/nxfunktionsspur.h"
#include "utility/nxlogging.h"
#include "utility/textkatalog.h"

namespace {

const QString ModulNeuesturnier = QStringLiteral("NeuesTurnier");

// A fixed slot in the order the confirm step handles them.
struct TFesterSlot {
    int Slot;
    bool Einzel;
    int Kategorie;
    const char* Code;
    const char* Lang;
};

constexpr std::array<TFesterSlot, AnzahlFesteSlots> FesteSlots{{
    {0, false, 0, "IDS_0", "IDS_1"},
    {2, false, 1, "IDS_2", "IDS_3"},
    {4, false, 2, "IDS_4", "IDS_5"},
    {6, false, 4, "IDS_6", "IDS_7"},
    {8, false, 3, "IDS_8", "IDS_9"},
    {SlotGemeinsamDoppel, false, 5, "IDS_10", "IDS_11"},
    {1, true, 0, "IDS_12", "IDS_13"},
    {3, true, 1, "IDS_14", "IDS_15"},
    {5, true, 2, "IDS_16", "IDS_17"},
    {7, true, 4, "IDS_18", "IDS_19"},
    {9, true, 3, "IDS_20", "IDS_21"},
    {SlotGemeinsamEinzel, true, 5, "IDS_22", "IDS_23"},
    {SlotDYP, false, 6, "IDS_24", "IDS_25"},
}};

constexpr int KategorieMixed = 8;
constexpr int KategorieTeamwettbewerb = 9;

QString Text(const char* aID, TSprache aSprache)
{
    return TTextKatalog::Text(NeuesTurnierKontext, QString::fromLatin1(aID), aSprache);
}

// Names and places become part of folder and file names, joined by "_".
QString Bereinigt(const QString& aText)
{
    QString text = aText.trimmed();
    text.replace(QLatin1Char('_'), QLatin1Char('-'));
    return text;
}

bool IstGemeinsam(int aSlot)
{
    return aSlot == SlotGemeinsamDoppel || aSlot == SlotGemeinsamEinzel;
}

// The step's messages reach the database worker only while the instance works with it.
void PosteDatenbank(int aNachricht, const QVariant& aWert)
{
    const TDaten* daten = Daten();
    IWorkerBus* bus = WorkerBus();
    if (daten && bus && daten->MitDatenbank())
        bus->Post(WorkerTaskDatenbank, aNachricht, aWert);
}

void AktionAusfuehren(TDisziplin* aDisziplin, int aAktion)
{
    const TDatenbankAktion aktion(aDisziplin, aAktion);
    if (TBackupController* controller = GBackupController())
        controller->AktionAusfuehren(aktion);
}

// A live pre-registration that has no central id and whose creation was not posted in this run
// (saved while the server was away, and the program ended before it answered): its edit posts
// the creation, and with it every discipline and every pre-registered team, instead of updating
// a central tournament that does not exist.
bool VoranmeldungAnlegen(const TTurnier& aTurnier, const TNeuesTurnierWerte& aWerte)
{
    const TDaten* daten = Daten();
    return aWerte.Voranmeldung && aTurnier.Liveturnier() && aTurnier.ID() <= 0 && daten
           && !daten->VoranmeldungsErstellungGesendet(aTurnier.Ladenummer());
}

// The pre-registered teams of a pre-registration created centrally only now, in slot order.
void TeamsAnmelden(const TTurnier& aTurnier)
{
    TBackupController* controller = GBackupController();
    if (!controller)
        return;
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot)
        if (const TDisziplin* disziplin = aTurnier.Disziplin(slot); disziplin && !disziplin->TeamWettbewerb())
            for (TTeam* team : disziplin->Teams())
                controller->AktionAusfuehren(TDatenbankAktion(team, AKTION_TEAM_ANMELDEN));
}

// The header fields both branches write.
void SchreibeKopf(TTurnier& aTurnier, const TNeuesTurnierWerte& aWerte)
{
    aTurnier.SetName(Bereinigt(aWerte.Name));
    aTurnier.SetOrt(Bereinigt(aWerte.Ort));
    aTurnier.SetTurnierstart(QDateTime(aWerte.Startdatum, aWerte.Startzeit));
    aTurnier.SetTurnierende(QDateTime(aWerte.Enddatum, QTime(0, 0)));
}

// Pre-registration: the common limits. Otherwise the folders and the file name follow name,
// place and start; a folder that cannot be made is the step's failure (a tournament without its
// backup folder would run without snapshots).
tl::expected<void, QString> SchreibeLimitsOderOrdner(TTurnier& aTurnier, const TNeuesTurnierWerte& aWerte)
{
    if (aWerte.Voranmeldung) {
        aTurnier.SetMaxTeilnehmerDoppel(aWerte.Angehakt[SlotGemeinsamDoppel] ? LimitAusText(aWerte.Limit[SlotGemeinsamDoppel]) : -1);
        aTurnier.SetMaxTeilnehmerEinzel(aWerte.Angehakt[SlotGemeinsamEinzel] ? LimitAusText(aWerte.Limit[SlotGemeinsamEinzel]) : -1);
        return {};
    }
    const bool sicherung = aTurnier.SetBackupVerz();
    const bool ergebnisse = aTurnier.SetErgebnisVerz();
    aTurnier.ErstelleDateiname();
    const auto fehlt = [](const QString& aOrdner) {
        return tl::make_unexpected(OrdnerFehltMeldung(aOrdner));
    };
    if (!sicherung)
        return fehlt(aTurnier.BackupVerz());
    if (!ergebnisse)
        return fehlt(aTurnier.ErgebnisVerz());
    return {};
}

// The fees are taken only here, so that a form closed without confirming changes nothing.
void SchreibeFlagsUndGebuehren(TTurnier& aTurnier, const TNeuesTurnierWerte& aWerte)
{
    aTurnier.SetVoranmeldungLaeuft(aWerte.Voranmeldung);
    aTurnier.SetLiveturnier(aWerte.Liveticker);
    aTurnier.SetOeffentlich(aWerte.Liveticker);
    aTurnier.SetITSFTurnier(aWerte.ITSF);
    aTurnier.SetBeendet(false);
    aTurnier.SetStartgeldMitglieder(aWerte.StartgeldMitglieder);
    aTurnier.SetStartgeldJunioren(aWerte.StartgeldJunioren);
    aTurnier.SetAufschlagNichtMitglieder(aWerte.AufschlagNichtMitglieder);
    aTurnier.SetAufschlagNichtMitgliederJunioren(aWerte.AufschlagNichtMitgliederJunioren);
    aTurnier.SetStartgeldDisziplin(aWerte.StartgeldDisziplin);
    aTurnier.SetStartgeldDisziplinJunioren(aWerte.StartgeldDisziplinJunioren);
}

void SendeTurnierNachrichten(TTurnier& aTurnier, const TNeuesTurnierWerte& aWerte, int aAktion)
{
    PosteDatenbank(NachrichtLiveTickerAktiv, aTurnier.Liveturnier());
    if (!aWerte.Voranmeldung)
        PosteDatenbank(NachrichtBackupVerz, aTurnier.BackupVerz());
    PosteDatenbank(NachrichtDatenbankAktion, QVariant::fromValue(TDatenbankAktion(&aTurnier, aAktion, -1)));
    // A pre-registration lives on in its file: the answer to its creation is looked for there.
    // Without the live ticker the worker holds the creation back and drops it when the
    // pre-registration is let go: nothing is on its way then.
    TDaten* daten = Daten();
    if (aWerte.Voranmeldung && aAktion == AKTION_TURNIER_ERSTELLEN && aTurnier.Liveturnier() && daten && WorkerBus()
        && daten->MitDatenbank())
        daten->VoranmeldungsErstellungGesendet(aTurnier.Ladenummer());
}

// A fixed slot's participant limit in a pre-registration.
int FesterLimit(const TTurnier& aTurnier, const TNeuesTurnierWerte& aWerte, const TFesterSlot& aSlot)
{
    if (aSlot.Slot == SlotDYP)
        return -1;
    if (!IstGemeinsam(aSlot.Slot)) {
        const bool gemeinsam = aSlot.Einzel ? aTurnier.GemeinsameVorrundeEinzel() : aTurnier.GemeinsameVorrundeDoppel();
        if (gemeinsam)
            return -1;
    }
    return LimitAusText(aWerte.Limit[aSlot.Slot]);
}

std::unique_ptr<TDisziplin> ErstelleDisziplin(const TTurnier& aTurnier, const TNeuesTurnierWerte& aWerte, int aSlot,
                                              bool aEinzel, int aKategorie, const QString& aCode, const QString& aLang)
{
    auto disziplin = std::make_unique<TDisziplin>();
    disziplin->SetEinzel(aEinzel);
    disziplin->SetKategorie(aKategorie);
    disziplin->SetBezeichnung(aCode);
    disziplin->SetBezeichnungLang(aLang);
    disziplin->SetID(aSlot);
    disziplin->SetNachtraeglich(aWerte.Nachtraeglich);
    disziplin->SetTurnierID(static_cast<int>(aTurnier.ID()));
    disziplin->SetBeendet(false);
    return disziplin;
}

// The codes of the further disciplines the step adds or takes over: the new tabs whose code
// passed the check and the tabs that show a discipline.
QStringList TabCodes(const TNeuesTurnierWerte& aWerte)
{
    QStringList codes;
    for (const TZusatzDisziplinWerte& tab : aWerte.Tabs) {
        if (tab.Disziplin)
            codes << tab.Disziplin->Bezeichnung();
        else if (tab.Possible)
            codes << tab.Kurz.trimmed();
    }
    return codes;
}

// A fixed slot's code: the slot's code in the form's language. The codes of the catalogue's
// slots coincide across languages (the French junior doubles go by the German women's singles'
// "DE"), and a further discipline may have taken a slot's code before the slot was added; the
// code names the discipline's folder and snapshots, so when another discipline of the tournament
// or a further discipline of this step (aTabCodes, which keep what was typed) has it, the slot
// goes by its code in German, English or French, else by one made free (FreiesKuerzel).
QString FesterCode(const TTurnier& aTurnier, const TFesterSlot& aSlot, bool aLandsknecht, TSprache aSprache,
                   const QStringList& aTabCodes)
{
    const QStringList vergeben = VergebeneKuerzel(aTurnier) + aTabCodes;
    if (aLandsknecht)
        return FreiesKuerzel(QStringLiteral("MX"), {}, vergeben);
    QStringList ausweich;
    for (const TSprache sprache : {TSprache::Deutsch, TSprache::Englisch, TSprache::Franzoesisch})
        ausweich << Text(aSlot.Code, sprache);
    return FreiesKuerzel(Text(aSlot.Code, aSprache), ausweich, vergeben);
}

std::unique_ptr<TDisziplin> ErstelleFesteDisziplin(const TTurnier& aTurnier, const TNeuesTurnierWerte& aWerte,
                                                   const TFesterSlot& aSlot, TSprache aSprache)
{
    const bool landsknecht = aSlot.Slot == 2 && Daten() && Daten()->Einstellungen().LandsknechtModus();
    auto disziplin = ErstelleDisziplin(aTurnier, aWerte, aSlot.Slot, aSlot.Einzel,
                                       landsknecht ? KategorieMixed : aSlot.Kategorie,
                                       FesterCode(aTurnier, aSlot, landsknecht, aSprache, TabCodes(aWerte)),
                                       landsknecht ? QStringLiteral("Mixed Doppel") : Text(aSlot.Lang, aSprache));
    if (aSlot.Slot == SlotDYP) {
        disziplin->SetDYP(true);
        disziplin->SetMonsterDYP(aWerte.MonsterDYP);
    }
    return disziplin;
}

std::unique_ptr<TDisziplin> ErstelleZusatzDisziplin(const TTurnier& aTurnier, const TNeuesTurnierWerte& aWerte,
                                                    const TZusatzDisziplinWerte& aTab, int aSlot)
{
    const bool team = aTab.Mannschaft;
    // The code in the form the code check accepted (trimmed), so that it names its folder as
    // it is and every peer asks for the same folder. The check keeps it apart from the codes
    // the tournament has; what it could not see (a pre-registration's further disciplines that
    // share a code) is made free here.
    const QString code = FreiesKuerzel(KuerzelFuerSlot(aTab.Kurz.trimmed(), aSlot), {}, VergebeneKuerzel(aTurnier));
    auto disziplin = ErstelleDisziplin(aTurnier, aWerte, aSlot, team || aTab.Einzel,
                                       team ? KategorieTeamwettbewerb : aTab.Kategorie, code, aTab.Lang);
    disziplin->SetDYP(!team && aTab.Kategorie == 6);
    disziplin->SetTeamWettbewerb(team);
    disziplin->SetMonsterDYP(false);
    return disziplin;
}

// A discipline the chosen pre-registration already announced as a live tournament exists
// online: it gets no creation action. That holds only when the new tournament is the
// pre-registration's central one (it has its id, or continues its creation on the way); one that
// makes a central tournament of its own announces every discipline.
bool OnlineVorhanden(const TNeuesTurnierWerte& aWerte, bool aVoranmeldungZentral, int aSlot)
{
    const TTurnier* voranmeldung = aWerte.GewaehlteVoranmeldung;
    return aVoranmeldungZentral && voranmeldung && voranmeldung->Liveturnier() && voranmeldung->Disziplin(aSlot);
}

// Puts a new discipline into its slot (the tournament owns it from now on) and announces it
// when aAnkuendigen. A pre-registration's discipline takes aLimit when given; any other gets its
// backup folder (a pre-registration has none, so its disciplines get none either).
TDisziplin* Anlegen(TTurnier& aTurnier, const TNeuesTurnierWerte& aWerte, std::unique_ptr<TDisziplin> aDisziplin,
                    bool aAnkuendigen, std::optional<int> aLimit)
{
    TDisziplin* disziplin = aDisziplin.get();
    aTurnier.SetDisziplin(disziplin->ID(), std::move(aDisziplin));
    if (aAnkuendigen)
        AktionAusfuehren(disziplin, AKTION_DISZIPLIN_ERSTELLEN);
    if (!aWerte.Voranmeldung)
        disziplin->SetBackupVerz();
    else if (aLimit)
        disziplin->SetMaxTeilnehmer(*aLimit);
    return disziplin;
}

// A new discipline in a fixed slot.
void FesteAnlegen(TTurnier& aTurnier, const TNeuesTurnierWerte& aWerte, const TFesterSlot& aSlot, TSprache aSprache,
                  bool aVoranmeldungZentral = false)
{
    auto disziplin = ErstelleFesteDisziplin(aTurnier, aWerte, aSlot, aSprache);
    Anlegen(aTurnier, aWerte, std::move(disziplin), !OnlineVorhanden(aWerte, aVoranmeldungZentral, aSlot.Slot), FesterLimit(aTurnier, aWerte, aSlot));
}

// A tab's discipline in the first free slot from 13 on; false when every one is taken. A team
// competition is not announced to the central database.
bool ZusatzAnlegen(TTurnier& aTurnier, const TNeuesTurnierWerte& aWerte, const TZusatzDisziplinWerte& aTab,
                   bool aVoranmeldungZentral = false)
{
    const int slot = aTurnier.GetNextFreeDisziplinID();
    if (slot < 0)
        return false;
    Anlegen(aTurnier, aWerte, ErstelleZusatzDisziplin(aTurnier, aWerte, aTab, slot),
            !OnlineVorhanden(aWerte, aVoranmeldungZentral, slot) && !aTab.Mannschaft, std::nullopt);
    return true;
}

tl::expected<void, QString> SchreibeDatei(TDaten& aDaten, const TTurnier& aTurnier, const TNeuesTurnierWerte& aWerte)
{
    if (aWerte.Voranmeldung)
        return aDaten.SaveVoranmeldungAsXML(aWerte.VoranmeldungErsetzen);
    aDaten.SetXMLDatei(aDaten.BackupVerz() + aTurnier.Dateiname() + QStringLiteral(".xml"));
    return aDaten.SaveAsXML();
}

// Whether aOrdner's pending file still carries the creation of the pre-registration in aDatei
// (the database worker's file of the folder's unsent actions).
bool VoranmeldungsanlageImOrdner(const TDaten& aDaten, const QString& aDatei, const QString& aOrdner)
{
    const QString mit = aDaten.VoranmeldungsdateiMitAnlageIn(aOrdner);
    return !mit.isEmpty() && QDir::cleanPath(QFileInfo(mit).absoluteFilePath()) == QDir::cleanPath(QFileInfo(aDatei).absoluteFilePath())
           && TAktionslog::HatOffene(QDir(aOrdner).filePath(QStringLiteral("dbakt_offen.sav")));
}

TNeuesTurnierErgebnis NeuerZweig(const TNeuesTurnierWerte& aWerte, TSprache aSprache)
{
    TNeuesTurnierErgebnis ergebnis;
    TDaten* daten = Daten();
    if (!daten) {
        ergebnis.Datei = tl::make_unexpected(QStringLiteral("Keine Daten"));
        return ergebnis;
    }
    const TTurnier* voranmeldung = aWerte.GewaehlteVoranmeldung;

    auto neu = std::make_unique<TTurnier>();
    TTurnier& turnier = *neu;
    SchreibeKopf(turnier, aWerte);
    const auto ordner = SchreibeLimitsOderOrdner(turnier, aWerte);
    // A chosen pre-registration whose creation was posted in this run but has not answered yet:
    // the tournament takes that creation over (its id is the one the creation brings), so that
    // the event has one central tournament.
    bool voranmeldungUnterwegs = false;
    if (!aWerte.Voranmeldung) {
        turnier.SetVoranmeldungDatei(aWerte.VoranmeldungDatei);
        if (voranmeldung) {
            turnier.SetID(voranmeldung->ID());
            if (!aWerte.VoranmeldungDatei.isEmpty()) {
                const QString datei = daten->VoranmeldungenVerz() + aWerte.VoranmeldungDatei;
                voranmeldungUnterwegs = daten->VoranmeldungFortsetzen(turnier, datei);
                if (ordner && voranmeldungUnterwegs) {
                    // The folder's pending file carries that creation from now on.
                    daten->VoranmeldungsanlageMitnehmen(datei, turnier.BackupVerz());
                } else if (ordner && turnier.ID() <= 0 && VoranmeldungsanlageImOrdner(*daten, datei, turnier.BackupVerz())) {
                    // An earlier run's tournament of this folder, made from this pre-registration,
                    // left its creation in the folder's pending file: the worker takes it up ahead
                    // of this tournament's actions, which run with the id it brings.
                    voranmeldungUnterwegs = true;
                } else if (ordner && turnier.ID() <= 0 && voranmeldung->Liveturnier()
                           && !daten->VoranmeldungsanlageAnderswo(datei, turnier.BackupVerz())) {
                    // Nothing carries the live pre-registration's creation any more (it went aside
                    // or was lost at an end or a kill): the tournament's own creation makes the
                    // central tournament of both. Its folder records that, so that the answer (in
                    // this run or after a restart) gives the pre-registration its id and announces
                    // its teams, and its next save sends no second creation.
                    daten->VoranmeldungsanlageMitnehmen(datei, turnier.BackupVerz(), true);
                    daten->VoranmeldungsanlageSelbstTragen(turnier.Ladenummer());
                }
            }
            // The event's own teams count on above those of the pre-registration and of other
            // tournaments made from it: they share one central tournament.
            TeamZaehlerUeberVoranmeldung(*daten, aWerte.VoranmeldungDatei, turnier.ID());
        }
    }
    daten->SetTurnier(std::move(neu));
    ControllerSetzen(&turnier);

    turnier.SetGemeinsameVorrundeDoppel((aWerte.Aktiviert[SlotGemeinsamDoppel] && aWerte.Angehakt[SlotGemeinsamDoppel])
                                        || (voranmeldung && voranmeldung->GemeinsameVorrundeDoppel()));
    turnier.SetGemeinsameVorrundeEinzel((aWerte.Aktiviert[SlotGemeinsamEinzel] && aWerte.Angehakt[SlotGemeinsamEinzel])
                                        || (voranmeldung && voranmeldung->GemeinsameVorrundeEinzel()));
    SchreibeFlagsUndGebuehren(turnier, aWerte);
    turnier.SetMultiTableTurnier(aWerte.Multitable);

    const bool bekannt = voranmeldung && (voranmeldung->ID() > 0 || turnier.ID() > 0 || voranmeldungUnterwegs);
    SendeTurnierNachrichten(turnier, aWerte, bekannt ? AKTION_TURNIER_AKTUALISIEREN : AKTION_TURNIER_ERSTELLEN);

    for (const TFesterSlot& slot : FesteSlots) {
        if (!aWerte.Angehakt[slot.Slot] || (IstGemeinsam(slot.Slot) && turnier.MultiTableTurnier()))
            continue;
        FesteAnlegen(turnier, aWerte, slot, aSprache, bekannt);
        ergebnis.NeueDisziplin = true;
    }

    for (const TZusatzDisziplinWerte& tab : aWerte.Tabs) {
        const bool neuerTab = !tab.Disziplin && tab.Possible;
        const bool ausVoranmeldung = tab.Disziplin && voranmeldung && voranmeldung->Disziplin(tab.Disziplin->ID()) == tab.Disziplin
                                     && !turnier.Disziplin(tab.Disziplin->ID());
        if (!neuerTab && !ausVoranmeldung)
            continue;
        if (!ZusatzAnlegen(turnier, aWerte, tab, bekannt))
            break;
        ergebnis.NeueDisziplin = true;
    }
    turnier.SetBeendet(false);

    ergebnis.Turnier = &turnier;
    ergebnis.Datei = ordner ? SchreibeDatei(*daten, turnier, aWerte) : ordner;
    return ergebnis;
}

TNeuesTurnierErgebnis BearbeitenZweig(const TNeuesTurnierWerte& aWerte, TTurnier& aTurnier, TSprache aSprache)
{
    TNeuesTurnierErgebnis ergebnis;
    ergebnis.Turnier = &aTurnier;
    SchreibeKopf(aTurnier, aWerte);
    const auto ordner = SchreibeLimitsOderOrdner(aTurnier, aWerte);
    aTurnier.SetGemeinsameVorrundeDoppel(aWerte.Angehakt[SlotGemeinsamDoppel]);
    aTurnier.SetGemeinsameVorrundeEinzel(aWerte.Angehakt[SlotGemeinsamEinzel]);
    SchreibeFlagsUndGebuehren(aTurnier, aWerte);
    const bool anlegen = VoranmeldungAnlegen(aTurnier, aWerte);
    SendeTurnierNachrichten(aTurnier, aWerte, anlegen ? AKTION_TURNIER_ERSTELLEN : AKTION_TURNIER_AKTUALISIEREN);

    for (const TFesterSlot& slot : FesteSlots) {
        if (!aWerte.Angehakt[slot.Slot] || (IstGemeinsam(slot.Slot) && aTurnier.MultiTableTurnier()))
            continue;
        // A slot that holds a discipline is the existing one, whatever the box's state.
        if (TDisziplin* vorhanden = aTurnier.Disziplin(slot.Slot)) {
            // A started discipline keeps the round system it plays.
            if (slot.Slot == SlotDYP && !vorhanden->Gestartet())
                vorhanden->SetMonsterDYP(aWerte.MonsterDYP);
            if (aWerte.Voranmeldung) {
                if (slot.Slot != SlotDYP)
                    vorhanden->SetMaxTeilnehmer(FesterLimit(aTurnier, aWerte, slot));
                AktionAusfuehren(vorhanden, anlegen ? AKTION_DISZIPLIN_ERSTELLEN : AKTION_DISZIPLIN_AKTUALISIEREN);
            }
            continue;
        }
        if (!aWerte.Aktiviert[slot.Slot])
            continue;
        FesteAnlegen(aTurnier, aWerte, slot, aSprache);
        ergebnis.NeueDisziplin = true;
    }

    for (const TZusatzDisziplinWerte& tab : aWerte.Tabs) {
        // A further discipline the pre-registration has is created centrally with it.
        if (tab.Disziplin && anlegen && !tab.Disziplin->TeamWettbewerb())
            AktionAusfuehren(tab.Disziplin, AKTION_DISZIPLIN_ERSTELLEN);
        if (tab.Disziplin || !tab.Possible)
            continue;
        if (!ZusatzAnlegen(aTurnier, aWerte, tab))
            break;
        ergebnis.NeueDisziplin = true;
    }
    if (anlegen)
        TeamsAnmelden(aTurnier);

    if (!ordner)
        ergebnis.Datei = ordner;
    else if (TDaten* daten = Daten())
        ergebnis.Datei = SchreibeDatei(*daten, aTurnier, aWerte);
    else
        ergebnis.Datei = tl::make_unexpected(QStringLiteral("Keine Daten"));
    return ergebnis;
}

} // namespace

TNeuesTurnierErgebnis NeuesTurnierBestaetigen(const TNeuesTurnierWerte& aWerte, TTurnier* aTurnier, TSprache aSprache)
{
    TNxFunktionsSpur spur(getDefaultLogger(), ModulNeuesturnier, QStringLiteral("BtnWeiterClick"));
    TNeuesTurnierErgebnis ergebnis = aTurnier ? BearbeitenZweig(aWerte, *aTurnier, aSprache) : NeuerZweig(aWerte, aSprache);
    if (!ergebnis.Datei) {
        if (TNxLogger* logger = getDefaultLogger())
            logger->error(ModulNeuesturnier, QStringLiteral("Turnierdatei nicht geschrieben: ") + ergebnis.Datei.error(), NXLCAT_NONE);
    }
    return ergebnis;
}

QString VoranmeldungsdateiDerWerte(const TNeuesTurnierWerte& aWerte)
{
    const TDaten* daten = Daten();
    if (!daten || !aWerte.Voranmeldung)
        return QString();
    // Name and start as SchreibeKopf stores them.
    return daten->VoranmeldungsdateiPfad(Bereinigt(aWerte.Name), QDateTime(aWerte.Startdatum, aWerte.Startzeit));
}

namespace {

// Whether the pre-registration in aPfad is, or is about to be, a tournament of the central
// database: it names a central id, or it is a live one (its creation may still be on its way).
bool ZentraleVoranmeldungNeuesturnier(const QString& aPfad)
{
    bool aktuell = false;
    const auto kopf = LiesVoranmeldungsdatei(aPfad, false, &aktuell);
    return kopf && aktuell && ((*kopf)->ID() > 0 || (*kopf)->Liveturnier());
}

} // namespace

QString VoranmeldungErsetzenFrage(const QString& aPfad)
{
    QString frage = QStringLiteral("Die Datei %1 gehört schon einer anderen Voranmeldung.").arg(aPfad);
    // Replacing the file does not withdraw the other pre-registration from the central
    // database: the director hears it before answering.
    if (ZentraleVoranmeldungNeuesturnier(aPfad))
        frage += QLatin1Char('\n')
                 + QStringLiteral("Ihr Turnier bleibt in der zentralen Datenbank: die Online-Liste zeigt dann zwei Turniere "
                                  "dieses Namens und Datums.");
    return frage + QLatin1Char('\n')
           + QStringLiteral("Soll sie mit allen ihren Teams ersetzt werden? Mit „Nein“ können Sie Name oder Datum ändern.");
}

int LimitAusText(const QString& aText)
{
    bool ok = false;
    const int wert = aText.trimmed().toInt(&ok);
    return ok ? wert : -1;
}

TGemeinsameVorrunde CheckGemeinsameVorrunde(int aAnzahlKategorien, const TGemeinsameVorrunde& aBox, bool aVorhanden)
{
    TGemeinsameVorrunde box = aBox;
    if (aAnzahlKategorien < 2) {
        box.Sichtbar = false;
        if (box.Aktiviert)
            box.Angehakt = false;
        return box;
    }
    box.Sichtbar = true;
    box.Aktiviert = !aVorhanden;
    return box;
}

TLimitSteuerung BerechneLimitSteuerung(const std::array<bool, AnzahlFesteSlots>& aAngehakt,
                                       const std::array<bool, AnzahlFesteSlots>& aLimitAngehakt)
{
    TLimitSteuerung steuerung;
    for (int slot = 0; slot < SlotDYP; ++slot) {
        const bool einzel = slot % 2 == 1;
        const int gemeinsam = einzel ? SlotGemeinsamEinzel : SlotGemeinsamDoppel;
        const bool angeboten = aAngehakt[slot] && !aAngehakt[gemeinsam];
        steuerung.Sichtbar[slot] = angeboten;
        steuerung.EditAktiviert[slot] = angeboten && aLimitAngehakt[slot];
        (einzel ? steuerung.TitelEinzel : steuerung.TitelDoppel) |= aAngehakt[slot];
    }
    for (int gemeinsam : {SlotGemeinsamDoppel, SlotGemeinsamEinzel}) {
        steuerung.Sichtbar[gemeinsam] = aAngehakt[gemeinsam];
        steuerung.EditAktiviert[gemeinsam] = aAngehakt[gemeinsam] && aLimitAngehakt[gemeinsam];
    }
    steuerung.TitelDoppel |= aAngehakt[SlotGemeinsamDoppel];
    steuerung.TitelEinzel |= aAngehakt[SlotGemeinsamEinzel];
    return steuerung;
}

TStartgeldTexte StartgeldTexte(bool aITSF, TSprache aSprache)
{
    const QString doppelpunkt = Doppelpunkt(aSprache);
    if (aITSF)
        return {Text("IDS_33", aSprache), Text("IDS_34", aSprache) + doppelpunkt, Text("IDS_35", aSprache) + doppelpunkt,
                Text("IDS_36", aSprache), true};
    return {Text("IDS_37", aSprache), Text("IDS_38", aSprache) + doppelpunkt, Text("IDS_39", aSprache) + doppelpunkt,
            Text("IDS_40", aSprache), false};
}

bool ZusatzCodeErlaubt(const QString& aCode, const TTurnier* aVergleich, const TDisziplin* aEigene,
                       const QStringList& aAndereTabs)
{
    const QString code = aCode.trimmed();
    // The code names the discipline's folder and snapshots: as it is, by the one rule for codes.
    if (!KuerzelTaugt(code))
        return false;
    // Without case, as FreiesKuerzel: two codes that differ only by case name one folder where
    // the file system ignores case.
    const auto gleich = [&code](const QString& aAnderer) { return aAnderer.compare(code, Qt::CaseInsensitive) == 0; };
    if (aVergleich) {
        for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
            const TDisziplin* disziplin = aVergleich->Disziplin(slot);
            if (disziplin && disziplin != aEigene && gleich(disziplin->Bezeichnung()))
                return false;
        }
    } else if (FesteDisziplinCodes().contains(code, Qt::CaseInsensitive)) {
        return false;
    }
    for (const QString& andere : aAndereTabs) {
        if (gleich(andere.trimmed()))
            return false;
    }
    return true;
}
