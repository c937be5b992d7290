#include "net/onlinehttp.h"

#include <memory>

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

QString THttpAntwort::StatusZeile() const
{
    return QStringLiteral("StatusCode %1, %2").arg(Status).arg(StatusText);
}

QString THttpAntwort::Grund() const
{
    if (!Fehler.isEmpty())
        return Fehler;
    if (Umleitung.isValid())
        return StatusZeile() + QStringLiteral(", Umleitung nach ") + Umleitung.toString();
    return StatusZeile();
}

namespace {
// The port, the scheme's default when none is given.
int HerkunftsPort(const QUrl& aUrl)
{
    const QString schema = aUrl.scheme().toLower();
    return aUrl.port(schema == QLatin1String("https") ? 443 : schema == QLatin1String("http") ? 80 : -1);
}

bool IstSchema(const QUrl& aUrl, QLatin1String aSchema)
{
    return aUrl.scheme().compare(aSchema, Qt::CaseInsensitive) == 0;
}

QString HttpHerkunft(const QUrl& aUrl)
{
    return aUrl.host().toLower() + QLatin1Char(':') + QString::number(HerkunftsPort(aUrl));
}
} // namespace

bool GleicheHerkunft(const QUrl& aEins, const QUrl& aZwei)
{
    return !aEins.scheme().isEmpty() && aEins.scheme().compare(aZwei.scheme(), Qt::CaseInsensitive) == 0
           && aEins.host().compare(aZwei.host(), Qt::CaseInsensitive) == 0
           && HerkunftsPort(aEins) == HerkunftsPort(aZwei);
}

bool HttpsUmzug(const QUrl& aVon, const QUrl& aNach)
{
    if (!IstSchema(aVon, QLatin1String("http")) || !IstSchema(aNach, QLatin1String("https")) || aVon.host().isEmpty()
        || aVon.host().compare(aNach.host(), Qt::CaseInsensitive) != 0)
        return false;
    const int von = HerkunftsPort(aVon);
    const int nach = HerkunftsPort(aNach);
    return von == nach || (von == 80 && nach == 443);
}

void THttpsUmzuege::Merke(const QUrl& aVon, const QUrl& aNach)
{
    if (HttpsUmzug(aVon, aNach))
        FPorts.insert(HttpHerkunft(aVon), HerkunftsPort(aNach));
}

QUrl THttpsUmzuege::Ziel(const QUrl& aUrl) const
{
    if (!IstSchema(aUrl, QLatin1String("http")))
        return aUrl;
    const auto port = FPorts.constFind(HttpHerkunft(aUrl));
    if (port == FPorts.constEnd())
        return aUrl;
    QUrl ziel = aUrl;
    ziel.setScheme(QStringLiteral("https"));
    ziel.setPort(*port == 443 ? -1 : *port);
    return ziel;
}

QString FremdeUmleitungText(const QUrl& aZiel)
{
    return QStringLiteral("Umleitung auf eine fremde Seite abgelehnt: ") + aZiel.toString();
}

namespace {
// A redirect a request may follow (3xx with a target).
bool IstUmleitung(int aStatus)
{
    return aStatus == 301 || aStatus == 302 || aStatus == 303 || aStatus == 307 || aStatus == 308;
}
} // namespace

THttpWeg::THttpWeg(QNetworkAccessManager& aNetz, const QNetworkRequest& aAnfrage, const QByteArray& aVerb,
                   const QByteArray& aRumpf, TMultipartBauer aMultipart, THttpUmleitung aUmleitung,
                   THttpsUmzuege* aUmzuege)
    : FNetz(aNetz), FAnfrage(aAnfrage), FVerb(aVerb), FRumpf(aRumpf), FMultipart(std::move(aMultipart)),
      FUmzuege(aUmzuege), FEigeneSeite(aUmleitung == THttpUmleitung::NurEigeneSeite),
      FSchritte(aAnfrage.maximumRedirectsAllowed())
{
    // A fragment names a place in the answer, never part of the request.
    FHerkunft = FAnfrage.url();
    FHerkunft.setFragment(QString());
    // A site that moved to https gets nothing over http any more.
    if (FUmzuege)
        FHerkunft = FUmzuege->Ziel(FHerkunft);
    FAnfrage.setUrl(FHerkunft);
    const QVariant politik = FAnfrage.attribute(QNetworkRequest::RedirectPolicyAttribute);
    FFolgt = (politik.isValid() ? politik.toInt() : int(aNetz.redirectPolicy())) != QNetworkRequest::ManualRedirectPolicy;
    // Every hop within the site is checked and taken here.
    if (FEigeneSeite)
        FAnfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
}

QNetworkReply* THttpWeg::Sende()
{
    QNetworkReply* antwort = nullptr;
    if (FMultipart) {
        std::unique_ptr<QHttpMultiPart> multipart = FMultipart();
        if (!multipart)
            return nullptr;
        antwort = FNetz.sendCustomRequest(FAnfrage, FVerb, multipart.get());
        multipart.release()->setParent(antwort);
    } else if (FVerb == "GET") {
        antwort = FNetz.get(FAnfrage);
    } else {
        antwort = FNetz.sendCustomRequest(FAnfrage, FVerb, FRumpf);
    }
    QObject::connect(antwort, &QNetworkReply::uploadProgress, antwort, [gesendet = FGesendet](qint64 aTeil, qint64 aGesamt) {
        if (aTeil > 0 && aTeil >= aGesamt)
            *gesendet = true;
    });
    return antwort;
}

