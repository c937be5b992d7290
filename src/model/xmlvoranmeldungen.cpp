// The pre-registration element "Voranmeldungen": writer and reader.

#include "model/xmlfunktionen.h"

#include <QFile>

#include "engines/tdisziplin.h"
#include "model/disziplinkuerzel.h"
#include "model/tdaten.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "utility/nxlogging.h"

namespace {

const QString kModulXmlvoranmeldungen = QStringLiteral("XMLFunktionen");

// Does nothing without a logger or with tracing switched off.
void TraceXmlvoranmeldungen(const QString& aText)
{
    TNxLogger* log = getDefaultLogger();
    if (log && log->isTrace())
        log->trace(kModulXmlvoranmeldungen, aText, NXLCAT_NONE);
}

void Attr(pugi::xml_node& aElement, const char* aName, const QString& aWert)
{
    // The temporary UTF-8 bytes live until the end of this statement, which is enough because
    // pugixml copies the value.
    aElement.append_attribute(aName).set_value(aWert.toUtf8().constData());
}

void Attr(pugi::xml_node& aElement, const char* aName, long long aWert)
{
    aElement.append_attribute(aName).set_value(aWert);
}

void AttrBool(pugi::xml_node& aElement, const char* aName, bool aWert)
{
    aElement.append_attribute(aName).set_value(XMLBool(aWert));
}

// The end of the day of aZeit: its date plus one day minus one second.
QDateTime Tagesende(const QDateTime& aZeit)
{
    // Only the date of aZeit counts: 14:30 and 00:00 on 3 May both give 23:59:59 on 3 May.
    return QDateTime(aZeit.date(), QTime(0, 0)).addDays(1).addSecs(-1);
}

// Holds one discipline as read, until the whole element has passed its checks and TDisziplin
// objects can be built. The optional fields tell an absent attribute from a false one; for an
// absent one the setter is not called and the new TDisziplin keeps its own value.
struct TVoranmeldungDisziplin {
    QString Bezeichnung;
    QString BezeichnungLang;
    int ID = 0;
    bool Einzel = false;
    int Kategorie = 0;
    int MaxTeilnehmer = -1;
    std::optional<bool> Mixed, DYP, MonsterDYP;
    std::vector<TTeamXML> Teams;
};

} // namespace

// Appends the element to aEltern and returns it. SetVoranmeldungenFromXML reads it back, so an
// attribute renamed here has to be renamed there as well.
pugi::xml_node GetVoranmeldungenAsXML(pugi::xml_node aEltern, const TTurnier& aTurnier)
{
    TraceXmlvoranmeldungen(QStringLiteral("Funktion GetVoranmeldungenAsXML wird gestartet."));
    pugi::xml_node e = aEltern.append_child("Voranmeldungen");
    Attr(e, "Name", aTurnier.Name());
    Attr(e, "Ort", aTurnier.Ort());
    Attr(e, "Turnierstart", XMLStartzeit(aTurnier.Turnierstart()));
    Attr(e, "Turnierende", XMLTag(aTurnier.Turnierende()));
    Attr(e, "MaxTeilnehmerDoppel", aTurnier.MaxTeilnehmerDoppel());
    Attr(e, "MaxTeilnehmerEinzel", aTurnier.MaxTeilnehmerEinzel());
    Attr(e, "DatenbankID", aTurnier.ID());
    Attr(e, "TurnierID", aTurnier.TurnierID());
    Attr(e, "Versionsnummer", aTurnier.Versionsnummer());
    AttrBool(e, "Liveturnier", aTurnier.Liveturnier());
    AttrBool(e, "Oeffentlich", aTurnier.Oeffentlich());
    Attr(e, "OnlineTurnierID", aTurnier.OnlineTurnierID());
    AttrBool(e, "VoranmeldungLaeuft", aTurnier.VoranmeldungLaeuft());
    AttrBool(e, "ITSFTurnier", aTurnier.ITSFTurnier());
    // The fourth part of the program version, or 0 when there is no Daten object. The reader
    // compares this number with MinVoranmeldungVersion to decide whether it takes the element at
    // all.
    Attr(e, "Quib-Version", Daten() ? Daten()->Version()[3] : 0);
    Attr(e, "StartgeldMitglieder", XMLBetrag(aTurnier.StartgeldMitglieder()));
    Attr(e, "StartgeldJunioren", XMLBetrag(aTurnier.StartgeldJunioren()));
    Attr(e, "AufschlagNichtMitglieder", XMLBetrag(aTurnier.AufschlagNichtMitglieder()));
    Attr(e, "AufschlagNichtMitgliederJunioren", XMLBetrag(aTurnier.AufschlagNichtMitgliederJunioren()));
    // An empty slot leaves no element behind. The reader places a discipline by its "ID"
    // attribute, not by its position in the document.
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        const TDisziplin* disziplin = aTurnier.Disziplin(slot);
        if (!disziplin)
            continue;
        pugi::xml_node d = e.append_child("Disziplin");
        Attr(d, "Bezeichnung", disziplin->Bezeichnung());
        Attr(d, "BezeichnungLang", disziplin->BezeichnungLang());
        Attr(d, "ID", disziplin->ID());
        AttrBool(d, "Einzel", disziplin->Einzel());
        Attr(d, "Kategorie", disziplin->Kategorie());
        AttrBool(d, "Mixed", disziplin->Mixed());
        AttrBool(d, "DYP", disziplin->DYP());
        AttrBool(d, "MonsterDYP", disziplin->MonsterDYP());
        Attr(d, "MaxTeilnehmer", disziplin->MaxTeilnehmer());
        pugi::xml_node teams = d.append_child("Teams");
        for (const TTeam* team : disziplin->Teams())
            GetAsXML(teams, *team, false);
    }
    TraceXmlvoranmeldungen(QStringLiteral("Funktion GetVoranmeldungenAsXML wird beendet."));
    return e;
}

