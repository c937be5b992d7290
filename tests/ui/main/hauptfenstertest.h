#pragma once

// What the main window's tests share: a fresh program folder with a settings file, an empty
// local player register and, where a case wants one, the encrypted access data of the central
// database; loopback listeners for the reachability checks; the main window created and
// started as the program does it, with a short pause of the start-up window.

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRect>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "db/datenbankglobale.h"
#include "db/tdatenbankauftrag.h"
#include "engines/tdisziplin.h"
#include "model/tdaten.h"
#include "model/tturnier.h"
#include "model/zugangsdatentestcrypt.h"
#include "net/workertestumgebung.h"
#include "support/domaenenglobale.h"
#include "support/loopbackzuhoerer.h"
#include "support/monitorkind.h"
#include "support/tempprogrammordner.h"
#include "support/spielerregisterdatei.h"
#include "ui/main/tformladenprogrammstart.h"
#include "ui/main/tformturnier.h"
#include "utility/codepage.h"

namespace hauptfenstertest {

inline const QString kPassphrase = QStringLiteral("Kicker-Passphrase 2024");

using Zuhoerer = LoopbackZuhoerer;

// A loopback port nobody listens on (a connect is refused at once). The socket stays bound
// without listening while the test runs: a port let go would be handed out again to a listener
// of another test process beside this one, and the host would answer.
inline int FreierPort(QTcpSocket& aHalter)
{
    EXPECT_TRUE(aHalter.bind(QHostAddress::LocalHost, 0));
    return aHalter.localPort();
}

using workertest::WarteBis;

// The hub's new tournament with the open singles "OE" in slot 1, without a participant limit.
inline TDisziplin* OffenesEinzel()
{
    auto turnier = std::make_unique<TTurnier>();
    auto oe = std::make_unique<TDisziplin>();
    oe->SetID(1);
    oe->SetBezeichnung(QStringLiteral("OE"));
    oe->SetEinzel(true);
    oe->SetMaxTeilnehmer(-1);
    TDisziplin* disziplin = oe.get();
    turnier->SetDisziplin(1, std::move(oe));
    Daten()->SetTurnier(std::move(turnier));
    return disziplin;
}

using monitorkind::AufMonitorenAusfuehren;
using monitorkind::TKindErgebnis;

// Hands every start-up window to aBeimZeigen once, as soon as it is the modal window, while the
// watch runs: the window shows inside a modal call of the case, so the watch looks every few ms.
class StartfensterWache
{
public:
    explicit StartfensterWache(std::function<void(TFormLadenProgrammstart&)> aBeimZeigen, int aIntervallMs = 2)
    {
        FTakt.setInterval(aIntervallMs);
        QObject::connect(&FTakt, &QTimer::timeout, [beimZeigen = std::move(aBeimZeigen)] {
            auto* start = qobject_cast<TFormLadenProgrammstart*>(QApplication::activeModalWidget());
            if (!start || start->property("beobachtet").toBool())
                return;
            start->setProperty("beobachtet", true);
            beimZeigen(*start);
        });
        FTakt.start();
    }
    void Stop() { FTakt.stop(); }

private:
    QTimer FTakt;
};

class HauptfensterTest : public TempProgrammOrdnerTest
{
protected:
    void SetUp() override
    {
        SetzeDomaenenGlobaleZurueck();
        TempProgrammOrdnerTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QDir(fDir.path()).mkpath(QStringLiteral("config")));
        ASSERT_TRUE(QDir(fDir.path()).mkpath(QStringLiteral("db")));
        NeuesRegister();
    }
    void TearDown() override
    {
        fFenster.reset();
        SetzeDomaenenGlobaleZurueck();
        DatenbankGlobaleFreigeben();
        TempProgrammOrdnerTest::TearDown();
    }

    // The local register made afresh, with aZeilen (SQL statements) after the schema.
    void NeuesRegister(const QStringList& aZeilen = {})
    {
        const QString datei = Pfad(QStringLiteral("db/spieler.sqlite"));
        QFile::remove(datei);
        const auto erstellt = ErstelleSpielerregister(datei, aZeilen);
        ASSERT_TRUE(erstellt.has_value()) << erstellt.error().toStdString();
    }

