/*
 * Turns a match-call action into a JSON document and posts it to the URL given at the start.
 * Actions arrive in AktionAusfuehren, which answers true to any other kind without a request. For
 * a call, SpielaufrufJSON picks the values by position from the action's parameter lists and nests
 * the team and player texts built by the helpers here; the inherited Poste then sends the result.
 */
#include "net/ttamberinappworker.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "utility/nxlogging.h"

namespace {

// A JSON string (quotes and escapes as QJsonDocument writes them).
QByteArray JsonText(const QString& aText)
{
    // QJsonDocument takes an array or an object at the top, not a bare string, so the text is
    // wrapped in an array and the two brackets are cut off again: A"B becomes ["A\"B"], which
    // leaves "A\"B".
    const QByteArray feld = QJsonDocument(QJsonArray{aText}).toJson(QJsonDocument::Compact);
    return feld.mid(1, feld.size() - 2);
}

// Members are joined as text because a QJsonObject would sort them by key. aWert must already be
// finished JSON; aName goes in unescaped.
QByteArray Member(const char* aName, const QByteArray& aWert)
{
    return '"' + QByteArray(aName) + "\":" + aWert;
}

// "spielernr", "vorname", "nachname" of the player whose three values start at aErster.
QByteArray Spieler(const QStringList& aTexte, int aErster)
{
    return '{' + Member("spielernr", JsonText(aTexte.value(aErster))) + ','
           + Member("vorname", JsonText(aTexte.value(aErster + 1))) + ','
           + Member("nachname", JsonText(aTexte.value(aErster + 2))) + '}';
}

// A team: its first player, and the second when that one has an id.
QByteArray Team(const QStringList& aTexte, int aZweiteID, int aErster)
{
    QByteArray team = '{' + Member("spieler1", Spieler(aTexte, aErster));
    // The id tested here lies apart from the player's own three values. When it is empty, spieler2
    // is left out altogether rather than sent with empty members.
    if (!aTexte.value(aZweiteID).isEmpty())
        team += ',' + Member("spieler2", Spieler(aTexte, aErster + 3));
    return team + '}';
}

} // namespace

TTamberinAppWorker::TTamberinAppWorker(const QVariantMap& aParameter, QObject* aParent)
    : TAktionsSender(QStringLiteral("Tamberin"), NachrichtTamberinAktion, QStringLiteral("OMTamberinAppAktion"),
                     QStringLiteral("TamberinApp_unzustellbar.sav"), aParent)
    , FUrl(aParameter.value(QStringLiteral("URL")).toString())
{
}

TTamberinAppWorker::~TTamberinAppWorker() = default;

TNxLogger* TTamberinAppWorker::Logger() const
{
    return TDaten::TamberinAppLogger();
}

void TTamberinAppWorker::Init()
{
    TNxLogger* log = Logger();
    if (log->isTrace())
        log->trace(Modul(), QStringLiteral("TamberinAppWorker initialisiert."), NXLCAT_STARTUP);
    TAktionsSender::Init();
    log->info(Modul(), QStringLiteral("TamberinApp-Task erstellt."), NXLCAT_STARTUP);
}

void TTamberinAppWorker::Aufraeumen()
{
    TNxLogger* log = Logger();
    if (log->isDebug())
        log->debug(Modul(), QStringLiteral("TamberinApp-Task wird beendet."), NXLCAT_SHUTDOWN);
    Antworte(AntwortInfo, QStringLiteral("TamberinApp-Task wird beendet."));
    TAktionsSender::Aufraeumen();
}

QByteArray TTamberinAppWorker::SpielaufrufJSON(const TDatenbankAktion& aAktion)
{
    const QStringList& texte = aAktion.String_Param();
    // Team 1 has its second player's id at position 1 and its players at 9 to 11 and 12 to 14;
    // team 2 has the id at 3 and its players at 15 to 17 and 18 to 20. Numbers go out as JSON
    // strings, so table 7 is written "7".
    return '{' + Member("appid", JsonText(QStringLiteral("01"))) + ','
           + Member("turnierid", JsonText(QString::number(aAktion.TurnierID()))) + ','
           + Member("disziplinid", JsonText(QString::number(aAktion.DisziplinID()))) + ','
           + Member("runde", JsonText(texte.value(8))) + ','
           + Member("tisch", JsonText(QString::number(aAktion.Int_Param().value(3)))) + ','
           + Member("team1", Team(texte, 1, 9)) + ',' + Member("team2", Team(texte, 3, 15)) + '}';
}

bool TTamberinAppWorker::AktionAusfuehren(const TDatenbankAktion& aAktion)
{
    if (aAktion.Aktion() != AKTION_SPIEL_AUFRUFEN)
        return true;
    return Poste(aAktion, FUrl,
                 {{"Content-Type", "application/json; charset=utf-8"},
                  {"Accept", "application/json, text/javascript, */*; q=0.01"}},
                 SpielaufrufJSON(aAktion), QStringLiteral("Antwort: "), QStringLiteral("Spielaufruf "));
}

#include "moc_ttamberinappworker.cpp"
