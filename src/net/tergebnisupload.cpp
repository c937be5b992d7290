#include "net/tergebnisupload.h"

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

namespace {

const QString FehlerText = QStringLiteral("Post hat nicht funktioniert: ");

// The text between aMarke and the next double quote, searched from aAb; aEnde gets the
// position behind the value.
std::optional<QString> WertNach(const QString& aSeite, const QString& aMarke, qsizetype aAb, qsizetype& aEnde)
{
    const qsizetype start = aSeite.indexOf(aMarke, aAb);
    if (start < 0)
        return std::nullopt;
    const qsizetype wert = start + aMarke.size();
    const qsizetype ende = aSeite.indexOf(QLatin1Char('"'), wert);
    if (ende < 0)
        return std::nullopt;
    aEnde = ende;
    return aSeite.mid(wert, ende - wert);
}

bool DateiDa(const QString& aPfad)
{
    return !aPfad.isEmpty() && QFileInfo(aPfad).isFile();
}

} // namespace

tl::expected<TLoginFormular, QString> LeseLoginSeite(const QString& aSeite)
{
    qsizetype ende = 0;
    const auto rueckgabe =
        WertNach(aSeite, QStringLiteral("<input type=\"hidden\" name=\"return\" value=\""), 0, ende);
    if (!rueckgabe)
        return tl::make_unexpected(QStringLiteral("Die Loginseite enthält kein Feld \"return\""));
    const auto feld = WertNach(aSeite, QStringLiteral("<input type=\"hidden\" name=\""), ende, ende);
    if (!feld || feld->isEmpty())
        return tl::make_unexpected(QStringLiteral("Die Loginseite enthält kein Einmalfeld"));
    return TLoginFormular{*rueckgabe, *feld};
}

QByteArray LoginFormularDaten(const QString& aBenutzer, const QString& aPasswort, const TLoginFormular& aFormular)
{
    const std::pair<QString, QString> felder[] = {
        {QStringLiteral("username"), aBenutzer},
        {QStringLiteral("password"), aPasswort},
        {QStringLiteral("remember"), QStringLiteral("yes")},
        {QStringLiteral("Submit"), QStringLiteral("Anmelden")},
        {QStringLiteral("option"), QStringLiteral("com_users")},
        {QStringLiteral("task"), QStringLiteral("user.login")},
        {QStringLiteral("return"), aFormular.Rueckgabe},
        {aFormular.EinmalFeld, QStringLiteral("1")},
    };
    QByteArray daten;
    for (const auto& [name, wert] : felder) {
        if (wert.isEmpty() || name.isEmpty())
            continue;
        if (!daten.isEmpty())
            daten += '&';
        daten += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(wert);
    }
    return daten;
}

