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

namespace {
const char* const kFremdeUmleitung = "quibFremdeUmleitung";
} // namespace

void FolgeNurEigenerSeite(QNetworkReply* aAntwort, const QUrl& aHerkunft)
{
    QObject::connect(aAntwort, &QNetworkReply::redirected, aAntwort, [aAntwort, aHerkunft](const QUrl& aZiel) {
        const QUrl ziel = aAntwort->url().resolved(aZiel);
        if (GleicheHerkunft(ziel, aHerkunft)) {
            Q_EMIT aAntwort->redirectAllowed();
            return;
        }
        // Not one byte goes to the other site: the request ends here.
        aAntwort->setProperty(kFremdeUmleitung, ziel);
        aAntwort->abort();
    });
}

QUrl FremdeUmleitung(const QNetworkReply* aAntwort)
{
    return aAntwort->property(kFremdeUmleitung).toUrl();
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

// Sends one request and waits for its answer; aGesendet is set once the body left in full.
std::unique_ptr<QNetworkReply> SendeEinmal(QNetworkAccessManager& aNetz, const QNetworkRequest& aAnfrage,
                                           const QByteArray& aVerb, const QByteArray& aRumpf,
                                           std::unique_ptr<QHttpMultiPart> aMultipart, bool& aGesendet)
{
    std::unique_ptr<QNetworkReply> antwort;
    if (aMultipart) {
        antwort.reset(aNetz.sendCustomRequest(aAnfrage, aVerb, aMultipart.get()));
        aMultipart.release()->setParent(antwort.get());
    } else if (aVerb == "GET") {
        antwort.reset(aNetz.get(aAnfrage));
    } else {
        antwort.reset(aNetz.sendCustomRequest(aAnfrage, aVerb, aRumpf));
    }
    QObject::connect(antwort.get(), &QNetworkReply::uploadProgress, antwort.get(), [&aGesendet](qint64 aTeil, qint64 aGesamt) {
        if (aTeil > 0 && aTeil >= aGesamt)
            aGesendet = true;
    });
    if (!antwort->isFinished()) {
        QEventLoop warten;
        QObject::connect(antwort.get(), &QNetworkReply::finished, &warten, &QEventLoop::quit);
        warten.exec();
    }
    // The thread is ending (its event loops were told to quit): the request is given up.
    if (!antwort->isFinished())
        antwort->abort();
    return antwort;
}
} // namespace

THttpAntwort HttpAnfrage(QNetworkAccessManager& aNetz, const QNetworkRequest& aAnfrage, const QByteArray& aVerb,
                         const QByteArray& aRumpf, const TMultipartBauer& aMultipart, THttpUmleitung aUmleitung)
{
    QNetworkRequest anfrage = aAnfrage;
    // A fragment names a place in the answer, never part of the request.
    QUrl adresse = anfrage.url();
    adresse.setFragment(QString());
    anfrage.setUrl(adresse);
    const bool eigeneSeite = aUmleitung == THttpUmleitung::NurEigeneSeite;
    const QVariant politik = anfrage.attribute(QNetworkRequest::RedirectPolicyAttribute);
    const bool folgt = (politik.isValid() ? politik.toInt() : int(aNetz.redirectPolicy()))
                       != QNetworkRequest::ManualRedirectPolicy;
    // Redirects within the site are followed here, one request per hop: Qt's own re-send of a
    // form on 307/308 over the kept-alive connection sometimes ends without an answer
    // ("Unknown error"), and each hop's target is checked before anything goes there.
    const bool vonHand = eigeneSeite && folgt;
    if (vonHand)
        anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    QByteArray verb = aVerb;
    QByteArray rumpf = aRumpf;
    int schritte = anfrage.maximumRedirectsAllowed();
    bool gesendet = false;
    bool zuViele = false;
    bool mitMultipart = bool(aMultipart);
    std::unique_ptr<QNetworkReply> antwort;
    for (;;) {
        std::unique_ptr<QHttpMultiPart> multipart;
        if (mitMultipart) {
            multipart = aMultipart();
            if (!multipart) {
                THttpAntwort ergebnis;
                ergebnis.Adresse = anfrage.url();
                ergebnis.Gesendet = gesendet;
                ergebnis.Fehler = QStringLiteral("Formular für ") + anfrage.url().toString()
                                  + QStringLiteral(" nicht erneut lesbar");
                return ergebnis;
            }
        }
        antwort = SendeEinmal(aNetz, anfrage, verb, rumpf, std::move(multipart), gesendet);
        const int status = antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QUrl ziel = antwort->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (!vonHand || !IstUmleitung(status) || !ziel.isValid())
            break;
        // The site answered: whatever follows, it got the request.
        gesendet = true;
        QUrl naechste = antwort->url().resolved(ziel);
        naechste.setFragment(QString());
        // Another site gets nothing: the answer below names the target as the failure.
        if (!GleicheHerkunft(naechste, adresse))
            break;
        if (schritte-- <= 0) {
            zuViele = true;
            break;
        }
        // 307/308 ask for the same request once more; the others for the page behind them,
        // fetched without the form (as browsers do).
        if (status != 307 && status != 308 && verb != "GET" && verb != "HEAD") {
            verb = "GET";
            rumpf.clear();
            mitMultipart = false;
            anfrage.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
            anfrage.setHeader(QNetworkRequest::ContentLengthHeader, QVariant());
        }
        anfrage.setUrl(naechste);
    }

    THttpAntwort ergebnis;
    ergebnis.Status = antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    ergebnis.StatusText = antwort->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    // A request refused at a redirect was closed without an answer to read.
    if (antwort->isOpen())
        ergebnis.Rumpf = antwort->readAll();
    ergebnis.Adresse = antwort->url();
    ergebnis.Gesendet = gesendet || ergebnis.Status != 0;
    if (ergebnis.Status >= 300 && ergebnis.Status < 400) {
        const QUrl ziel = antwort->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (ziel.isValid())
            ergebnis.Umleitung = antwort->url().resolved(ziel);
    }
    const QUrl fremd = FremdeUmleitung(antwort.get());
    if (fremd.isValid()) {
        ergebnis.Umleitung = fremd;
        ergebnis.Fehler = ergebnis.StatusZeile() + QStringLiteral(": ") + FremdeUmleitungText(fremd);
    } else if (eigeneSeite && ergebnis.Umleitung.isValid() && !GleicheHerkunft(ergebnis.Umleitung, adresse)) {
        ergebnis.Fehler = ergebnis.StatusZeile() + QStringLiteral(": ") + FremdeUmleitungText(ergebnis.Umleitung);
    } else if (zuViele) {
        ergebnis.Fehler = ergebnis.StatusZeile() + QStringLiteral(": Zu viele Umleitungen, zuletzt nach ")
                          + ergebnis.Umleitung.toString();
    } else if (ergebnis.Status >= 400) {
        ergebnis.Fehler = ergebnis.StatusZeile();
    } else if (antwort->error() != QNetworkReply::NoError) {
        ergebnis.Fehler = antwort->errorString();
    } else if (ergebnis.Status == 0 && adresse.scheme().startsWith(QLatin1String("http"))) {
        ergebnis.Fehler = QStringLiteral("Keine Antwort von ") + adresse.toString();
    }
    return ergebnis;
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
