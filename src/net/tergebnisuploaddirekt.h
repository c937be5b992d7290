#pragma once

// The one-off result upload of one discipline to the federation web site, started on the
// user-interface thread: the login page gives the form's hidden return value and its one-time
// field, the login is posted form-encoded, and the result files go as one multipart post to the
// chosen federation's import page. One cookie
// store serves all three requests, so the login's session goes with the import. The requests
// run asynchronously with a time-out; the thread that starts them is never blocked. Each request
// stays on its site: a redirect within it is followed as a request of its own, one to another
// site ends the upload before anything goes there. A site that moved from http to https is asked
// over https from then on. The import counts only on the site's own answer to the files.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <tl/expected.hpp>

#include "net/onlinehttp.h"
#include "net/tergebnisupload.h"

class QNetworkAccessManager;
class QNetworkReply;
class TDaten;
class TDisziplin;

// Everything one upload needs, taken on the thread that owns the tournament.
struct TUploadAuftrag {
    QString LoginAdresse;
    QString ImportAdresse;
    QString Benutzer;
    QString Passwort;
    int DisziplinID = 0;
    // File field name and path, in the order they are posted.
    std::vector<std::pair<QString, QString>> Dateien;
};
[[nodiscard]] TUploadAuftrag UploadAuftrag(const TDaten& aDaten, const TDisziplin& aDisziplin);

// Runs uploads one after another; Beendet reports each one's end on the owner's thread.
class TErgebnisUploadDirekt : public QObject
{
    Q_OBJECT
public:
    explicit TErgebnisUploadDirekt(QObject* aParent = nullptr, int aZeitlimitMs = 30000);
    ~TErgebnisUploadDirekt() override;

    // Starts the upload of aDisziplin with the settings of the data hub; nothing for no
    // discipline. False when nothing was started (no discipline, no file, an upload running).
    bool UploadErgebnisse(const TDisziplin* aDisziplin);
    bool Starte(TUploadAuftrag aAuftrag);
    bool Laeuft() const { return FLaeuft; }

signals:
    // aFehler is empty on success, otherwise "Post hat nicht funktioniert: " and the reason.
    void Beendet(const QString& aFehler);

private:
    // A step of the upload, called with the request's failure (empty when it brought a page) and
    // its outcome.
    using TSchritt = void (TErgebnisUploadDirekt::*)(const QString& aFehler, const THttpAntwort& aAntwort);

    // Sends aWeg's hops one after another, each from the last one's end, then goes on with aDanach.
    void Sende(THttpWeg aWeg, TSchritt aDanach);
    void SendeHop();
    void HopBeendet(QNetworkReply* aReply);
    void LoginSeiteGeladen(const QString& aFehler, const THttpAntwort& aAntwort);
    void LoginGepostet(const QString& aFehler, const THttpAntwort& aAntwort);
    void ImportGepostet(const QString& aFehler, const THttpAntwort& aAntwort);
    void Ende(const QString& aFehler);

    std::unique_ptr<QNetworkAccessManager> FNetz;
    // The sites that moved to https; the ways below use it.
    THttpsUmzuege FUmzuege;
    // The request on its way; it sends through FNetz.
    std::optional<THttpWeg> FWeg;
    TSchritt FDanach = nullptr;
    TUploadAuftrag FAuftrag;
    int FZeitlimitMs;
    bool FLaeuft = false;
};
