#pragma once

// The elements of the program's XML documents, one writer and one reader per domain class:
// tournament header with its id counters, discipline, team, player, table and play mode. The
// tournament state file, the pre-registration file, the table snapshot and the discipline
// snapshot are all assembled from them.
//
// Writers append their element to a parent node and return it; they only read the objects.
// Readers work in two steps so that a damaged document never leaves half-built objects behind:
// `Lese...XML` converts one element (and its children) into a plain record and fails with a
// message on a missing attribute or a value that does not convert, touching nothing; the
// `Set...FromXML` / `Update...FromXML` operations then build or fill live objects from records
// that were read (and checked) completely. All of it runs on the thread that owns the tournament.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <tl/expected.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include <pugixml.hpp>

#include "model/tspielmodus.h"

class TDisziplin;
class TSpieler;
class TTeam;
class TTisch;
class TTurnier;

// ---- Value forms -------------------------------------------------------------------------

// Standard booleans: "-1" / "0".
[[nodiscard]] const char* XMLBool(bool aWert);
// The table flags and the play-mode file: "true" / "false".
[[nodiscard]] const char* XMLTrueFalse(bool aWert);
// "dd.mm.yyyy hh:nn:ss", "dd.mm.yyyy" and (event times) "dd.mm.yyyy hh:nn:ss.zzz". A time that
// is not set is written as the zero point of the day numbers (30.12.1899 00:00) and read back
// as not set.
[[nodiscard]] QString XMLStartzeit(const QDateTime& aZeit);
[[nodiscard]] QString XMLTag(const QDateTime& aZeit);
[[nodiscard]] QString XMLEreigniszeit(const QDateTime& aZeit);
// Attribute writers shared by every element writer. Texts go to UTF-8 without a temporary
// array when they are short and plain ASCII (nearly every name, number and label); times are
// formatted straight from their date and time fields. The output equals that of the QString
// forms above byte for byte.
void XMLAttr(pugi::xml_node& aElement, const char* aName, const QString& aWert);
void XMLAttr(pugi::xml_node& aElement, const char* aName, const char* aWert);
void XMLAttr(pugi::xml_node& aElement, const char* aName, int aWert);
void XMLAttr(pugi::xml_node& aElement, const char* aName, qint64 aWert);
void XMLAttrBool(pugi::xml_node& aElement, const char* aName, bool aWert);
void XMLAttrStartzeit(pugi::xml_node& aElement, const char* aName, const QDateTime& aZeit);
void XMLAttrTag(pugi::xml_node& aElement, const char* aName, const QDateTime& aZeit);
void XMLAttrEreigniszeit(pugi::xml_node& aElement, const char* aName, const QDateTime& aZeit);
// Fees as integer cents (halves to the even neighbour).
[[nodiscard]] qint64 XMLBetrag(double aEuro);
// The random value: up to 15 significant digits, decimal separator ",".
[[nodiscard]] QString XMLZufallswert(double aWert);

// Raises aZaehler to at least aMindestens (never lowers it).
void ErhoeheZaehler(std::atomic<int>& aZaehler, int aMindestens);
// For objects built with an id read from a file or a line, whose constructors took the counter's
// next values: the counter back at aVorher, where it stood before they were built, raised to
// aMindestens. The ids read were handed out where the objects were made (the data owner, or this
// PC before a restore); reading them hands out none, so a client holds the owner's counters.
void ZaehlerNachLesen(std::atomic<int>& aZaehler, int aVorher, int aMindestens);
// Whether an id read from a file or a line can stand in the program: one a counter hands out
// (counters count up from 0; -1 stands for "none") and can move past. The largest int leaves no
// next id; a reader refuses it like a value that does not convert.
[[nodiscard]] constexpr bool IDMitNachfolger(qint64 aID)
{
    return aID >= 0 && aID < std::numeric_limits<int>::max();
}
// The next id of aZaehler, the counter moved past it; -1 (none) when the counter has no id left
// that a reader takes (IDMitNachfolger): the counter then stays where it is and never turns
// round. Any thread.
[[nodiscard]] int NaechsteID(std::atomic<int>& aZaehler);
// Whether aZaehler can still hand out aAnzahl ids.
[[nodiscard]] bool IDsFrei(const std::atomic<int>& aZaehler, int aAnzahl);

