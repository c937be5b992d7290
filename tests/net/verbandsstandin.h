#pragma once

// Stand-ins of the outside web services on 127.0.0.1, each recording every request it got:
// - TStandinServer: a small HTTP/1.1 server (also over TLS with the test certificate, or both on
//   one port, as a site that moves its visitors from http to https) whose answers a function
//   decides;
// - TVerbandsStandin: the federation web site: login and logout pages with the hidden "return"
//   field and a one-time field, a session cookie, the login (with the error marker for a wrong
//   password), 303 answers to the administration forms, the multipart import, the registration
//   page with team names and removal links, and the player-option page;
// - TDienstStandin: the live-score service (form posts, an answer text) and the app back-end
//   (JSON), over HTTP or HTTPS.
// A request can be made to fail with a status (500 unless told) or go unanswered a given number
// of times, or to be answered only after a delay. The federation stand-in keeps its login
// sessions and can forget them (a restarted site): a form sent without a known session is
// answered with a redirect to the login page.

#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QPointer>
#include <QSet>

#include <functional>
#include <ostream>
#include <memory>

#include "standinzertifikat.h"

struct TStandinAnfrage {
    // Came over TLS.
    bool TLS = false;
    QByteArray Methode;
    // The request target with its query.
    QByteArray Pfad;
    QMap<QByteArray, QByteArray> Kopf;  // lower-case names
    QByteArray Rumpf;
};

struct TStandinAntwort {
    QByteArray Status = "200 OK";
    QByteArray Rumpf = "ok";
    // Further header lines, each ended by CRLF.
    QByteArray Kopf;
    QByteArray ContentType = "text/html";
};

// The test certificate, trusted by every TLS client of this process from now on.
inline QSslCertificate VertraueStandinZertifikat()
{
    const QSslCertificate zertifikat(QByteArray(StandinZertifikat), QSsl::Pem);
    QSslConfiguration standard = QSslConfiguration::defaultConfiguration();
    if (!standard.caCertificates().contains(zertifikat)) {
        standard.addCaCertificate(zertifikat);
        QSslConfiguration::setDefaultConfiguration(standard);
    }
    return zertifikat;
}

// The server side's TLS settings with the test certificate.
inline QSslConfiguration StandinTLS()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(VertraueStandinZertifikat());
    tls.setPrivateKey(QSslKey(QByteArray(StandinSchluessel), QSsl::Rsa, QSsl::Pem));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}

enum class TStandinProtokoll { Http, Https, Beide };

// Where a site on both protocols sends its visitors: from http to https on its own port, from
// https back to http, or from http to https on another port.
enum class TUmzug { HttpNachHttps, HttpsNachHttp, AndererPort };
inline void PrintTo(TUmzug aUmzug, std::ostream* aAus)
{
    const char* namen[] = {"HttpNachHttps", "HttpsNachHttp", "AndererPort"};
    *aAus << namen[static_cast<int>(aUmzug)];
}

// Takes each connection as a socket that may start TLS: the first byte of a TLS handshake (22)
// decides, so that http and https share one port.
class TStandinBeideServer : public QTcpServer
{
protected:
    void incomingConnection(qintptr aHandle) override
    {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(aHandle)) {
            delete socket;
            return;
        }
        socket->setSslConfiguration(StandinTLS());
        addPendingConnection(socket);
    }
};

