// The data hub: its creation in a program folder, the folders and files it makes, its look-ups,
// warning times, worker tasks, the database connection's reset, new players and the
// language switch.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <set>

#include "engines/tdisziplin.h"
#include "logmitschnitt.h"
#include "model/ports/idatenbankanbindung.h"
#include "model/sprachwechsel.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tspiel.h"
#include "model/tspieler.h"
#include "model/ttisch.h"
#include "model/tturnier.h"
#include "model/tzugangsdaten.h"
#include "support/domaenenglobale.h"
#include "support/recordingports.h"
#include "utility/startlog.h"
#include "utility/tdatamoduletranslation.h"
#include "utility/tinidatei.h"

namespace {

// Builds a bare player that the caller owns. Without aNummer the number stays an empty string,
// which suits tests that only look at the id.
std::unique_ptr<TSpieler> NeuerSpieler(qint64 aID, const QString& aNummer = QString())
{
    auto spieler = std::make_unique<TSpieler>();
    spieler->SetID(aID);
    spieler->SetSpielernummer(aNummer);
    return spieler;
}

// The local register as a map of ids; records what the hub asks of it.
class FakeLokalesRegister : public ILokalesSpielerRegister
{
public:
    // Every hit builds a fresh object, so tests recognise a player from here by its number, not by
    // its pointer: id 61 comes back as "reg-61". Unknown ids give nullptr.
    std::unique_ptr<TSpieler> GetSpielerByID(qint64 aSpielerID) override
    {
        if (Bekannt.count(aSpielerID) == 0)
            return nullptr;
        return NeuerSpieler(aSpielerID, QStringLiteral("reg-%1").arg(aSpielerID));
    }
    bool SpielerAnlegen(const TSpieler& aSpieler, bool aOnline) override
    {
        // The call is noted before the outcome is decided, so Angelegt counts refused attempts
        // too. Only a successful call puts the id into Bekannt, where GetSpielerByID finds it
        // afterwards.
        Angelegt.push_back({aSpieler.ID(), aOnline});
        if (!AnlegenGelingt)
            return false;
        Bekannt.insert(aSpieler.ID());
        return true;
    }
    void UpdateSpieler(const TSpieler& aSpieler) override { Aktualisiert.push_back(aSpieler.ID()); }
    void UpdateSpielernummer(qint64 aSpielerID, const QString& aSpielernr, bool aOnline) override
    {
        Nummern.push_back({aSpielerID, aSpielernr, aOnline});
    }
    // Fills both containers with the single player 7. The number index holds plain pointers into
    // the list that owns the players, so both are emptied together.
    void LadeSpielerListe(TSpielerListe& aSpielerListe, TSpielerListeSNr& aSpielerListe_SNr, int,
                          ILadeFortschrittPort*) override
    {
        aSpielerListe.clear();
        aSpielerListe_SNr.clear();
        auto spieler = NeuerSpieler(7, QStringLiteral("D-7"));
        // The index entry has to be made before the next line moves the unique_ptr away. The
        // player itself stays at its address on the heap, so the stored pointer remains valid
        // after the move.
        aSpielerListe_SNr.insert(spieler->Spielernummer(), spieler.get());
        aSpielerListe.emplace(7, std::move(spieler));
    }
    QStringList LadeLaendercodes() override { return {QStringLiteral("GER"), QStringLiteral("NED")}; }
    void CheckLokaleDBSchema() override { ++SchemaPruefungen; }
    QDateTime LetzteAktualisierung() override { return LastChange; }
    void ZeitpunktLetzteAktualisierung(const QDateTime& aLastChange) override { LastChange = aLastChange; }
    // Hands out new objects on each call, in ascending id order because Temporaer is a std::map.
    std::vector<std::unique_ptr<TSpieler>> LadeTemporaereSpielerListe() override
    {
        std::vector<std::unique_ptr<TSpieler>> liste;
        for (const auto& [id, nummer] : Temporaer)
            liste.push_back(NeuerSpieler(id, nummer));
        return liste;
    }

    // One call of SpielerAnlegen: the id the player had at that moment and the online flag as
    // passed.
    struct TAnlage {
        qint64 ID;
        bool Online;
    };
    // One call of UpdateSpielernummer, with its arguments unchanged.
    struct TNummer {
        qint64 ID;
        QString Nummer;
        bool Online;
    };
    // The ids GetSpielerByID answers for. Tests fill it directly to pretend a player is stored
    // already; SpielerAnlegen adds to it.
    std::set<qint64> Bekannt;
    // Id and number of the players that LadeTemporaereSpielerListe returns. They are separate from
    // Bekannt, so an entry here does not make GetSpielerByID succeed.
    std::map<qint64, QString> Temporaer;
    // The update test relies on this start value: it expects the central query to begin one second
    // later, at 10:00:01.
    QDateTime LastChange{QDate(2024, 3, 1), QTime(10, 0)};
    int SchemaPruefungen = 0;
    bool AnlegenGelingt = true;
    std::vector<TAnlage> Angelegt;
    std::vector<qint64> Aktualisiert;
    std::vector<TNummer> Nummern;
};

// Plays the central player database. It can answer a look-up under a different id than asked,
// gives new players ids of its own and produces a chosen number of changed players.
class FakeZentralesRegister : public IZentralesSpielerRegister
{
public:
    bool IsConnected() override { return Verbunden; }
    std::unique_ptr<TSpieler> GetSpielerByID(qint64 aSpielerID) override
    {
        // Counted before the look-up, so requests without an answer count as well and a test can
        // prove that no request was made at all.
        ++Anfragen;
        const auto it = Antworten.find(aSpielerID);
        return it == Antworten.end() ? nullptr : NeuerSpieler(it->second, QStringLiteral("Z-%1").arg(it->second));
    }
    bool SpielerAnlegen(TSpieler& aSpieler) override
    {
        // The player is changed in place, and the id must be set first because the number is built
        // from it. The first player created gets id 900000 and number "Z-900000".
        aSpieler.SetID(NaechsteID++);
        aSpieler.SetSpielernummer(QStringLiteral("Z-%1").arg(aSpieler.ID()));
        return true;
    }

    // Returns AnzahlGeaendert players with ids from 1000 upwards and keeps the requested time in
    // GefragtAb for the test to check.
    std::vector<std::unique_ptr<TSpieler>> LadeAktualisierteSpieler(const QDateTime& aZeitpunkt) override
    {
        GefragtAb = aZeitpunkt;
        std::vector<std::unique_ptr<TSpieler>> liste;
        for (int i = 0; i < AnzahlGeaendert; ++i) {
            auto spieler = NeuerSpieler(1000 + i);
            // The newest timestamp sits in the middle of the list: the offsets run 0, 1, 2, 500,
            // 4, 5 and so on. A caller that took the last player's time instead of the maximum
            // would be caught, provided at least four players are returned.
            spieler->SetDBTimestamp(aZeitpunkt.addSecs(i == 3 ? 500 : i));
            liste.push_back(std::move(spieler));
        }
        return liste;
    }

