#pragma once

// The HTTP pieces the online services share: one request sent and waited for on the worker's own
// thread (the worker has nothing else to do meanwhile), the hops of a request through the
// redirects it follows (also for a caller that must not wait), and form bodies built line by line
// in a fixed order.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;

// The outcome of one request. A transport failure (no connection, time-out, TLS) has Status 0.
struct THttpAntwort {
    int Status = 0;
    QString StatusText;
    QByteArray Rumpf;
    // Empty when the request went through with a status below 400; otherwise the reason.
    QString Fehler;
    // The target of a redirect that was not followed (3xx), resolved against the request.
    QUrl Umleitung;
    // The address of the answer (the last one when redirects were followed).
    QUrl Adresse;
    // The request left in full before it failed: the server may have taken it without the
    // answer coming back (a time-out), so sending it again may do it twice.
    bool Gesendet = false;
    // The site answered the form with 303 and the answer is the page fetched behind it, not the
    // site's own answer to the form: its status line and target, empty otherwise.
    QString FormularUmgeleitet;

    [[nodiscard]] bool Ok() const { return Fehler.isEmpty(); }
    // Status and status text as the failure lines give them: "StatusCode 500, Internal ...".
    [[nodiscard]] QString StatusZeile() const;
    // Why the request did not give what was asked: the failure, else the status line (with the
    // redirect's target for a redirect that was not followed).
    [[nodiscard]] QString Grund() const;
};

// Scheme, host and port (the scheme's default port when none is given) are the same.
[[nodiscard]] bool GleicheHerkunft(const QUrl& aEins, const QUrl& aZwei);

// aNach is aVon's site moved to https: http to https on the same host, from port 80 to 443 or on
// the same port number.
[[nodiscard]] bool HttpsUmzug(const QUrl& aVon, const QUrl& aNach);

// The sites that moved to https (a redirect of theirs said so): every later request to such a
// site goes to https at once, so that no form and no password goes over http again. Used on one
// thread.
class THttpsUmzuege
{
public:
    // aVon's site moved to aNach's (HttpsUmzug holds).
    void Merke(const QUrl& aVon, const QUrl& aNach);
    // aUrl on the site it moved to; unchanged when its site did not move.
    [[nodiscard]] QUrl Ziel(const QUrl& aUrl) const;

private:
    // "host:port" of the http site -> the https port.
    QHash<QString, int> FPorts;
};

// Which redirects a request follows.
enum class THttpUmleitung {
    // As the request's own policy says.
    WieAnfrage,
    // Only within the origin of the request's address: a redirect to another site ends the
    // request before anything is sent there (a failure naming the target), and a redirect that
    // is not followed (manual policy) to another site is a failure too. A move of the site from
    // http to https (HttpsUmzug) is followed also by a request that takes other redirects as its
    // answer, and the request stays on https from then on. A form goes on with its body to the
    // new place, except on 303: the site took it, and the page behind is fetched without it
    // (THttpAntwort::FormularUmgeleitet says so).
    NurEigeneSeite,
};

// The failure text for a refused redirect to aZiel.
[[nodiscard]] QString FremdeUmleitungText(const QUrl& aZiel);

// Builds a multipart body afresh for each request that sends it (a redirect that keeps the form
// sends it once more); null when it cannot be built again.
using TMultipartBauer = std::function<std::unique_ptr<QHttpMultiPart>()>;

// One request on its way through the redirects it follows. Redirects within the site
// (THttpUmleitung::NurEigeneSeite on a request that follows redirects) are taken here, one request
// per hop: Qt's own re-send of a form on 307/308 over the kept-alive connection sometimes ends
// without an answer ("Unknown error"), and each hop's target is checked before anything goes
// there. The caller sends each hop and hands its finished answer back, so the same steps serve a
// caller that waits (HttpAnfrage) and one that goes on from the answer's signal.
class THttpWeg
{
public:
    // aNetz sends every hop and must outlive the way; so must aUmzuege, which moves the request
    // to https when its site moved, and learns each move the way follows.
    THttpWeg(QNetworkAccessManager& aNetz, const QNetworkRequest& aAnfrage, const QByteArray& aVerb,
             const QByteArray& aRumpf = {}, TMultipartBauer aMultipart = {},
             THttpUmleitung aUmleitung = THttpUmleitung::WieAnfrage, THttpsUmzuege* aUmzuege = nullptr);

    // Starts the current hop; the caller owns the answer. Null when the multipart body could not
    // be built again (Ergebnis(nullptr) names it).
    [[nodiscard]] QNetworkReply* Sende();
    // With the hop's finished answer: true when it is a redirect to follow, and the next Sende
    // goes there; false when aAntwort is the outcome.
    [[nodiscard]] bool Weiter(const QNetworkReply& aAntwort);
    // The outcome from the last hop's answer (read out of it), or from a hop that could not be sent.
    [[nodiscard]] THttpAntwort Ergebnis(QNetworkReply* aAntwort) const;
    // The first request's address without its fragment (on https once the site moved there):
    // its origin is the site.
    [[nodiscard]] const QUrl& Herkunft() const { return FHerkunft; }

private:
    QNetworkAccessManager& FNetz;
    QNetworkRequest FAnfrage;
    QUrl FHerkunft;
    QByteArray FVerb;
    QByteArray FRumpf;
    // Empty once a redirect turned the form into a GET.
    TMultipartBauer FMultipart;
    THttpsUmzuege* FUmzuege;
    bool FEigeneSeite;
    // The request's policy follows redirects (else a redirect within the site is its answer).
    bool FFolgt;
    QString FFormularUmgeleitet;
    int FSchritte;
    bool FZuViele = false;
    // Set once a body left in full or the site answered; shared with the answers' signals.
    std::shared_ptr<bool> FGesendet = std::make_shared<bool>(false);
};

// Sends aVerb ("GET", "POST") with aRumpf (or the multipart body aMultipart builds) and waits for
// the answer, at most the request's transfer time-out per hop. Redirects follow aUmleitung; an
// answer of 3xx that was not followed is an answer, not a failure (unless it leads to another
// site and aUmleitung keeps the request on its own).
[[nodiscard]] THttpAntwort HttpAnfrage(QNetworkAccessManager& aNetz, const QNetworkRequest& aAnfrage,
                                       const QByteArray& aVerb, const QByteArray& aRumpf = {},
                                       const TMultipartBauer& aMultipart = {},
                                       THttpUmleitung aUmleitung = THttpUmleitung::WieAnfrage,
                                       THttpsUmzuege* aUmzuege = nullptr);

// An "application/x-www-form-urlencoded" body, in the order the fields are added. A named field
// with an empty value is left out unless aLeerSenden; whole lines go as they are.
class TFormular
{
public:
    void Feld(const QString& aName, const QString& aWert, bool aLeerSenden = false);
    void Zeile(const QByteArray& aZeile);
    [[nodiscard]] QByteArray Rumpf() const;
    [[nodiscard]] const QList<QByteArray>& Zeilen() const { return FZeilen; }

private:
    QList<QByteArray> FZeilen;
};