class TStandinServer : public QObject
{
public:
    explicit TStandinServer(bool aTLS = false) : TStandinServer(aTLS ? TStandinProtokoll::Https : TStandinProtokoll::Http) {}
    explicit TStandinServer(TStandinProtokoll aProtokoll) : FTLS(aProtokoll == TStandinProtokoll::Https), FBeide(aProtokoll == TStandinProtokoll::Beide)
    {
        if (FTLS) {
            auto server = std::make_unique<QSslServer>();
            server->setSslConfiguration(StandinTLS());
            FServer = std::move(server);
        } else if (FBeide) {
            VertraueStandinZertifikat();
            FServer = std::make_unique<TStandinBeideServer>();
        } else {
            FServer = std::make_unique<QTcpServer>();
        }
        FServer->listen(QHostAddress::LocalHost, 0);
        QObject::connect(FServer.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = FServer->nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Lies(socket); });
                // Data that came with the handshake.
                if (socket->bytesAvailable() > 0)
                    Lies(socket);
            }
        });
    }

    quint16 Port() const { return FServer->serverPort(); }
    QString Adresse(const QString& aPfad) const { return Adresse(aPfad, FTLS); }
    QString Adresse(const QString& aPfad, bool aTLS) const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3").arg(aTLS ? QStringLiteral("https") : QStringLiteral("http")).arg(Port()).arg(aPfad);
    }

    // From now on every request over the protocol the move leaves (https for HttpsNachHttp, else
    // http) is answered with 301 to its path on the other one (on aAndere's port for AndererPort).
    // The redirect's target, "scheme://host:port".
    QByteArray Umziehen(TUmzug aUmzug, const TStandinServer& aAndere)
    {
        const bool abHttps = aUmzug == TUmzug::HttpsNachHttp;
        const QByteArray ziel = aUmzug == TUmzug::AndererPort ? aAndere.Adresse(QString()).toUtf8()
                                                              : Adresse(QString(), !abHttps).toUtf8();
        Beantworter = [seite = Beantworter, ziel, abHttps](const TStandinAnfrage& aAnfrage) {
            if (aAnfrage.TLS != abHttps)
                return seite(aAnfrage);
            TStandinAntwort antwort;
            antwort.Status = "301 Moved Permanently";
            antwort.Kopf = "Location: " + ziel + aAnfrage.Pfad + "\r\n";
            antwort.Rumpf.clear();
            return antwort;
        };
        return ziel;
    }

    // The requests got so far, in order.
    QList<TStandinAnfrage> Anfragen;
    // Requests whose "<method> <target>\n<body>" contains the key fail with StoerungsStatus as
    // often as the count says.
    QMap<QByteArray, int> Stoerungen;
    // Their status line; empty: they are never answered (a site that hangs).
    QByteArray StoerungsStatus = "500 Internal Server Error";
    // Requests that contain the key are always answered with the given status line (a refusal).
    QMap<QByteArray, QByteArray> Ablehnungen;
    // Requests that contain the key are answered only after the given milliseconds (each key
    // once; later requests are answered at once).
    QMap<QByteArray, int> Verzoegerungen;
    // Decides every other answer.
    std::function<TStandinAntwort(const TStandinAnfrage&)> Beantworter;

private:
    void Lies(QTcpSocket* aSocket)
    {
        auto* tls = qobject_cast<QSslSocket*>(aSocket);
        if (FBeide && !FEntschieden.contains(aSocket)) {
            char erstes = 0;
            if (aSocket->peek(&erstes, 1) < 1)
                return;
            FEntschieden.insert(aSocket);
            if (erstes == 0x16) {
                // The handshake reads what the client sent; the requests come decrypted.
                tls->startServerEncryption();
                return;
            }
        }
        QByteArray& puffer = FPuffer[aSocket];
        puffer += aSocket->readAll();
        for (;;) {
            const qsizetype kopfEnde = puffer.indexOf("\r\n\r\n");
            if (kopfEnde < 0)
                return;
            TStandinAnfrage anfrage;
            anfrage.TLS = tls && tls->isEncrypted();
            const QList<QByteArray> zeilen = puffer.left(kopfEnde).split('\n');
            const QList<QByteArray> erste = zeilen.value(0).trimmed().split(' ');
            anfrage.Methode = erste.value(0);
            anfrage.Pfad = erste.value(1);
            for (qsizetype i = 1; i < zeilen.size(); ++i) {
                const qsizetype doppelpunkt = zeilen[i].indexOf(':');
                if (doppelpunkt > 0)
                    anfrage.Kopf.insert(zeilen[i].left(doppelpunkt).trimmed().toLower(),
                                        zeilen[i].mid(doppelpunkt + 1).trimmed());
            }
            const qsizetype laenge = anfrage.Kopf.value("content-length", "0").toLongLong();
            if (puffer.size() < kopfEnde + 4 + laenge)
                return;
            anfrage.Rumpf = puffer.mid(kopfEnde + 4, laenge);
            puffer.remove(0, kopfEnde + 4 + laenge);
            Anfragen.append(anfrage);
            Antworte(aSocket, anfrage);
        }
    }

    void Antworte(QTcpSocket* aSocket, const TStandinAnfrage& aAnfrage)
    {
        TStandinAntwort antwort;
        const QByteArray text = aAnfrage.Methode + ' ' + aAnfrage.Pfad + '\n' + aAnfrage.Rumpf;
        bool gestoert = false;
        for (auto it = Stoerungen.begin(); it != Stoerungen.end(); ++it) {
            if (it.value() > 0 && text.contains(it.key())) {
                --it.value();
                gestoert = true;
                break;
            }
        }
        QByteArray ablehnung;
        for (auto it = Ablehnungen.cbegin(); it != Ablehnungen.cend(); ++it) {
            if (text.contains(it.key()))
                ablehnung = it.value();
        }
        if (gestoert && StoerungsStatus.isEmpty())
            return;
        if (gestoert) {
            antwort.Status = StoerungsStatus;
            antwort.Rumpf = "kaputt";
        } else if (!ablehnung.isEmpty()) {
            antwort.Status = ablehnung;
            antwort.Rumpf = "abgelehnt";
        } else if (Beantworter) {
            antwort = Beantworter(aAnfrage);
        }
        const QByteArray bytes = "HTTP/1.1 " + antwort.Status + "\r\nContent-Type: " + antwort.ContentType
                                 + "\r\nContent-Length: " + QByteArray::number(antwort.Rumpf.size()) + "\r\n"
                                 + antwort.Kopf + "\r\n" + antwort.Rumpf;
        for (auto it = Verzoegerungen.begin(); it != Verzoegerungen.end(); ++it) {
            if (text.contains(it.key())) {
                const int ms = it.value();
                Verzoegerungen.erase(it);
                QPointer<QTcpSocket> socket = aSocket;
                QTimer::singleShot(ms, this, [socket, bytes] {
                    if (socket && socket->state() == QAbstractSocket::ConnectedState)
                        socket->write(bytes);
                });
                return;
            }
        }
        aSocket->write(bytes);
        aSocket->flush();
    }

    bool FTLS;
    bool FBeide;
    std::unique_ptr<QTcpServer> FServer;
    QMap<QTcpSocket*, QByteArray> FPuffer;
    // The connections of a server for both whose protocol is known.
    QSet<QTcpSocket*> FEntschieden;
};

