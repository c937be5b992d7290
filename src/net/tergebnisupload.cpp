#include "net/tergebnisupload.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QSemaphore>
#include <QUrl>
#include <QVariantList>

#include <algorithm>
#include <optional>

#include "engines/tdisziplin.h"
#include "model/exportauftrag.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "net/onlinehttp.h"
#include "net/tworkerbus.h"
#include "utility/nxlogging.h"
#include "utility/textkatalog.h"
#include "utility/unitutility.h"

namespace {

const QString kVelmo = QStringLiteral("Velmo");
const QString kHarvik = QStringLiteral("Harvik");
const QString kFehlerMarke = QStringLiteral("<dt class=\"error\">Fehler</dt>");

// The text between aMarke and the next double quote, searched from aAb; aEnde gets the
// position behind the value. Nothing when either is missing before the end of the page.
std::optional<QString> WertNach(const QString& aSeite, const QString& aMarke, qsizetype aAb, qsizetype& aEnde)
{
    const qsizetype start = aSeite.indexOf(aMarke, aAb);
    if (start < 0)
        return std::nullopt;
    const qsizetype wert = start + aMarke.size();
    const qsizetype ende = aSeite.indexOf(QLatin1Char('"'), wert);
    if (ende < 0)
        return std::nullopt;
    aEnde = ende;
    return aSeite.mid(wert, ende - wert);
}

bool DateiDa(const QString& aPfad)
{
    return !aPfad.isEmpty() && QFileInfo(aPfad).isFile();
}

// The text of a table cell without its tags, trimmed.
QString ZellText(QStringView aZelle)
{
    QString text;
    bool imTag = false;
    for (const QChar c : aZelle) {
        if (c == QLatin1Char('<'))
            imTag = true;
        else if (c == QLatin1Char('>'))
            imTag = false;
        else if (!imTag)
            text += c;
    }
    return text.trimmed();
}

// The site took a form: its page, or its 303 within the site. Any other redirect is no answer
// for a stored form (the form was not followed to its new place), and one to another site is a
// failure of its own.
bool FormularGespeichert(const THttpAntwort& aAntwort)
{
    return aAntwort.Ok() && (aAntwort.Status / 100 == 2 || aAntwort.Status == 303);
}

// A page came (after the redirects within the site).
bool SeiteErhalten(const THttpAntwort& aAntwort)
{
    return aAntwort.Ok() && aAntwort.Status / 100 == 2;
}

// The site could not take the request at all for now: no answer (no connection, time-out), its
// gateway found it down or gave up waiting for it (502, 503, 504), or it asks to come back later
// (408, 429). Such an answer says nothing about the request: it is an outage, whatever the
// request was, and an item's time in it never counts as the site refusing that item.
bool SeiteAusgefallen(const THttpAntwort& aAntwort)
{
    return aAntwort.Status == 0 || aAntwort.Status == 502 || aAntwort.Status == 503 || aAntwort.Status == 504
           || aAntwort.Status == 408 || aAntwort.Status == 429;
}

// The site could not serve the request for now: an outage, or a server error of the site's own
// (an overloaded site). Such an answer says nothing about whether the site would take the form,
// so the try does not count towards giving the item up: it waits for the site however long that
// takes. A server error of the site's own is still its answer to this request: an item whose own
// form keeps getting one holds the items behind it only for a while (MaxHaltenMs).
bool SeiteNichtErreichbar(const THttpAntwort& aAntwort)
{
    return SeiteAusgefallen(aAntwort) || aAntwort.Status / 100 == 5;
}

// The site answered a form with 301 or 302, or with a 303 that is not its confirmation (one to
// another site): it may have stored the form and sent the browser on to a page (post, then
// redirect), so the form is never sent again. Where the redirect points does not matter: one to
// another site is refused and nothing goes there, but this site has got the form all the same.
bool NachSpeichernUmgeleitet(const THttpAntwort& aAntwort)
{
    return !FormularGespeichert(aAntwort)
           && (aAntwort.Status == 301 || aAntwort.Status == 302 || aAntwort.Status == 303);
}

// The site's gateway gave up waiting for the site (504): the site may go on and store the form,
// as after a time-out once the form had left.
bool GatewayZeitueberschreitung(const THttpAntwort& aAntwort)
{
    return aAntwort.Status == 504;
}

int AlsZahl(const QString& aText)
{
    bool ok = false;
    const int zahl = aText.trimmed().toInt(&ok);
    return ok ? zahl : 0;
}

} // namespace

// ---- The site's pages and forms ----------------------------------------------------------------

tl::expected<TLoginFormular, QString> LeseLoginSeite(const QString& aSeite)
{
    qsizetype ende = 0;
    const auto rueckgabe =
        WertNach(aSeite, QStringLiteral("<input type=\"hidden\" name=\"return\" value=\""), 0, ende);
    if (!rueckgabe)
        return tl::make_unexpected(QStringLiteral("Die Loginseite enthält kein Feld \"return\""));
    const auto feld = WertNach(aSeite, QStringLiteral("<input type=\"hidden\" name=\""), ende, ende);
    if (!feld || feld->isEmpty())
        return tl::make_unexpected(QStringLiteral("Die Loginseite enthält kein Einmalfeld"));
    return TLoginFormular{*rueckgabe, *feld};
}

QByteArray LoginFormularDaten(const QString& aBenutzer, const QString& aPasswort, const TLoginFormular& aFormular,
                              bool aOption)
{
    TFormular formular;
    formular.Feld(QStringLiteral("username"), aBenutzer);
    formular.Feld(QStringLiteral("password"), aPasswort);
    formular.Feld(QStringLiteral("remember"), QStringLiteral("yes"));
    formular.Feld(QStringLiteral("Submit"), QStringLiteral("Anmelden"));
    if (aOption)
        formular.Feld(QStringLiteral("option"), QStringLiteral("com_users"));
    formular.Feld(QStringLiteral("task"), QStringLiteral("user.login"));
    formular.Feld(QStringLiteral("return"), aFormular.Rueckgabe);
    formular.Feld(aFormular.EinmalFeld, QStringLiteral("1"));
    return formular.Rumpf();
}

QString SeitenAdresse(const QString& aWebseite, const QString& aPfad)
{
    if (aWebseite.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || aWebseite.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return aWebseite + aPfad;
    return QStringLiteral("http://") + aWebseite + aPfad;
}

std::vector<std::pair<QString, QString>> UploadDateien(const TErgebnisDateien& aDateien)
{
    std::vector<std::pair<QString, QString>> dateien;
    if (!aDateien.VorrundeBeendet) {
        if (DateiDa(aDateien.Vorrunde))
            dateien.emplace_back(QStringLiteral("daten"), aDateien.Vorrunde);
        return dateien;
    }
    if (!DateiDa(aDateien.ProfiKO))
        return dateien;
    dateien.emplace_back(QStringLiteral("daten"), aDateien.ProfiKO);
    const std::pair<QString, QString> weitere[] = {
        {QStringLiteral("daten_zusatzrunde"), aDateien.AmateurKO},
        {QStringLiteral("daten_zusatzrunde2"), aDateien.RookieKO},
        {QStringLiteral("daten_vorrunde"), aDateien.Vorrunde},
    };
    for (const auto& datei : weitere) {
        if (DateiDa(datei.second))
            dateien.push_back(datei);
    }
    return dateien;
}

std::vector<std::pair<QString, QString>> UploadDateien(const TDisziplin& aDisziplin)
{
    return UploadDateien(TErgebnisDateien{aDisziplin.VorrundeBeendet(), aDisziplin.ErgebnisseVorrunde(),
                                          aDisziplin.ErgebnisseProfiKO(), aDisziplin.ErgebnisseAmateurKO(),
                                          aDisziplin.ErgebnisseRookieKO()});
}

tl::expected<std::unique_ptr<QHttpMultiPart>, QString>
ImportFormular(int aOnlineDisziplinID, const std::vector<std::pair<QString, QString>>& aDateien)
{
    auto form = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    const auto textfeld = [&form](const QString& aName, const QString& aWert) {
        QHttpPart teil;
        teil.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(aName));
        teil.setBody(aWert.toUtf8());
        form->append(teil);
    };
    textfeld(QStringLiteral("task"), QStringLiteral("admin_turnierdisziplin_meldungen_spiele_import"));
    textfeld(QStringLiteral("veranstalterid"), QStringLiteral("0"));
    textfeld(QStringLiteral("turnierdisziplinid"), QString::number(aOnlineDisziplinID));
    for (const auto& [feld, pfad] : aDateien) {
        auto* datei = new QFile(pfad, form.get());
        if (!datei->open(QIODevice::ReadOnly))
            return tl::make_unexpected(pfad + QStringLiteral(": ") + datei->errorString());
        QHttpPart teil;
        teil.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(feld, QFileInfo(pfad).fileName()));
        teil.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
        teil.setBodyDevice(datei);
        form->append(teil);
    }
    return form;
}