QString SeitenAdresse(const QString& aWebseite, const QString& aPfad)
{
    if (aWebseite.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || aWebseite.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return aWebseite + aPfad;
    return QStringLiteral("http://") + aWebseite + aPfad;
}

std::vector<std::pair<QString, QString>> UploadDateien(const TDisziplin& aDisziplin)
{
    std::vector<std::pair<QString, QString>> dateien;
    if (!aDisziplin.VorrundeBeendet()) {
        if (DateiDa(aDisziplin.ErgebnisseVorrunde()))
            dateien.emplace_back(QStringLiteral("daten"), aDisziplin.ErgebnisseVorrunde());
        return dateien;
    }
    if (!DateiDa(aDisziplin.ErgebnisseProfiKO()))
        return dateien;
    dateien.emplace_back(QStringLiteral("daten"), aDisziplin.ErgebnisseProfiKO());
    const std::pair<QString, QString> weitere[] = {
        {QStringLiteral("daten_zusatzrunde"), aDisziplin.ErgebnisseAmateurKO()},
        {QStringLiteral("daten_zusatzrunde2"), aDisziplin.ErgebnisseRookieKO()},
        {QStringLiteral("daten_vorrunde"), aDisziplin.ErgebnisseVorrunde()},
    };
    for (const auto& datei : weitere) {
        if (DateiDa(datei.second))
            dateien.push_back(datei);
    }
    return dateien;
}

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

TErgebnisUpload::TErgebnisUpload(QObject* aParent, int aZeitlimitMs)
    : QObject(aParent), FNetz(std::make_unique<QNetworkAccessManager>()), FZeitlimitMs(aZeitlimitMs)
{
    FNetz->setCookieJar(new QNetworkCookieJar(FNetz.get()));
}

TErgebnisUpload::~TErgebnisUpload()
{
    // A request still running is dropped with the client; its end must not reach this half-gone object.
    for (QNetworkReply* antwort : FNetz->findChildren<QNetworkReply*>())
        antwort->disconnect(this);
}

bool TErgebnisUpload::UploadErgebnisse(const TDisziplin* aDisziplin)
{
    if (!aDisziplin || !Daten())
        return false;
    return Starte(UploadAuftrag(*Daten(), *aDisziplin));
}

bool TErgebnisUpload::Starte(TUploadAuftrag aAuftrag)
{
    // Without a file nothing would be posted: the login is not needed either.
    if (FLaeuft || aAuftrag.Dateien.empty())
        return false;
    FAuftrag = std::move(aAuftrag);
    FLaeuft = true;
    QNetworkRequest anfrage{QUrl(FAuftrag.LoginAdresse)};
    anfrage.setTransferTimeout(FZeitlimitMs);
    QNetworkReply* antwort = FNetz->get(anfrage);
    connect(antwort, &QNetworkReply::finished, this, [this, antwort] { LoginSeiteGeladen(antwort); });
    return true;
}

void TErgebnisUpload::LoginSeiteGeladen(QNetworkReply* aReply)
{
    aReply->deleteLater();
    if (aReply->error() != QNetworkReply::NoError)
        return Ende(aReply->errorString());
    const auto formular = LeseLoginSeite(QString::fromUtf8(aReply->readAll()));
    if (!formular)
        return Ende(formular.error());
    QNetworkRequest anfrage{QUrl(FAuftrag.LoginAdresse)};
    anfrage.setTransferTimeout(FZeitlimitMs);
    anfrage.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* antwort = FNetz->post(anfrage, LoginFormularDaten(FAuftrag.Benutzer, FAuftrag.Passwort, *formular));
    connect(antwort, &QNetworkReply::finished, this, [this, antwort] { LoginGepostet(antwort); });
}

void TErgebnisUpload::LoginGepostet(QNetworkReply* aReply)
{
    aReply->deleteLater();
    if (aReply->error() != QNetworkReply::NoError)
        return Ende(aReply->errorString());

    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    const auto textfeld = [form](const QString& aName, const QString& aWert) {
        QHttpPart teil;
        teil.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(aName));
        teil.setBody(aWert.toUtf8());
        form->append(teil);
    };
    textfeld(QStringLiteral("task"), QStringLiteral("admin_turnierdisziplin_meldungen_spiele_import"));
    textfeld(QStringLiteral("veranstalterid"), QStringLiteral("0"));
    textfeld(QStringLiteral("turnierdisziplinid"), QString::number(FAuftrag.DisziplinID));
    for (const auto& [feld, pfad] : FAuftrag.Dateien) {
        auto* datei = new QFile(pfad, form);
        if (!datei->open(QIODevice::ReadOnly)) {
            delete form;
            return Ende(pfad + QStringLiteral(": ") + datei->errorString());
        }
        QHttpPart teil;
        teil.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(feld, QFileInfo(pfad).fileName()));
        teil.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
        teil.setBodyDevice(datei);
        form->append(teil);
    }
    QNetworkRequest anfrage{QUrl(FAuftrag.ImportAdresse)};
    anfrage.setTransferTimeout(FZeitlimitMs);
    QNetworkReply* antwort = FNetz->post(anfrage, form);
    form->setParent(antwort);
    connect(antwort, &QNetworkReply::finished, this, [this, antwort] { ImportGepostet(antwort); });
}

void TErgebnisUpload::ImportGepostet(QNetworkReply* aReply)
{
    aReply->deleteLater();
    Ende(aReply->error() == QNetworkReply::NoError ? QString() : aReply->errorString());
}

void TErgebnisUpload::Ende(const QString& aFehler)
{
    FLaeuft = false;
    emit Beendet(aFehler.isEmpty() ? QString() : FehlerText + aFehler);
}
