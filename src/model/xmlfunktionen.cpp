// The value forms of the XML documents, the attribute reader and the element writers.

#include "model/xmlfunktionen.h"

#include <QSaveFile>

#include <cmath>
#include <unordered_set>

#include "engines/tdisziplin.h"
#include "engines/tvorrunde.h"
#include "engines/xmlrunden.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "utility/delphidatetime.h"
#include "utility/nxlogging.h"
#include "utility/zahlentext.h"

namespace {

const QString kModul = QStringLiteral("XMLFunktionen");

// Entry and exit lines of a writer or reader at trace level.
class TXMLTrace
{
public:
    explicit TXMLTrace(const char* aName) : FName(aName) { Schreibe(" wird gestartet."); }
    ~TXMLTrace() { Schreibe(" wird beendet."); }
    TXMLTrace(const TXMLTrace&) = delete;
    TXMLTrace& operator=(const TXMLTrace&) = delete;

private:
    void Schreibe(const char* aEnde) const
    {
        TNxLogger* log = getDefaultLogger();
        if (log && log->isTrace())
            log->trace(kModul, QStringLiteral("Funktion ") + QLatin1String(FName) + QLatin1String(aEnde), NXLCAT_NONE);
    }
    const char* FName;
};

constexpr QStringView kFormatStartzeit = u"dd.mm.yyyy hh:nn:ss";
constexpr QStringView kFormatTag = u"dd.mm.yyyy";

QString Zeitform(QStringView aFormat, const QDateTime& aZeit)
{
    // Not set: the zero point of the day numbers, as the files have always carried it.
    return FormatDateTimeDelphi(aFormat, aZeit.isValid() ? aZeit : DelphiZuDateTime(0.0));
}

void Attr(pugi::xml_node& aElement, const char* aName, const QString& aWert)
{
    aElement.append_attribute(aName).set_value(aWert.toUtf8().constData());
}

void Attr(pugi::xml_node& aElement, const char* aName, const char* aWert)
{
    aElement.append_attribute(aName).set_value(aWert);
}

void Attr(pugi::xml_node& aElement, const char* aName, int aWert)
{
    aElement.append_attribute(aName).set_value(aWert);
}

void Attr(pugi::xml_node& aElement, const char* aName, qint64 aWert)
{
    aElement.append_attribute(aName).set_value(static_cast<long long>(aWert));
}

void AttrBool(pugi::xml_node& aElement, const char* aName, bool aWert)
{
    aElement.append_attribute(aName).set_value(XMLBool(aWert));
}

struct TByteArrayWriter : pugi::xml_writer {
    QByteArray daten;
    void write(const void* aDaten, size_t aGroesse) override
    {
        daten.append(static_cast<const char*>(aDaten), static_cast<qsizetype>(aGroesse));
    }
};

} // namespace

// ---- Value forms ---------------------------------------------------------------------------

const char* XMLBool(bool aWert)
{
    return aWert ? "-1" : "0";
}

const char* XMLTrueFalse(bool aWert)
{
    return aWert ? "true" : "false";
}

QString XMLStartzeit(const QDateTime& aZeit)
{
    return Zeitform(kFormatStartzeit, aZeit);
}

QString XMLTag(const QDateTime& aZeit)
{
    return Zeitform(kFormatTag, aZeit);
}

QString XMLEreigniszeit(const QDateTime& aZeit)
{
    return Zeitform(FormatEreigniszeit, aZeit);
}

qint64 XMLBetrag(double aEuro)
{
    return BetragZuCent(aEuro);
}

