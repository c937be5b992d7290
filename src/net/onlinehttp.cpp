#include "net/onlinehttp.h"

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

THttpAntwort HttpAnfrage(QNetworkAccessManager& aNetz, const QNetworkRequest& aAnfrage, const QByteArray& aVerb,
                         const QByteArray& aRumpf, QHttpMultiPart* aMultipart, THttpUmleitung aUmleitung)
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
    if (eigeneSeite && folgt)
        anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);

    QNetworkReply* antwort = nullptr;
    if (aMultipart) {
        antwort = aNetz.sendCustomRequest(anfrage, aVerb, aMultipart);
        aMultipart->setParent(antwort);
    } else if (aVerb == "GET") {
        antwort = aNetz.get(anfrage);
    } else {
        antwort = aNetz.sendCustomRequest(anfrage, aVerb, aRumpf);
    }
    if (eigeneSeite && folgt)
        FolgeNurEigenerSeite(antwort, adresse);
    bool gesendet = false;
    QObject::connect(antwort, &QNetworkReply::uploadProgress, antwort, [&gesendet](qint64 aGesendet, qint64 aGesamt) {
        if (aGesendet > 0 && aGesendet >= aGesamt)
            gesendet = true;
    });
    if (!antwort->isFinished()) {
        QEventLoop warten;
        QObject::connect(antwort, &QNetworkReply::finished, &warten, &QEventLoop::quit);
        warten.exec();
    }
    // The thread is ending (its event loops were told to quit): the request is given up.
    if (!antwort->isFinished())
        antwort->abort();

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
    const QUrl fremd = FremdeUmleitung(antwort);
    if (fremd.isValid()) {
        ergebnis.Umleitung = fremd;
        ergebnis.Fehler = ergebnis.StatusZeile() + QStringLiteral(": ") + FremdeUmleitungText(fremd);
    } else if (eigeneSeite && ergebnis.Umleitung.isValid() && !GleicheHerkunft(ergebnis.Umleitung, adresse)) {
        ergebnis.Fehler = ergebnis.StatusZeile() + QStringLiteral(": ") + FremdeUmleitungText(ergebnis.Umleitung);
    } else if (ergebnis.Status >= 400) {
        ergebnis.Fehler = ergebnis.StatusZeile();
    } else if (antwort->error() != QNetworkReply::NoError) {
        ergebnis.Fehler = antwort->errorString();
    } else if (ergebnis.Status == 0 && adresse.scheme().startsWith(QLatin1String("http"))) {
        ergebnis.Fehler = QStringLiteral("Keine Antwort von ") + adresse.toString();
    }
    delete antwort;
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