tl::expected<TMultipartBauer, QString>
ImportFormularBauer(int aOnlineDisziplinID, std::vector<std::pair<QString, QString>> aDateien)
{
    auto form = ImportFormular(aOnlineDisziplinID, aDateien);
    if (!form)
        return tl::make_unexpected(form.error());
    // The builder is copied with the request; the first form goes out once, whichever copy asks.
    auto erstes = std::make_shared<std::unique_ptr<QHttpMultiPart>>(std::move(*form));
    return [erstes, aOnlineDisziplinID, dateien = std::move(aDateien)]() -> std::unique_ptr<QHttpMultiPart> {
        if (*erstes)
            return std::move(*erstes);
        auto neu = ImportFormular(aOnlineDisziplinID, dateien);
        return neu ? std::move(*neu) : nullptr;
    };
}

bool SitzungVerloren(const THttpAntwort& aAntwort, const QString& aLoginAdresse)
{
    // Only the login form asks for a password.
    if (aAntwort.Rumpf.contains("name=\"password\"") || aAntwort.Rumpf.contains("name='password'"))
        return true;
    if (aAntwort.Status < 300 || aAntwort.Status >= 400 || !aAntwort.Umleitung.isValid())
        return false;
    const QUrl& ziel = aAntwort.Umleitung;
    const QUrl login = QUrl::fromUserInput(aLoginAdresse);
    // Another site's login page is not this site's: that redirect is refused, not followed.
    if (!GleicheHerkunft(ziel, login) && !HttpsUmzug(login, ziel))
        return false;
    const QString anfrage = ziel.query(QUrl::FullyDecoded);
    if (anfrage.contains(QLatin1String("view=login")) || anfrage.contains(QLatin1String("task=user.login")))
        return true;
    // The login page itself, not one of the administration pages behind it.
    return ziel.path() == login.path() && !anfrage.contains(QLatin1String("task=admin_"));
}

std::map<int, int> MeldungIDsLesen(const QString& aSeite, const QList<TUploadTeam>& aTeams, const QString& aImportURL,
                                   int aOnlineDisziplinID)
{
    const QString link = QStringLiteral("<a href=\"/index.php") + aImportURL
                         + QStringLiteral("?task=admin_turnierdisziplin_meldung_remove&turnierdisziplinid=")
                         + QString::number(aOnlineDisziplinID) + QStringLiteral("&id=");
    // Each table row with a removal link: the texts of its cells and the link's id.
    std::map<QString, int> zeilen;
    qsizetype pos = 0;
    while ((pos = aSeite.indexOf(QLatin1String("<tr"), pos, Qt::CaseInsensitive)) >= 0) {
        qsizetype ende = aSeite.indexOf(QLatin1String("</tr"), pos, Qt::CaseInsensitive);
        if (ende < 0)
            ende = aSeite.size();
        const QString zeile = aSeite.mid(pos, ende - pos);
        pos = ende;
        const qsizetype l = zeile.indexOf(link);
        if (l < 0)
            continue;
        const qsizetype idStart = l + link.size();
        const qsizetype idEnde = zeile.indexOf(QLatin1Char('"'), idStart);
        if (idEnde < 0)
            continue;
        const int id = AlsZahl(zeile.mid(idStart, idEnde - idStart));
        if (id <= 0)
            continue;
        qsizetype zelle = 0;
        while ((zelle = zeile.indexOf(QLatin1String("<td"), zelle, Qt::CaseInsensitive)) >= 0) {
            const qsizetype inhalt = zeile.indexOf(QLatin1Char('>'), zelle);
            if (inhalt < 0)
                break;
            qsizetype zellEnde = zeile.indexOf(QLatin1String("</td"), inhalt, Qt::CaseInsensitive);
            if (zellEnde < 0)
                zellEnde = zeile.size();
            zeilen.emplace(ZellText(QStringView(zeile).mid(inhalt + 1, zellEnde - inhalt - 1)), id);
            zelle = zellEnde;
        }
    }
    std::map<int, int> ids;
    for (const TUploadTeam& team : aTeams) {
        const auto it = zeilen.find(team.Name.trimmed());
        if (it != zeilen.end())
            ids[team.TeamID] = it->second;
    }
    return ids;
}

std::map<QString, int> SpielerOptionenLesen(const QString& aSeite)
{
    std::map<QString, int> ids;
    const QString start = QStringLiteral("<option value=\"0\">Nachname, Vorname, Verein (ohne Wertung)</option>");
    qsizetype pos = aSeite.indexOf(start);
    if (pos < 0)
        return ids;
    pos += start.size();
    const QString option = QStringLiteral("<option value=\"");
    for (;;) {
        qsizetype ende = 0;
        const auto wert = WertNach(aSeite, option, pos, ende);
        if (!wert)
            break;
        // The next player list starts with its own "(ohne Wertung)" entry.
        if (*wert == QLatin1String("0"))
            break;
        const qsizetype klammer = aSeite.indexOf(QLatin1String(" ("), ende);
        if (klammer < 0)
            break;
        const qsizetype zu = aSeite.indexOf(QLatin1Char(')'), klammer + 2);
        if (zu < 0)
            break;
        ids[aSeite.mid(klammer + 2, zu - klammer - 2)] = AlsZahl(*wert);
        pos = zu;
    }
    return ids;
}

void UebernimmOnlineIDs(const TOnlineIDs& aIDs)
{
    TDaten* daten = Daten();
    if (!daten)
        return;
    if (TTurnier* turnier = daten->Turnier(); turnier && aIDs.DisziplinID >= 0) {
        if (TDisziplin* disziplin = turnier->Disziplin(aIDs.DisziplinID)) {
            for (TTeam* team : disziplin->Teams()) {
                for (const auto& [teamID, onlineID] : aIDs.Teams) {
                    if (team && team->TeamID() == teamID)
                        team->SetOnlineTeamID(onlineID);
                }
            }
            disziplin->SetTeamIDsGeladen(aIDs.TeamIDsGeladen);
        }
    }
    for (const auto& [nummer, onlineID] : aIDs.Spieler) {
        if (TSpieler* spieler = daten->GetSpielerBySpielerNr(nummer))
            spieler->SetOnlineTeamID(onlineID);
    }
}

// ---- The worker ---------------------------------------------------------------------------------

