#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "db/tdatenbankanbindung.h"
#include "db/tdatenbankauftrag.h"
#include "db/tsqldatenbankmodul.h"
#include "aufzeichnungslogger.h"
#include "support/pgstandin.h"

// The pool needs no server: queries are made on the thread's (closed) connection.
class QueryPool : public ::testing::Test
{
protected:
    AufzeichnungsLogger fLog;
    TSQLDatenbankModul fModul;
};

TEST_F(QueryPool, NachErzeugungFuenfzehnFreieQueries)
{
    EXPECT_EQ(fModul.PoolAnzahl(), 15);
    EXPECT_EQ(fModul.MaxQueries(), 15);
    EXPECT_FALSE(fModul.IsBusy());

    fLog.Leeren();
    QSqlQuery* query = fModul.GetQueryFromList();
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(fModul.PoolAnzahl(), 14);
    EXPECT_TRUE(fModul.IsBusy());
    EXPECT_TRUE(fLog.Hat(NXLL_DEBUG, QStringLiteral("Noch 14 TZQuery-Objekt in der Liste")));
    EXPECT_TRUE(fLog.Hat(NXLL_TRACE, QStringLiteral("Funktion GetQueryFromList wird gestartet.")));
    EXPECT_TRUE(fLog.Hat(NXLL_TRACE, QStringLiteral("Funktion GetQueryFromList wird beendet.")));
    EXPECT_EQ(fModul.ReturnQueryToList(query), 15);
    EXPECT_FALSE(fModul.IsBusy());
}

TEST_F(QueryPool, LeererPoolWaechstUmEineQuery)
{
    std::vector<QSqlQuery*> aus;
    for (int i = 0; i < 16; ++i)
        aus.push_back(fModul.GetQueryFromList());
    EXPECT_EQ(fModul.MaxQueries(), 16);
    EXPECT_EQ(fModul.PoolAnzahl(), 0);
    // Every query handed out is a different one.
    std::sort(aus.begin(), aus.end());
    EXPECT_EQ(std::unique(aus.begin(), aus.end()), aus.end());

    for (QSqlQuery* query : aus)
        fModul.ReturnQueryToList(query);
    EXPECT_FALSE(fModul.IsBusy());
    EXPECT_EQ(fModul.PoolAnzahl(), 16);
    EXPECT_EQ(fModul.MaxQueries(), 16);
}

TEST_F(QueryPool, BusyBisZurLetztenRueckgabe)
{
    std::vector<QSqlQuery*> aus;
    for (int i = 0; i < 15; ++i)
        aus.push_back(fModul.GetQueryFromList());
    for (int i = 0; i < 14; ++i)
        fModul.ReturnQueryToList(aus[static_cast<size_t>(i)]);
    EXPECT_TRUE(fModul.IsBusy());
    fModul.ReturnQueryToList(aus.back());
    EXPECT_FALSE(fModul.IsBusy());
}

TEST_F(QueryPool, FremdeQueryWirdNichtAngenommen)
{
    QSqlQuery fremd;
    EXPECT_EQ(fModul.ReturnQueryToList(&fremd), -1);
    EXPECT_EQ(fModul.ReturnQueryToList(nullptr), -1);
    QSqlQuery* query = fModul.GetQueryFromList();
    fModul.ReturnQueryToList(query);
    // Given back twice: the second time it is no longer out.
    EXPECT_EQ(fModul.ReturnQueryToList(query), -1);
    EXPECT_EQ(fModul.PoolAnzahl(), 15);
}

TEST_F(QueryPool, AusleiheGibtZurueck)
{
    {
        TSQLDatenbankModul::TAusleihe ausleihe(fModul);
        EXPECT_TRUE(fModul.IsBusy());
    }
    EXPECT_FALSE(fModul.IsBusy());
    EXPECT_EQ(fModul.PoolAnzahl(), 15);
}

