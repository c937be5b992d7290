#pragma once

// The result upload to the federation web site. The worker of the task "Upload" logs in with
// the organiser's account (cookies kept for the run), uploads a discipline's result files to
// the site's import form and enters each finished knock-out match with the winner's placings
// through the site's administration forms; the registration and player ids it reads from the
// site go back to the tournament on the owner's thread. The items go strictly in the order they
// came: one that fails stays at the head and is tried again after a growing pause, and nothing
// behind it overtakes it, unless the site keeps refusing that item's own form (it answers, but
// not with success) for MaxHaltenMs in all: then the items behind it go first and it stays queued
// behind them. The time counts from each such answer to the item's next answer; while the site
// cannot serve anyone (an outage: no answer, 502, 503, 504, 408, 429; a refused login) it does not
// count. While the site cannot serve it (an outage, or a server error of the site's own) it waits
// for as long as that lasts; after MaxVersuche tries that the site answered otherwise it is given
// up with a line saying so. A form the site may have stored
// without confirming it (an answer that did not come in time or came as 504 from the site's
// gateway, a redirect other than its 303 within the site, wherever it points; for the import 301,
// 302 and a 303 to another site) is never sent again, and its line names what to check on the
// site. The login is dropped after 10 minutes without web access. What is still
// queued when the worker ends is named in the log, and the main window asks for it before the
// program quits (WartendeUploads).
// The pieces of the site's pages and forms are shared with the one-off upload of a discipline
// (tergebnisuploaddirekt.h).

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <tl/expected.hpp>

#include "engines/uploadwert.h"
#include "net/onlinehttp.h"
#include "net/tworkertask.h"

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkRequest;
class TDisziplin;
class TWorkerBus;
struct THttpAntwort;

// ---- The site's pages and forms ----------------------------------------------------------------

// The two hidden fields of the login and logout forms that the site checks.
struct TLoginFormular {
    QString Rueckgabe;
    QString EinmalFeld;
};
// Reads them from the page's text; an error when the page lacks either.
[[nodiscard]] tl::expected<TLoginFormular, QString> LeseLoginSeite(const QString& aSeite);

// The login body, form-encoded, in the site's field order; a field with an empty value is left
// out; "option" only when aOption.
[[nodiscard]] QByteArray LoginFormularDaten(const QString& aBenutzer, const QString& aPasswort,
                                            const TLoginFormular& aFormular, bool aOption = true);

// "http://" + web page + path; a web page that names its scheme keeps it.
[[nodiscard]] QString SeitenAdresse(const QString& aWebseite, const QString& aPfad);

// The result files of a discipline.
struct TErgebnisDateien {
    bool VorrundeBeendet = false;
    QString Vorrunde;
    QString ProfiKO;
    QString AmateurKO;
    QString RookieKO;
};
// The files that exist, as (file field, path): after the preliminaries the professional
// knock-out file, and only with it the amateur, newcomer and preliminary files; before, the
// preliminary file.
[[nodiscard]] std::vector<std::pair<QString, QString>> UploadDateien(const TErgebnisDateien& aDateien);
[[nodiscard]] std::vector<std::pair<QString, QString>> UploadDateien(const TDisziplin& aDisziplin);
// The import form: the three text fields and the files. An error when a file cannot be opened.
[[nodiscard]] tl::expected<std::unique_ptr<QHttpMultiPart>, QString>
ImportFormular(int aOnlineDisziplinID, const std::vector<std::pair<QString, QString>>& aDateien);
// The import form for each request that sends it: the first one built at once (its error
// before anything is sent), each further one (a redirect that keeps the form) with the files
// read afresh.
[[nodiscard]] tl::expected<TMultipartBauer, QString>
ImportFormularBauer(int aOnlineDisziplinID, std::vector<std::pair<QString, QString>> aDateien);

// The site sent its login page (a redirect to it, or its login form) instead of taking a request:
// the session has ended on the site. aLoginAdresse: the login page of the settings.
[[nodiscard]] bool SitzungVerloren(const THttpAntwort& aAntwort, const QString& aLoginAdresse);