bool THttpWeg::Weiter(const QNetworkReply& aAntwort)
{
    const int status = aAntwort.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl ziel = aAntwort.attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (!FEigeneSeite || !IstUmleitung(status) || !ziel.isValid())
        return false;
    // The site answered: whatever follows, it got the request.
    *FGesendet = true;
    QUrl naechste = aAntwort.url().resolved(ziel);
    naechste.setFragment(QString());
    // A move from http to https says the request was not taken on http.
    const bool umzug = HttpsUmzug(FHerkunft, naechste);
    // Another site gets nothing: the outcome names the target as the failure.
    if (!umzug && !GleicheHerkunft(naechste, FHerkunft))
        return false;
    const bool formular = FVerb != "GET" && FVerb != "HEAD";
    // A request that takes the site's redirect as its answer (a form the site confirms with
    // 303) follows only the move, and a 303 stays its answer there too.
    if (!FFolgt && (!umzug || status == 303))
        return false;
    if (FSchritte-- <= 0) {
        FZuViele = true;
        return false;
    }
    // 303 says the site took the form and shows the page behind it, fetched without the form (as
    // browsers do). Any other redirect of a form means it was not taken where it went: it goes
    // once more, body and all, to the new place (the body built afresh), never turned into a GET
    // that would pass the page behind for the site's answer to the form.
    if (status == 303 && formular) {
        FFormularUmgeleitet = QStringLiteral("StatusCode %1, %2, Umleitung nach %3")
                                  .arg(status)
                                  .arg(aAntwort.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(),
                                       naechste.toString());
        FVerb = "GET";
        FRumpf.clear();
        FMultipart = nullptr;
        FAnfrage.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
        FAnfrage.setHeader(QNetworkRequest::ContentLengthHeader, QVariant());
    }
    if (umzug) {
        if (FUmzuege)
            FUmzuege->Merke(FHerkunft, naechste);
        FHerkunft = naechste;
    }
    FAnfrage.setUrl(naechste);
    return true;
}

THttpAntwort THttpWeg::Ergebnis(QNetworkReply* aAntwort) const
{
    THttpAntwort ergebnis;
    if (!aAntwort) {
        ergebnis.Adresse = FAnfrage.url();
        ergebnis.Gesendet = *FGesendet;
        ergebnis.Fehler = QStringLiteral("Formular für ") + FAnfrage.url().toString() + QStringLiteral(" nicht erneut lesbar");
        return ergebnis;
    }
    ergebnis.Status = aAntwort->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    ergebnis.StatusText = aAntwort->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    // A request given up (its thread ending) was closed without an answer to read.
    if (aAntwort->isOpen())
        ergebnis.Rumpf = aAntwort->readAll();
    ergebnis.Adresse = aAntwort->url();
    ergebnis.Gesendet = *FGesendet || ergebnis.Status != 0;
    ergebnis.FormularUmgeleitet = FFormularUmgeleitet;
    if (ergebnis.Status >= 300 && ergebnis.Status < 400) {
        const QUrl ziel = aAntwort->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (ziel.isValid())
            ergebnis.Umleitung = aAntwort->url().resolved(ziel);
    }
    if (FEigeneSeite && ergebnis.Umleitung.isValid() && !GleicheHerkunft(ergebnis.Umleitung, FHerkunft)) {
        ergebnis.Fehler = ergebnis.StatusZeile() + QStringLiteral(": ") + FremdeUmleitungText(ergebnis.Umleitung);
    } else if (FZuViele) {
        ergebnis.Fehler = ergebnis.StatusZeile() + QStringLiteral(": Zu viele Umleitungen, zuletzt nach ")
                          + ergebnis.Umleitung.toString();
    } else if (ergebnis.Status >= 400) {
        ergebnis.Fehler = ergebnis.StatusZeile();
    } else if (aAntwort->error() != QNetworkReply::NoError) {
        ergebnis.Fehler = aAntwort->errorString();
    } else if (ergebnis.Status == 0 && FHerkunft.scheme().startsWith(QLatin1String("http"))) {
        ergebnis.Fehler = QStringLiteral("Keine Antwort von ") + FHerkunft.toString();
    }
    return ergebnis;
}

THttpAntwort HttpAnfrage(QNetworkAccessManager& aNetz, const QNetworkRequest& aAnfrage, const QByteArray& aVerb,
                         const QByteArray& aRumpf, const TMultipartBauer& aMultipart, THttpUmleitung aUmleitung,
                         THttpsUmzuege* aUmzuege)
{
    THttpWeg weg(aNetz, aAnfrage, aVerb, aRumpf, aMultipart, aUmleitung, aUmzuege);
    for (;;) {
        std::unique_ptr<QNetworkReply> antwort(weg.Sende());
        if (!antwort)
            return weg.Ergebnis(nullptr);
        if (!antwort->isFinished()) {
            QEventLoop warten;
            QObject::connect(antwort.get(), &QNetworkReply::finished, &warten, &QEventLoop::quit);
            warten.exec();
        }
        // The thread is ending (its event loops were told to quit): the request is given up.
        if (!antwort->isFinished())
            antwort->abort();
        if (!weg.Weiter(*antwort))
            return weg.Ergebnis(antwort.get());
    }
}

void TFormular::Feld(const QString& aName, const QString& aWert, bool aLeerSenden)
{
    if (aName.isEmpty() || (aWert.isEmpty() && !aLeerSenden))
        return;
    FZeilen.append(QUrl::toPercentEncoding(aName) + '=' + QUrl::toPercentEncoding(aWert));
}

void TFormular::Zeile(const QByteArray& aZeile)
{
    FZeilen.append(aZeile);
}

QByteArray TFormular::Rumpf() const
{
    return FZeilen.join('&');
}