    bool Verbunden = true;
    int AnzahlGeaendert = 0;
    QDateTime GefragtAb;
    int Anfragen = 0;
    // Asked id -> the id the server answers with.
    std::map<qint64, qint64> Antworten;
    qint64 NaechsteID = 900000;
};

// Records every step of the central objects' life in order.
class FakeAnbindung : public IDatenbankAnbindung
{
public:
    // Only the file name is recorded, so the expected step does not depend on where the program
    // folder lies. The returned pointer refers to a member, so the fake has to outlive the hub
    // that uses it.
    ILokalesSpielerRegister* LokalesRegister(const QString& aDatei) override
    {
        Schritte << QStringLiteral("LokalesRegister:") + QFileInfo(aDatei).fileName();
        return &Lokal;
    }
    tl::expected<void, QString> ErstelleVerbindungsmodul() override { return Schritt(QStringLiteral("ErstelleModul")); }
    tl::expected<void, QString> FreigebenVerbindungsmodul() override { return Schritt(QStringLiteral("FreigebenModul")); }
    tl::expected<void, QString> ErstelleZentraleDatenbank() override
    {
        // The flag is set whatever Schritt returns. A failure planned in Fehlschlaege therefore
        // affects only the reported result, and ZentraleDatenbank still hands out the register.
        ZentralVorhanden = true;
        return Schritt(QStringLiteral("ErstelleDatenbank"));
    }
    tl::expected<void, QString> FreigebenZentraleDatenbank() override
    {
        // As with the creation, the register is gone after this call even when the step reports a
        // failure.
        ZentralVorhanden = false;
        return Schritt(QStringLiteral("FreigebenDatenbank"));
    }
    IZentralesSpielerRegister* ZentraleDatenbank() override { return ZentralVorhanden ? &Zentral : nullptr; }

    // Common body of the four create and release calls. The name is recorded first, so a failing
    // step appears in Schritte like a successful one; a name listed in Fehlschlaege then yields an
    // error text such as "ErstelleModul gescheitert".
    tl::expected<void, QString> Schritt(const QString& aName)
    {
        Schritte << aName;
        if (Fehlschlaege.contains(aName))
            return tl::unexpected(aName + QStringLiteral(" gescheitert"));
        return {};
    }

    FakeLokalesRegister Lokal;
    FakeZentralesRegister Zentral;
    bool ZentralVorhanden = false;
    QStringList Schritte;
    QStringList Fehlschlaege;
};

// Records the default logger's lines in order.
class TZeilenMitschnitt : public TNxLogAppender
{
public:
    // Registers itself with the shared default logger, so lines are collected from construction
    // on. The object must therefore exist before the code whose lines are wanted.
    TZeilenMitschnitt() { getDefaultLogger()->addAppender(this); }
    ~TZeilenMitschnitt() override
    {
        // The logger outlives this object and must not keep a pointer to it. Appenders are removed
        // by index, so the own position is searched first, and the loop ends once it is found.
        TNxLogger* log = getDefaultLogger();
        for (int i = log->AppenderCount() - 1; i >= 0; --i) {
            if (log->getAppender(i) == this) {
                (void)log->deleteAppender(i);
                break;
            }
        }
    }
    // Only the default constructor registers with the logger; a copy would collect nothing, so
    // copying is ruled out.
    TZeilenMitschnitt(const TZeilenMitschnitt&) = delete;
    TZeilenMitschnitt& operator=(const TZeilenMitschnitt&) = delete;
    void append(const TNxLoggerMessage& aEvent) override { Zeilen << aEvent.LogMessage(); }

    // Index of the first line containing aText, -1 when none.
    int Index(const QString& aText) const
    {
        for (int i = 0; i < Zeilen.size(); ++i) {
            if (Zeilen[i].contains(aText))
                return i;
        }
        return -1;
    }

    QStringList Zeilen;
};

// Fixture for the hub tests. It builds on the program folder prepared by the base class and keeps
// the level of the default logger from leaking into other tests.
class DatenHubTest : public DomaenenTest
{
protected:
    void SetUp() override
    {
        DomaenenTest::SetUp();
        // The default logger is shared by the whole process, and creating a hub can change its
        // level, as LoggerStufenAusDenEinstellungen shows. The old level is kept here and put back
        // in TearDown.
        fAlterLevel = getDefaultLogger()->CurrentLevel();
        getDefaultLogger()->SetCurrentLevel(NXLL_TRACE);
    }
    void TearDown() override
    {
        DomaenenTest::TearDown();
        getDefaultLogger()->SetCurrentLevel(fAlterLevel);
    }

    QString Pfad(const QString& aRelativ) const { return fProgrammOrdner.filePath(aRelativ); }
    // The file is closed when the QFile goes out of scope, so its content is on disk before a
    // following TDaten::Create reads it. A failed ASSERT in here leaves only this helper; the
    // calling test runs on with the failure recorded.
    void SchreibeDatei(const QString& aRelativ, const QByteArray& aInhalt) const
    {
        QFile datei(Pfad(aRelativ));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(aInhalt);
    }

