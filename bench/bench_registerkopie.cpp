// The copy of the central register's players into the local register file (SQLite) that the
// program makes at its start: 20,000 players written through the data hub into a register
// made from the repository's schema, on the disk of the temporary folder. Wall time, since the
// copy waits on the disk; the register must hold every player afterwards with its names,
// number and club, and the run fails otherwise. "--klein" copies 2,000 players (the smoke run).

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "benchsupport.h"
#include "db/tdatenbanklokal.h"
#include "model/ports/idatenbankanbindung.h"
#include "model/tdaten.h"
#include "model/tspieler.h"
#include "support/spielerregisterdatei.h"
#include "utility/programmpfad.h"

namespace {

int GAnzahl = 20000;

// The database layer as the data hub sees it: only the local register.
class TNurLokal : public IDatenbankAnbindung
{
public:
    explicit TNurLokal(QString aDatei) : FDatei(std::move(aDatei)) {}
    ILokalesSpielerRegister* LokalesRegister(const QString&) override { return TDatenbankLokal::NewInstance(FDatei); }
    tl::expected<void, QString> ErstelleVerbindungsmodul() override { return {}; }
    tl::expected<void, QString> FreigebenVerbindungsmodul() override { return {}; }
    tl::expected<void, QString> ErstelleZentraleDatenbank() override { return {}; }
    tl::expected<void, QString> FreigebenZentraleDatenbank() override { return {}; }
    IZentralesSpielerRegister* ZentraleDatenbank() override { return nullptr; }

private:
    QString FDatei;
};

TSpielerListe Spielerliste(int aAnzahl)
{
    TSpielerListe liste;
    for (int i = 0; i < aAnzahl; ++i) {
        auto spieler = std::make_unique<TSpieler>();
        spieler->SetID(100000 + i);
        spieler->SetSpielernummer(QStringLiteral("%1-%2").arg(10 + i / 10000).arg(i % 10000, 4, 10, QLatin1Char('0')));
        spieler->SetNachname(QStringLiteral("Nachname%1").arg(i));
        spieler->SetVorname(QStringLiteral("Vorname%1").arg(i % 97));
        spieler->SetVerein(QStringLiteral("Verein %1").arg(i % 301));
        spieler->SetOnline(true);
        liste.emplace(spieler->ID(), std::move(spieler));
    }
    return liste;
}

// The rows of the register, and those among them that hold what Spielerliste gave the player
// of their id.
std::pair<qint64, qint64> Zeilen(const QString& aDatei)
{
    const QString name = QStringLiteral("zaehlen_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::pair<qint64, qint64> anzahl{-1, -1};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(aDatei);
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("SELECT count(*) FROM spieler")) && query.next())
            anzahl.first = query.value(0).toLongLong();
        const QString richtig = QStringLiteral(
            "SELECT count(*) FROM spieler WHERE nachname = 'Nachname' || (quibid - 100000) "
            "AND vorname = 'Vorname' || ((quibid - 100000) % 97) AND verein = 'Verein ' || ((quibid - 100000) % 301) "
            "AND velmonummer = (10 + (quibid - 100000) / 10000) || '-' || substr('000' || ((quibid - 100000) % 10000), -4) "
            "AND online = 'Y' AND lokaleid = quibid");
        if (query.exec(richtig) && query.next())
            anzahl.second = query.value(0).toLongLong();
    }
    QSqlDatabase::removeDatabase(name);
    return anzahl;
}

void BM_LokaleKopie(benchmark::State& aState)
{
    const TSpielerListe spieler = Spielerliste(GAnzahl);
    for (auto _ : aState) {
        aState.PauseTiming();
        QTemporaryDir ordner;
        const QString datei = ordner.filePath(QStringLiteral("spieler.sqlite"));
        if (const auto angelegt = ErstelleSpielerregister(datei); !angelegt) {
            aState.SkipWithError(angelegt.error().toStdString().c_str());
            break;
        }
        SetzeProgrammVerzeichnis(ordner.path());
        TNurLokal anbindung(datei);
        SetDatenbankAnbindung(&anbindung);
        TDaten* daten = TDaten::Create();
        aState.ResumeTiming();

        daten->SyncLokaleSpielerdatenbank(spieler);

        aState.PauseTiming();
        daten->Free();
        TDatenbankLokal::FreeInstance();
        SetDatenbankAnbindung(nullptr);
        const auto [zeilen, richtig] = Zeilen(datei);
        if (zeilen != GAnzahl || richtig != GAnzahl) {
            const std::string fehler = "Register hält " + std::to_string(zeilen) + " Spieler, davon "
                                       + std::to_string(richtig) + " richtig, statt " + std::to_string(GAnzahl);
            aState.SkipWithError(fehler.c_str());
            break;
        }
        aState.ResumeTiming();
    }
    aState.counters["Spieler"] = GAnzahl;
}

} // namespace

BENCHMARK(BM_LokaleKopie)->Name("LokaleRegisterkopie")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv)
{
    if (NimmSchalter(argc, argv, "--klein"))
        GAnzahl = 2000;
    return BenchmarkMain(argc, argv);
}