// A team as the upload sees it on the registration list.
struct TUploadTeam {
    int TeamID = 0;
    // The name as the site shows it (TTeam::GetTeamnameForXML with HTML).
    QString Name;
    int OnlineTeamID = 0;
};
// The registration ids of the site's registration page (entities decoded): a team's id is the
// removal link in the table row whose cell holds exactly the team's name. Teams not found are
// left out. aImportURL and aOnlineDisziplinID form the removal link.
[[nodiscard]] std::map<int, int> MeldungIDsLesen(const QString& aSeite, const QList<TUploadTeam>& aTeams,
                                                 const QString& aImportURL, int aOnlineDisziplinID);
// The player ids of a registration's edit page: player number -> site id, from the options of
// the player lists behind the list's "(ohne Wertung)" entry.
[[nodiscard]] std::map<QString, int> SpielerOptionenLesen(const QString& aSeite);

// ---- What goes back to the tournament -----------------------------------------------------------

// Site ids read by the worker, applied on the owner's thread (UebernimmOnlineIDs).
struct TOnlineIDs {
    // The discipline's slot; -1 when only player ids came.
    int DisziplinID = -1;
    // Team id -> registration id.
    QList<QPair<int, int>> Teams;
    // Every team of the discipline has its id.
    bool TeamIDsGeladen = false;
    // Player number -> the player's id on the site.
    QList<QPair<QString, int>> Spieler;
};
Q_DECLARE_METATYPE(TOnlineIDs)
// Writes the ids into the running tournament's teams and players (user-interface thread).
void UebernimmOnlineIDs(const TOnlineIDs& aIDs);

// ---- What has not reached the site ---------------------------------------------------------------

// A queued item of the upload: what of it the site has not got yet.
struct TUploadWartend {
    // A match's result (with its placings), only the placings (the result is entered), or a
    // discipline's result files.
    enum class TArt { Ergebnis, Platzierung, Dateien };
    TArt Art = TArt::Ergebnis;
    // The discipline's code and long name.
    QString Disziplin;
    QString DisziplinLang;
    // The match's knock-out round and number (results and placings): the numbers start again
    // in each round.
    TUploadRunde Runde;
    int Spielnummer = 0;
};

// "OD: Ergebnis von Profi-KO 1/4, Spiel 2" in aSprache: an item as the director is told of it.
[[nodiscard]] QString UploadWartendText(const TUploadWartend& aWartend, TSprache aSprache);

// On the thread of aBus: the items the running result upload still holds, once it has taken
// every message posted to it before this call; waits for that at most aWarteMs (the worker takes
// its messages also while a request waits), then reads what the worker published last. Empty
// when no upload runs.
[[nodiscard]] std::vector<TUploadWartend> WartendeUploads(TWorkerBus& aBus, int aWarteMs);

// ---- The worker ---------------------------------------------------------------------------------

class TErgebnisUpload : public TWorkerTask
{
    Q_OBJECT

public:
    // Pause before the first retry of a failed item; it doubles up to MaxPauseMs.
    static constexpr qint64 ErstePauseMs = 5000;
    static constexpr qint64 MaxPauseMs = 5 * 60 * 1000;
    // Logins the site refused in a row before the worker stops trying (an account may be locked
    // after more); the next change of the access data lets it try again.
    static constexpr int MaxLoginAbweisungen = 3;
    // The login is dropped after this long without web access.
    static constexpr qint64 LeerlaufMs = 10 * 60 * 1000;
    // Tries of an item that the site answered before it is given up (a refusal, a redirect
    // loop). Tries that ended without an answer in time or with a server error, 408 or 429 do
    // not count: the item waits for the site.
    static constexpr int MaxVersuche = 5;
    // An item whose own form the site keeps refusing holds the items behind it at most this
    // long; then they go first. Counted from each such answer to the item's next answer (or to
    // now), and only while items wait behind it: the time of an outage (no answer, 502, 503, 504,
    // 408, 429) or of a refused login does not count.
    static constexpr qint64 MaxHaltenMs = 5 * 60 * 1000;