class TVerbandsStandin : public TStandinServer
{
public:
    // aImportPfad: the administration pages' target, "/index.php" + the settings' path.
    explicit TVerbandsStandin(QByteArray aImportPfad = "/index.php/termine",
                              TStandinProtokoll aProtokoll = TStandinProtokoll::Http)
        : TStandinServer(aProtokoll), FImportPfad(std::move(aImportPfad))
    {
        Beantworter = [this](const TStandinAnfrage& aAnfrage) { return Seite(aAnfrage); };
    }

    // "127.0.0.1:<port>/index.php", the form the settings keep a web page in.
    QString Webseite() const { return QStringLiteral("127.0.0.1:%1/index.php").arg(Port()); }

    // Answered with status 500 (every time).
    QByteArray FehlerPfad;
    // The login and logout pages' text.
    QByteArray LoginSeite =
        "<html><form><input type=\"text\" name=\"username\"><input type=\"password\" name=\"password\">"
        "<input type=\"hidden\" name=\"return\" value=\"aW5kZXgucGhw\" />"
        "<input type=\"hidden\" name=\"a1b2c3\" value=\"1\" /></form></html>";
    // The login's password; empty: every password is taken.
    QByteArray Passwort;
    // The discipline's site id and its registrations (name as listed, id).
    int DisziplinID = 0;
    QList<QPair<QString, int>> Meldungen;
    // The player-option page of a registration.
    QByteArray SpielerSeite;

    // The site forgets every login session (as after a restart).
    void VergissSitzungen() { FSitzungen.clear(); }
    // Logins the site accepted so far.
    int Logins = 0;

    // The registration page: one row per registration with its removal link.
    QByteArray MeldungsSeite() const
    {
        QByteArray seite = "<html><table><tr><th>Team</th><th></th></tr>";
        for (const auto& [name, id] : Meldungen)
            seite += "<tr><td>" + name.toHtmlEscaped().toUtf8() + "</td><td><a href=\"" + FImportPfad
                     + "?task=admin_turnierdisziplin_meldung_remove&amp;turnierdisziplinid="
                     + QByteArray::number(DisziplinID) + "&amp;id=" + QByteArray::number(id)
                     + "\">entfernen</a></td></tr>";
        return seite + "</table></html>";
    }

private:
    // The request carries a session cookie of a login the site still knows.
    bool MitSitzung(const TStandinAnfrage& aAnfrage) const
    {
        for (const QByteArray& teil : aAnfrage.Kopf.value("cookie").split(';')) {
            const QByteArray t = teil.trimmed();
            if (t.startsWith("sitzung=") && FSitzungen.contains(t.mid(8)))
                return true;
        }
        return false;
    }

