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

// A request to the chosen site that follows redirects within that site only.
QNetworkRequest SeitenAnfrage(const QString& aAdresse, int aZeitlimitMs)
{
    QNetworkRequest anfrage{QUrl(aAdresse)};
    anfrage.setTransferTimeout(aZeitlimitMs);
    anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    return anfrage;
}

// Why the request failed, empty when it brought a page (after redirects within the site).
QString AnfrageFehler(const QNetworkReply* aReply)
{
    if (const QUrl fremd = FremdeUmleitung(aReply); fremd.isValid())
        return FremdeUmleitungText(fremd);
    if (aReply->error() != QNetworkReply::NoError)
        return aReply->errorString();
    const int status = aReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status / 100 != 2)
        return QStringLiteral("StatusCode %1, %2")
            .arg(status)
            .arg(aReply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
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
    QNetworkReply* antwort = FNetz->get(SeitenAnfrage(FAuftrag.LoginAdresse, FZeitlimitMs));
    FolgeNurEigenerSeite(antwort, QUrl(FAuftrag.LoginAdresse));
    connect(antwort, &QNetworkReply::finished, this, [this, antwort] { LoginSeiteGeladen(antwort); });
    return true;
}

void TErgebnisUploadDirekt::LoginSeiteGeladen(QNetworkReply* aReply)
{
    aReply->deleteLater();
    if (const QString fehler = AnfrageFehler(aReply); !fehler.isEmpty())
        return Ende(fehler);
    const auto formular = LeseLoginSeite(QString::fromUtf8(aReply->readAll()));
    if (!formular)
        return Ende(formular.error());
    QNetworkRequest anfrage = SeitenAnfrage(FAuftrag.LoginAdresse, FZeitlimitMs);
    anfrage.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* antwort = FNetz->post(anfrage, LoginFormularDaten(FAuftrag.Benutzer, FAuftrag.Passwort, *formular));
    // The password goes to the chosen site only, never on to where a redirect points.
    FolgeNurEigenerSeite(antwort, QUrl(FAuftrag.LoginAdresse));
    connect(antwort, &QNetworkReply::finished, this, [this, antwort] { LoginGepostet(antwort); });
}

void TErgebnisUploadDirekt::LoginGepostet(QNetworkReply* aReply)
{
    aReply->deleteLater();
    if (const QString fehler = AnfrageFehler(aReply); !fehler.isEmpty())
        return Ende(fehler);

    auto form = ImportFormular(FAuftrag.DisziplinID, FAuftrag.Dateien);
    if (!form)
        return Ende(form.error());
    QNetworkReply* antwort = FNetz->post(SeitenAnfrage(FAuftrag.ImportAdresse, FZeitlimitMs), form->get());
    FolgeNurEigenerSeite(antwort, QUrl(FAuftrag.ImportAdresse));
    (*form)->setParent(antwort);
    form->release();
    connect(antwort, &QNetworkReply::finished, this, [this, antwort] { ImportGepostet(antwort); });
}

void TErgebnisUploadDirekt::ImportGepostet(QNetworkReply* aReply)
{
    aReply->deleteLater();
    Ende(AnfrageFehler(aReply));
}

void TErgebnisUploadDirekt::Ende(const QString& aFehler)
{
    FLaeuft = false;
    emit Beendet(aFehler.isEmpty() ? QString() : FehlerText + aFehler);
}

#include "moc_tergebnisuploaddirekt.cpp"