    // The settings file: trace logging, the three web hosts on loopback (reachable unless
    // aErreichbar is false) and aZusatz (further sections).
    void SchreibeEinstellungen(const QByteArray& aZusatz = {}, bool aErreichbar = true)
    {
        const auto port = [this, aErreichbar](const Zuhoerer& aZuhoerer) {
            return QByteArray::number(aErreichbar ? aZuhoerer.Port() : fFrei);
        };
        QFile ini(Pfad(QStringLiteral("config/Quib.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[NXLOGGING]\r\nLogLevel=0\r\n[DBLOGGING]\r\nLogLevel=0\r\n"
                  "[ONLINECHECK]\r\nInternetHost=127.0.0.1\r\nInternetPort=" + port(fInternet)
                  + "\r\nVerbandHost=127.0.0.1\r\nVerbandPort=" + port(fVerband)
                  + "\r\nQuibInfoHost=127.0.0.1\r\nQuibInfoPort=" + port(fQuibInfo) + "\r\n" + aZusatz);
    }

    // The access data of the central database, encrypted as the program reads them, and the
    // key file with the pass phrase.
    void SchreibeZugangsdaten(const QString& aServer, int aPort, const QString& aDatenbank = QStringLiteral("turniere"),
                              const QString& aBenutzer = QStringLiteral("quib"),
                              const QString& aPasswort = QStringLiteral("geheim"))
    {
        using namespace zugangstest;
        const auto wert = [](const QString& aKlartext) {
            return VerschluesseleText(aKlartext, kPassphrase).toLatin1();
        };
        const QByteArray klartext = "[POSTGRESQLDB]\r\npostgres=1\r\n"
                                    "PostgreSQLProtocol=" + wert(QStringLiteral("postgresql")) + "\r\n"
                                    "PostgreSQLAccount=" + wert(QStringLiteral("Turnierleitung")) + "\r\n"
                                    "PostgreSQLServer=" + wert(aServer) + "\r\n"
                                    "PostgreSQLPort=" + wert(QString::number(aPort)) + "\r\n"
                                    "PostgreSQLDatabase=" + wert(aDatenbank) + "\r\n"
                                    "PostgreSQLUser=" + wert(aBenutzer) + "\r\n"
                                    "PostgreSQLPassword=" + wert(aPasswort) + "\r\n"
                                    "[RIGHTS]\r\nUpdateSpielerDB=1\r\nTurniereAnlegen=1\r\nMultiTableTurniere=1\r\n";
        Schreibe(QStringLiteral("config/onlinedb.quib"), VerschluesseleDatei(klartext, ZuWindows1252(kPassphrase)));
        Schreibe(QStringLiteral("config/onlinedb.key"), "[ZUGANGSDATEN]\nPassphrase=" + kPassphrase.toUtf8() + "\n");
    }

    void Schreibe(const QString& aRelativ, const QByteArray& aInhalt)
    {
        QFile datei(Pfad(aRelativ));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(datei.write(aInhalt), aInhalt.size());
        datei.close();
        ASSERT_TRUE(QFile::setPermissions(datei.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }

    // Creates the main window and runs its creation step as the program does.
    TFormTurnier& Starte(TFormTurnier::TOptionen aOptionen = {})
    {
        aOptionen.StartfensterPauseMs = 0;
        // A client's connection dialog is cancelled unless the case answers it.
        if (!aOptionen.ClientVerbindenAnzeige)
            aOptionen.ClientVerbindenAnzeige = [](QDialog& aDialog) { aDialog.reject(); };
        fFenster = std::make_unique<TFormTurnier>(std::move(aOptionen));
        fFenster->FormCreate();
        return *fFenster;
    }

    // The main window started with the database host on aDatenbank (it answers, but speaks no
    // database protocol), once every thread its start began has ended.
    void StarteMitDatenbankhost(const Zuhoerer& aDatenbank)
    {
        SchreibeEinstellungen();
        SchreibeZugangsdaten(QStringLiteral("127.0.0.1"), aDatenbank.Port());
        Starte();
        ASSERT_TRUE(QTest::qWaitFor([] { return TDatenbankAuftrag::AnzahlArbeitend() == 0; }, 10000));
    }

    // The window as a director sees it: no web host reachable, shown at 1400 x 900.
    TFormTurnier& StarteSichtbar()
    {
        SchreibeEinstellungen({}, false);
        TFormTurnier& fenster = Starte();
        fenster.show();
        fenster.resize(1400, 900);
        QCoreApplication::processEvents();
        return fenster;
    }

    template <class T>
    T* Kind(const char* aName) const
    {
        T* kind = fFenster->findChild<T*>(QString::fromLatin1(aName));
        EXPECT_NE(kind, nullptr) << aName;
        return kind;
    }
    [[nodiscard]] bool Sichtbar(const char* aName) const
    {
        if (auto* menue = fFenster->findChild<QMenu*>(QString::fromLatin1(aName)))
            return menue->menuAction()->isVisible();
        auto* aktion = Kind<QAction>(aName);
        return aktion && aktion->isVisible();
    }

    Zuhoerer fInternet;
    Zuhoerer fVerband;
    Zuhoerer fQuibInfo;
    QTcpSocket fFreiHalter;
    int fFrei = FreierPort(fFreiHalter);
    std::unique_ptr<TFormTurnier> fFenster;
};

} // namespace hauptfenstertest
