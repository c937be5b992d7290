// A player created on this computer reaches the central register through a queued action 200:
// the data hub finds it under the id it is filed under, gives it the central id and number, and
// the local register's row follows. Real pieces throughout: the data hub, the SQLite register
// made from the repository's schema and the test server.

#include "pgspielerregisterfixture.h"

#include <QFile>
#include <QTemporaryDir>

#include "db/tdatenbanklokal.h"
#include "model/tdatenbankaktion.h"
#include "model/tspieler.h"
#include "model/tzugangsdaten.h"
#include "support/domaenenglobale.h"

namespace {

// Creates the register file from the repository's schema.
void ErstelleRegister(const QString& aDatei)
{
    QFile schema(QStringLiteral(QUIB_SCHEMA_DIR "/spieler_register.sql"));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    QString text;
    for (const QString& zeile : QString::fromUtf8(schema.readAll()).split(QLatin1Char('\n')))
        if (!zeile.trimmed().startsWith(QLatin1String("--")))
            text += zeile + QLatin1Char('\n');
    const QString name = QStringLiteral("schema_") + NeueTestKennung();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(aDatei);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        for (const QString& teil : text.split(QLatin1Char(';'))) {
            if (!teil.trimmed().isEmpty()) {
                ASSERT_TRUE(query.exec(teil.trimmed())) << query.lastError().text().toStdString();
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
}

// The database layer as the data hub sees it: the real register and the real central object.
class Anbindung : public IDatenbankAnbindung
{
public:
    Anbindung(QString aDatei, TPostgreSQLDatenbank* aZentral) : fDatei(std::move(aDatei)), fZentral(aZentral) {}
    ILokalesSpielerRegister* LokalesRegister(const QString&) override { return TDatenbankLokal::NewInstance(fDatei); }
    tl::expected<void, QString> ErstelleVerbindungsmodul() override { return {}; }
    tl::expected<void, QString> FreigebenVerbindungsmodul() override { return {}; }
    tl::expected<void, QString> ErstelleZentraleDatenbank() override { return {}; }
    tl::expected<void, QString> FreigebenZentraleDatenbank() override { return {}; }
    IZentralesSpielerRegister* ZentraleDatenbank() override { return fZentral; }

private:
    QString fDatei;
    TPostgreSQLDatenbank* fZentral;
};

class PgSpielerAktion200 : public PgSpielerRegister
{
protected:
    void SetUp() override
    {
        PgSpielerRegister::SetUp();
        if (HasFatalFailure())
            return;
        SetzeDomaenenGlobaleZurueck();
        ASSERT_TRUE(fOrdner.isValid());
        SetzeProgrammVerzeichnis(fOrdner.path());
        fRegister = fOrdner.filePath(QStringLiteral("spieler.sqlite"));
        ErstelleRegister(fRegister);
        fAnbindung = std::make_unique<Anbindung>(fRegister, fDb);
        SetDatenbankAnbindung(fAnbindung.get());
    }
    void TearDown() override
    {
        SetzeDomaenenGlobaleZurueck();
        SetzeProgrammVerzeichnis(QString());
        PgSpielerRegister::TearDown();
    }

    QTemporaryDir fOrdner;
    QString fRegister;
    std::unique_ptr<Anbindung> fAnbindung;
};

TEST_F(PgSpielerAktion200, DerSpielerWirdUnterDerZentralenIDNeuGefuehrt)
{
    TDaten* daten = TDaten::Create();
    ASSERT_NE(GDatenbankLokal(), nullptr);
    const QString name = NeueTestKennung();
    auto neu = std::make_unique<TSpieler>();
    neu->SetNachname(name);
    neu->SetVorname(QStringLiteral("Lea"));
    neu->SetSpielernummer(daten->GetNeueSpielernummer());
    neu->SetTemporaer(true);
    // Created while the central database is not reachable: filed under a local id.
    TSpieler* spieler = daten->NeuenSpielerAnlegen(std::move(neu), -1);
    ASSERT_NE(spieler, nullptr);
    const qint64 lokaleID = spieler->ID();
    const QString lokaleNummer = spieler->Spielernummer();
    ASSERT_NE(GDatenbankLokal()->GetSpielerByID(lokaleID), nullptr);

    // The worker's copy of the action goes to the central database ...
    TDatenbankAktion aktion(spieler, AKTION_SPIELER_ANLEGEN);
    ASSERT_TRUE(fDb->SpielerAnlegen_Async(aktion));
    const qint64 zentraleID = aktion.Int_Param()[0];
    const QString zentraleNummer = aktion.String_Param()[2];
    ASSERT_NE(zentraleID, lokaleID);
    // ... and the new id comes back with the id the player is filed under.
    daten->SpielerZentralAngelegt(aktion.SourceID(), zentraleID, zentraleNummer);

    EXPECT_EQ(spieler->ID(), zentraleID);
    EXPECT_EQ(spieler->Spielernummer(), zentraleNummer);
    EXPECT_EQ(daten->SpielerListe().count(lokaleID), 0u);
    ASSERT_EQ(daten->SpielerListe().count(zentraleID), 1u);
    EXPECT_EQ(daten->SpielerListe().at(zentraleID).get(), spieler);
    EXPECT_EQ(daten->GetSpielerByID(lokaleID), spieler) << "the local id stays findable";
    EXPECT_EQ(daten->GetSpielerBySpielerNr(zentraleNummer), spieler);
    EXPECT_EQ(daten->GetSpielerBySpielerNr(lokaleNummer), nullptr);

    // The local row is re-keyed, not duplicated.
    std::unique_ptr<TSpieler> zeile = GDatenbankLokal()->GetSpielerByID(zentraleID);
    ASSERT_NE(zeile, nullptr);
    EXPECT_EQ(zeile->ID(), zentraleID);
    EXPECT_EQ(zeile->Spielernummer(), zentraleNummer);
    EXPECT_EQ(zeile->Nachname(), name);
    std::unique_ptr<TSpieler> ueberAlteID = GDatenbankLokal()->GetSpielerByID(lokaleID);
    ASSERT_NE(ueberAlteID, nullptr);
    EXPECT_EQ(ueberAlteID->ID(), zentraleID);

    // The central row knows the local id as one the player had.
    EXPECT_EQ(Wert(QStringLiteral("SELECT temporaere_ids FROM spieler WHERE quibid = :a"), {zentraleID}).toString(),
              QStringLiteral("{%1}").arg(lokaleID));
    daten->Free();
}

// A player made on this computer is created centrally once, whichever way it gets there: at
// the next start's synchronisation, or right away when the central register is reachable. The
// local row then carries the central id and number, is online and no longer temporary, so a
// second start finds nothing left to create.
struct ZweiStartsFall
{
    const char* Name;
    // Created while the central register is reachable (else only locally, for the next start).
    bool SofortZentral;
};

class PgSpielerZweiStarts : public PgSpielerAktion200, public ::testing::WithParamInterface<ZweiStartsFall>
{
};

TEST_P(PgSpielerZweiStarts, EineZentraleZeileJeSpieler)
{
    TDaten* daten = TDaten::Create();
    ASSERT_NE(GDatenbankLokal(), nullptr);
    daten->Zugangsdaten().SetMitDatenbank(true);
    daten->SetDBServerOnline(GetParam().SofortZentral);
    const QString name = NeueTestKennung();
    auto neu = std::make_unique<TSpieler>();
    neu->SetNachname(name);
    neu->SetVorname(QStringLiteral("Ida"));
    neu->SetSpielernummer(daten->GetNeueSpielernummer());
    neu->SetTemporaer(true);
    TSpieler* spieler = daten->NeuenSpielerAnlegen(std::move(neu), -1);
    ASSERT_NE(spieler, nullptr);

    // Two starts in a row.
    daten->AktualisiereLokaleSpielerDB({});
    daten->AktualisiereLokaleSpielerDB({});

    EXPECT_EQ(Wert(QStringLiteral("SELECT count(*) FROM spieler WHERE nachname = :a"), {name}).toInt(), 1);
    const qint64 zentraleID = Wert(QStringLiteral("SELECT quibid FROM spieler WHERE nachname = :a"), {name}).toLongLong();
    const QString zentraleNummer =
        Wert(QStringLiteral("SELECT velmonummer FROM spieler WHERE nachname = :a"), {name}).toString();
    // The register's one row of the player, as the file holds it.
    QStringList zeile;
    const QString verbindung = QStringLiteral("pruef_register_") + NeueTestKennung();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), verbindung);
        db.setDatabaseName(fRegister);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(QStringLiteral("SELECT quibid, velmonummer, online, temporaer FROM spieler WHERE nachname = ?")));
        q.bindValue(0, name);
        ASSERT_TRUE(q.exec());
        while (q.next())
            for (int i = 0; i < 4; ++i)
                zeile.append(q.value(i).toString());
    }
    QSqlDatabase::removeDatabase(verbindung);
    EXPECT_EQ(zeile, (QStringList{QString::number(zentraleID), zentraleNummer, QStringLiteral("Y"), QStringLiteral("N")}));
    EXPECT_TRUE(GDatenbankLokal()->LadeTemporaereSpielerListe().empty());
    daten->Free();
}

INSTANTIATE_TEST_SUITE_P(Wege, PgSpielerZweiStarts,
                         ::testing::Values(ZweiStartsFall{"BeimStart", false}, ZweiStartsFall{"Sofort", true}),
                         [](const ::testing::TestParamInfo<ZweiStartsFall>& aInfo) { return std::string(aInfo.param.Name); });

} // namespace