// Reads the attributes of one element. A required attribute that is missing, or any value
// that does not convert, records the first error (with the element's name and byte offset) and
// gives a neutral value; the caller checks Ok() once at the end.
class TXMLElementLeser
{
public:
    explicit TXMLElementLeser(const pugi::xml_node& aElement) : FElement(aElement) {}

    [[nodiscard]] bool Hat(const char* aName) const;
    // Texts: a missing one reads as an empty text (as the files have always been read).
    [[nodiscard]] QString Text(const char* aName) const;
    // Required values.
    [[nodiscard]] int Zahl(const char* aName);
    [[nodiscard]] qint64 Zahl64(const char* aName);
    [[nodiscard]] bool Bool(const char* aName);
    [[nodiscard]] double Betrag(const char* aName);
    // "dd.mm.yyyy" with optional " hh:nn:ss" and ".zzz"; the zero point reads as not set.
    [[nodiscard]] QDateTime Zeit(const char* aName);
    // "," or "." as decimal separator.
    [[nodiscard]] double Gleitkomma(const char* aName);
    // Optional values: std::nullopt when absent; a present value must convert.
    [[nodiscard]] std::optional<int> ZahlOpt(const char* aName);
    [[nodiscard]] std::optional<qint64> Zahl64Opt(const char* aName);
    [[nodiscard]] std::optional<bool> BoolOpt(const char* aName);
    [[nodiscard]] std::optional<double> BetragOpt(const char* aName);
    [[nodiscard]] std::optional<QDateTime> ZeitOpt(const char* aName);
    [[nodiscard]] std::optional<double> GleitkommaOpt(const char* aName);
    [[nodiscard]] std::optional<QString> TextOpt(const char* aName) const;
    // Optional boolean whose unreadable value counts as false.
    [[nodiscard]] bool BoolStandardFalsch(const char* aName) const;

    [[nodiscard]] bool Ok() const { return FFehler.isEmpty(); }
    [[nodiscard]] const QString& Fehler() const { return FFehler; }
    void SetFehler(const QString& aFehler);

private:
    // The attribute aName; an empty one when the element has none.
    [[nodiscard]] pugi::xml_attribute Suche(const char* aName) const;
    [[nodiscard]] QString Wert(const char* aName) const;
    void Fehlt(const char* aName);
    void Ungueltig(const char* aName, const QString& aWert, const char* aArt);

    pugi::xml_node FElement;
    QString FFehler;
    // The element's attributes with their names, taken on the first look-up (FAnzahl: -1 not
    // yet, -2 too many: the look-up goes through the element); left unset until then, so that a
    // reader costs nothing to make.
    static constexpr int MaxIndex = 64;
    mutable int FAnzahl = -1;
    mutable const char* FNamen[MaxIndex];
    mutable pugi::xml_attribute_struct* FAttribute[MaxIndex];
    // The attribute found last and the name it was asked by (every value is asked for after its
    // presence); the next look-up tries the attribute after it first.
    mutable int FLetztes = -1;
    mutable const char* FLetzterName = nullptr;
};

// "<Element> (Position n)" for error messages.
[[nodiscard]] QString XMLOrt(const pugi::xml_node& aElement);

// ---- Records -----------------------------------------------------------------------------

struct TSpielerXML {
    qint64 QuibID = -1;
    QString Vorname;
    QString Nachname;
    QString Spielernummer;
    QString Lizenznummer;
    bool Geschlecht = false;
    int Kategorie = 0;
    QString Verein;
    QString Vereinssitz;
    QString Organisation;
    int Mitgliedsstatus = 0;
    int Geburtsjahr = 0;
    bool Angepasst = false;
    std::optional<int> MDYPFreilose;
};

struct TTeamXML {
    int TeamID = 0;
    bool Einzel = false;
    int Kategorie = 0;
    // "DisziplinID", else the slot the category code names (-1: none).
    int Slot = -1;
    std::optional<int> TeamNr;
    bool Vorangemeldet = false;
    bool Gesetzt = false;
    bool Bezahlt = false;
    std::optional<int> TopSeed;
    std::optional<int> Tischtyp;
    bool Mannschaft = false;
    std::optional<QString> Mannschaftsname;
    std::optional<int> DYPGruppe;
    std::optional<bool> Angemeldet, Abgereist, AbgereistFreilos, Gesperrt, Markiert;
    std::optional<int> Spiele, TeamID_GV, Platzierung, PlatzierungKategorie, VorrundenPlatzierung;
    std::optional<bool> Ausgeschieden, Verliererrunde, SpieltGerade;
    std::optional<bool> AnzSpielerNr, AnzSpielerVorname, AnzSpielerKurz, HatteFreilos;
    std::optional<QDateTime> Zeitpunkt_Anmeldung;
    std::optional<double> Zufallswert;
    std::optional<int> VoranmeldungNr;
    bool TeamFreilos = false;
    bool HatSpielerElement = false;
    std::vector<TSpielerXML> Spieler;
};

