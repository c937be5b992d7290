#pragma once

// A stand-in of a federation web site on 127.0.0.1: the login page with the hidden "return"
// field and a one-time field, a session cookie set by that page, the form-encoded login and the
// multipart import. It records every request; a path can be made to fail.

#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>

struct TStandinAnfrage {
    QByteArray Methode;
    QByteArray Pfad;
    QMap<QByteArray, QByteArray> Kopf;  // lower-case names
    QByteArray Rumpf;
};

class TVerbandsStandin : public QObject
{
public:
    explicit TVerbandsStandin(QByteArray aLoginPfad = "/index.php/login")
        : FLoginPfad(std::move(aLoginPfad))
    {
        FServer.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&FServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = FServer.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Lies(socket); });
            }
        });
    }

    quint16 Port() const { return FServer.serverPort(); }
    // "127.0.0.1:<port>/index.php", the form the settings keep a web page in.
    QString Webseite() const { return QStringLiteral("127.0.0.1:%1/index.php").arg(Port()); }

    QList<TStandinAnfrage> Anfragen;
    // Answered with status 500.
    QByteArray FehlerPfad;
    // The login page's text.
    QByteArray LoginSeite =
        "<html><form><input type=\"text\" name=\"username\">"
        "<input type=\"hidden\" name=\"return\" value=\"aW5kZXgucGhw\" />"
        "<input type=\"hidden\" name=\"a1b2c3\" value=\"1\" /></form></html>";

private:
    void Lies(QTcpSocket* aSocket)
    {
        QByteArray& puffer = FPuffer[aSocket];
        puffer += aSocket->readAll();
        for (;;) {
            const qsizetype kopfEnde = puffer.indexOf("\r\n\r\n");
            if (kopfEnde < 0)
                return;
            TStandinAnfrage anfrage;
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
        QByteArray status = "200 OK";
        QByteArray rumpf = "ok";
        QByteArray extra;
        if (!FehlerPfad.isEmpty() && aAnfrage.Pfad == FehlerPfad) {
            status = "500 Internal Server Error";
            rumpf = "kaputt";
        } else if (aAnfrage.Methode == "GET" && aAnfrage.Pfad == FLoginPfad) {
            rumpf = LoginSeite;
            extra = "Set-Cookie: sitzung=s3cr3t; Path=/\r\n";
        }
        aSocket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html\r\nContent-Length: "
                       + QByteArray::number(rumpf.size()) + "\r\n" + extra + "\r\n" + rumpf);
        aSocket->flush();
    }

    QTcpServer FServer;
    QByteArray FLoginPfad;
    QMap<QTcpSocket*, QByteArray> FPuffer;
};