// Has three outcomes: an error text when something is missing or invalid, false when the element's
// version is below MinVoranmeldungVersion, and true when aTurnier has been filled. In the first
// two cases aTurnier is unchanged, because reading and checking are finished before the first
// setter runs. Without aMitTeams the disciplines are created with no teams, and the team elements
// are not even checked.
tl::expected<bool, QString> SetVoranmeldungenFromXML(const pugi::xml_node& aWurzel, TTurnier& aTurnier,
                                                     bool aMitTeams)
{
    // aWurzel is the parent of the element, not the element itself.
    const pugi::xml_node element = aWurzel.child("Voranmeldungen");
    if (!element)
        return tl::make_unexpected(QStringLiteral("Element Voranmeldungen fehlt"));
    TXMLElementLeser l(element);
    // A missing version counts as -1. The reader's own error goes first, so a version that could
    // not be read is reported as an error and not as an old document.
    if (l.ZahlOpt("Quib-Version").value_or(-1) < MinVoranmeldungVersion)
        return l.Ok() ? tl::expected<bool, QString>(false) : tl::make_unexpected(l.Fehler());

    // Everything is read and checked before aTurnier changes.
    const QString name = l.Text("Name");
    const QString ort = l.Text("Ort");
    QDateTime start;
    QDateTime ende;
    // A document with a single "Datum" describes a one-day event, which ends with the last second
    // of that day.
    if (l.Hat("Datum")) {
        start = l.Zeit("Datum");
        ende = Tagesende(start);
    } else {
        start = l.Zeit("Turnierstart");
        ende = l.Zeit("Turnierende");
        // An end before the start is replaced: start 5 June 10:00 with end 5 June 00:00 becomes 5
        // June 23:59:59.
        if (ende < start)
            ende = Tagesende(start);
    }
    // A missing limit becomes -1 and is set on the tournament in any case, unlike the optional
    // values below, whose absence leaves the tournament's present value alone.
    const int maxDoppel = l.ZahlOpt("MaxTeilnehmerDoppel").value_or(-1);
    const int maxEinzel = l.ZahlOpt("MaxTeilnehmerEinzel").value_or(-1);
    // 64-bit: database row ids outgrow 32 bits.
    const std::optional<qint64> datenbankID = l.Zahl64Opt("DatenbankID");
    const std::optional<int> turnierID = l.ZahlOpt("TurnierID");
    const std::optional<int> versionsnummer = l.ZahlOpt("Versionsnummer");
    const std::optional<bool> live = l.BoolOpt("Liveturnier");
    const std::optional<bool> oeffentlich = l.BoolOpt("Oeffentlich");
    const std::optional<bool> gvDoppel = l.BoolOpt("GemeinsameVorrundeDoppel");
    const std::optional<bool> gvEinzel = l.BoolOpt("GemeinsameVorrundeEinzel");
    const std::optional<int> onlineID = l.ZahlOpt("OnlineTurnierID");
    const std::optional<bool> laeuft = l.BoolOpt("VoranmeldungLaeuft");
    const std::optional<bool> itsf = l.BoolOpt("ITSFTurnier");
    const std::optional<double> startgeld = l.BetragOpt("StartgeldMitglieder");
    const std::optional<double> junioren = l.BetragOpt("StartgeldJunioren");
    const std::optional<double> aufschlag = l.BetragOpt("AufschlagNichtMitglieder");
    const std::optional<double> aufschlagJunioren = l.BetragOpt("AufschlagNichtMitgliederJunioren");
    // One check covers all the reads above, as the reader keeps its error state; the values must
    // not be used before it.
    if (!l.Ok())
        return tl::make_unexpected(l.Fehler());

    std::vector<TVoranmeldungDisziplin> disziplinen;
    // Marks the slots already taken, so that a second discipline with the same ID is refused
    // instead of replacing the first.
    std::vector<bool> belegt(TTurnier::AnzahlDisziplinen, false);
    // Each child element counts as a discipline, whatever its name; comments and text between them
    // are skipped.
    for (const pugi::xml_node& kind : element.children()) {
        if (kind.type() != pugi::node_element)
            continue;
        TXMLElementLeser d(kind);
        TVoranmeldungDisziplin v;
        v.BezeichnungLang = d.Text("BezeichnungLang");
        v.ID = d.Zahl("ID");
        // Needs the ID, so this line has to stay behind the one that reads it.
        v.Bezeichnung = KuerzelFuerSlot(d.Text("Bezeichnung"), v.ID);
        v.Einzel = d.Bool("Einzel");
        v.Kategorie = d.Zahl("Kategorie");
        v.MaxTeilnehmer = d.ZahlOpt("MaxTeilnehmer").value_or(-1);
        v.Mixed = d.BoolOpt("Mixed");
        v.DYP = d.BoolOpt("DYP");
        v.MonsterDYP = d.BoolOpt("MonsterDYP");
        if (!d.Ok())
            return tl::make_unexpected(d.Fehler());
        // The range tests come first because belegt may only be indexed with an ID they have let
        // through.
        if (v.ID < 0 || v.ID >= TTurnier::AnzahlDisziplinen || belegt[static_cast<std::size_t>(v.ID)])
            return tl::make_unexpected(XMLOrt(kind) + QStringLiteral(": ungültige Disziplin-ID %1").arg(v.ID));
        belegt[static_cast<std::size_t>(v.ID)] = true;
        if (aMitTeams) {
            // Without a "Teams" element pugixml returns a null node, whose list of children is
            // empty, so the discipline simply gets no teams.
            for (const pugi::xml_node& t : kind.child("Teams").children()) {
                if (t.type() != pugi::node_element)
                    continue;
                auto team = LeseTeamXML(t);
                if (!team)
                    return tl::make_unexpected(team.error());
                v.Teams.push_back(std::move(*team));
            }
        }
        disziplinen.push_back(std::move(v));
    }

    // No error is returned from here on, so aTurnier cannot be left half filled by a failed check.
    // A new check belongs above this line.
    aTurnier.SetName(name);
    aTurnier.SetOrt(ort);
    aTurnier.SetTurnierstart(start);
    aTurnier.SetTurnierende(ende);
    aTurnier.SetMaxTeilnehmerDoppel(maxDoppel);
    aTurnier.SetMaxTeilnehmerEinzel(maxEinzel);
    if (datenbankID)
        aTurnier.SetID(*datenbankID);
    if (turnierID)
        aTurnier.SetTurnierID(*turnierID);
    if (versionsnummer)
        aTurnier.SetVersionsnummer(*versionsnummer);
    if (live)
        aTurnier.SetLiveturnier(*live);
    if (oeffentlich)
        aTurnier.SetOeffentlich(*oeffentlich);
    if (gvDoppel)
        aTurnier.SetGemeinsameVorrundeDoppel(*gvDoppel);
    if (gvEinzel)
        aTurnier.SetGemeinsameVorrundeEinzel(*gvEinzel);
    if (onlineID)
        aTurnier.SetOnlineTurnierID(*onlineID);
    if (laeuft)
        aTurnier.SetVoranmeldungLaeuft(*laeuft);
    if (itsf)
        aTurnier.SetITSFTurnier(*itsf);
    if (startgeld)
        aTurnier.SetStartgeldMitglieder(*startgeld);
    if (junioren)
        aTurnier.SetStartgeldJunioren(*junioren);
    if (aufschlag)
        aTurnier.SetAufschlagNichtMitglieder(*aufschlag);
    if (aufschlagJunioren)
        aTurnier.SetAufschlagNichtMitgliederJunioren(*aufschlagJunioren);

    // One context serves all disciplines; only its TeamVorkommen is emptied for each of them, so a
    // team id counts as doubled only within one discipline's list.
    TLeseKontext kontext;
    kontext.Modus = TLeseModus::Voranmeldung;
    kontext.Turnier = &aTurnier;
    for (const TVoranmeldungDisziplin& v : disziplinen) {
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetBezeichnung(v.Bezeichnung);
        disziplin->SetBezeichnungLang(v.BezeichnungLang);
        disziplin->SetID(v.ID);
        disziplin->SetEinzel(v.Einzel);
        disziplin->SetKategorie(v.Kategorie);
        // The team competition flag has no attribute of its own here; it follows from category 9.
        if (v.Kategorie == 9)
            disziplin->SetTeamWettbewerb(true);
        disziplin->SetMaxTeilnehmer(v.MaxTeilnehmer);
        if (v.Mixed)
            disziplin->SetMixed(*v.Mixed);
        if (v.DYP)
            disziplin->SetDYP(*v.DYP);
        if (v.MonsterDYP)
            disziplin->SetMonsterDYP(*v.MonsterDYP);
        // A doubled id of the list: the second team gets a new one from above the list's ids.
        kontext.TeamVorkommen.clear();
        // Has to run before the loop, since SetTeamFromXML may need a new id as soon as it meets a
        // doubled one.
        TeamZaehlerUeber(v.Teams, 1);
        for (const TTeamXML& daten : v.Teams) {
            TGelesenesTeam team = SetTeamFromXML(daten, kontext, true);
            // The discipline takes over a team only when the result carries ownership of it.
            if (team.Besitz)
                disziplin->AddTeam(std::move(team.Besitz));
        }
        // Runs after the attributes were applied and so wins over them: a discipline in SlotGD
        // switches the shared preliminary round on even if "GemeinsameVorrundeDoppel" was false.
        // SlotGE does the same for "GemeinsameVorrundeEinzel".
        if (v.ID == TDisziplin::SlotGD)
            aTurnier.SetGemeinsameVorrundeDoppel(true);
        if (v.ID == TDisziplin::SlotGE)
            aTurnier.SetGemeinsameVorrundeEinzel(true);
        // Ownership passes to the tournament; the ID, checked above, is the slot.
        aTurnier.SetDisziplin(v.ID, std::move(disziplin));
    }
    return true;
}