TErgebnisUpload::TErgebnisUpload(QObject* aParent) : TWorkerTask(QStringLiteral("Upload"), aParent)
{
    qRegisterMetaType<TOnlineIDs>();
}

TErgebnisUpload::~TErgebnisUpload() = default;

void TErgebnisUpload::Init()
{
    // Created here: the client lives on the worker's thread.
    FNetz = std::make_unique<QNetworkAccessManager>();
    FNetz->setCookieJar(new QNetworkCookieJar(FNetz.get()));
    FNetz->setProxy(QNetworkProxy::NoProxy);
}

void TErgebnisUpload::Aufraeumen()
{
    // A request still waiting gives up (the thread's loops quit); the cycle stops behind it.
    FEnde = true;
    // Whatever did not reach the site is named, so that it can be sent with the one-off upload.
    for (const TEintrag& eintrag : FAusstehend) {
        if (HatNochEtwas(eintrag))
            Fehler(Beschreibung(eintrag)
                   + QStringLiteral(": beim Ende des Uploads nicht auf der Verbandsseite, bitte später mit "
                                    "\"Ergebnisse hochladen\" der Disziplin senden"));
    }
}

QDateTime TErgebnisUpload::Jetzt() const
{
    return FUhr ? FUhr() : QDateTime::currentDateTime();
}

void TErgebnisUpload::NeuerZugang(const TVerbandZugang& aZugang)
{
    const auto gleich = [](const TVerbandZugang& a, const TVerbandZugang& b) {
        return a.Verbandsname == b.Verbandsname && a.VerbandsURL == b.VerbandsURL && a.LoginURL == b.LoginURL
               && a.ImportURL == b.ImportURL && a.Benutzer == b.Benutzer && a.Passwort == b.Passwort;
    };
    const bool geaendert = !gleich(aZugang, FZugang);
    FZugang = aZugang;
    if (!geaendert || !FLoginGesperrt)
        return;
    FLoginGesperrt = false;
    FLoginAbweisungen = 0;
    FFehlversuche = 0;
    FNaechsterVersuch = QDateTime();
    Antworte(AntwortInfo, QStringLiteral("[LOGIN] Zugangsdaten geändert, der Upload wird fortgesetzt"));
}

void TErgebnisUpload::Nachricht(int aNachricht, const QVariant& aWert, const TNachrichtKontext& aKontext)
{
    FSprache = aKontext.Sprache;
    if (aNachricht == NachrichtUploadZugang) {
        NeuerZugang(aKontext.Zugang);
        return;
    }
    TEintrag eintrag;
    eintrag.Nachricht = aNachricht;
    eintrag.Kontext = aKontext;
    if (aNachricht == NachrichtDisziplinUpload && aWert.canConvert<TExportAuftrag>()) {
        eintrag.Wert = aWert.value<TExportAuftrag>().Upload;
    } else if (aNachricht == NachrichtKOErgebnisUpload && aWert.typeId() == QMetaType::QVariantMap) {
        eintrag.Wert = aWert.toMap();
    } else {
        NichtVerstanden(aNachricht, aWert);
        return;
    }
    if (eintrag.Wert.isEmpty()) {
        NichtVerstanden(aNachricht, aWert);
        return;
    }
    NeuerZugang(aKontext.Zugang);
    eintrag.Nummer = ++FNaechsteNummer;
    // The first item behind the head: the time the head may hold it starts now (a refusal that
    // held nothing does not count).
    if (FAusstehend.size() == 1) {
        FKopfGehaltenMs = 0;
        if (FKopfAbgelehntSeit.isValid())
            FKopfAbgelehntSeit = Jetzt();
    }
    FAusstehend.push_back(std::move(eintrag));
    Veroeffentlichen();
}

void TErgebnisUpload::Timer1()
{
    const QDateTime jetzt = Jetzt();
    if (FLoggedIn && FLetzterWebZugriff.msecsTo(jetzt) > LeerlaufMs)
        Logout(FLetzterZugang);
    // First in, first out: a later item may carry a newer placing of the same team, so nothing
    // overtakes the head while it waits for its retry, unless the site keeps refusing the head's
    // own form (then a placing it sends later never replaces a newer one). Requests wait on this
    // thread: a message that comes meanwhile is appended behind (a deque keeps the head in place),
    // and only this loop removes items.
    while (!FAusstehend.empty() && !FEnde && !FLoginGesperrt) {
        if (HintenAnstellen(jetzt))
            continue;
        if (FNaechsterVersuch.isValid() && FNaechsterVersuch > jetzt)
            break;
        const TErgebnis ergebnis = Bearbeite(FAusstehend.front());
        if (FEnde)
            break;
        if (ergebnis == TErgebnis::Erledigt) {
            FAusstehend.pop_front();
            FFehlversuche = 0;
            FNaechsterVersuch = QDateTime();
            KopfHaltenVorbei();
            Veroeffentlichen();
            continue;
        }
        TEintrag& eintrag = FAusstehend.front();
        // The site refused this item's own request (not the login, not in an outage: no answer,
        // 502, 503, 504, 408, 429): the item, not the site, is the trouble, and from now until its
        // next answer it holds the items behind it. A time the site could not serve it holds them
        // too, but does not count towards the bound.
        const QDateTime beantwortet = Jetzt();
        if (FKopfAbgelehntSeit.isValid())
            FKopfGehaltenMs += FKopfAbgelehntSeit.msecsTo(beantwortet);
        FKopfAbgelehntSeit = ergebnis == TErgebnis::Fehler && FSeiteAntwortete ? beantwortet : QDateTime();
        // A refused account counts towards the stop of the logins, not towards the item's tries.
        const bool abgewiesen = ergebnis == TErgebnis::LoginFehler && FLoginAbgewiesen;
        if (ergebnis != TErgebnis::Aufgegeben && FVersuchZaehlt && !abgewiesen
            && ++eintrag.Versuche >= MaxVersuche) {
            Fehler(Beschreibung(eintrag)
                   + QStringLiteral(": nach %1 Versuchen aufgegeben, bitte auf der Verbandsseite prüfen").arg(eintrag.Versuche));
        }
        if (ergebnis == TErgebnis::Aufgegeben || eintrag.Versuche >= MaxVersuche) {
            FAusstehend.pop_front();
            FFehlversuche = 0;
            FNaechsterVersuch = QDateTime();
            KopfHaltenVorbei();
            Veroeffentlichen();
            continue;
        }
        const qint64 pause = std::min(MaxPauseMs, ErstePauseMs << std::min(FFehlversuche, 16));
        ++FFehlversuche;
        FNaechsterVersuch = Jetzt().addMSecs(pause);
        // A match whose result went in now waits for its placings only.
        Veroeffentlichen();
        if (abgewiesen && ++FLoginAbweisungen >= MaxLoginAbweisungen) {
            FLoginGesperrt = true;
            Fehler(QStringLiteral("[LOGIN] Login %1-mal abgelehnt: keine weiteren Versuche, bis Benutzername oder "
                                  "Passwort in den Einstellungen geändert werden (%2)")
                       .arg(FLoginAbweisungen)
                       .arg(FAusstehend.size() == 1 ? QStringLiteral("1 Ergebnis wartet")
                                                    : QStringLiteral("%1 Ergebnisse warten").arg(FAusstehend.size())));
            break;
        }
        const QString versuche = FVersuchZaehlt ? QStringLiteral("%1 von %2 Versuchen").arg(eintrag.Versuche).arg(MaxVersuche)
                                                : QStringLiteral("zählt nicht als Versuch");
        getDefaultLogger()->error(Modul(),
                                  QStringLiteral("Upload-Auftrag bleibt in der Warteschlange (%1); neuer "
                                                 "Versuch in %2 s (%3)")
                                      .arg(FAusstehend.size() == 1 ? QStringLiteral("1 wartet")
                                                                   : QStringLiteral("%1 warten").arg(FAusstehend.size()))
                                      .arg(pause / 1000)
                                      .arg(versuche),
                                  NXLCAT_RUNNING);
        break;
    }
}