QString XMLZufallswert(double aWert)
{
    QString text = QString::number(aWert, 'g', 15);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

void ErhoeheZaehler(std::atomic<int>& aZaehler, int aMindestens)
{
    int aktuell = aZaehler.load();
    while (aktuell < aMindestens && !aZaehler.compare_exchange_weak(aktuell, aMindestens)) {
    }
}

QString XMLOrt(const pugi::xml_node& aElement)
{
    return QStringLiteral("Element \"%1\" (Position %2)")
        .arg(QString::fromUtf8(aElement.name()))
        .arg(static_cast<qint64>(aElement.offset_debug()));
}

// ---- Attribute reader ----------------------------------------------------------------------

bool TXMLElementLeser::Hat(const char* aName) const
{
    return static_cast<bool>(FElement.attribute(aName));
}

QString TXMLElementLeser::Wert(const char* aName) const
{
    return QString::fromUtf8(FElement.attribute(aName).value());
}

QString TXMLElementLeser::Text(const char* aName) const
{
    return Wert(aName);
}

std::optional<QString> TXMLElementLeser::TextOpt(const char* aName) const
{
    if (!Hat(aName))
        return std::nullopt;
    return Wert(aName);
}

void TXMLElementLeser::SetFehler(const QString& aFehler)
{
    if (FFehler.isEmpty())
        FFehler = aFehler;
}

void TXMLElementLeser::Fehlt(const char* aName)
{
    SetFehler(XMLOrt(FElement) + QStringLiteral(": Attribut \"%1\" fehlt").arg(QLatin1String(aName)));
}

void TXMLElementLeser::Ungueltig(const char* aName, const QString& aWert, const char* aArt)
{
    SetFehler(XMLOrt(FElement)
              + QStringLiteral(": Attribut \"%1\": '%2' ist kein gültiger %3")
                    .arg(QLatin1String(aName), aWert, QLatin1String(aArt)));
}

std::optional<qint64> TXMLElementLeser::Zahl64Opt(const char* aName)
{
    if (!Hat(aName))
        return std::nullopt;
    const QString text = Wert(aName);
    bool ok = false;
    const qint64 zahl = text.trimmed().toLongLong(&ok, 10);
    if (!ok) {
        Ungueltig(aName, text, "Integerwert");
        return 0;
    }
    return zahl;
}

std::optional<int> TXMLElementLeser::ZahlOpt(const char* aName)
{
    if (!Hat(aName))
        return std::nullopt;
    const QString text = Wert(aName);
    bool ok = false;
    const int zahl = text.trimmed().toInt(&ok, 10);
    if (!ok) {
        Ungueltig(aName, text, "Integerwert");
        return 0;
    }
    return zahl;
}

std::optional<bool> TXMLElementLeser::BoolOpt(const char* aName)
{
    if (!Hat(aName))
        return std::nullopt;
    const QString text = Wert(aName).trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int zahl = text.toInt(&ok, 10);
    if (!ok) {
        Ungueltig(aName, text, "boolescher Wert");
        return false;
    }
    return zahl != 0;
}

bool TXMLElementLeser::BoolStandardFalsch(const char* aName) const
{
    const QString text = Wert(aName).trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const int zahl = text.toInt(&ok, 10);
    return ok && zahl != 0;
}

std::optional<double> TXMLElementLeser::BetragOpt(const char* aName)
{
    const std::optional<qint64> cent = Zahl64Opt(aName);
    if (!cent)
        return std::nullopt;
    return CentZuBetrag(*cent);
}

std::optional<QDateTime> TXMLElementLeser::ZeitOpt(const char* aName)
{
    if (!Hat(aName))
        return std::nullopt;
    const QString text = Wert(aName);
    const QDateTime zeit = ParseDateTimeDE(text.trimmed());
    if (!zeit.isValid()) {
        Ungueltig(aName, text, "Zeitpunkt");
        return QDateTime();
    }
    // The zero point stands for "not set".
    if (DateTimeZuDelphi(zeit) == 0.0)
        return QDateTime();
    return zeit;
}

std::optional<double> TXMLElementLeser::GleitkommaOpt(const char* aName)
{
    if (!Hat(aName))
        return std::nullopt;
    const QString text = Wert(aName);
    bool ok = false;
    const double wert = TextZuFloat(text, &ok);
    if (!ok) {
        Ungueltig(aName, text, "Gleitkommawert");
        return 0.0;
    }
    return wert;
}

int TXMLElementLeser::Zahl(const char* aName)
{
    if (!Hat(aName)) {
        Fehlt(aName);
        return 0;
    }
    return *ZahlOpt(aName);
}

qint64 TXMLElementLeser::Zahl64(const char* aName)
{
    if (!Hat(aName)) {
        Fehlt(aName);
        return 0;
    }
    return *Zahl64Opt(aName);
}

bool TXMLElementLeser::Bool(const char* aName)
{
    if (!Hat(aName)) {
        Fehlt(aName);
        return false;
    }
    return *BoolOpt(aName);
}

double TXMLElementLeser::Betrag(const char* aName)
{
    if (!Hat(aName)) {
        Fehlt(aName);
        return 0.0;
    }
    return *BetragOpt(aName);
}

QDateTime TXMLElementLeser::Zeit(const char* aName)
{
    if (!Hat(aName)) {
        Fehlt(aName);
        return QDateTime();
    }
    return *ZeitOpt(aName);
}

double TXMLElementLeser::Gleitkomma(const char* aName)
{
    if (!Hat(aName)) {
        Fehlt(aName);
        return 0.0;
    }
    return *GleitkommaOpt(aName);
}

// ---- Writers -------------------------------------------------------------------------------

pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TSpieler& aSpieler, bool aMitMDYP)
{
    TXMLTrace trace("GetAsXML(Spieler)");
    pugi::xml_node e = aEltern.append_child("Spieler");
    Attr(e, "QuibID", aSpieler.ID());
    Attr(e, "Vorname", aSpieler.Vorname());
    Attr(e, "Nachname", aSpieler.Nachname());
    Attr(e, "Spielernummer", aSpieler.Spielernummer());
    Attr(e, "Lizenznummer", aSpieler.Lizenznummer());
    AttrBool(e, "Geschlecht", aSpieler.Geschlecht());
    Attr(e, "Kategorie", aSpieler.Kategorie());
    Attr(e, "Verein", aSpieler.Verein());
    Attr(e, "Vereinssitz", aSpieler.Vereinssitz());
    Attr(e, "Organisation", aSpieler.Organisation());
    Attr(e, "Mitgliedsstatus", aSpieler.Mitgliedsstatus());
    Attr(e, "Geburtsjahr", aSpieler.Geburtsjahr());
    AttrBool(e, "Angepasst", aSpieler.Angepasst());
    if (aMitMDYP)
        Attr(e, "MDYPFreilose", aSpieler.MDYPFreilose());
    return e;
}

pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TTeam& aTeam, bool aVollstaendig)
{
    TXMLTrace trace("GetAsXML(Team)");
    pugi::xml_node e = aEltern.append_child("Team");
    Attr(e, "TeamID", aTeam.TeamID());
    Attr(e, "TeamNr", aTeam.Teamnr());
    Attr(e, "DisziplinID", aTeam.DisziplinID());
    AttrBool(e, "Einzel", aTeam.Einzel());
    Attr(e, "Kategorie", aTeam.Kategorie());
    AttrBool(e, "Vorangemeldet", aTeam.Vorangemeldet());
    AttrBool(e, "Gesetzt", aTeam.Gesetzt());
    AttrBool(e, "Angemeldet", aTeam.Angemeldet());
    Attr(e, "Zeitpunkt_Anmeldung", XMLEreigniszeit(aTeam.Zeitpunkt_Anmeldung()));
    Attr(e, "VoranmeldungNr", aTeam.VoranmeldungNr());
    Attr(e, "TopSeed", aTeam.TopSeed());
    Attr(e, "TeamID_GV", aTeam.TeamID_GV());
    Attr(e, "Tischtyp", aTeam.Tischtyp());
    AttrBool(e, "Mannschaft", aTeam.Mannschaft());
    Attr(e, "Mannschaftsname", aTeam.Mannschaftsname());
    Attr(e, "DYPGruppe", aTeam.DYPGruppe());
    if (aVollstaendig) {
        AttrBool(e, "Abgereist", aTeam.Abgereist());
        AttrBool(e, "AbgereistFreilos", aTeam.AbgereistFreilos());
        AttrBool(e, "Gesperrt", aTeam.Gesperrt());
        AttrBool(e, "Markiert", aTeam.Markiert());
        Attr(e, "Spiele", aTeam.Spiele());
        AttrBool(e, "SpieltGerade", aTeam.SpieltGerade());
        AttrBool(e, "HatteFreilos", aTeam.HatteFreilos());
        AttrBool(e, "TeamFreilos", aTeam.TeamFreilos());
        Attr(e, "Platzierung", aTeam.Platzierung());
        Attr(e, "PlatzierungKategorie", aTeam.PlatzierungKategorie());
        Attr(e, "VorrundenPlatzierung", aTeam.VorrundenPlatzierung());
        AttrBool(e, "Ausgeschieden", aTeam.Ausgeschieden());
        AttrBool(e, "Verliererrunde", aTeam.Verliererrunde());
        // The stored value: the seeded team's extra one is added when it is asked for, so
        // writing it would make the value grow by one with every save and load.
        Attr(e, "Zufallswert", XMLZufallswert(aTeam.GespeicherterZufallswert()));
    }
    AttrBool(e, "Bezahlt", aTeam.Bezahlt());
    AttrBool(e, "AnzSpielerNr", aTeam.AnzSpielerNr());
    AttrBool(e, "AnzSpielerVorname", aTeam.AnzSpielerVorname());
    AttrBool(e, "AnzSpielerKurz", aTeam.AnzSpielerKurz());

    pugi::xml_node spieler = e.append_child("Spieler");
    if (aTeam.Mannschaft()) {
        // A team-competition team writes its members (none while the list is empty).
        for (const TSpieler* mitglied : aTeam.TeamMitglieder()) {
            if (mitglied)
                GetAsXML(spieler, *mitglied, aVollstaendig);
        }
    } else {
        if (aTeam.Spieler1())
            GetAsXML(spieler, *aTeam.Spieler1(), aVollstaendig);
        if (aTeam.Spieler2())
            GetAsXML(spieler, *aTeam.Spieler2(), aVollstaendig);
    }
    if (aVollstaendig) {
        pugi::xml_node gegner = e.append_child("Gegner");
        for (const TGegnerEintrag& eintrag : aTeam.Gegner()) {
            pugi::xml_node g = gegner.append_child("Gegner");
            Attr(g, "Rundennummer", QString::number(eintrag.Runde));
            Attr(g, "TeamID", eintrag.Gegner ? eintrag.Gegner->TeamID() : -1);
            Attr(g, "Ergebnis", aTeam.Ergebnis(eintrag.Runde));
        }
    }
    return e;
}

pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TSpielmodus& aModus, bool /*aVollstaendig*/)
{
    TXMLTrace trace("GetAsXML(Spielmodus)");
    pugi::xml_node e = aEltern.append_child("Spielmodus");
    Attr(e, "ModusID", aModus.ModusID());
    Attr(e, "AnzahlSaetze", aModus.AnzahlSaetze());
    Attr(e, "ToreSatzgewinn", aModus.ToreSatzgewinn());
    AttrBool(e, "EntscheidungssatzVerl", aModus.EntscheidungssatzVerl());
    Attr(e, "MaxToreEntscheidungssatz", aModus.MaxToreEntscheidungssatz());
    AttrBool(e, "UnentschiedenMoeglich", aModus.UnentschiedenMoeglich());
    return e;
}

bool XMLMitOstrabel()
{
    const TDaten* daten = Daten();
    return daten && daten->Einstellungen().OstrabelEdition();
}

pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TDisziplin& aDisziplin, bool aVollstaendig,
                        const std::vector<std::unique_ptr<TTisch>>& aTische, bool aMitOstrabel,
                        const TRundenSchreiber& aRunden)
{
    TXMLTrace trace("GetAsXML(Disziplin)");
    pugi::xml_node e = aEltern.append_child("Disziplin");
    Attr(e, "Bezeichnung", aDisziplin.Bezeichnung());
    Attr(e, "BezeichnungLang", aDisziplin.BezeichnungLang());
    Attr(e, "ID", aDisziplin.ID());
    AttrBool(e, "Einzel", aDisziplin.Einzel());
    AttrBool(e, "Mixed", aDisziplin.Mixed());
    AttrBool(e, "Mannschaftswettbewerb", aDisziplin.TeamWettbewerb());
    AttrBool(e, "DYP", aDisziplin.DYP());
    AttrBool(e, "MonsterDYP", aDisziplin.MonsterDYP());
    if (aMitOstrabel) {
        AttrBool(e, "OstrabelDYP", aDisziplin.OstrabelDYP());
        Attr(e, "KategorieDYPGrp_1", aDisziplin.KategorieDYPGrp_1());
        Attr(e, "KategorieDYPGrp_2", aDisziplin.KategorieDYPGrp_2());
    }
    Attr(e, "Kategorie", aDisziplin.Kategorie());
    Attr(e, "MaxTeilnehmer", aDisziplin.MaxTeilnehmer());
    Attr(e, "OnlineDisziplinID", aDisziplin.OnlineDisziplinID());
    AttrBool(e, "ZusatzDisziplinGV", aDisziplin.ZusatzDisziplinGV());
    if (aVollstaendig) {
        AttrBool(e, "Gestartet", aDisziplin.Gestartet());
        AttrBool(e, "Beendet", aDisziplin.Beendet());
        AttrBool(e, "VorzeitigesLosen", aDisziplin.VorzeitigesLosen());
        AttrBool(e, "VorrundeBeendet", aDisziplin.VorrundeBeendet());
        Attr(e, "RundenSystem", aDisziplin.RundenSystem());
        AttrBool(e, "DYPGelost", aDisziplin.DYPGelost());
        Attr(e, "MaxRunden", aDisziplin.MaxRunden());
        AttrBool(e, "ErgebnisEingabe", aDisziplin.ErgebnisEingabe());
        AttrBool(e, "WiederAufrufeAnzeigen", aDisziplin.WiederAufrufeAnzeigen());
    }
    Attr(e, "Tischtyp", aDisziplin.Tischtyp());
    Attr(e, "AnzahlTeamsEndrundeOffen", aDisziplin.AnzahlTeamsEndrundeOffen());
    Attr(e, "AnzahlTeamsEndrundeHerren", aDisziplin.AnzahlTeamsEndrundeHerren());
    Attr(e, "AnzahlTeamsEndrundeDamen", aDisziplin.AnzahlTeamsEndrundeDamen());
    Attr(e, "AnzahlTeamsEndrundeJunioren", aDisziplin.AnzahlTeamsEndrundeJunioren());
    Attr(e, "AnzahlTeamsEndrundeSenioren", aDisziplin.AnzahlTeamsEndrundeSenioren());
    if (aVollstaendig)
        Attr(e, "AktRunde", aDisziplin.AktRunde() ? aDisziplin.AktRunde()->RundenID() : -1);

    if (aVollstaendig && aDisziplin.SpielModusVorrunde())
        GetAsXML(e.append_child("SpielModusVorrunde"), *aDisziplin.SpielModusVorrunde(), aVollstaendig);

    // Team ids are unique within a discipline from the moment a team is created (the readers
    // reuse a team that a document names twice); the writer only reads. A duplicate here
    // would be a fault elsewhere: it is logged and both are written as they are.
    pugi::xml_node teams = e.append_child("Teams");
    std::unordered_set<int> ids;
    for (const TTeam* team : aDisziplin.Teams()) {
        if (!team || team->TeamFreilos())
            continue;
        if (!ids.insert(team->TeamID()).second)
            getDefaultLogger()->error(kModul, QStringLiteral("Doppelte TeamID %1 gefunden").arg(team->TeamID()),
                                      NXLCAT_NONE);
        GetAsXML(teams, *team, aVollstaendig);
    }
    if (aVollstaendig && aDisziplin.TeamFreilos())
        GetAsXML(teams, *aDisziplin.TeamFreilos(), true);

    if (!aVollstaendig)
        return e;
    // The full form always carries the playing state; a caller may put another writer in.
    if (aRunden)
        aRunden(e, aDisziplin);
    else
        SchreibeRundenXML(e, aDisziplin);

    struct TListe {
        const char* name;
        int rundenart;
        bool vorhanden;
    };
    const TListe listen[] = {
        {"TischeVorrunde", 0, true},
        {"TischeProfiKO", 1, aDisziplin.ProfiKO() != nullptr},
        {"TischeAmateurKO", 2, aDisziplin.AmateurKO() != nullptr},
        {"TischeRookieKO", 3, aDisziplin.RookieKO() != nullptr},
    };
    for (const TListe& liste : listen) {
        if (!liste.vorhanden)
            continue;
        pugi::xml_node knoten = e.append_child(liste.name);
        for (const auto& tisch : aTische) {
            if (tisch->Zuordnung(aDisziplin.ID(), liste.rundenart))
                knoten.append_child("Tisch").text().set(tisch->Tischnummer());
        }
    }
    return e;
}

pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TTurnier& aTurnier, bool aVollstaendig,
                        const std::vector<std::unique_ptr<TTisch>>& aTische, bool aMitOstrabel,
                        const TRundenSchreiber& aRunden)
{
    TXMLTrace trace("GetAsXML(Turnier)");
    pugi::xml_node e = aEltern.append_child("Turnier");
    Attr(e, "Name", aTurnier.Name());
    Attr(e, "Ort", aTurnier.Ort());
    Attr(e, "Turnierstart", XMLStartzeit(aTurnier.Turnierstart()));
    Attr(e, "Turnierende", XMLTag(aTurnier.Turnierende()));
    Attr(e, "DatenbankID", aTurnier.ID());
    Attr(e, "TurnierID", aTurnier.TurnierID());
    Attr(e, "Versionsnummer", aTurnier.Versionsnummer());
    AttrBool(e, "Liveturnier", aTurnier.Liveturnier());
    AttrBool(e, "Oeffentlich", aTurnier.Oeffentlich());
    AttrBool(e, "GemeinsameVorrundeDoppel", aTurnier.GemeinsameVorrundeDoppel());
    AttrBool(e, "GemeinsameVorrundeEinzel", aTurnier.GemeinsameVorrundeEinzel());
    Attr(e, "OnlineTurnierID", aTurnier.OnlineTurnierID());
    AttrBool(e, "VoranmeldungLaeuft", aTurnier.VoranmeldungLaeuft());
    AttrBool(e, "ITSFTurnier", aTurnier.ITSFTurnier());
    Attr(e, "Quib-Version", Daten() ? Daten()->Version()[3] : 0);
    AttrBool(e, "MultiTableTurnier", aTurnier.MultiTableTurnier());
    Attr(e, "StartgeldMitglieder", XMLBetrag(aTurnier.StartgeldMitglieder()));
    Attr(e, "StartgeldJunioren", XMLBetrag(aTurnier.StartgeldJunioren()));
    Attr(e, "AufschlagNichtMitglieder", XMLBetrag(aTurnier.AufschlagNichtMitglieder()));
    Attr(e, "AufschlagNichtMitgliederJunioren", XMLBetrag(aTurnier.AufschlagNichtMitgliederJunioren()));
    Attr(e, "IDCounter_Teams", IDCounter_Teams().load());
    Attr(e, "IDCounter_Spiele", IDCounter_Spiele().load());
    Attr(e, "IDCounter_Tische", IDCounter_Tische().load());
    Attr(e, "IDCounter_Vorrunden", IDCounter_Vorrunden().load());

    pugi::xml_node voranmeldungen = e.append_child("Voranmeldungen");
    Attr(voranmeldungen, "VoranmeldungDatei", aTurnier.VoranmeldungDatei());

    pugi::xml_node disziplinen = e.append_child("Disziplinen");
    for (int slot = 0; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        if (const TDisziplin* disziplin = aTurnier.Disziplin(slot))
            GetAsXML(disziplinen, *disziplin, aVollstaendig, aTische, aMitOstrabel, aRunden);
    }

    // The participant list as CheckTeilnehmerliste tidies it (entered somewhere, each number
    // once), without changing the tournament: the writer may run while others read it.
    pugi::xml_node teilnehmer = e.append_child("Teilnehmer");
    std::unordered_set<QString> nummern;
    for (const TTeilnehmer& eintrag : aTurnier.Teilnehmer()) {
        if (!eintrag.Spieler || eintrag.Spieler->AnzahlDiszip() <= 0)
            continue;
        if (nummern.insert(eintrag.Spielernummer).second)
            GetAsXML(teilnehmer, *eintrag.Spieler, true);
    }
    return e;
}