// Returns a new tournament or an error text. A file with too old a version is no error: the caller
// gets a tournament that nothing was read into, and only aAktuell, if given, tells the two cases
// apart.
tl::expected<std::unique_ptr<TTurnier>, QString> LiesVoranmeldungsdatei(const QString& aPfad, bool aMitTeams, bool* aAktuell)
{
    // Set before the first return, so that it is false after every failure too.
    if (aAktuell)
        *aAktuell = false;
    QFile datei(aPfad);
    if (!datei.open(QIODevice::ReadOnly))
        return tl::make_unexpected(datei.errorString());
    const QByteArray inhalt = datei.readAll();
    pugi::xml_document dokument;
    const pugi::xml_parse_result gelesen = dokument.load_buffer(inhalt.constData(), static_cast<size_t>(inhalt.size()));
    if (!gelesen)
        return tl::make_unexpected(QString::fromUtf8(gelesen.description()));
    auto turnier = std::make_unique<TTurnier>();
    // The element is looked up below the document's root element; a file whose root is
    // "Voranmeldungen" itself ends in the error for a missing element.
    const tl::expected<bool, QString> gefuellt = SetVoranmeldungenFromXML(dokument.document_element(), *turnier, aMitTeams);
    if (!gefuellt)
        return tl::make_unexpected(gefuellt.error());
    if (aAktuell)
        *aAktuell = *gefuellt;
    return turnier;
}