TErgebnisUpload::TErgebnis TErgebnisUpload::Bearbeite(TEintrag& aEintrag)
{
    // A match that did not end has nothing to enter.
    if (aEintrag.Nachricht == NachrichtKOErgebnisUpload && !aEintrag.Wert.value(QStringLiteral("Beendet")).toBool())
        return TErgebnis::Erledigt;
    FVersuchZaehlt = false;
    // The newest settings hold for every item still waiting.
    aEintrag.Kontext.Zugang = FZugang;
    FLetzterZugang = FZugang;
    const TErgebnis ergebnis = BearbeiteEinmal(aEintrag);
    if (ergebnis != TErgebnis::SitzungVerloren)
        return ergebnis;
    // The site forgot the session (restarted, sessions cleared): log in again and send once more;
    // what the site did not take stays in the queue.
    const TErgebnis nochmal = BearbeiteEinmal(aEintrag);
    if (nochmal == TErgebnis::SitzungVerloren) {
        Fehler(QStringLiteral("[LOGIN] Die Verbandsseite nimmt nach dem Login nichts an; das Ergebnis bleibt in der "
                              "Warteschlange"));
        return TErgebnis::Fehler;
    }
    return nochmal;
}

QString TErgebnisUpload::Beschreibung(const TEintrag& aEintrag)
{
    if (aEintrag.Nachricht == NachrichtDisziplinUpload)
        return QStringLiteral("[") + aEintrag.Wert.value(QStringLiteral("Bezeichnung")).toString() + QStringLiteral("] Upload ")
               + aEintrag.Wert.value(QStringLiteral("BezeichnungLang")).toString();
    return QStringLiteral("[")
           + aEintrag.Wert.value(QStringLiteral("Disziplin")).toMap().value(QStringLiteral("Bezeichnung")).toString()
           + (aEintrag.ErgebnisEingetragen ? QStringLiteral("] Platzierung nach ") : QStringLiteral("] Ergebnis von "))
           + SpielName(aEintrag.Wert);
}

QString TErgebnisUpload::SpielName(const QVariantMap& aSpiel)
{
    return UploadRundenName(LiesUploadRunde(aSpiel), TSprache::Deutsch) + QStringLiteral(", Spiel ")
           + QString::number(aSpiel.value(QStringLiteral("Spielnummer")).toInt());
}

bool TErgebnisUpload::HatNochEtwas(const TEintrag& aEintrag)
{
    return aEintrag.Nachricht != NachrichtKOErgebnisUpload || aEintrag.Wert.value(QStringLiteral("Beendet")).toBool();
}

qint64 TErgebnisUpload::KopfGehaltenMs(const QDateTime& aJetzt) const
{
    return FKopfGehaltenMs + (FKopfAbgelehntSeit.isValid() ? FKopfAbgelehntSeit.msecsTo(aJetzt) : 0);
}

void TErgebnisUpload::KopfHaltenVorbei()
{
    FKopfGehaltenMs = 0;
    FKopfAbgelehntSeit = QDateTime();
}

bool TErgebnisUpload::HintenAnstellen(const QDateTime& aJetzt)
{
    // Only while the site's last answer to the head was a refusal of its own.
    if (FAusstehend.size() < 2 || !FKopfAbgelehntSeit.isValid() || KopfGehaltenMs(aJetzt) < MaxHaltenMs)
        return false;
    const qint64 minuten = KopfGehaltenMs(aJetzt) / 60000;
    TEintrag eintrag = std::move(FAusstehend.front());
    FAusstehend.pop_front();
    // The line names the minutes the refusals held the others, the time the site could not
    // serve the item left out; the director reads it in the program's language, the log in German.
    const TUploadWartend wartend = AlsWartend(eintrag);
    const auto text = [&](TSprache aSprache) {
        const auto muster = [aSprache](const char* aID) {
            return TTextKatalog::Text(QStringLiteral("FormTurnierOnline"), QString::fromLatin1(aID), aSprache);
        };
        const QString auftrag = UploadWartendText(wartend, aSprache);
        if (FAusstehend.size() == 1)
            return muster("UploadVorrangEiner").arg(auftrag, QString::number(minuten));
        return muster("UploadVorrang").arg(auftrag, QString::number(minuten), QString::number(FAusstehend.size()));
    };
    getDefaultLogger()->warn(Modul(), text(TSprache::Deutsch), NXLCAT_RUNNING);
    Antworte(AntwortWarnung, text(FSprache));
    // Back at the head, it holds the others again only after a new refusal of its own.
    FAusstehend.push_back(std::move(eintrag));
    // The next item goes now; the pause keeps growing only while the items keep failing.
    FNaechsterVersuch = QDateTime();
    KopfHaltenVorbei();
    Veroeffentlichen();
    return true;
}

TUploadWartend TErgebnisUpload::AlsWartend(const TEintrag& aEintrag)
{
    TUploadWartend w;
    const QVariantMap disziplin = aEintrag.Nachricht == NachrichtDisziplinUpload
                                      ? aEintrag.Wert
                                      : aEintrag.Wert.value(QStringLiteral("Disziplin")).toMap();
    w.Disziplin = disziplin.value(QStringLiteral("Bezeichnung")).toString();
    w.DisziplinLang = disziplin.value(QStringLiteral("BezeichnungLang")).toString();
    if (aEintrag.Nachricht == NachrichtDisziplinUpload) {
        w.Art = TUploadWartend::TArt::Dateien;
    } else {
        w.Art = aEintrag.ErgebnisEingetragen ? TUploadWartend::TArt::Platzierung : TUploadWartend::TArt::Ergebnis;
        w.Runde = LiesUploadRunde(aEintrag.Wert);
        w.Spielnummer = aEintrag.Wert.value(QStringLiteral("Spielnummer")).toInt();
    }
    return w;
}

void TErgebnisUpload::Veroeffentlichen()
{
    std::vector<TUploadWartend> wartend;
    for (const TEintrag& eintrag : FAusstehend) {
        if (HatNochEtwas(eintrag))
            wartend.push_back(AlsWartend(eintrag));
    }
    const std::lock_guard<std::mutex> sperre(FWartendSperre);
    FWartend = std::move(wartend);
}

QString UploadWartendText(const TUploadWartend& aWartend, TSprache aSprache)
{
    const auto text = [aSprache](const char* aID) {
        return TTextKatalog::Text(QStringLiteral("FormTurnierOnline"), QString::fromLatin1(aID), aSprache);
    };
    // A knock-out numbers its matches anew in each round: the round tells them apart.
    if (aWartend.Art == TUploadWartend::TArt::Dateien)
        return text("UploadDateien").arg(aWartend.Disziplin, aWartend.DisziplinLang);
    return text(aWartend.Art == TUploadWartend::TArt::Ergebnis ? "UploadErgebnis" : "UploadPlatzierung")
        .arg(aWartend.Disziplin, UploadRundenName(aWartend.Runde, aSprache), QString::number(aWartend.Spielnummer));
}

std::vector<TUploadWartend> TErgebnisUpload::Wartend() const
{
    const std::lock_guard<std::mutex> sperre(FWartendSperre);
    return FWartend;
}