pugi::xml_node GetAsXML(pugi::xml_node aEltern, const TTisch& aTisch)
{
    TXMLTrace trace("GetAsXML(Tisch)");
    pugi::xml_node e = aEltern.append_child("Tisch");
    Attr(e, "TischID", aTisch.TischID());
    Attr(e, "Tischnummer", aTisch.Tischnummer());
    Attr(e, "TischTyp", aTisch.TischTyp());
    Attr(e, "TischTypID", aTisch.TischTypID());
    AttrBool(e, "Aktiv", aTisch.Aktiv());
    Attr(e, "Belegt", XMLTrueFalse(false));
    Attr(e, "Gesperrt", XMLTrueFalse(aTisch.Gesperrt()));
    Attr(e, "SpielID", aTisch.SpielID());
    Attr(e, "DisziplinID", aTisch.DisziplinID());
    Attr(e, "Position", aTisch.Position());
    AttrBool(e, "BevorzugterTisch", aTisch.BevorzugterTisch());
    static const char* const kRunden[TTisch::AnzahlRundenarten] = {"Vorrunden", "Profirunde", "Amateurrunde",
                                                                   "Neulingerunde"};
    pugi::xml_node disziplinen = e.append_child("Disziplinen");
    for (int slot = 0; slot < TTisch::AnzahlDisziplinen; ++slot) {
        for (int art = 0; art < TTisch::AnzahlRundenarten; ++art) {
            if (!aTisch.Zuordnung(slot, art))
                continue;
            pugi::xml_node d = disziplinen.append_child("Disziplin");
            Attr(d, "Runde", kRunden[art]);
            d.text().set(slot);
        }
    }
    return e;
}