    explicit TErgebnisUpload(QObject* aParent = nullptr);
    ~TErgebnisUpload() override;

    void Nachricht(int aNachricht, const QVariant& aWert, const TNachrichtKontext& aKontext) override;

    // The clock of the idle logout and the retries (tests inject their own).
    void SetUhr(std::function<QDateTime()> aUhr) { FUhr = std::move(aUhr); }
    // The bound of each request (transfer time-out).
    void SetZeitlimitMs(int aMs) { FZeitlimitMs.store(aMs); }
    [[nodiscard]] bool LoggedIn() const { return FLoggedIn; }
    [[nodiscard]] std::size_t Ausstehend() const { return FAusstehend.size(); }
    // Any thread: the items still queued, as the worker published them after its last change.
    [[nodiscard]] std::vector<TUploadWartend> Wartend() const;

signals:
    void OnlineIDsGelesen(const TOnlineIDs& aIDs);

protected:
    void Init() override;
    void Timer1() override;
    void Aufraeumen() override;

private:
    // Aufgegeben: the item ends without success and is not tried again (its line said why).
    enum class TErgebnis { Erledigt, Fehler, LoginFehler, SitzungVerloren, Aufgegeben };

    struct TEintrag {
        int Nachricht = 0;
        QVariantMap Wert;
        TNachrichtKontext Kontext;
        // The match's result was entered (or may have been: its post timed out after it left);
        // a retry only enters the placings, so that the site never gets the match twice.
        bool ErgebnisEingetragen = false;
        // Failed tries that reached the site.
        int Versuche = 0;
        // The order of arrival: a placing of an older item never replaces a newer one.
        quint64 Nummer = 0;
    };

    // The discipline as a message carries it, with the ids this worker read since.
    struct TDisziplinDaten {
        int DisziplinID = -1;
        QString B;
        QString L;
        int OnlineDisziplinID = 0;
        TErgebnisDateien Dateien;
        bool TeamIDsGeladen = false;
        QList<TUploadTeam> Teams;
        int Rundenanzahl[3] = {0, 0, 0};
        int StartPlatzierung[3] = {0, 0, 0};
    };

    [[nodiscard]] QDateTime Jetzt() const;
    [[nodiscard]] TDisziplinDaten LiesDisziplin(const QVariantMap& aWert) const;
    [[nodiscard]] int TeamOnlineID(int aDisziplinID, const QVariantMap& aTeam) const;
    [[nodiscard]] int SpielerOnlineID(const QVariantMap& aSpieler) const;

    // "[B] " and what the item sends, for its lines.
    [[nodiscard]] static QString Beschreibung(const TEintrag& aEintrag);
    // "Profi-KO 1/4, Spiel S": a match as the director finds it in the knock-out.
    [[nodiscard]] static QString SpielName(const QVariantMap& aSpiel);
    // The item still has something to send (a match that did not end has not).
    [[nodiscard]] static bool HatNochEtwas(const TEintrag& aEintrag);
    // How long the head has held the items behind it with failures of its own, up to aJetzt.
    [[nodiscard]] qint64 KopfGehaltenMs(const QDateTime& aJetzt) const;
    // The head has held the items behind it for MaxHaltenMs with failures of its own: it goes
    // behind them (a line says so). True when it moved.
    bool HintenAnstellen(const QDateTime& aJetzt);
    // The head's hold starts afresh (a new head, or one that holds nothing).
    void KopfHaltenVorbei();
    // What of the item has not reached the site.
    [[nodiscard]] static TUploadWartend AlsWartend(const TEintrag& aEintrag);
    // Publishes the queue for Wartend.
    void Veroeffentlichen();
    [[nodiscard]] TErgebnis Bearbeite(TEintrag& aEintrag);
    [[nodiscard]] TErgebnis BearbeiteEinmal(TEintrag& aEintrag);
    // The answer is the site's login page: the login is marked lost and a reply says so.
    [[nodiscard]] bool PruefeSitzung(const THttpAntwort& aAntwort, const TVerbandZugang& aZugang, const QString& aKopf);
    // A change of the access data (or another site) lets a stopped login try again.
    void NeuerZugang(const TVerbandZugang& aZugang);
    [[nodiscard]] bool SicherLogin(const TVerbandZugang& aZugang);
    [[nodiscard]] bool Login(const TVerbandZugang& aZugang, const QString& aAdresse);
    void Logout(const TVerbandZugang& aZugang);
    [[nodiscard]] TErgebnis UploadDisziplin(const TEintrag& aEintrag);
    [[nodiscard]] bool TeamIDsSuchen(const TVerbandZugang& aZugang, TDisziplinDaten& aDisziplin);
    void MerkeTeamIDs(const QString& aSeite, const TVerbandZugang& aZugang, TDisziplinDaten& aDisziplin);
    [[nodiscard]] TErgebnis ErgebnisEintragen(TEintrag& aEintrag);