std::vector<TUploadWartend> WartendeUploads(TWorkerBus& aBus, int aWarteMs)
{
    auto* upload = qobject_cast<TErgebnisUpload*>(aBus.Worker(QString(WorkerTaskUpload)));
    if (!upload)
        return {};
    // Messages posted before are taken first; the worker's answer is not waited for beyond the
    // bound (what it published last stands then).
    auto genommen = std::make_shared<QSemaphore>();
    aBus.NachBisherigen(QString(WorkerTaskUpload), [genommen] { genommen->release(); });
    (void)genommen->tryAcquire(1, aWarteMs);
    return upload->Wartend();
}

TErgebnisUpload::TErgebnis TErgebnisUpload::BearbeiteEinmal(TEintrag& aEintrag)
{
    if (!SicherLogin(aEintrag.Kontext.Zugang))
        return TErgebnis::LoginFehler;
    return aEintrag.Nachricht == NachrichtDisziplinUpload ? UploadDisziplin(aEintrag) : ErgebnisEintragen(aEintrag);
}

bool TErgebnisUpload::PruefeSitzung(const THttpAntwort& aAntwort, const TVerbandZugang& aZugang, const QString& aKopf)
{
    if (!SitzungVerloren(aAntwort, SeitenAdresse(aZugang.VerbandsURL, aZugang.LoginURL)))
        return true;
    FLoggedIn = false;
    Antworte(AntwortWarnung, aKopf + QStringLiteral("Die Verbandsseite verlangt einen neuen Login (Sitzung beendet)"));
    return false;
}

void TErgebnisUpload::Fehler(const QString& aText)
{
    if (FAbgebrochen) {
        getDefaultLogger()->info(Modul(), aText, NXLCAT_SHUTDOWN);
        Antworte(AntwortInfo, aText);
        return;
    }
    getDefaultLogger()->error(Modul(), aText, NXLCAT_RUNNING);
    Antworte(AntwortFehler, aText);
}

QNetworkRequest TErgebnisUpload::Anfrage(const QString& aAdresse) const
{
    QNetworkRequest anfrage{QUrl(aAdresse)};
    anfrage.setTransferTimeout(FZeitlimitMs.load());
    anfrage.setRawHeader("Connection", "keep-alive");
    anfrage.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    anfrage.setRawHeader("User-Agent", "Mozilla/3.0 (compatible; Quib)");
    if (!FReferer.isEmpty())
        anfrage.setRawHeader("Referer", FReferer);
    return anfrage;
}

THttpAntwort TErgebnisUpload::Sende(const QNetworkRequest& aAnfrage, const QByteArray& aVerb,
                                    const QByteArray& aRumpf, const TMultipartBauer& aMultipart)
{
    // Forms and the login go to the configured site only (on https once it moved there), never on
    // to where a redirect points.
    THttpAntwort antwort = HttpAnfrage(*FNetz, aAnfrage, aVerb, aRumpf, aMultipart, THttpUmleitung::NurEigeneSeite, &FUmzuege);
    // The worker ends (the program quits) and gave the request up: no answer of the site.
    FAbgebrochen = FEnde && antwort.Status == 0;
    if (FAbgebrochen)
        antwort.Fehler = QStringLiteral("beim Ende des Uploads abgebrochen");
    // A try ends at the request that failed: only the site's own answer to it counts the try.
    FVersuchZaehlt = !SeiteNichtErreichbar(antwort);
    FSeiteAntwortete = !SeiteAusgefallen(antwort);
    return antwort;
}

bool TErgebnisUpload::SicherLogin(const TVerbandZugang& aZugang)
{
    if (!FLoggedIn)
        FLoggedIn = Login(aZugang, SeitenAdresse(aZugang.VerbandsURL, aZugang.LoginURL));
    return FLoggedIn;
}

bool TErgebnisUpload::Login(const TVerbandZugang& aZugang, const QString& aAdresse)
{
    FLoginAbgewiesen = false;
    Antworte(AntwortInfo, QStringLiteral("[LOGIN] Verbinde mit ") + aAdresse);
    // The login address already ends with the login path: the page is asked for once.
    const THttpAntwort seite = Sende(Anfrage(aAdresse), "GET");
    if (seite.Status != 200 || !seite.Ok()) {
        Fehler(QStringLiteral("[LOGIN] Verbindung mit %1 fehlgeschlagen (%2)").arg(aAdresse, seite.Grund()));
        return false;
    }
    Antworte(AntwortInfo, QStringLiteral("[LOGIN] Verbunden mit ") + aAdresse);
    const auto formular = LeseLoginSeite(QString::fromUtf8(seite.Rumpf));
    if (!formular) {
        Fehler(QStringLiteral("[LOGIN] Login auf %1 fehlgeschlagen (%2)").arg(aAdresse, formular.error()));
        return false;
    }
    Antworte(AntwortInfo, QStringLiteral("[LOGIN] Starte Login..."));
    QNetworkRequest anfrage = Anfrage(aAdresse);
    anfrage.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    const THttpAntwort login = Sende(
        anfrage, "POST",
        LoginFormularDaten(aZugang.Benutzer, aZugang.Passwort, *formular, aZugang.Verbandsname == kVelmo));
    if ((login.Status != 200 && login.Status != 303) || !login.Ok()) {
        Fehler(QStringLiteral("[LOGIN] Login auf %1 fehlgeschlagen (%2)").arg(aAdresse, login.Grund()));
        return false;
    }
    // The site refused the account: the error marker, or its login form once more.
    if (QString::fromUtf8(login.Rumpf).contains(kFehlerMarke) || SitzungVerloren(login, aAdresse)) {
        FLoginAbgewiesen = true;
        Fehler(QStringLiteral("[LOGIN] Login auf ") + aAdresse + QStringLiteral(" fehlgeschlagen"));
        return false;
    }
    FLoginAbweisungen = 0;
    Antworte(AntwortErfolg, QStringLiteral("[LOGIN] Login erfolgreich"));
    FLetzterWebZugriff = Jetzt();
    return true;
}

void TErgebnisUpload::Logout(const TVerbandZugang& aZugang)
{
    QString adresse;
    if (aZugang.Verbandsname == kHarvik)
        adresse = SeitenAdresse(aZugang.VerbandsURL, aZugang.LoginURL);
    else if (aZugang.Verbandsname == kVelmo)
        adresse = SeitenAdresse(aZugang.VerbandsURL, aZugang.ImportURL);
    if (adresse.isEmpty()) {
        // No site to log out from: the session is given up.
        FLoggedIn = false;
        return;
    }
    Antworte(AntwortInfo, QStringLiteral("[LOGOUT] Logout..."));
    const THttpAntwort seite = Sende(Anfrage(adresse), "GET");
    if (seite.Status != 200 || !seite.Ok()) {
        Antworte(AntwortWarnung, QStringLiteral("[LOGOUT] Logout abgebrochen (%1)").arg(seite.Grund()));
        return;
    }
    const auto formular = LeseLoginSeite(QString::fromUtf8(seite.Rumpf));
    if (!formular) {
        Antworte(AntwortWarnung, QStringLiteral("[LOGOUT] Logout abgebrochen (%1)").arg(formular.error()));
        return;
    }
    TFormular form;
    form.Feld(QStringLiteral("Submit"), QStringLiteral("Abmelden"));
    if (aZugang.Verbandsname == kVelmo)
        form.Feld(QStringLiteral("option"), QStringLiteral("com_users"));
    form.Feld(QStringLiteral("task"), QStringLiteral("user.logout"));
    form.Feld(QStringLiteral("return"), formular->Rueckgabe);
    form.Feld(formular->EinmalFeld, QStringLiteral("1"));
    QNetworkRequest anfrage = Anfrage(adresse);
    anfrage.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    const THttpAntwort antwort = Sende(anfrage, "POST", form.Rumpf());
    if ((antwort.Status == 200 || antwort.Status == 303) && antwort.Ok()) {
        Antworte(AntwortErfolg, QStringLiteral("[LOGOUT] Logout erfolgreich"));
        FLoggedIn = false;
    } else {
        Antworte(AntwortWarnung, QStringLiteral("[LOGOUT] Logout abgebrochen (%1)").arg(antwort.Grund()));
    }
}