// A server that refuses TLS never gets the start-up packet (user name, then the password) unless
// the setting allows a connection without TLS; the default asks for TLS with the server's
// certificate and name checked against the system's certificate authorities, or against the
// root file of the settings; unchecked only when the setting says so.
TEST(DatenbankTLS, OhneTLSNurWennErlaubt)
{
    const QString optionen = TSQLDatenbankModul::VerbindungsOptionen(TDatenbankZugang{});
    EXPECT_TRUE(optionen.contains(QStringLiteral("sslmode=verify-full;sslrootcert='%1';")
                                      .arg(TSQLDatenbankModul::SystemZertifikate())))
        << optionen.toStdString();
    TDatenbankZugang eigene;
    eigene.Wurzelzertifikat = QStringLiteral("/opt/quib/config/Verband's CA.pem");
    EXPECT_TRUE(TSQLDatenbankModul::VerbindungsOptionen(eigene).contains(
        QStringLiteral("sslmode=verify-full;sslrootcert='/opt/quib/config/Verband\\'s CA.pem';")))
        << TSQLDatenbankModul::VerbindungsOptionen(eigene).toStdString();
    TDatenbankZugang ungeprueft;
    ungeprueft.OhneZertifikatspruefung = true;
    EXPECT_TRUE(TSQLDatenbankModul::VerbindungsOptionen(ungeprueft).contains(QStringLiteral("sslmode=require;")));
    EXPECT_TRUE(optionen.contains(QStringLiteral("keepalives=1"))) << optionen.toStdString();
    // Password log-in only: no search for Kerberos credentials before the TLS request.
    EXPECT_TRUE(optionen.contains(QStringLiteral("gssencmode=disable"))) << optionen.toStdString();
    for (const bool erlaubt : {false, true}) {
        AufzeichnungsLogger log;
        PgOhneTLSStandin server;
        TSQLDatenbankModul modul;
        TDatenbankZugang zugang;
        zugang.Server = QStringLiteral("127.0.0.1");
        zugang.Port = server.Port();
        zugang.Datenbank = QStringLiteral("quib");
        zugang.Benutzer = QStringLiteral("tlspruefer");
        zugang.Passwort = QStringLiteral("geheim");
        zugang.OhneTLS = erlaubt;
        modul.SetzeZugang(zugang);
        EXPECT_FALSE(modul.OeffneVerbindung().has_value()) << "the stand-in never completes a login";
        EXPECT_TRUE(server.TLSAngefragt()) << erlaubt;
        EXPECT_EQ(server.NachDerTLSAbsage().contains("tlspruefer"), erlaubt) << erlaubt;
        modul.SchliesseVerbindung();
    }
}

// ---- The end of the database layer with a job still at work ----------------------------------

// The end waits for the job within its bound, then leaves the module to it; the process's exit
// frees nothing under it either (the job would use freed memory and crash the ending process).
TEST(DatenbankEnde, AuftragImGangBehaeltDasModulBisZumProzessende)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TSQLDatenbankModul::SetzeFristen(TSQLDatenbankModul::UiFristMs, 50);
            auto anbindung = std::make_unique<TDatenbankAnbindung>();
            if (!anbindung->ErstelleVerbindungsmodul())
                std::_Exit(3);
            TSQLDatenbankModul* modul = SQLDatenbankModul();
            auto laeuft = std::make_shared<std::atomic<bool>>(false);
            TDatenbankAuftrag::Ausfuehren<bool>(
                QStringLiteral("Dauerauftrag"), nullptr,
                std::function<bool()>([modul, laeuft] {
                    // Uses the module until the process is gone.
                    for (;;) {
                        laeuft->store(true);
                        if (modul->IsBusy())
                            QThread::yieldCurrentThread();
                    }
                    return true;
                }),
                std::function<void(bool)>([](bool) {}));
            while (!laeuft->load())
                QThread::msleep(1);
            anbindung.reset();
            if (SQLDatenbankModul() != modul)
                std::_Exit(4);
            // Let the job run on while the process's exit handlers run.
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
