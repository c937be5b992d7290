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

THttpAntwort HttpAnfrage(QNetworkAccessManager& aNetz, const QNetworkRequest& aAnfrage, const QByteArray& aVerb,
                         const QByteArray& aRumpf, QHttpMultiPart* aMultipart)
{
    QNetworkRequest anfrage = aAnfrage;
    // A fragment names a place in the answer, never part of the request.
    QUrl adresse = anfrage.url();
    adresse.setFragment(QString());
    anfrage.setUrl(adresse);

    QNetworkReply* antwort = nullptr;
    if (aMultipart) {
        antwort = aNetz.sendCustomRequest(anfrage, aVerb, aMultipart);
        aMultipart->setParent(antwort);
    } else if (aVerb == "GET") {
        antwort = aNetz.get(anfrage);
    } else {
        antwort = aNetz.sendCustomRequest(anfrage, aVerb, aRumpf);
    }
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
    ergebnis.Rumpf = antwort->readAll();
    ergebnis.Adresse = antwort->url();
    ergebnis.Gesendet = gesendet || ergebnis.Status != 0;
    if (ergebnis.Status >= 300 && ergebnis.Status < 400) {
        const QUrl ziel = antwort->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (ziel.isValid())
            ergebnis.Umleitung = antwort->url().resolved(ziel);
    }
    if (ergebnis.Status >= 400)
        ergebnis.Fehler = ergebnis.StatusZeile();
    else if (antwort->error() != QNetworkReply::NoError)
        ergebnis.Fehler = antwort->errorString();
    else if (ergebnis.Status == 0 && adresse.scheme().startsWith(QLatin1String("http")))
        ergebnis.Fehler = QStringLiteral("Keine Antwort von ") + adresse.toString();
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