TErgebnisUpload::TDisziplinDaten TErgebnisUpload::LiesDisziplin(const QVariantMap& aWert) const
{
    TDisziplinDaten d;
    d.DisziplinID = aWert.value(QStringLiteral("DisziplinID"), -1).toInt();
    d.B = aWert.value(QStringLiteral("Bezeichnung")).toString();
    d.L = aWert.value(QStringLiteral("BezeichnungLang")).toString();
    d.OnlineDisziplinID = aWert.value(QStringLiteral("OnlineDisziplinID")).toInt();
    d.Dateien = TErgebnisDateien{aWert.value(QStringLiteral("VorrundeBeendet")).toBool(),
                                 aWert.value(QStringLiteral("ErgebnisseVorrunde")).toString(),
                                 aWert.value(QStringLiteral("ErgebnisseProfiKO")).toString(),
                                 aWert.value(QStringLiteral("ErgebnisseAmateurKO")).toString(),
                                 aWert.value(QStringLiteral("ErgebnisseRookieKO")).toString()};
    const auto geladen = FTeamIDsGeladen.find(d.DisziplinID);
    d.TeamIDsGeladen = geladen != FTeamIDsGeladen.end() ? geladen->second
                                                        : aWert.value(QStringLiteral("TeamIDsGeladen")).toBool();
    for (const QVariant& t : aWert.value(QStringLiteral("Teams")).toList()) {
        const QVariantMap team = t.toMap();
        d.Teams.append(TUploadTeam{team.value(QStringLiteral("TeamID")).toInt(), team.value(QStringLiteral("Name")).toString(),
                                   TeamOnlineID(d.DisziplinID, team)});
    }
    const QVariantList runden = aWert.value(QStringLiteral("KORunden")).toList();
    for (int i = 0; i < 3 && i < runden.size(); ++i) {
        const QVariantMap runde = runden[i].toMap();
        d.Rundenanzahl[i] = runde.value(QStringLiteral("Rundenanzahl")).toInt();
        d.StartPlatzierung[i] = runde.value(QStringLiteral("StartPlatzierung")).toInt();
    }
    return d;
}

int TErgebnisUpload::TeamOnlineID(int aDisziplinID, const QVariantMap& aTeam) const
{
    // What this worker read last wins over what the owner knew when the item was posted.
    if (const auto d = FTeamIDs.find(aDisziplinID); d != FTeamIDs.end()) {
        if (const auto t = d->second.find(aTeam.value(QStringLiteral("TeamID")).toInt()); t != d->second.end())
            return t->second;
    }
    return aTeam.value(QStringLiteral("OnlineTeamID")).toInt();
}

int TErgebnisUpload::SpielerOnlineID(const QVariantMap& aSpieler) const
{
    if (const auto it = FSpielerIDs.find(aSpieler.value(QStringLiteral("Spielernummer")).toString());
        it != FSpielerIDs.end())
        return it->second;
    return aSpieler.value(QStringLiteral("OnlineTeamID")).toInt();
}

TErgebnisUpload::TErgebnis TErgebnisUpload::UploadDisziplin(const TEintrag& aEintrag)
{
    TDisziplinDaten d = LiesDisziplin(aEintrag.Wert);
    const auto dateien = UploadDateien(d.Dateien);
    const QString kopf = QStringLiteral("[") + d.B + QStringLiteral("] ");
    if (!dateien.empty()) {
        const auto formular = ImportFormularBauer(d.OnlineDisziplinID, dateien);
        if (!formular) {
            Fehler(kopf + QStringLiteral("Upload ") + d.L + QStringLiteral(" fehlgeschlagen: ") + formular.error());
            return TErgebnis::Fehler;
        }
        Antworte(AntwortUpload, kopf + QStringLiteral("Starte Upload ") + d.L + QStringLiteral("..."));
        const QString import = SeitenAdresse(aEintrag.Kontext.Zugang.VerbandsURL, aEintrag.Kontext.Zugang.ImportURL);
        // Each redirect of the site is looked at here: only 307 and 308 say the files were not
        // taken and go on with them to the new place (the files read afresh).
        QNetworkRequest anfrage = Anfrage(import);
        anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        THttpAntwort antwort = Sende(anfrage, "POST", {}, *formular);
        for (int hop = 0; hop < anfrage.maximumRedirectsAllowed() && antwort.Ok()
                          && (antwort.Status == 307 || antwort.Status == 308) && antwort.Umleitung.isValid();
             ++hop) {
            anfrage.setUrl(antwort.Umleitung);
            antwort = Sende(anfrage, "POST", {}, *formular);
        }
        if (!PruefeSitzung(antwort, aEintrag.Kontext.Zugang, kopf))
            return TErgebnis::SitzungVerloren;
        if (FormularGespeichert(antwort) && antwort.Status == 303 && antwort.Umleitung.isValid()) {
            // The site's own 303 says it took the files: the page it shows behind (its registration
            // list, fetched without the files) gives the registration ids. Whatever that page
            // brings, the files are not sent again.
            FLetzterWebZugriff = Jetzt();
            const THttpAntwort seite = Sende(Anfrage(antwort.Umleitung.toString()), "GET");
            if (PruefeSitzung(seite, aEintrag.Kontext.Zugang, kopf) && SeiteErhalten(seite)) {
                MerkeTeamIDs(HTMLDekodieren(QString::fromUtf8(seite.Rumpf)), aEintrag.Kontext.Zugang, d);
                FLetzterWebZugriff = Jetzt();
            }
            Antworte(AntwortErfolg, kopf + QStringLiteral("Upload beendet"));
            return TErgebnis::Erledigt;
        }
        if (antwort.Status == 303 || GatewayZeitueberschreitung(antwort) || NachSpeichernUmgeleitet(antwort)) {
            // The site sends the browser on after the files with 301 or 302, or with a 303 to
            // another site, or its gateway gave up waiting for the site: whether it stored them is
            // not known, and sending them again might import them twice.
            Fehler(kopf + QStringLiteral("Upload ") + d.L + QStringLiteral(" fehlgeschlagen (") + antwort.Grund()
                   + QStringLiteral("). Die Dateien werden nicht erneut gesendet, bitte auf der Verbandsseite prüfen."));
            return TErgebnis::Aufgegeben;
        }
        if (!SeiteErhalten(antwort)) {
            Fehler(kopf + QStringLiteral("Upload ") + d.L + QStringLiteral(" fehlgeschlagen (") + antwort.Grund()
                   + QStringLiteral(")"));
            return TErgebnis::Fehler;
        }
        MerkeTeamIDs(HTMLDekodieren(QString::fromUtf8(antwort.Rumpf)), aEintrag.Kontext.Zugang, d);
        FLetzterWebZugriff = Jetzt();
    }
    Antworte(AntwortErfolg, kopf + QStringLiteral("Upload beendet"));
    return TErgebnis::Erledigt;
}