    TStandinAntwort Seite(const TStandinAnfrage& aAnfrage)
    {
        TStandinAntwort antwort;
        const qsizetype frage = aAnfrage.Pfad.indexOf('?');
        const bool mitAnfrage = frage >= 0;
        const QByteArray anfrage = mitAnfrage ? aAnfrage.Pfad.mid(frage + 1) : QByteArray();
        const bool verwaltung = aAnfrage.Rumpf.contains("task=admin_turnierdisziplin_")
                                || anfrage.startsWith("task=admin_turnierdisziplin_")
                                || aAnfrage.Kopf.value("content-type").startsWith("multipart/form-data");
        if (!FehlerPfad.isEmpty() && aAnfrage.Pfad == FehlerPfad) {
            antwort.Status = "500 Internal Server Error";
            antwort.Rumpf = "kaputt";
        } else if (verwaltung && !MitSitzung(aAnfrage)) {
            // No session: the site sends the visitor to its login page.
            antwort.Status = "303 See Other";
            antwort.Kopf = "Location: /index.php?option=com_users&view=login\r\n";
            antwort.Rumpf.clear();
        } else if (aAnfrage.Methode == "GET" && (!mitAnfrage || anfrage.contains("view=login"))) {
            // Every plain page carries the login or logout form.
            antwort.Rumpf = LoginSeite;
            antwort.Kopf = "Set-Cookie: sitzung=s3cr3t; Path=/\r\n";
        } else if (aAnfrage.Methode == "POST" && aAnfrage.Rumpf.contains("task=user.login")) {
            if (!Passwort.isEmpty() && !aAnfrage.Rumpf.contains("password=" + Passwort + '&')) {
                antwort.Rumpf = "<html><dl><dt class=\"error\">Fehler</dt><dd>Falsches Passwort</dd></dl></html>";
            } else {
                ++Logins;
                const QByteArray sitzung = "s3cr3t" + QByteArray::number(Logins);
                FSitzungen.insert(sitzung);
                antwort.Kopf = "Set-Cookie: sitzung=" + sitzung + "; Path=/\r\n";
                antwort.Rumpf = "<html>Willkommen</html>";
            }
        } else if (aAnfrage.Methode == "POST" && aAnfrage.Rumpf.contains("task=user.logout")) {
            antwort.Status = "303 See Other";
            antwort.Kopf = "Location: /index.php\r\n";
            antwort.Rumpf.clear();
        } else if (aAnfrage.Methode == "POST" && aAnfrage.Kopf.value("content-type").startsWith("multipart/form-data")) {
            antwort.Rumpf = MeldungsSeite();
        } else if (aAnfrage.Methode == "POST" && aAnfrage.Rumpf.contains("task=admin_turnierdisziplin_")) {
            antwort.Status = "303 See Other";
            antwort.Kopf = "Location: " + FImportPfad + "?task=admin_turnierdisziplin_meldungen_spiele\r\n";
            antwort.Rumpf.clear();
        } else if (anfrage.startsWith("task=admin_turnierdisziplin_meldungen_spiele&")) {
            antwort.Rumpf = MeldungsSeite();
        } else if (anfrage.startsWith("task=admin_turnierdisziplin_meldung_edit&")) {
            antwort.Rumpf = SpielerSeite;
        }
        return antwort;
    }

    QByteArray FImportPfad;
    QSet<QByteArray> FSitzungen;
};

// The live-score service and the app back-end: every post is answered with Antworttext.
class TDienstStandin : public TStandinServer
{
public:
    explicit TDienstStandin(bool aTLS = false, QByteArray aContentType = "text/plain") : TStandinServer(aTLS)
    {
        Beantworter = [this, typ = std::move(aContentType)](const TStandinAnfrage&) {
            TStandinAntwort antwort;
            antwort.Rumpf = Antworttext;
            antwort.ContentType = typ;
            return antwort;
        };
    }
    QByteArray Antworttext = "OK";
};
