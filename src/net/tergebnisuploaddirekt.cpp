#include "net/tergebnisuploaddirekt.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>

#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "net/onlinehttp.h"

namespace {

const QString FehlerText = QStringLiteral("Post hat nicht funktioniert: ");

// A request to the chosen site.
QNetworkRequest SeitenAnfrage(const QString& aAdresse, int aZeitlimitMs)
{
    QNetworkRequest anfrage{QUrl(aAdresse)};
    anfrage.setTransferTimeout(aZeitlimitMs);
    return anfrage;
}

// Why the request failed, empty when it brought a page (after redirects within the site).
// aLetzte is the last hop's answer, whose own failure text the message gives.
QString AnfrageFehler(const THttpAntwort& aErgebnis, const QNetworkReply& aLetzte, const QUrl& aSeite)
{
    if (aErgebnis.Umleitung.isValid() && !GleicheHerkunft(aErgebnis.Umleitung, aSeite))
        return FremdeUmleitungText(aErgebnis.Umleitung);
    if (aLetzte.error() != QNetworkReply::NoError)
        return aLetzte.errorString();
    // The bound of redirects.
    if (!aErgebnis.Ok())
        return aErgebnis.Fehler;
    if (aErgebnis.Status / 100 != 2)
        return aErgebnis.StatusZeile();
    return {};
}

} // namespace

TUploadAuftrag UploadAuftrag(const TDaten& aDaten, const TDisziplin& aDisziplin)
{
    TUploadAuftrag auftrag;
    auftrag.LoginAdresse = SeitenAdresse(aDaten.VerbandsURL(), aDaten.LoginURL());
    // The results go to the federation the user logs in to.
    auftrag.ImportAdresse = SeitenAdresse(aDaten.VerbandsURL(), aDaten.ImportURL());
    auftrag.Benutzer = aDaten.LoginUsername();
    auftrag.Passwort = aDaten.LoginPasswort();
    auftrag.DisziplinID = aDisziplin.OnlineDisziplinID();
    auftrag.Dateien = UploadDateien(aDisziplin);
    return auftrag;
}

TErgebnisUploadDirekt::TErgebnisUploadDirekt(QObject* aParent, int aZeitlimitMs)
    : QObject(aParent), FNetz(std::make_unique<QNetworkAccessManager>()), FZeitlimitMs(aZeitlimitMs)
{
    FNetz->setCookieJar(new QNetworkCookieJar(FNetz.get()));
}

TErgebnisUploadDirekt::~TErgebnisUploadDirekt()
{
    // A request still running is dropped with the client; its end must not reach this half-gone object.
    for (QNetworkReply* antwort : FNetz->findChildren<QNetworkReply*>())
        antwort->disconnect(this);
}

bool TErgebnisUploadDirekt::UploadErgebnisse(const TDisziplin* aDisziplin)
{
    if (!aDisziplin || !Daten())
        return false;
    return Starte(UploadAuftrag(*Daten(), *aDisziplin));
}

bool TErgebnisUploadDirekt::Starte(TUploadAuftrag aAuftrag)
{
    // Without a file nothing would be posted: the login is not needed either.
    if (FLaeuft || aAuftrag.Dateien.empty())
        return false;
    FAuftrag = std::move(aAuftrag);
    FLaeuft = true;
    Sende(THttpWeg(*FNetz, SeitenAnfrage(FAuftrag.LoginAdresse, FZeitlimitMs), "GET", {}, {},
                   THttpUmleitung::NurEigeneSeite, &FUmzuege),
          &TErgebnisUploadDirekt::LoginSeiteGeladen);
    return true;
}

void TErgebnisUploadDirekt::Sende(THttpWeg aWeg, TSchritt aDanach)
{
    // The login, the password and the files go to the chosen site only (on https once it moved
    // there), and each redirect within it is a request of its own.
    FWeg.emplace(std::move(aWeg));
    FDanach = aDanach;
    SendeHop();
}

void TErgebnisUploadDirekt::SendeHop()
{
    QNetworkReply* antwort = FWeg->Sende();
    if (!antwort) {
        const THttpAntwort ergebnis = FWeg->Ergebnis(nullptr);
        return (this->*FDanach)(ergebnis.Fehler, ergebnis);
    }
    connect(antwort, &QNetworkReply::finished, this, [this, antwort] { HopBeendet(antwort); });
}

void TErgebnisUploadDirekt::HopBeendet(QNetworkReply* aReply)
{
    aReply->deleteLater();
    if (FWeg->Weiter(*aReply))
        return SendeHop();
    const THttpAntwort ergebnis = FWeg->Ergebnis(aReply);
    const QString fehler = AnfrageFehler(ergebnis, *aReply, FWeg->Herkunft());
    (this->*FDanach)(fehler, ergebnis);
}

void TErgebnisUploadDirekt::LoginSeiteGeladen(const QString& aFehler, const THttpAntwort& aAntwort)
{
    if (!aFehler.isEmpty())
        return Ende(aFehler);
    const auto formular = LeseLoginSeite(QString::fromUtf8(aAntwort.Rumpf));
    if (!formular)
        return Ende(formular.error());
    QNetworkRequest anfrage = SeitenAnfrage(FAuftrag.LoginAdresse, FZeitlimitMs);
    anfrage.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    Sende(THttpWeg(*FNetz, anfrage, "POST", LoginFormularDaten(FAuftrag.Benutzer, FAuftrag.Passwort, *formular), {},
                   THttpUmleitung::NurEigeneSeite, &FUmzuege),
          &TErgebnisUploadDirekt::LoginGepostet);
}

void TErgebnisUploadDirekt::LoginGepostet(const QString& aFehler, const THttpAntwort&)
{
    if (!aFehler.isEmpty())
        return Ende(aFehler);
    auto form = ImportFormularBauer(FAuftrag.DisziplinID, FAuftrag.Dateien);
    if (!form)
        return Ende(form.error());
    Sende(THttpWeg(*FNetz, SeitenAnfrage(FAuftrag.ImportAdresse, FZeitlimitMs), "POST", {}, std::move(*form),
                   THttpUmleitung::NurEigeneSeite, &FUmzuege),
          &TErgebnisUploadDirekt::ImportGepostet);
}

void TErgebnisUploadDirekt::ImportGepostet(const QString& aFehler, const THttpAntwort& aAntwort)
{
    // The page behind a 303 is not the site's answer to the files: the upload is not confirmed.
    Ende(aFehler.isEmpty() ? aAntwort.FormularUmgeleitet : aFehler);
}

void TErgebnisUploadDirekt::Ende(const QString& aFehler)
{
    FLaeuft = false;
    FWeg.reset();
    emit Beendet(aFehler.isEmpty() ? QString() : FehlerText + aFehler);
}

#include "moc_tergebnisuploaddirekt.cpp"