void TErgebnisUpload::MerkeTeamIDs(const QString& aSeite, const TVerbandZugang& aZugang, TDisziplinDaten& aDisziplin)
{
    const std::map<int, int> gelesen = MeldungIDsLesen(aSeite, aDisziplin.Teams, aZugang.ImportURL,
                                                       aDisziplin.OnlineDisziplinID);
    std::map<int, int>& ids = FTeamIDs[aDisziplin.DisziplinID];
    TOnlineIDs zurueck;
    zurueck.DisziplinID = aDisziplin.DisziplinID;
    bool alle = true;
    for (TUploadTeam& team : aDisziplin.Teams) {
        const auto it = gelesen.find(team.TeamID);
        if (it == gelesen.end()) {
            alle = alle && team.OnlineTeamID > 0;
            continue;
        }
        team.OnlineTeamID = it->second;
        ids[team.TeamID] = it->second;
        zurueck.Teams.append({team.TeamID, it->second});
    }
    // Only a list where every team was found counts as read: otherwise the next item reads again.
    aDisziplin.TeamIDsGeladen = alle;
    FTeamIDsGeladen[aDisziplin.DisziplinID] = alle;
    zurueck.TeamIDsGeladen = alle;
    Q_EMIT OnlineIDsGelesen(zurueck);
}

bool TErgebnisUpload::TeamIDsSuchen(const TVerbandZugang& aZugang, TDisziplinDaten& aDisziplin)
{
    const QString kopf = QStringLiteral("[") + aDisziplin.B + QStringLiteral("] ");
    Antworte(AntwortInfo, kopf + QStringLiteral("Suche TeamIDs ") + aDisziplin.L + QStringLiteral("..."));
    const THttpAntwort seite =
        Sende(Anfrage(SeitenAdresse(aZugang.VerbandsURL, aZugang.ImportURL)
                      + QStringLiteral("?task=admin_turnierdisziplin_meldungen_spiele&turnierdisziplinid=")
                      + QString::number(aDisziplin.OnlineDisziplinID)),
              "GET");
    if (!PruefeSitzung(seite, aZugang, kopf))
        return false;
    if (!SeiteErhalten(seite)) {
        Fehler(kopf + QStringLiteral("Fehler beim lesen der TeamIDs (") + seite.Grund() + QStringLiteral(")"));
        return false;
    }
    MerkeTeamIDs(HTMLDekodieren(QString::fromUtf8(seite.Rumpf)), aZugang, aDisziplin);
    Antworte(AntwortInfo, kopf + QStringLiteral("TeamIDs ") + aDisziplin.L + QStringLiteral(" gelesen"));
    FLetzterWebZugriff = Jetzt();
    return true;
}