pugi::xml_node GetTischeAsXML(pugi::xml_node aEltern, const std::vector<std::unique_ptr<TTisch>>& aTische)
{
    pugi::xml_node tische = aEltern.append_child("Tische");
    for (const auto& tisch : aTische)
        GetAsXML(tische, *tisch);
    return tische;
}

pugi::xml_node NeuesXMLDokument(pugi::xml_document& aDokument)
{
    aDokument.reset();
    pugi::xml_node deklaration = aDokument.append_child(pugi::node_declaration);
    deklaration.append_attribute("version").set_value("1.0");
    deklaration.append_attribute("encoding").set_value("UTF-8");
    return aDokument.append_child("root");
}

QByteArray XMLDokumentAlsText(const pugi::xml_document& aDokument)
{
    TByteArrayWriter schreiber;
    aDokument.save(schreiber, "  ", pugi::format_default, pugi::encoding_utf8);
    return schreiber.daten;
}

tl::expected<void, QString> SchreibeDateiAtomar(const QString& aDatei, const QByteArray& aInhalt)
{
    QSaveFile datei(aDatei);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(aInhalt) != aInhalt.size() || !datei.flush()
        || !datei.commit()) {
        const QString fehler =
            QStringLiteral("Datei %1 konnte nicht geschrieben werden: %2").arg(aDatei, datei.errorString());
        getDefaultLogger()->error(kModul, fehler, NXLCAT_NONE);
        return tl::make_unexpected(fehler);
    }
    return {};
}