    [[nodiscard]] QNetworkRequest Anfrage(const QString& aAdresse) const;
    THttpAntwort Sende(const QNetworkRequest& aAnfrage, const QByteArray& aVerb, const QByteArray& aRumpf = {},
                       const TMultipartBauer& aMultipart = {});
    void Fehler(const QString& aText);

    std::unique_ptr<QNetworkAccessManager> FNetz;
    std::function<QDateTime()> FUhr;
    std::atomic<int> FZeitlimitMs{30000};
    std::deque<TEintrag> FAusstehend;
    // One pause for the whole queue: the head waits, everything behind it waits with it.
    int FFehlversuche = 0;
    QDateTime FNaechsterVersuch;
    // The time the head has held items behind it with failures of its own, up to its last try,
    // and since when the site's answer to its last try was such a failure (invalid: it was not,
    // or nothing waits behind it since then).
    qint64 FKopfGehaltenMs = 0;
    QDateTime FKopfAbgelehntSeit;
    quint64 FNaechsteNummer = 0;
    // Per (discipline slot, team id): the newest item whose placings the site stored.
    std::map<std::pair<int, int>, quint64> FPlatzierungStand;
    // The last request got the site's own answer to it, not one of an outage (no answer, 502,
    // 503, 504, 408, 429), which says the site cannot serve anything for now.
    bool FSeiteAntwortete = false;
    mutable std::mutex FWartendSperre;
    std::vector<TUploadWartend> FWartend;
    // Logins in a row the site refused; at MaxLoginAbweisungen no further login is tried with
    // the access data FGesperrterZugang.
    int FLoginAbweisungen = 0;
    bool FLoginAbgewiesen = false;
    bool FLoginGesperrt = false;
    // The newest access data and language, from the last message (every item uses them).
    TVerbandZugang FZugang;
    TSprache FSprache = TSprache::Deutsch;
    bool FLoggedIn = false;
    QDateTime FLetzterWebZugriff;
    // The settings of the last item, for the idle logout.
    TVerbandZugang FLetzterZugang;
    QByteArray FReferer;
    // The sites that moved to https during the run.
    THttpsUmzuege FUmzuege;
    // The current try counts towards MaxVersuche: its last request got the site's answer (not
    // one that says the site cannot serve it for now).
    bool FVersuchZaehlt = false;
    // The last request was given up because the worker ends: its failure is no fault, and its
    // lines are information.
    bool FAbgebrochen = false;
    // Ids read from the site: per discipline slot team id -> registration id; the disciplines
    // whose every team has one; player number -> id.
    std::map<int, std::map<int, int>> FTeamIDs;
    std::map<int, bool> FTeamIDsGeladen;
    std::map<QString, int> FSpielerIDs;
    bool FEnde = false;
};
