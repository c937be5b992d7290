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

bool GleicheHerkunft(const QUrl& aEins, const QUrl& aZwei)
{
    const auto port = [](const QUrl& aUrl) {
        const QString schema = aUrl.scheme().toLower();
        return aUrl.port(schema == QLatin1String("https") ? 443 : schema == QLatin1String("http") ? 80 : -1);
    };
    return !aEins.scheme().isEmpty() && aEins.scheme().compare(aZwei.scheme(), Qt::CaseInsensitive) == 0
           && aEins.host().compare(aZwei.host(), Qt::CaseInsensitive) == 0 && port(aEins) == port(aZwei);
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
                   const QByteArray& aRumpf, TMultipartBauer aMultipart, THttpUmleitung aUmleitung)
    : FNetz(aNetz), FAnfrage(aAnfrage), FVerb(aVerb), FRumpf(aRumpf), FMultipart(std::move(aMultipart)),
      FEigeneSeite(aUmleitung == THttpUmleitung::NurEigeneSeite),
      FSchritte(aAnfrage.maximumRedirectsAllowed())
{
    // A fragment names a place in the answer, never part of the request.
    FHerkunft = FAnfrage.url();
    FHerkunft.setFragment(QString());
    FAnfrage.setUrl(FHerkunft);
    const QVariant politik = FAnfrage.attribute(QNetworkRequest::RedirectPolicyAttribute);
    const bool folgt = (politik.isValid() ? politik.toInt() : int(aNetz.redirectPolicy()))
                       != QNetworkRequest::ManualRedirectPolicy;
    FVonHand = FEigeneSeite && folgt;
    if (FVonHand)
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
    if (!FVonHand || !IstUmleitung(status) || !ziel.isValid())
        return false;
    // The site answered: whatever follows, it got the request.
    *FGesendet = true;
    QUrl naechste = aAntwort.url().resolved(ziel);
    naechste.setFragment(QString());
    // Another site gets nothing: the outcome names the target as the failure.
    if (!GleicheHerkunft(naechste, FHerkunft))
        return false;
    if (FSchritte-- <= 0) {
        FZuViele = true;
        return false;
    }
    // 307/308 ask for the same request once more; the others for the page behind them,
    // fetched without the form (as browsers do).
    if (status != 307 && status != 308 && FVerb != "GET" && FVerb != "HEAD") {
        FVerb = "GET";
        FRumpf.clear();
        FMultipart = nullptr;
        FAnfrage.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
        FAnfrage.setHeader(QNetworkRequest::ContentLengthHeader, QVariant());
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
                         const QByteArray& aRumpf, const TMultipartBauer& aMultipart, THttpUmleitung aUmleitung)
{
    THttpWeg weg(aNetz, aAnfrage, aVerb, aRumpf, aMultipart, aUmleitung);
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