struct TDisziplinXML {
    QString Bezeichnung;
    QString BezeichnungLang;
    int ID = 0;
    bool Einzel = false;
    int Kategorie = 0;
    std::optional<bool> Mixed, TeamWettbewerb, DYP, MonsterDYP, OstrabelDYP;
    std::optional<int> KategorieDYPGrp_1, KategorieDYPGrp_2;
    std::optional<bool> Gestartet, Beendet, ZusatzDisziplinGV, VorzeitigesLosen, VorrundeBeendet;
    std::optional<int> RundenSystem, MaxTeilnehmer, MaxRunden;
    std::optional<bool> DYPGelost, ErgebnisEingabe, WiederAufrufeAnzeigen;
    std::optional<int> Tischtyp, AnzahlTeamsEndrundeOffen, AnzahlTeamsEndrundeHerren, AnzahlTeamsEndrundeDamen,
        AnzahlTeamsEndrundeJunioren, AnzahlTeamsEndrundeSenioren;
    std::optional<int> OnlineDisziplinID;
    std::optional<int> AktRunde;
    std::optional<TSpielmodus> SpielModusVorrunde;
    std::vector<TTeamXML> Teams;
    // The element itself, for the readers of rounds and brackets (valid while its document lives).
    pugi::xml_node Element;
};

struct TTischXML {
    int TischID = 0;
    int Tischnummer = 0;
    QString TischTyp;
    std::optional<int> TischTypID;
    bool Aktiv = false;
    bool Belegt = false;
    bool Gesperrt = false;
    int SpielID = -1;
    int DisziplinID = -1;
    int Position = 0;
    bool BevorzugterTisch = false;
    // Assignment flags: slot and round kind (0 preliminary, 1 to 3 the brackets).
    struct TZuordnung {
        int Slot = 0;
        int Rundenart = 0;
    };
    std::vector<TZuordnung> Zuordnungen;
};

struct TZaehlerXML {
    int Teams = 0;
    int Spiele = 0;
    int Tische = 0;
    int Vorrunden = 0;
};

struct TTurnierXML {
    QString Name;
    QString Ort;
    QDateTime Turnierstart;
    QDateTime Turnierende;
    std::optional<qint64> DatenbankID;
    std::optional<int> TurnierID, Versionsnummer, OnlineTurnierID;
    std::optional<bool> Liveturnier, Oeffentlich, GemeinsameVorrundeDoppel, GemeinsameVorrundeEinzel,
        VoranmeldungLaeuft, ITSFTurnier, MultiTableTurnier, Gestartet, Beendet;
    std::optional<double> StartgeldMitglieder, StartgeldJunioren, AufschlagNichtMitglieder,
        AufschlagNichtMitgliederJunioren;
    std::optional<QString> VoranmeldungDatei;
    std::vector<TSpielerXML> Teilnehmer;
    std::vector<TDisziplinXML> Disziplinen;
    TZaehlerXML Zaehler;
};

// ---- Writers -----------------------------------------------------------------------------

// Writes the preliminary rounds, next round and knock-out brackets of a discipline in full
// form (between "Teams" and the table lists); without one the full form uses SchreibeRundenXML.
using TRundenSchreiber = std::function<void(pugi::xml_node aDisziplinElement, const TDisziplin& aDisziplin)>;

pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TSpieler& aSpieler, bool aMitMDYP);
pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TTeam& aTeam, bool aVollstaendig);
// "Spielmodus" of a discipline or a knock-out round (without its name).
pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TSpielmodus& aModus, bool aVollstaendig = false);
// Whether the discipline elements carry the partner edition's attributes (the hub's setting).
[[nodiscard]] bool XMLMitOstrabel();
// aTische: the table list the full form's table lists refer to. aMitOstrabel: the partner
// edition's attributes (XMLMitOstrabel()).
pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TDisziplin& aDisziplin, bool aVollstaendig,
                        const std::vector<std::unique_ptr<TTisch>>& aTische, bool aMitOstrabel,
                        const TRundenSchreiber& aRunden = {});