TErgebnisUpload::TErgebnis TErgebnisUpload::ErgebnisEintragen(TEintrag& aEintrag)
{
    const QVariantMap& spiel = aEintrag.Wert;
    const TVerbandZugang& zugang = aEintrag.Kontext.Zugang;
    TDisziplinDaten d = LiesDisziplin(spiel.value(QStringLiteral("Disziplin")).toMap());
    const QString kopf = QStringLiteral("[") + d.B + QStringLiteral("] ");
    const QString import = SeitenAdresse(zugang.VerbandsURL, zugang.ImportURL);
    const QString base = SeitenAdresse(zugang.VerbandsURL, QString());
    const QVariantList teams = spiel.value(QStringLiteral("Teams")).toList();
    const int gewinner = spiel.value(QStringLiteral("Gewinner")).toInt();
    const bool mitSieger = (gewinner == 1 || gewinner == 2) && teams.size() == 2;
    const QVariantMap sieger = mitSieger ? teams[gewinner - 1].toMap() : QVariantMap();
    const QVariantMap verlierer = mitSieger ? teams[2 - gewinner].toMap() : QVariantMap();
    const auto siegerID = [&] { return TeamOnlineID(d.DisziplinID, sieger); };
    const auto verliererID = [&] { return TeamOnlineID(d.DisziplinID, verlierer); };
    // What a line that asks the director to check the site names: the match with its teams.
    const QString team1 = spiel.value(QStringLiteral("Team1")).toString();
    const QString team2 = spiel.value(QStringLiteral("Team2")).toString();
    const QString spielName = SpielName(spiel);
    const QString pruefen = QStringLiteral(" wird nicht erneut gesendet, bitte auf der Verbandsseite prüfen.");
    const QString ergebnisPruefen = QStringLiteral("Das Ergebnis von ") + spielName
                                    + (team1.isEmpty() && team2.isEmpty()
                                           ? QString()
                                           : QStringLiteral(" (") + team1 + QStringLiteral(" gegen ") + team2
                                                 + QStringLiteral(")"))
                                    + pruefen;

    if (!d.TeamIDsGeladen || (mitSieger && (siegerID() <= 0 || verliererID() <= 0))) {
        if (!TeamIDsSuchen(zugang, d))
            return FLoggedIn ? TErgebnis::Fehler : TErgebnis::SitzungVerloren;
    }
    if (mitSieger && (siegerID() <= 0 || verliererID() <= 0)) {
        // An id of 0 would enter the result for nobody: nothing is posted until the site lists the team.
        Fehler(kopf + QStringLiteral("Ergebnis eintragen fehlgeschlagen: keine Meldungs-ID für ")
               + (siegerID() <= 0 ? QStringLiteral("den Sieger") : QStringLiteral("den Verlierer")));
        return TErgebnis::Fehler;
    }

    const int koRunde = spiel.value(QStringLiteral("KORundenID")).toInt();
    const bool mitRunde = koRunde >= 0 && koRunde <= 2 && d.Rundenanzahl[koRunde] > 0;
    const int rundentyp = !mitRunde ? spiel.value(QStringLiteral("Rundennummer")).toInt()
                          : spiel.value(QStringLiteral("Finale")).toBool()
                              ? 19999
                              : spiel.value(QStringLiteral("Rundennummer")).toInt() - d.Rundenanzahl[koRunde] + 19999;
    const QString disziplinID = QString::number(d.OnlineDisziplinID);
    const QString rundenstufe = QString::number(koRunde + 1);

    if (!aEintrag.ErgebnisEingetragen) {
        TFormular form;
        if (mitSieger) {
            form.Feld(QStringLiteral("gewinner_meldung_id"), QString::number(siegerID()));
            form.Feld(QStringLiteral("verlierer_meldung_id"), QString::number(verliererID()));
        }
        form.Feld(QStringLiteral("ergebnis"), QStringLiteral("1"));
        form.Feld(QStringLiteral("rundentyp"), QString::number(rundentyp));
        form.Feld(QStringLiteral("runde"), QStringLiteral("1"));
        form.Feld(QStringLiteral("spiel_nummer"), QString::number(spiel.value(QStringLiteral("Spielnummer")).toInt()));
        form.Feld(QStringLiteral("save"), QStringLiteral("Speichern"));
        form.Feld(QStringLiteral("task"), QStringLiteral("admin_turnierdisziplin_spiel_save"));
        form.Feld(QStringLiteral("turnierdisziplinid"), disziplinID);
        form.Feld(QStringLiteral("rundenstufe"), rundenstufe);
        form.Feld(QStringLiteral("id"), QStringLiteral("0"));
        Antworte(AntwortUpload, kopf + QStringLiteral("Ergebnis eintragen..."));
        QNetworkRequest anfrage = Anfrage(import);
        anfrage.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        // The site answers a saved form with 303: an answer, not a page to fetch.
        anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        anfrage.setRawHeader("Referer",
                             (import + QStringLiteral("?task=admin_turnierdisziplin_spiel_edit&rundenstufe=") + rundenstufe
                              + QStringLiteral("&turnierdisziplinid=") + disziplinID)
                                 .toUtf8());
        const THttpAntwort antwort = Sende(anfrage, "POST", form.Rumpf());
        FReferer = base.toUtf8();
        // A redirect to the login page: the site did not take the match; it goes again.
        if (!PruefeSitzung(antwort, zugang, kopf))
            return TErgebnis::SitzungVerloren;
        if (!antwort.Ok() && antwort.Status == 0 && antwort.Gesendet) {
            // The form left and no answer came in time: the site may have stored the match. A
            // second new-match form would store it twice, so it is never sent again.
            aEintrag.ErgebnisEingetragen = true;
            Fehler(kopf + QStringLiteral("Ergebnis eintragen: keine Antwort der Verbandsseite (") + antwort.Fehler
                   + QStringLiteral("). ") + ergebnisPruefen);
            return TErgebnis::Fehler;
        }
        if (GatewayZeitueberschreitung(antwort) || NachSpeichernUmgeleitet(antwort)) {
            // The site's gateway gave up waiting (504) or the site answered with a page to go to
            // instead of its 303: it may have stored the match without saying so, and it is never
            // sent twice.
            aEintrag.ErgebnisEingetragen = true;
            Fehler(kopf + QStringLiteral("Ergebnis eintragen fehlgeschlagen. (") + antwort.Grund() + QStringLiteral(") ")
                   + ergebnisPruefen);
            return TErgebnis::Fehler;
        }
        if (!FormularGespeichert(antwort)) {
            Fehler(kopf + QStringLiteral("Ergebnis eintragen fehlgeschlagen. (") + antwort.Grund() + QStringLiteral(")"));
            return TErgebnis::Fehler;
        }
        aEintrag.ErgebnisEingetragen = true;
        FLetzterWebZugriff = Jetzt();
    }

    // An item that went behind others (its own form kept failing) comes after a later item of
    // the same registration: the site has the newer placing, which the older one must not replace.
    const std::pair<int, int> platzSchluessel{d.DisziplinID, sieger.value(QStringLiteral("TeamID")).toInt()};
    const auto neuerePlatzierung = FPlatzierungStand.find(platzSchluessel);
    if (mitSieger && neuerePlatzierung != FPlatzierungStand.end() && neuerePlatzierung->second > aEintrag.Nummer) {
        Antworte(AntwortInfo, kopf + QStringLiteral("Platzierung nach ") + spielName
                                  + QStringLiteral(" nicht gesendet, eine neuere ist schon eingetragen"));
    } else if (mitSieger) {
        const QVariantList spieler = sieger.value(QStringLiteral("Spieler")).toList();
        const auto braucht = [this](const QVariant& aSpieler) {
            const QVariantMap s = aSpieler.toMap();
            return SpielerOnlineID(s) == 0
                   && !s.value(QStringLiteral("Spielernummer")).toString().startsWith(QLatin1String("ne-"));
        };
        if (std::any_of(spieler.begin(), spieler.end(), braucht)) {
            const THttpAntwort seite =
                Sende(Anfrage(import + QStringLiteral("?task=admin_turnierdisziplin_meldung_edit&turnierdisziplinid=")
                              + disziplinID + QStringLiteral("&id=") + QString::number(siegerID())),
                      "GET");
            if (!PruefeSitzung(seite, zugang, kopf))
                return TErgebnis::SitzungVerloren;
            if (!SeiteErhalten(seite)) {
                Fehler(kopf + QStringLiteral("Ermitteln der SpielerIDs fehlgeschlagen. (") + seite.Grund()
                       + QStringLiteral(")"));
                return TErgebnis::Fehler;
            }
            TOnlineIDs zurueck;
            for (const auto& [nummer, id] : SpielerOptionenLesen(HTMLDekodieren(QString::fromUtf8(seite.Rumpf)))) {
                FSpielerIDs[nummer] = id;
                zurueck.Spieler.append({nummer, id});
            }
            Q_EMIT OnlineIDsGelesen(zurueck);
        }

        TFormular form;
        for (int i = 0; i < spieler.size() && i < 2; ++i) {
            const QVariantMap s = spieler[i].toMap();
            const QString vorsilbe = QStringLiteral("spieler_%1_").arg(i + 1);
            form.Feld(vorsilbe + QStringLiteral("id"), QString::number(SpielerOnlineID(s)));
            form.Feld(vorsilbe + QStringLiteral("nachname"), s.value(QStringLiteral("Nachname")).toString());
            form.Feld(vorsilbe + QStringLiteral("vorname"), s.value(QStringLiteral("Vorname")).toString());
            form.Feld(vorsilbe + QStringLiteral("verein"), s.value(QStringLiteral("Verein")).toString());
        }
        const int platz = sieger.value(QStringLiteral("Platzierung")).toInt();
        const auto platzierung = [](int aPlatz) { return QByteArray("platzierungen[]=") + QByteArray::number(aPlatz); };
        form.Zeile("rundenstufen[]=0");
        form.Zeile(platzierung(platz));
        for (int stufe = 0; stufe < 3; ++stufe) {
            if (koRunde == stufe) {
                form.Zeile("rundenstufen[]=" + QByteArray::number(stufe + 1));
                form.Zeile(platzierung(stufe == 0 ? platz : platz - d.StartPlatzierung[stufe] + 1));
            } else {
                form.Zeile("platzierungen[]=");
            }
        }
        form.Zeile("rundenstufen[]=10");
        form.Zeile(platzierung(sieger.value(QStringLiteral("VorrundenPlatzierung")).toInt()));
        form.Feld(QStringLiteral("save"), QStringLiteral("Speichern"));
        form.Feld(QStringLiteral("task"), QStringLiteral("admin_turnierdisziplin_meldung_save"));
        form.Feld(QStringLiteral("turnierdisziplinid"), disziplinID);
        form.Feld(QStringLiteral("rundenstufe"), QStringLiteral("20"));
        form.Feld(QStringLiteral("weitere"), QStringLiteral("0"));
        form.Feld(QStringLiteral("id"), QString::number(siegerID()));

        Antworte(AntwortUpload, kopf + QStringLiteral("aktuelle Platzierung eintragen..."));
        QNetworkRequest anfrage = Anfrage(import);
        anfrage.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        anfrage.setRawHeader("Referer", (import + QStringLiteral("?task=admin_turnierdisziplin_meldung_edit")
                                         + QStringLiteral("&turnierdisziplinid=") + disziplinID + QStringLiteral("&id=")
                                         + QString::number(siegerID()))
                                            .toUtf8());
        const THttpAntwort antwort = Sende(anfrage, "POST", form.Rumpf());
        FReferer = base.toUtf8();
        if (!PruefeSitzung(antwort, zugang, kopf))
            return TErgebnis::SitzungVerloren;
        if (NachSpeichernUmgeleitet(antwort)) {
            // As with the match: the site may have stored the placings, they are not sent again.
            Fehler(kopf + QStringLiteral("Platzierung eintragen fehlgeschlagen. (") + antwort.Grund()
                   + QStringLiteral(") Die Platzierung %1 von ").arg(platz)
                   + (gewinner == 1 ? team1 : team2) + QStringLiteral(" nach ") + spielName + pruefen);
            return TErgebnis::Aufgegeben;
        }
        if (!FormularGespeichert(antwort)) {
            Fehler(kopf + QStringLiteral("Platzierung eintragen fehlgeschlagen. (") + antwort.Grund()
                   + QStringLiteral(")"));
            return TErgebnis::Fehler;
        }
        FLetzterWebZugriff = Jetzt();
        quint64& stand = FPlatzierungStand[platzSchluessel];
        stand = std::max(stand, aEintrag.Nummer);
    }
    Antworte(AntwortErfolg, kopf + QStringLiteral("Ergebnis eintragen beendet."));
    return TErgebnis::Erledigt;
}

#include "moc_tergebnisupload.cpp"