    TNxLoggerLevel fAlterLevel = NXLL_INFO;
};

TEST_F(DatenHubTest, ErstellungInDerReihenfolgeDesStarts)
{
    // Must stand before Create, because the lines to be checked are written during the creation.
    TZeilenMitschnitt zeilen;
    TDaten* daten = TDaten::Create();
    const int start = zeilen.Index(QStringLiteral("TDaten.NewInstance wird gestartet"));
    const int ini = zeilen.Index(QStringLiteral("Datei ProgIni: "));
    const int version = zeilen.Index(QStringLiteral("Dateiversion: "));
    const int zaehler = zeilen.Index(QStringLiteral("Daten Referenzzähler: 1"));
    // Index gives -1 for a missing line, so without this check a missing first line would still be
    // smaller than the next. Once start is at least 0, the rising chain below also proves that the
    // other three lines exist.
    ASSERT_GE(start, 0);
    EXPECT_LT(start, ini);
    EXPECT_LT(ini, version);
    EXPECT_LT(version, zaehler);

    // The area loggers exist, write to files of their own and take the settings' levels.
    for (TNxLogger* logger : {TDaten::DatenbankLogger(), TDaten::DatenbankLoggerLokal(), TDaten::MultiuserLogger(),
                              TDaten::KozoomLogger(), TDaten::TamberinAppLogger()}) {
        // Each area logger has to be an object apart from the default one, otherwise its level and
        // output could not be set separately.
        EXPECT_NE(logger, getDefaultLogger());
        EXPECT_EQ(logger->CurrentLevel(), NXLL_TRACE);
    }
    EXPECT_EQ(TDaten::DatenbankLogger()->ApplicationID(), QStringLiteral("Quib_DB"));
    EXPECT_EQ(TDaten::TamberinAppLogger()->ApplicationID(), QStringLiteral("Quib_TA"));

    EXPECT_EQ(daten->ProgIni(), Pfad(QStringLiteral("config/Quib.ini")));
    EXPECT_EQ(daten->KozoomIni(), Pfad(QStringLiteral("config/Kozoom.ini")));
    EXPECT_EQ(daten->ActDate(), QDate::currentDate());
    EXPECT_EQ(StartLogVerz(), Pfad(QStringLiteral("log/")));
    EXPECT_EQ(daten->NaechsteTransaktionsnummer(), 1);
    EXPECT_EQ(daten->LblBreitenInfo(), (std::array<int, 6>{55, 40, 210, 68, 210, 100}));
    EXPECT_EQ(daten->SpielModi().Count(), 5);
    EXPECT_TRUE(daten->MultiuserServer());
    EXPECT_FALSE(daten->MitDatenbank()) << "no access data in the folder";
    EXPECT_EQ(daten->Verbandsname(), QStringLiteral("Velmo"));
    EXPECT_TRUE(daten->LoginPasswort().isEmpty()) << "no password is built in";
    // The hub counts its references, as the line "Daten Referenzzähler: 1" shows. Each Create in
    // these tests is paired with one Free so that the next test starts with a new hub.
    daten->Free();
}

TEST_F(DatenHubTest, LoggerStufenAusDenEinstellungen)
{
    // Written before Create, which reads it. Level 3 of the general section becomes NXLL_WARN, and
    // level 1 of the database section becomes NXLL_DEBUG.
    SchreibeDatei(QStringLiteral("config/Quib.ini"), "[NXLOGGING]\r\nLogLevel=3\r\n[DBLOGGING]\r\nLogLevel=1\r\n");
    TDaten* daten = TDaten::Create();
    EXPECT_EQ(getDefaultLogger()->CurrentLevel(), NXLL_WARN);
    EXPECT_EQ(TDaten::DatenbankLogger()->CurrentLevel(), NXLL_DEBUG);
    // The database section applies to DatenbankLogger alone. The logger of the local database
    // follows the general level like the others.
    for (TNxLogger* logger : {TDaten::DatenbankLoggerLokal(), TDaten::MultiuserLogger(), TDaten::KozoomLogger(),
                              TDaten::TamberinAppLogger()})
        EXPECT_EQ(logger->CurrentLevel(), NXLL_WARN);
    daten->Free();
}

TEST_F(DatenHubTest, OrdnerUndDateienImProgrammordner)
{
    // The settings file is taken away first, so finding it again further down proves that the
    // creation wrote a default one.
    ASSERT_TRUE(QFile::remove(Pfad(QStringLiteral("config/Quib.ini"))));
    FakeAnbindung anbindung;
    // Has to be set before Create, because the hub asks for the local register while it is being
    // created.
    SetDatenbankAnbindung(&anbindung);
    TDaten* daten = TDaten::Create();
    const struct {
        const char* Ordner;
        QString Wert;
    } ordner[] = {
        {"config/", daten->ConfigVerz()},         {"backup/", daten->BackupVerz()},
        {"ergebnisse/", daten->ErgebnisVerz()},   {"voranmeldungen/", daten->VoranmeldungenVerz()},
        {"client/", daten->ClientVerz()},         {"", daten->ProgrammVerz()},
    };
    for (const auto& fall : ordner) {
        // cleanPath drops a trailing slash, so exactly one is appended for the comparison:
        // "config/" becomes "<folder>/config" and then "<folder>/config/". The empty entry gives
        // the program folder itself in the same form.
        EXPECT_EQ(fall.Wert, QDir::cleanPath(Pfad(QLatin1String(fall.Ordner))) + QLatin1Char('/')) << fall.Ordner;
        EXPECT_TRUE(QFileInfo(fall.Wert).isDir()) << fall.Ordner;
    }
    EXPECT_TRUE(QFileInfo::exists(Pfad(QStringLiteral("config/Quib.ini")))) << "default settings file";
    EXPECT_TRUE(QFileInfo::exists(Pfad(QStringLiteral("config/Spielmodi.xml"))));
    EXPECT_TRUE(QFileInfo(Pfad(QStringLiteral("log"))).isDir()) << "start-log folder";

    // The local register lies where the settings say, and its country codes are kept.
    EXPECT_EQ(anbindung.Schritte, QStringList{QStringLiteral("LokalesRegister:spieler.sqlite")});
    EXPECT_EQ(daten->LaenderCodes(), (QStringList{QStringLiteral("GER"), QStringLiteral("NED")}));
    daten->Free();
}

// A folder that cannot be created (a file of that name is in the way) gives a warning, and the
// start goes on.
TEST_F(DatenHubTest, OrdnerDerNichtAngelegtWerdenKannStopptNichts)
{
    // One round per folder, each with exactly one name blocked, so every warning is checked on its
    // own.
    for (const char* name : {"backup", "ergebnisse", "voranmeldungen", "client"}) {
        const QString sperre = QString::fromLatin1(name);
        // The previous round's hub has created the folders that were not blocked. They must go,
        // since a file cannot take the name of an existing folder.
        for (const char* ordner : {"backup", "ergebnisse", "voranmeldungen", "client"})
            ASSERT_TRUE(QDir(Pfad(QLatin1String(ordner))).removeRecursively());
        SchreibeDatei(sperre, "im Weg");
        // Created anew in each round, so a warning from an earlier round cannot satisfy the check.
        TLogMitschnitt log;
        TDaten* daten = TDaten::Create();
        ASSERT_NE(Daten(), nullptr) << name;
        EXPECT_TRUE(log.Enthaelt(NXLL_WARN, QStringLiteral("Verzeichnis ") + Pfad(sperre) + QLatin1Char('/')
                                                + QStringLiteral(" kann nicht angelegt werden")))
            << name;
        EXPECT_EQ(daten->SpielModi().Count(), 5) << name;
        // The first number is 1 in every round, which shows that each Create after a Free builds a
        // fresh hub and does not go on with the old one's counter.
        EXPECT_EQ(daten->GetTransaktionsnummer(), 1) << name;
        daten->Free();
        // Clears the way again, so the next round has only its own name blocked.
        ASSERT_TRUE(QFile::remove(Pfad(sperre)));
    }
    // Even without a config folder the hub starts, with default settings.
    ASSERT_TRUE(QDir(Pfad(QStringLiteral("config"))).removeRecursively());
    // With a plain file called "config", the settings file beneath it can be neither read nor
    // written, so the values checked below can only be defaults.
    SchreibeDatei(QStringLiteral("config"), "im Weg");
    TDaten* daten = TDaten::Create();
    EXPECT_TRUE(daten->MultiuserServer());
    EXPECT_EQ(daten->SpielModi().Count(), 5);
    daten->Free();
}

TEST_F(DatenHubTest, StartlogEinesFruherenTagesWirdBeiseitegelegt)
{
    const QDate gestern = QDate::currentDate().addDays(-1);
    // The rotated name carries the day of the log's last change, not the day of the start: a log
    // last written on 4 March 2024 becomes "log/start_04.03.2024.log".
    const QString rotiert = QStringLiteral("log/start_") + gestern.toString(QStringLiteral("dd.MM.yyyy"))
                            + QStringLiteral(".log");
    // Puts a start log with a chosen modification time in place. The time matters because the test
    // varies only that, never the content.
    const auto schreibeStartLog = [this](const QDateTime& aZeit) {
        ASSERT_TRUE(QDir(Pfad(QString())).mkpath(QStringLiteral("log")));
        QFile datei(Pfad(QStringLiteral("log/start.log")));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write("alt\n");
        // Buffered data must be written out before the time is set; a later write would move the
        // modification time back to now.
        ASSERT_TRUE(datei.flush());
        ASSERT_TRUE(datei.setFileTime(aZeit, QFileDevice::FileModificationTime));
    };

    schreibeStartLog(QDateTime(gestern, QTime(23, 0)));
    // The creation alone does the rotation, so the hub can be released at once.
    TDaten::Create()->Free();
    EXPECT_FALSE(QFileInfo::exists(Pfad(QStringLiteral("log/start.log"))));
    EXPECT_TRUE(QFileInfo::exists(Pfad(rotiert)));

    // A start log of today stays; so does one whose rotated name is taken already.
    for (const QDateTime& zeit : {QDateTime::currentDateTime(), QDateTime(gestern, QTime(8, 0))}) {
        // The second round uses yesterday again, and the rotated file of that day still exists
        // from the step above. Its name is taken, so both files have to survive.
        schreibeStartLog(zeit);
        TDaten::Create()->Free();
        EXPECT_TRUE(QFileInfo::exists(Pfad(QStringLiteral("log/start.log"))));
        EXPECT_TRUE(QFileInfo::exists(Pfad(rotiert)));
        // Removed so that the next round writes its own log from scratch.
        ASSERT_TRUE(QFile::remove(Pfad(QStringLiteral("log/start.log"))));
    }
}

TEST_F(DatenHubTest, SpielerNachIDUndNummer)
{
    TDaten* daten = TDaten::Create();
    // The hub takes over the player and returns a plain pointer to it, which the test uses to
    // compare identities until the hub is released.
    TSpieler* erster = daten->AddSpieler(NeuerSpieler(11, QStringLiteral("ne-0001")));
    TSpieler* dritter = daten->AddSpieler(NeuerSpieler(13, QStringLiteral("ne-0003")));
    auto mitAlterID = NeuerSpieler(20);
    // Player 20 remembers an earlier id. The look-up by 1700000000 further down must lead to this
    // same object.
    mitAlterID->SetTemporaerIDs({1700000000});
    TSpieler* umbenannt = daten->AddSpieler(std::move(mitAlterID));

    EXPECT_EQ(daten->GetSpielerByID(11), erster);
    EXPECT_EQ(daten->GetSpielerByID(1700000000), umbenannt) << "an id it had while only local";
    EXPECT_EQ(daten->GetSpielerByID(99), nullptr);
    EXPECT_EQ(daten->GetSpielerBySpielerNr(QStringLiteral("ne-0003")), dritter);
    EXPECT_EQ(daten->GetSpielerBySpielerNr(QStringLiteral("ne-0002")), nullptr);
    // The lowest free number is given, not the highest plus one: ne-0001 and ne-0003 are in use,
    // so the gap ne-0002 comes next.
    EXPECT_EQ(daten->GetNeueSpielernummer(), QStringLiteral("ne-0002"));
    EXPECT_EQ(daten->AddSpieler(NeuerSpieler(11)), erster) << "a known id keeps its player";

    // A number change moves the second index.
    erster->SetSpielernummer(QStringLiteral("D-11"));
    // The player already carries D-11 at this point, so the old number has to be passed along for
    // the outdated index entry to be found.
    daten->SpielernummerGeaendert(erster, QStringLiteral("ne-0001"));
    EXPECT_EQ(daten->GetSpielerBySpielerNr(QStringLiteral("D-11")), erster);
    EXPECT_EQ(daten->GetSpielerBySpielerNr(QStringLiteral("ne-0001")), nullptr);
    // With ne-0001 given up, the search for the lowest free number arrives there again.
    EXPECT_EQ(daten->GetNeueSpielernummer(), QStringLiteral("ne-0001"));
    daten->Free();
}

TEST_F(DatenHubTest, SpielerAusDerZentralenDatenbank)
{
    FakeAnbindung anbindung;
    anbindung.ZentralVorhanden = true;
    // Three cases: 50 is answered as itself, 60 as 61, which the local register knows, and 70 as
    // 71, which it does not.
    anbindung.Zentral.Antworten = {{50, 50}, {60, 61}, {70, 71}};
    anbindung.Lokal.Bekannt = {61};
    SetDatenbankAnbindung(&anbindung);
    TDaten* daten = TDaten::Create();

    // A central register is present here, but the hub does not yet count the server as online. The
    // request counter below confirms that it was not asked.
    EXPECT_EQ(daten->GetSpielerByID(50), nullptr) << "the server is not reachable";
    EXPECT_EQ(anbindung.Zentral.Anfragen, 0);

    // From here on an id missing in the hub's own list is looked up on the server.
    daten->SetDBServerOnline(true);
    TSpieler* neu = daten->GetSpielerByID(50);
    ASSERT_NE(neu, nullptr);
    // The answer is kept in the list as well as stored in the local register, and stored with the
    // online flag since it came from the server.
    EXPECT_EQ(daten->SpielerListe().count(50), 1u);
    EXPECT_EQ(anbindung.Lokal.Angelegt.back().ID, 50);
    EXPECT_TRUE(anbindung.Lokal.Angelegt.back().Online);

    // Answered under another id the register knows: the register's player, nothing indexed.
    TSpieler* register61 = daten->GetSpielerByID(60);
    ASSERT_NE(register61, nullptr);
    EXPECT_EQ(register61->ID(), 61);
    // The prefix "reg-" shows whose object this is: the server's answer would have carried "Z-61".
    EXPECT_EQ(register61->Spielernummer(), QStringLiteral("reg-61"));
    EXPECT_EQ(daten->SpielerListe().count(61), 0u);

    // Answered under another id the register does not know: stored and indexed under it.
    TSpieler* neu71 = daten->GetSpielerByID(70);
    ASSERT_NE(neu71, nullptr);
    EXPECT_EQ(daten->GetSpielerBySpielerNr(QStringLiteral("Z-71")), neu71);

    daten->Einstellungen().SetOstrabelEdition(true);
    EXPECT_EQ(daten->GetSpielerByID(80), nullptr);
    daten->Free();
}

// New local players take the wall-clock second as id; several in one second stay distinct.
TEST_F(DatenHubTest, NeueLokaleSpielerBekommenVerschiedeneIDs)
{
    FakeAnbindung anbindung;
    SetDatenbankAnbindung(&anbindung);
    TDaten* daten = TDaten::Create();
    const QDateTime jetzt = QDateTime::currentDateTime();
    // The local date and time are read as if they were UTC, matching ids made from the wall clock.
    // At 10:00 in a zone one hour ahead of UTC this gives 3600 more than the true epoch seconds.
    const qint64 sekunde = QDateTime(jetzt.date(), jetzt.time(), Qt::UTC).toSecsSinceEpoch();
    // The register holds a player of this very second already (a quick restart).
    anbindung.Lokal.Bekannt.insert(sekunde + 1);

    std::set<qint64> ids;
    for (int i = 0; i < 5; ++i) {
        // The id -1 stands for a player that has none yet, so the hub has to choose one.
        TSpieler* spieler = daten->NeuenSpielerAnlegen(NeuerSpieler(-1, QStringLiteral("ne-%1").arg(i)), -1);
        ASSERT_NE(spieler, nullptr);
        // Only a lower limit can be checked, because the clock may move on during the loop. The
        // second that the register already holds must be skipped in any case.
        EXPECT_GE(spieler->ID(), sekunde);
        EXPECT_NE(spieler->ID(), sekunde + 1);
        EXPECT_EQ(daten->GetSpielerByID(spieler->ID()), spieler);
        ids.insert(spieler->ID());
    }
    // A set drops duplicates, so five entries mean five different ids. The hub's list and the
    // register must have grown by the same five.
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_EQ(daten->SpielerListe().size(), 5u);
    ASSERT_EQ(anbindung.Lokal.Angelegt.size(), 5u);
    EXPECT_FALSE(anbindung.Lokal.Angelegt[0].Online);

    // A player of a tournament file keeps its id; one the register knows is not stored again.
    anbindung.Lokal.Bekannt.insert(4711);
    TSpieler* ausDatei = daten->NeuenSpielerAnlegen(NeuerSpieler(4711, QStringLiteral("D-4711")), 4711);
    EXPECT_EQ(ausDatei->ID(), 4711);
    // Still five: id 4711 was known to the register, so no sixth SpielerAnlegen call was made.
    EXPECT_EQ(anbindung.Lokal.Angelegt.size(), 5u);
    daten->Free();
}

TEST_F(DatenHubTest, NeuerSpielerWirdZentralAngelegt)
{
    FakeAnbindung anbindung;
    anbindung.ZentralVorhanden = true;
    SetDatenbankAnbindung(&anbindung);
    TDaten* daten = TDaten::Create();
    // Creating a player centrally is tested with the database switched on and the server online.
    // The look-up test above sets only the online flag.
    daten->SetMitDatenbank(true);
    daten->SetDBServerOnline(true);

    TSpieler* spieler = daten->NeuenSpielerAnlegen(NeuerSpieler(-1, QStringLiteral("ne-0001")), -1);
    ASSERT_NE(spieler, nullptr);
    // The fallback avoids calling front() on an empty list. Should no temporary id have been kept,
    // the look-up by lokaleID below fails as a check, not as a crash.
    const qint64 lokaleID = spieler->TemporaerIDs().empty() ? -1 : spieler->TemporaerIDs().front();
    EXPECT_EQ(spieler->ID(), 900000);
    // After the central creation the player must be reachable by its new number and id, and the
    // provisional number must be gone from the index.
    EXPECT_EQ(daten->GetSpielerBySpielerNr(QStringLiteral("Z-900000")), spieler);
    EXPECT_EQ(daten->GetSpielerBySpielerNr(QStringLiteral("ne-0001")), nullptr);
    EXPECT_EQ(daten->GetSpielerByID(900000), spieler);
    EXPECT_EQ(daten->GetSpielerByID(lokaleID), spieler) << "the local id still finds the player";
    // The register is told the new number exactly once, so its row does not keep the provisional
    // one.
    ASSERT_EQ(anbindung.Lokal.Nummern.size(), 1u);
    EXPECT_EQ(anbindung.Lokal.Nummern[0].Nummer, QStringLiteral("Z-900000"));
    EXPECT_TRUE(anbindung.Lokal.Nummern[0].Online);
    daten->Free();
}

TEST_F(DatenHubTest, SpielerlisteUndAbgleichMitDemRegister)
{
    FakeAnbindung anbindung;
    SetDatenbankAnbindung(&anbindung);
    TDaten* daten = TDaten::Create();
    // No progress receiver is passed; the fake register ignores that argument.
    daten->LadeSpielerListe(nullptr);
    ASSERT_NE(daten->GetSpielerBySpielerNr(QStringLiteral("D-7")), nullptr);
    // Both look-ups have to end at the same object, because the number index only points into the
    // list that owns the players.
    EXPECT_EQ(daten->GetSpielerByID(7), daten->GetSpielerBySpielerNr(QStringLiteral("D-7")));

    TSpielerListe andere;
    andere.emplace(3, NeuerSpieler(3));
    andere.emplace(4, NeuerSpieler(4));
    daten->SyncLokaleSpielerdatenbank(andere);
    // Compared as sets, since only the players handed over matter and not the order in which the
    // list is walked.
    EXPECT_EQ(std::set<qint64>(anbindung.Lokal.Aktualisiert.begin(), anbindung.Lokal.Aktualisiert.end()),
              (std::set<qint64>{3, 4}));
    daten->Free();
}

TEST_F(DatenHubTest, LokaleSpielerdatenbankAktualisieren)
{
    FakeAnbindung anbindung;
    // Neither SetMitDatenbank nor SetDBServerOnline is called in this test; a connected central
    // register is enough for the update.
    anbindung.ZentralVorhanden = true;
    anbindung.Zentral.AnzahlGeaendert = 120;
    anbindung.Lokal.Temporaer = {{1700000001, QStringLiteral("ne-0001")}};
    SetDatenbankAnbindung(&anbindung);
    TDaten* daten = TDaten::Create();
    // The same player exists in the hub and in the register's temporary list. The end of the test
    // checks that the hub's object follows the change too.
    TSpieler* lokal = daten->AddSpieler(NeuerSpieler(1700000001, QStringLiteral("ne-0001")));

    QStringList memo;
    QStringList status;
    std::vector<int> positionen;
    int verarbeitet = 0;
    TStartFortschritt fortschritt;
    fortschritt.Memo = [&memo](const QString& aZeile) { memo << aZeile; };
    fortschritt.Status = [&status](const QString& aText) { status << aText; };
    // Only the position is kept; the other three arguments are not part of this check.
    fortschritt.Fortschritt = [&positionen](int, int, int aPosition) { positionen.push_back(aPosition); };
    fortschritt.Verarbeiten = [&verarbeitet]() { ++verarbeitet; };
    daten->AktualisiereLokaleSpielerDB(fortschritt);

    // One second after the register's last change at 10:00:00, so changes carrying exactly that
    // time are not asked for again.
    const QDateTime ab(QDate(2024, 3, 1), QTime(10, 0, 1));
    EXPECT_EQ(anbindung.Lokal.SchemaPruefungen, 1);
    EXPECT_EQ(anbindung.Zentral.GefragtAb, ab);
    EXPECT_EQ(memo, (QStringList{QStringLiteral("Lokale SpielerDB-Datum:   01.03.2024 10:00:01"), QString(),
                                 QStringLiteral("120 neue/aktualisierte Spieler aus der Onlinedatenbank geladen."),
                                 QStringLiteral("120 Spieler in der lokalen Datenbank aktualisiert"),
                                 QStringLiteral("1 neue Spieler in der lokalen Datenbank gefunden."),
                                 QStringLiteral("Lokale Spielerdatenbank aktualisiert.")}));
    // The 120 central changes, then the row of the player created centrally, re-keyed.
    ASSERT_EQ(anbindung.Lokal.Aktualisiert.size(), 121u);
    EXPECT_EQ(anbindung.Lokal.Aktualisiert.back(), 900000);
    EXPECT_EQ(positionen.front(), 0);
    EXPECT_EQ(positionen.back(), 120);
    // The sum is 1 for the start, 12 for the positions 10 to 120 and 1 for the end, which reports
    // 120 a second time.
    EXPECT_EQ(positionen.size(), 14u) << "start, every tenth player, end";
    // A status text comes after every 50 players, so 120 players give two. The empty text at the
    // end clears the display.
    EXPECT_EQ(status, (QStringList{QStringLiteral("50 von 120 Spielern in der lokalen Datenbank aktualisiert"),
                                   QStringLiteral("100 von 120 Spielern in der lokalen Datenbank aktualisiert"),
                                   QString()}));
    EXPECT_EQ(verarbeitet, 2);
    // The fourth changed player is the newest, 500 seconds after the query time: 10:00:01 becomes
    // 10:08:21. The last player, at 119 seconds, must not decide.
    EXPECT_EQ(anbindung.Lokal.LastChange, ab.addSecs(500)) << "the newest change taken over";

    // The local player was created centrally and moved to its new number.
    EXPECT_EQ(lokal->Spielernummer(), QStringLiteral("Z-900000"));
    EXPECT_EQ(daten->GetSpielerBySpielerNr(QStringLiteral("Z-900000")), lokal);
    ASSERT_EQ(anbindung.Lokal.Nummern.size(), 1u);
    EXPECT_TRUE(anbindung.Lokal.Nummern[0].Online);
    daten->Free();
}

TEST_F(DatenHubTest, DisziplinNachBezeichnung)
{
    TDaten* daten = TDaten::Create();
    EXPECT_EQ(daten->GetDisziplin(QStringLiteral("OD")), nullptr) << "no tournament";
    daten->SetTurnier(std::make_unique<TTurnier>());
    // The slots are filled from high to low, so B1 in slot 20 is entered before B1 in slot 14. A
    // search by order of entry would return the wrong one.
    for (int slot : {20, 14, 3}) {
        auto disziplin = std::make_unique<TDisziplin>();
        disziplin->SetID(slot);
        disziplin->SetBezeichnung(slot == 3 ? QStringLiteral("OD") : QStringLiteral("B1"));
        daten->Turnier()->SetDisziplin(slot, std::move(disziplin));
    }
    EXPECT_EQ(daten->GetDisziplin(QStringLiteral("B1")), daten->Turnier()->Disziplin(14)) << "the lower slot";
    EXPECT_EQ(daten->GetDisziplin(QStringLiteral("OD")), daten->Turnier()->Disziplin(3));
    EXPECT_EQ(daten->GetDisziplin(QStringLiteral("od")), nullptr) << "exact text";
    daten->Free();
}

TEST_F(DatenHubTest, TischeHaltenUndFinden)
{
    TDaten* daten = TDaten::Create();
    // The first argument is the table number, the second the id. Ids are kept as given, while a
    // number may be changed on adding.
    TTisch* eins = daten->AddTisch(std::make_unique<TTisch>(1, 10));
    TTisch* zwei = daten->AddTisch(std::make_unique<TTisch>(2, 20));
    TTisch* zweiteZwei = daten->AddTisch(std::make_unique<TTisch>(2, 30));
    EXPECT_EQ(daten->GetTischByID(20), zwei);
    EXPECT_EQ(daten->GetTischByID(30), zweiteZwei);
    EXPECT_EQ(daten->GetTischByNummer(2), zwei);
    // A number in use is never given twice: the later table takes the next free number.
    EXPECT_EQ(zweiteZwei->Tischnummer(), 3);
    EXPECT_EQ(daten->GetTischByNummer(3), zweiteZwei);
    EXPECT_EQ(daten->GetTischByNummer(9), nullptr);
    EXPECT_EQ(daten->GetTischByID(99), nullptr);

    // The history stores a pointer to this local object, so the game has to exist until the hub is
    // released at the end of the test.
    TSpiel spiel;
    daten->AddSpielTischHistorie(1, &spiel);
    daten->AddSpielTischHistorie(9, &spiel); // no such table: nothing happens
    EXPECT_EQ(eins->TischHistorie(), std::vector<TSpiel*>{&spiel});

    daten->SetBevorzugterTisch(zwei, true);
    // Repeated on purpose: marking a preferred table twice must not enter it twice.
    daten->SetBevorzugterTisch(zwei, true);
    EXPECT_EQ(daten->BevorzugteTische(), std::vector<TTisch*>{zwei});
    // Removing a table must also take it off the preferred list, which would otherwise point to a
    // table the hub no longer has. From here on zwei is not used again.
    daten->RemoveTisch(zwei);
    EXPECT_TRUE(daten->BevorzugteTische().empty());
    EXPECT_EQ(daten->GetTischByNummer(2), nullptr);
    // The tables with the numbers 1 and 3 remain; the gap at 2 is not closed by renumbering.
    EXPECT_EQ(daten->TischListe().size(), 2u);
    daten->Free();
}

TEST_F(DatenHubTest, WarnzeitenMitVorzeichenUndSofortGespeichert)
{
    TDaten* daten = TDaten::Create();
    // One number carries both time and state: a switched-off warning of 20 reads as -20. Zero has
    // no sign, so for it the two states read the same.
    const struct {
        int Zeit;
        bool Aktiv;
        int Erwartet;
    } faelle[] = {{20, true, 20}, {20, false, -20}, {0, true, 0}, {0, false, 0}};
    for (const auto& fall : faelle) {
        daten->SetWarnZeit1(4, 0, fall.Zeit, fall.Aktiv);
        daten->SetWarnZeit2(4, 3, fall.Zeit, fall.Aktiv);
        EXPECT_EQ(daten->GetWarnZeit1(4, 0), fall.Erwartet);
        EXPECT_EQ(daten->GetWarnZeit2(4, 3), fall.Erwartet);
    }
    daten->SetWarnZeit1(2, 1, 50, true);
    // The file is read while the hub is still alive, which proves that the setter itself saves and
    // does not leave it to the release.
    const auto ini = TIniDatei::Laden(daten->ProgIni());
    ASSERT_TRUE(ini.has_value());
    // In the file, time and state are separate keys, so the time is stored without a sign. The
    // defaults 0 and false differ from the expected values, so a missing key would fail the test.
    EXPECT_EQ(ini->LeseInteger(QStringLiteral("WARNUNGEN"), QStringLiteral("HDProfiKOStufe1"), 0), 50);
    EXPECT_TRUE(ini->LeseBool(QStringLiteral("WARNUNGEN"), QStringLiteral("HDProfiKOStufe1Aktiv"), false));
    daten->Free();
}

TEST_F(DatenHubTest, TransaktionsnummernNachWiederherstellung)
{
    TDaten* daten = TDaten::Create();
    EXPECT_EQ(daten->GetTransaktionsnummer(), 1);
    // The value set is the last number used, not the next one: after 41 the hub hands out 42, and
    // no number occurs twice after a restore.
    daten->SetTransaktionsnummer(41);
    EXPECT_EQ(daten->AktuelleTransaktionsnummer(), 41);
    EXPECT_EQ(daten->GetTransaktionsnummer(), 42);
    EXPECT_EQ(daten->NaechsteTransaktionsnummer(), 43);
    daten->Free();
}

TEST_F(DatenHubTest, WorkerStartenMitNamenTimerUndParametern)
{
    TAufrufProtokoll protokoll;
    RecordingWorkerBus bus(QStringLiteral("Bus"), protokoll);
    // Set before the hub starts its workers, so each start ends in the recording bus and no real
    // thread runs.
    SetWorkerBus(&bus);
    TLogMitschnitt log;
    TDaten* daten = TDaten::Create();
    daten->StarteUploadThread();
    daten->StarteStatusWorker();
    daten->StarteBackgroundWorker();
    daten->StarteDatenbankWorker();
    daten->StarteKozoomWorkerV2(QStringLiteral("k"), QStringLiteral("t"), QStringLiteral("u"), 2);
    daten->StarteTamberinWorker(QStringLiteral("https://app"));
    daten->StarteMultiuserClient(QStringLiteral("10.0.0.5"), 1406);

    // Expected starts in the order of the calls above; the comparison goes by index, so both
    // orders must agree.
    const struct {
        const char* Task;
        TWorkerArt Art;
        int TimerID;
        int Intervall;
    } erwartet[] = {
        {"Upload", TWorkerArt::ErgebnisUpload, 3, 5000},     {"Status", TWorkerArt::StatusWorker, 2, 10000},
        {"Background", TWorkerArt::BackgroundWorker, 0, 0},  {"Datenbank", TWorkerArt::DatenbankWorker, 1, 5000},
        {"Kozoom", TWorkerArt::KozoomWorkerV2, 1, 1000},     {"Tamberin", TWorkerArt::TamberinAppWorker, 1, 1000},
        {"Multiuser", TWorkerArt::MultiuserClient, 1, 30000},
    };
    // An ASSERT because the loop reads bus.Starts by the length of the table; with fewer recorded
    // starts it would run past the end.
    ASSERT_EQ(bus.Starts.size(), std::size(erwartet));
    for (std::size_t i = 0; i < std::size(erwartet); ++i) {
        EXPECT_EQ(bus.Starts[i].Task, QLatin1String(erwartet[i].Task));
        EXPECT_EQ(bus.Starts[i].Art, erwartet[i].Art) << erwartet[i].Task;
        EXPECT_EQ(bus.Starts[i].TimerID, erwartet[i].TimerID) << erwartet[i].Task;
        EXPECT_EQ(bus.Starts[i].TimerIntervallMs, erwartet[i].Intervall) << erwartet[i].Task;
    }
    // Counted from zero, index 4 is the Kozoom worker, 5 Tamberin and 6 the multiuser client.
    // Their call arguments must arrive as named parameters.
    EXPECT_EQ(bus.Starts[4].Parameter.value(QStringLiteral("Token")).toString(), QStringLiteral("t"));
    EXPECT_EQ(bus.Starts[4].Parameter.value(QStringLiteral("Type")).toInt(), 2);
    EXPECT_EQ(bus.Starts[5].Parameter.value(QStringLiteral("URL")).toString(), QStringLiteral("https://app"));
    EXPECT_EQ(bus.Starts[6].Parameter.value(QStringLiteral("Server")).toString(), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(bus.Starts[6].Parameter.value(QStringLiteral("Port")).toInt(), 1406);
    EXPECT_TRUE(log.Enthaelt(NXLL_TRACE, QStringLiteral("Funktion TDaten.StarteKozoomWorkerV2 wird gestartet.")));
    EXPECT_TRUE(log.Enthaelt(NXLL_TRACE, QStringLiteral("Funktion TDaten.StarteKozoomWorkerV2 wird beendet.")));
    daten->Free();
}

// A stop waits a bounded time; a worker that does not end is logged and left behind, and the
// hub's last release (which stops the database worker) still finishes.
TEST_F(DatenHubTest, WorkerStoppenWartetBegrenzt)
{
    TAufrufProtokoll protokoll;
    RecordingWorkerBus bus(QStringLiteral("Bus"), protokoll);
    SetWorkerBus(&bus);
    TLogMitschnitt log;
    TDaten* daten = TDaten::Create();
    daten->StarteBackgroundWorker();
    daten->StarteDatenbankWorker();
    daten->StarteMultiuserServer();
    // Makes the bus treat the database worker as one that does not end when it is stopped.
    bus.Haengend.insert(QString(WorkerTaskDatenbank));

    daten->StoppeKozoomWorker(); // not running: left alone
    daten->StoppeBackgroundWorker();
    daten->StoppeMultiuserServer();
    EXPECT_FALSE(bus.IstGestartet(WorkerTaskBackground));
    EXPECT_FALSE(bus.IstGestartet(WorkerTaskMultiuser));
    // Drops the entries of the starts and stops so far, so that only what the release does is left
    // to compare.
    protokoll.Clear();

    daten->Free();
    EXPECT_EQ(Daten(), nullptr);
    // One entry only: the other two workers had already ended and are not stopped again. The
    // number in it is the limit of the wait.
    EXPECT_EQ(protokoll.Eintraege(),
              QStringList{QStringLiteral("Bus.Stoppe(Datenbank,%1)").arg(TDaten::WorkerStoppWartezeitMs)});
    EXPECT_TRUE(log.Enthaelt(NXLL_WARN, QStringLiteral("Task Datenbank hat sich nach")));
    EXPECT_FALSE(log.IrgendwoEnthalten(QStringLiteral("Task Kozoom")));
}

TEST_F(DatenHubTest, InitDBMeldetDenZustand)
{
    FakeAnbindung anbindung;
    SetDatenbankAnbindung(&anbindung);
    TDaten* daten = TDaten::Create();
    QStringList memo;
    const auto schreibe = [&memo](const QString& aZeile) { memo << aZeile; };

    // First of three states: no database in use, then one that connects, then one that exists
    // without a connection.
    daten->InitDB(schreibe);
    EXPECT_EQ(memo, (QStringList{QStringLiteral("Keine Datenbank vorhanden."),
                                 QStringLiteral("Datenbankunterstützung deaktiviert.")}));
    EXPECT_FALSE(daten->MitDatenbank());

    memo.clear();
    // The fake begins without a central register. The test sets only this flag and leaves its
    // creation to the hub.
    daten->SetMitDatenbank(true);
    daten->InitDB(schreibe);
    EXPECT_EQ(memo, QStringList{QStringLiteral("Verbindung mit Quib-Datenbank hergestellt.")});
    EXPECT_TRUE(daten->DatenbankAktiv());

    memo.clear();
    // The register object is still there but reports no connection, which must also switch off the
    // support that was active a moment ago.
    anbindung.Zentral.Verbunden = false;
    daten->InitDB(schreibe);
    EXPECT_EQ(memo, (QStringList{QStringLiteral("Verbindung mit Quib-Datenbank konnte nicht hergestellt werden."),
                                 QStringLiteral("Datenbankunterstützung deaktiviert.")}));
    EXPECT_FALSE(daten->DatenbankAktiv());
    daten->Free();
}

// The reachability test of the reset is a TCP connect to the database port with a bounded wait.
TEST_F(DatenHubTest, ResetDBConnectionPrueftDenDatenbankport)
{
    FakeAnbindung anbindung;
    anbindung.ZentralVorhanden = true;
    SetDatenbankAnbindung(&anbindung);
    TLogMitschnitt log;
    TDaten* daten = TDaten::Create();
    // Removes the step recorded during Create, so the list holds only what the reset does.
    anbindung.Schritte.clear();

    QTcpServer server;
    // Without a port given, the system picks a free one. This avoids clashes with a database
    // running on the test machine; the number is read back below.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    daten->Zugangsdaten().SetPostgreSQLServer(QStringLiteral("127.0.0.1"));
    daten->Zugangsdaten().SetPostgreSQLPort(server.serverPort());

    EXPECT_TRUE(daten->ResetDBConnection());
    // The database goes before the module it was made with, and the rebuild runs the other way
    // round.
    EXPECT_EQ(anbindung.Schritte, (QStringList{QStringLiteral("FreigebenDatenbank"), QStringLiteral("FreigebenModul"),
                                               QStringLiteral("ErstelleModul"), QStringLiteral("ErstelleDatenbank")}));

    // A failed step is logged and the next one still runs; the last one decides.
    anbindung.Schritte.clear();
    anbindung.Fehlschlaege = {QStringLiteral("FreigebenModul")};
    EXPECT_TRUE(daten->ResetDBConnection());
    // All four steps again, although the second one failed; the result was still true because the
    // final creation succeeded.
    EXPECT_EQ(anbindung.Schritte.size(), 4);
    EXPECT_TRUE(log.Enthaelt(NXLL_ERROR, QStringLiteral("Fehler beim freigeben des DatenbankModuls")));
    anbindung.Fehlschlaege = {QStringLiteral("ErstelleDatenbank")};
    EXPECT_FALSE(daten->ResetDBConnection());

    // The test database is probed when it is in use; a port nobody listens on is unreachable
    // and leaves the database objects untouched.
    anbindung.Fehlschlaege.clear();
    anbindung.Schritte.clear();
    // Has to be read before close, because a server that no longer listens reports port 0.
    const quint16 geschlossen = server.serverPort();
    server.close();
    daten->Zugangsdaten().SetPostgreSQLTestDBServer(QStringLiteral("127.0.0.1"));
    daten->Zugangsdaten().SetPostgreSQLTestDBPort(geschlossen);
    // From here the reset must use the address and port of the test database, which are the ones
    // set just above.
    daten->SetTestDatenbank(true);
    EXPECT_FALSE(daten->ResetDBConnection());
    EXPECT_TRUE(anbindung.Schritte.isEmpty());
    EXPECT_TRUE(log.Enthaelt(NXLL_ERROR, QStringLiteral("Adresse 127.0.0.1 ist nicht erreichbar.")));
    daten->Free();
}

TEST_F(DatenHubTest, SprachwechselLiestTexteNeu)
{
    TDataModuleTranslation modul;
    // Connects the translation module with the hub's language handling; SetSprache below is then
    // the only trigger the test needs.
    VerbindeSprachwechsel(modul);
    TLogMitschnitt log;
    TDaten* daten = TDaten::Create();
    daten->SetTurnier(std::make_unique<TTurnier>());
    TAufrufProtokoll protokoll;
    auto disziplin = std::make_unique<TDisziplin>();
    disziplin->SetID(0);
    // The frame gets the plain pointer while the unique_ptr still holds the discipline. Moving it
    // into the tournament later does not change its address.
    RecordingFrame frame(QStringLiteral("Frame0"), protokoll, disziplin.get());
    disziplin->SetFrame(&frame);
    daten->Turnier()->SetDisziplin(0, std::move(disziplin));

    const struct {
        TSprache Sprache;
        const char* Zeile; // nullptr: no line
    } faelle[] = {
        {TSprache::Englisch, "Sprache geändert auf Englisch"},
        {TSprache::Franzoesisch, "Sprache geändert auf Französisch"},
        {TSprache::Niederlaendisch, nullptr},
        {TSprache::Deutsch, "Sprache geändert auf Deutsch"},
    };
    for (const auto& fall : faelle) {
        protokoll.Clear();
        // For the case without a line the text cannot be searched for, so the number of info lines
        // before and after is compared.
        const int infoVorher = log.Anzahl(NXLL_INFO);
        modul.SetSprache(fall.Sprache);
        const int nummer = static_cast<int>(fall.Sprache);
        EXPECT_EQ(daten->Sprache(), nummer);
        EXPECT_EQ(modul.siLang_DataModuleTranslation().Sprache(), fall.Sprache);
        // Exactly one entry: each switch has the discipline's frame translated once.
        EXPECT_EQ(protokoll.Eintraege(), QStringList{QStringLiteral("Frame0.Translate()")}) << nummer;
        if (fall.Zeile)
            EXPECT_TRUE(log.Enthaelt(NXLL_INFO, QString::fromUtf8(fall.Zeile)));
        else
            EXPECT_EQ(log.Anzahl(NXLL_INFO), infoVorher) << "Dutch is switched without a line";
        // Read anew in each round, so the language must have been saved at the switch itself.
        const auto ini = TIniDatei::Laden(daten->ProgIni());
        ASSERT_TRUE(ini.has_value());
        EXPECT_EQ(ini->LeseInteger(QStringLiteral("LANGUAGE"), QStringLiteral("Language"), 0), nummer);
    }

    // The same language again is no change; without a tournament only the setting follows.
    protokoll.Clear();
    // German was the last case of the loop, so this call changes nothing and the frame must not be
    // translated again.
    modul.SetSprache(TSprache::Deutsch);
    EXPECT_TRUE(protokoll.Eintraege().isEmpty());
    // Releases the tournament together with its discipline. The following switch must cope without
    // either and still update the hub's setting.
    daten->SetTurnier(nullptr);
    modul.SetSprache(TSprache::Englisch);
    EXPECT_EQ(daten->Sprache(), 2);
    daten->Free();
}

} // namespace