// The tournament with its disciplines and participants; the counters are the current id
// counters.
pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TTurnier& aTurnier, bool aVollstaendig,
                        const std::vector<std::unique_ptr<TTisch>>& aTische, bool aMitOstrabel,
                        const TRundenSchreiber& aRunden = {});
pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TTisch& aTisch);
// "Tische" with every table, in list order.
pugi::xml_node GetTischeAsXML(pugi::xml_node aEltern, const std::vector<std::unique_ptr<TTisch>>& aTische);

// The tournament state file: the tournament in file form (when there is one) and the tables,
// written straight into text without a document tree; byte for byte the document that
// GetAsXML(aTurnier, false, ...) and GetTischeAsXML build under "root", as XMLDokumentAlsText
// gives it.
[[nodiscard]] QByteArray TurnierdateiText(const TTurnier* aTurnier, const std::vector<std::unique_ptr<TTisch>>& aTische,
                                          bool aMitOstrabel);
// A new document with the declaration (version "1.0", encoding "UTF-8") and the element "root".
pugi::xml_node NeuesXMLDokument(pugi::xml_document& aDokument);
// The document as indented UTF-8 text.
[[nodiscard]] QByteArray XMLDokumentAlsText(const pugi::xml_document& aDokument);
// Drops from a written document the characters XML 1.0 does not allow, not even as references:
// the control characters other than tab, LF and CR (a pasted manual line break U+000B, a bell
// U+0007), which the writer puts in as "&#11;", and in UTF-8 text U+FFFE and U+FFFF. A reader
// would refuse the whole file for one of them. Every document the program writes passes here.
void EntferneUnerlaubteXMLZeichen(QByteArray& aText, bool aUtf8 = true);
// Writes aInhalt atomically to aDatei (write, flush, commit); the previous file stays intact on
// any failure. Any thread.
[[nodiscard]] tl::expected<void, QString> SchreibeDateiAtomar(const QString& aDatei, const QByteArray& aInhalt);
// A small record file of the program's own, one child of its document element per entry: read
// into aDokument (left empty when the file is missing); false with aFehler when it cannot be read,
// and then the file is set aside under its name with ".beschaedigt.<time>" for a person to look at.
[[nodiscard]] bool LiesXMLDatensatz(const QString& aPfad, pugi::xml_document& aDokument, QString& aFehler);
// Writes such a record file whole, through a temporary file; one whose document element has no
// entry is removed instead. Any thread.
[[nodiscard]] tl::expected<void, QString> SchreibeXMLDatensatz(const QString& aPfad, const pugi::xml_document& aDokument);

// ---- Readers, step 1: element to record --------------------------------------------------

// Parses aInhalt into aDokument and gives its document element "root"; an error names the
// parser's complaint with its byte offset, or the missing "root".
[[nodiscard]] tl::expected<pugi::xml_node, QString> LeseXMLWurzel(pugi::xml_document& aDokument,
                                                                  const QByteArray& aInhalt);
// The same, parsing aPuffer where it lies instead of a copy of it: aDokument points into
// aPuffer, which is changed and must outlive it.
[[nodiscard]] tl::expected<pugi::xml_node, QString> LeseXMLWurzelImPuffer(pugi::xml_document& aDokument,
                                                                         QByteArray& aPuffer);

[[nodiscard]] tl::expected<TSpielerXML, QString> LeseSpielerXML(const pugi::xml_node& aElement);
[[nodiscard]] tl::expected<TTeamXML, QString> LeseTeamXML(const pugi::xml_node& aElement);
[[nodiscard]] tl::expected<TSpielmodus, QString> LeseSpielmodusXML(const pugi::xml_node& aElement);
[[nodiscard]] tl::expected<TDisziplinXML, QString> LeseDisziplinXML(const pugi::xml_node& aElement);
[[nodiscard]] tl::expected<TTischXML, QString> LeseTischXML(const pugi::xml_node& aElement);
// "Tische": every "Tisch"; ids must be unique. A table number that occurs again is replaced by
// the next free number, and aHinweise (when given) says so.
[[nodiscard]] tl::expected<std::vector<TTischXML>, QString> LeseTischeXML(const pugi::xml_node& aTische,
                                                                        QStringList* aHinweise = nullptr);
