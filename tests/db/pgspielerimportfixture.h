#pragma once

// The fixture of the player-import tests: a register of a dozen players in tables of the
// test's own, a national player file of 30 lines whose surnames carry the test's tag, and the
// import object on the test server.

#include "pgspielerregisterfixture.h"

#include <QFile>
#include <QTemporaryDir>

#include "db/tspielerimport.h"
#include "model/tspieler.h"

namespace spielerimporttest {

const QDateTime kRegisterDatum(QDate(2024, 1, 1), QTime(0, 0));
const QDateTime kDateiDatum(QDate(2024, 6, 1), QTime(10, 0));

struct Registerzeile
{
    qint64 quibid;
    const char* nachname;
    const char* vorname = "Jan";
    const char* velmonummer = "";
    const char* verein = "TFC";
    int status = 1;
    bool bearbeitungGesperrt = false;
    bool temporaer = false;
    bool mitDatum = true;
    bool maennlich = true;
};

} // namespace spielerimporttest

class PgSpielerImport : public PgSpielerRegister
{
protected:
    void SetUp() override
    {
        PgSpielerRegister::SetUp();
        if (HasFatalFailure())
            return;
        EigeneTabellen(false);
        // A failed statement makes the database object reconnect; the new connection must
        // search this test's tables too (libpq takes the option from the environment).
        qputenv("PGOPTIONS", QStringLiteral("-c search_path=%1,public").arg(fSchema).toUtf8());
        // The surnames of this test carry a tag of its own: the call log is shared.
        fTag = NeueTestKennung().left(8);
        const spielerimporttest::Registerzeile zeilen[] = {
            {1001, "Gleich", "Jan", "12-0001"},
            {1002, "Verein", "Jan", "12-0002", ""},
            {1003, "Umzug", "Jan", "12-0003"},
            {1004, "Name", "Jan", "12-0004"},
            {1005, "Sex", "Jan", "12-0005"},
            {1006, "Gesperrt", "Jan", "12-0006", "", 1, true},
            {1009, "Namensgleich", "Jan", "", "", 3, false, false, false},
            {1010, "Opfer", "Otto", "99-0010"},
            {1012, "Status", "Jan", "12-0012"},
            {1014, "M\u00fc\u00dfig", "J\u00fcrgen", "12-0014"},
            {1020, "Temp", "Tina", "", "", 5, false, true, false, false},
        };
        for (const spielerimporttest::Registerzeile& z : zeilen) {
            Ausfuehren(QStringLiteral("INSERT INTO %1 (quibid, nachname, vorname, velmonummer, itsfnummer, lizenz, geschlecht, "
                                      "kategorie, verein, vereinssitz, organisation, mitgliedsstatus, geburtsjahr, geburtsdatum, "
                                      "nationalitaet, nationalitaet_kurz, bearbeitung_gesperrt, gesperrt, temporaer, "
                                      "erstelldatum, last_change, ntvbnummer) VALUES (:a, :b, :c, :d, '', 'A', :e, 1, :f, "
                                      "'Bonn', 'NRW', :g, 1980, :h, 'Deutschland', 'GER', :i, false, :j, :k, :l, '')")
                           .arg(Tabelle(QStringLiteral("spieler"))),
                       {z.quibid, Name(z.nachname), QString::fromUtf8(z.vorname), QString::fromUtf8(z.velmonummer),
                        z.maennlich, QString::fromUtf8(z.verein), z.status,
                        z.mitDatum ? QVariant(QDate(1980, 5, 17)) : QVariant(QMetaType::fromType<QDate>()),
                        z.bearbeitungGesperrt, z.temporaer, spielerimporttest::kRegisterDatum, spielerimporttest::kRegisterDatum});
        }
        ASSERT_TRUE(fOrdner.isValid());
        fDatei = DateiMitTag(QStringLiteral("velmo.csv"));
        fImport = std::make_unique<TSpielerImport>(*fDb, *fDb, *fDb);
        fImport->LadeRegister(nullptr);
        ASSERT_EQ(fImport->Register().Anzahl(), 11);
    }

    void TearDown() override
    {
        fImport.reset();
        qunsetenv("PGOPTIONS");
        PgSpielerRegister::TearDown();
    }

    QString Name(const char* aNachname) const { return QString::fromUtf8(aNachname) + fTag; }

    // The fixture file with this test's tag in every surname, dated kDateiDatum.
    QString DateiMitTag(const QString& aName)
    {
        QFile vorlage(QStringLiteral(QUIB_TEST_DATA_DIR "/db/data/spielerimport/") + aName);
        EXPECT_TRUE(vorlage.open(QIODevice::ReadOnly));
        QByteArray inhalt = vorlage.readAll();
        inhalt.replace("{T}", fTag.toUtf8());
        const QString pfad = fOrdner.filePath(aName);
        QFile datei(pfad);
        EXPECT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(inhalt);
        datei.close();
        EXPECT_TRUE(datei.open(QIODevice::ReadWrite));
        EXPECT_TRUE(datei.setFileTime(spielerimporttest::kDateiDatum, QFileDevice::FileModificationTime));
        return pfad;
    }

    // The ids update_spieler_neu was called with for a surname, in call order.
    std::vector<qint64> GeschriebenAls(const char* aNachname)
    {
        std::vector<qint64> ids;
        for (const QJsonObject& aufruf : Protokoll(QStringLiteral("update_spieler_neu"), Name(aNachname)))
            ids.push_back(aufruf.value(QStringLiteral("_quibid")).toInteger());
        return ids;
    }

    TSpieler* Registerspieler(qint64 aID) { return fImport->Register().SucheID(aID); }

    const TUpdateKonflikt* Konflikt(const char* aNachname) const
    {
        for (const auto& k : fImport->Konflikte())
            if (k->spieler_db->Nachname() == Name(aNachname) || k->spieler_datei->Nachname() == Name(aNachname))
                return k.get();
        return nullptr;
    }

    QStringList KonfliktNamen() const
    {
        QStringList namen;
        for (const auto& k : fImport->Konflikte())
            namen.append(k->spieler_datei->Nachname().chopped(fTag.size()));
        return namen;
    }

    QString fTag;
    QTemporaryDir fOrdner;
    QString fDatei;
    std::unique_ptr<TSpielerImport> fImport;
};