[[nodiscard]] tl::expected<TTurnierXML, QString> LeseTurnierXML(const pugi::xml_node& aElement);

// The slot a category code names (a team without "DisziplinID"); -1 for none.
[[nodiscard]] int SlotAusKategorie(int aKategorie, bool aEinzel);

// ---- Readers, step 2: records to objects -------------------------------------------------

enum class TLeseModus {
    // The tournament state file: settings and registrations.
    Datei,
    // A discipline snapshot read into an existing discipline.
    Status,
    // A pre-registration file: objects are not linked into the running tournament.
    Voranmeldung,
};

// What a reading pass builds into and what it leaves to be done once the result is installed.
struct TLeseKontext {
    TLeseModus Modus = TLeseModus::Datei;
    // The tournament the objects belong to (the new one while a file is read); may be nullptr
    // in pre-registration mode.
    TTurnier* Turnier = nullptr;
    // A team enters its players only when installed: the running tournament's teams still
    // hold the players until then.
    struct TSpielerTeam {
        TSpieler* Spieler = nullptr;
        TTeam* Team = nullptr;
        TDisziplin* Disziplin = nullptr;
    };
    std::vector<TSpielerTeam> SpielerTeams;
    // When the players this pass creates were created (read once, on the first).
    QDateTime Jetzt;
    // Set: a player the dictionaries do not know is not asked of the central database while
    // the document is read (that would hold the reading thread); it is created from the
    // document's data as when the central database gives no answer, and noted here with that
    // data, for a look-up on another thread afterwards.
    bool ZentralNachher = false;
    std::vector<TSpielerXML> ZentralUnbekannt;
    // A list that names one team id twice holds two teams (files of earlier versions had such
    // doubles): per slot and id, how often the list being read named it so far (reset for each
    // list), and the teams this pass made for it in order, so that a later list naming them
    // again (a common preliminary's) finds each one.
    std::map<std::pair<int, int>, int> TeamVorkommen;
    std::map<std::pair<int, int>, std::vector<TTeam*>> GeleseneTeams;
};

// A team as the team reader hands it back: Team is the team; Besitz holds it when no
// discipline took it (a bye team, a team of no discipline, pre-registration mode).
struct TGelesenesTeam {
    TTeam* Team = nullptr;
    std::unique_ptr<TTeam> Besitz;
};

// A player adjusted for the tournament ("Angepasst"): the document's names and data over
// what the register knows.
void AngepassteSpielerdatenAusXML(TSpieler& aSpieler, const TSpielerXML& aDaten);

// Finds or creates the player of aDaten (player matching by id, player number and the local
// register); an unknown player is created in the local register only. Outside pre-registration
// mode the player joins the context tournament's participants.
TSpieler* SetSpielerFromXML(const TSpielerXML& aDaten, TLeseKontext& aKontext);
// Raises the team-id counter above every id of aTeams and to at least aMindestens (never lowers it).
void TeamZaehlerUeber(const std::vector<TTeamXML>& aTeams, int aMindestens);
// Finds the team with that id in the discipline of its slot (of the context tournament) or
// creates it; enters a new team into that discipline. A list that names an id a second time
// (aKontext.TeamVorkommen) gets a second team under a new id.
TGelesenesTeam SetTeamFromXML(const TTeamXML& aDaten, TLeseKontext& aKontext, bool aMitPlatzierung);
// Settings and play mode of aDaten into aDisziplin. In status mode "Gestartet" and "Beendet"
// go through the discipline's setters; in file mode NachInstallation does that.
void UpdateDisziplinEinstellungen(const TDisziplinXML& aDaten, TDisziplin& aDisziplin, TLeseModus aModus);
// The teams of aDaten into aDisziplin; in status mode a bye team becomes its TeamFreilos and,
// with the preliminary round over, the teams are appended to EndPlatzierungen.
void UpdateDisziplinTeams(const TDisziplinXML& aDaten, TDisziplin& aDisziplin, TLeseKontext& aKontext);
// Both of the above. Rounds are left to the round readers (aDaten.Element).
void UpdateDisziplinFromXML(const TDisziplinXML& aDaten, TDisziplin& aDisziplin, TLeseKontext& aKontext);
// A new discipline with the settings of aDaten (file mode), without teams.
[[nodiscard]] std::unique_ptr<TDisziplin> SetDisziplinFromXML(const TDisziplinXML& aDaten);
void SetTischFromXML(const TTischXML& aDaten, TTisch& aTisch);
// The play mode of the data hub's list with the same id and settings; a new one is added to
// that list when none matches (the list owns it for the run).
[[nodiscard]] TSpielmodus* SpielmodusAusListe(const TSpielmodus& aModus);

// The bye team of a discipline's team elements: at most one element carries the bye flag, it
// has no players, and its id is no other team's (of the elements or, by aAngemeldet, of the
// registered teams). A document that breaks this is refused; aOrt names the element.
[[nodiscard]] tl::expected<void, QString> PruefeFreilosTeams(const std::vector<TTeamXML>& aTeams, const QString& aOrt,
                                                             const std::function<bool(int)>& aAngemeldet = {});
// The most new team ids reading aTeams as one list can take: one for every further entry under
// an id (of its slot) the list gave before, unless it names the players of an earlier one.
[[nodiscard]] int NeueTeamIDsHoechstens(const std::vector<TTeamXML>& aTeams);
// Refuses team lists whose doubled ids could need more new ids (aNeue) than the team counter has
// left once the reader has raised it to aZaehler and above every id of aListen; refuses an id
// no counter can move past as well. aOrt names the place for the refusal.
[[nodiscard]] tl::expected<void, QString> PruefeTeamIDs(const std::vector<const std::vector<TTeamXML>*>& aListen,
                                                        int aZaehler, const QString& aOrt);
// Checks that every reference of a tournament element names something: discipline slots 0 to
// 26 and unique, every team's discipline present, table assignments within range; and that
// the team counter has an id for every doubled team id.
[[nodiscard]] tl::expected<void, QString> PruefeTurnierXML(const TTurnierXML& aTurnier,
                                                           const std::vector<TTischXML>& aTische);
// Builds a new tournament (not installed) from a checked record.
[[nodiscard]] std::unique_ptr<TTurnier> SetTurnierFromXML(const TTurnierXML& aDaten, TLeseKontext& aKontext);
// Links the teams read to their players (TSpieler::AddTeam); call when the objects are installed.
void VerbindeSpielerTeams(const TLeseKontext& aKontext);
// What waits for the installed tournament: each discipline's "Gestartet" and "Beendet" through
// its setters, its snapshot folder and its result files (names cleaned by the file-name rule,
// always inside the tournament's results folder).
void NachInstallation(TTurnier& aTurnier, const TTurnierXML& aDaten);
// The result files of the discipline that exist in aErgebnisVerz (its long name + "_" +
// "Vorrunde.xml", "Profi.xml", "Amateur.xml", "Neuling.xml", names cleaned by the file-name rule).
void SetzeErgebnisdateien(TDisziplin& aDisziplin, const QString& aErgebnisVerz);
// The standings start as every registered team but the bye team, in list order; while the
// preliminaries run they are computed (ErstellePlatzierungen).
void SetzeStandVorPlatzierungen(TDisziplin& aDisziplin);

// ---- Pre-registration element ------------------------------------------------------------

// The oldest program version whose pre-registration files are read.
inline constexpr int MinVoranmeldungVersion = 2549;

// "Voranmeldungen": the pre-registration tournament's header, and per occupied slot a
// "Disziplin" with its teams in file form (bye teams included).
pugi::xml_node GetVoranmeldungenAsXML(pugi::xml_node aEltern, const TTurnier& aTurnier);
// Reads the child "Voranmeldungen" of aWurzel into aTurnier (which is not the running
// tournament): false, and nothing read, for a file of an older program version (or without
// "Quib-Version"); an error for a damaged element, with aTurnier unchanged. With aMitTeams the
// teams are read in pre-registration mode into their disciplines; they are not entered with
// the players, whose teams belong to the running tournament.
[[nodiscard]] tl::expected<bool, QString> SetVoranmeldungenFromXML(const pugi::xml_node& aWurzel, TTurnier& aTurnier,
                                                                   bool aMitTeams);
// The pre-registration file aPfad read into a new tournament as SetVoranmeldungenFromXML reads
// it; a file of an older program version gives an empty tournament and aAktuell false.
[[nodiscard]] tl::expected<std::unique_ptr<TTurnier>, QString> LiesVoranmeldungsdatei(const QString& aPfad, bool aMitTeams,
                                                                                     bool* aAktuell = nullptr);
