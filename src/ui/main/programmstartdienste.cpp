/*
 * Passes the start-up window's requests on to the data hub and the databases, and keeps waiting on
 * the network apart from changing the hub. For the connection test a work object is prepared,
 * filled by the loading step on another thread and then taken over on the window's thread; the
 * register synchronisation does the same without a preparing method. The interface's default steps
 * do everything while loading and take nothing over, while the program's own service overrides
 * them to carry the results in the work object. Hub and databases are looked up anew in each call,
 * and a missing one makes the request do nothing or report a refusal.
 */
#include "ui/main/programmstartdienste.h"

#include "db/iladefortschrittport.h"
#include "db/tdatenbanklokal.h"
#include "db/tpostgresqldatenbank.h"
#include "model/tbenutzer.h"
#include "model/tdaten.h"
#include "model/tspieler.h"

TErreichbarkeit TProgrammstartDienste::Pruefe(const QString& aHost, int aPort, int aWarteMs)
{
    return PruefeErreichbarkeit(aHost, aPort, aWarteMs);
}

bool TProgrammstartDienste::ZentraleDatenbankVorhanden()
{
    // Says only that the object exists, not that its connection works.
    return GDatenbank() != nullptr;
}

void TProgrammstartDienste::InitDB(ILadeFortschrittPort& aFortschritt)
{
    if (TDaten* daten = Daten())
        daten->InitDB([&aFortschritt](const QString& aZeile) { aFortschritt.MemoZeile(aZeile); });
}

void TProgrammstartDienste::AktualisiereLokaleSpielerDB(const TStartFortschritt& aFortschritt)
{
    if (TDaten* daten = Daten())
        daten->AktualisiereLokaleSpielerDB(aFortschritt);
}

void TProgrammstartDienste::LadeBenutzerliste()
{
    TDaten* daten = Daten();
    TPostgreSQLDatenbank* datenbank = GDatenbank();
    if (daten && datenbank)
        daten->SetBenutzerListe(datenbank->LadeBenutzerliste());
}

void TProgrammstartDienste::LadeSpielerListe(ILadeFortschrittPort& aFortschritt)
{
    if (TDaten* daten = Daten())
        daten->LadeSpielerListe(&aFortschritt);
}

bool TProgrammstartDienste::NachSpielerVorladen(std::function<void()> aFertig)
{
    TDaten* daten = Daten();
    // Without a data hub the answer is false and aFertig is not called, so the caller has to go on
    // by itself.
    return daten && daten->NachSpielerVorladen(std::move(aFertig));
}

void TProgrammstartDienste::SynchronisiereLokalesRegister(ILadeFortschrittPort& aFortschritt)
{
    TDaten* daten = Daten();
    TPostgreSQLDatenbank* datenbank = GDatenbank();
    if (!daten || !datenbank)
        return;
    // Only the dictionary by database id is taken over; the two indexes are not needed here.
    TSpielerListeSNr nachVerband;
    TSpielerListeSNr nachITSF;
    // Reads and writes within one call on the caller's thread; the pair SpielerregisterLaden and
    // SpielerregisterUebernehmen splits the two.
    const TSpielerListe spieler = datenbank->LadeSpielerListe_Neu(nachVerband, nachITSF, &aFortschritt);
    aFortschritt.Verarbeiten();
    daten->SyncLokaleSpielerdatenbank(spieler);
}

QString TProgrammstartDienste::LokaleSpielerDBVersion()
{
    const TDatenbankLokal* lokal = GDatenbankLokal();
    // Without a local database the result is an empty string, the same as for a register without a
    // version.
    return lokal ? lokal->LokaleMetadaten().value(QStringLiteral("LastChange")) : QString();
}

// Defined here and not in the header, which only forward-declares TBenutzer: destroying the
// unique_ptr elements needs the complete type.
TVerbindungstestArbeit::TVerbindungstestArbeit() = default;
TVerbindungstestArbeit::~TVerbindungstestArbeit() = default;

std::shared_ptr<TVerbindungstestArbeit> IProgrammstartDienste::VerbindungstestVorbereiten(bool aVerbinden,
                                                                                        bool aMitRegister,
                                                                                        const TStartFortschritt&)
{
    // Only the two flags are filled. Register and Benutzer stay empty, as the default loading step
    // writes its results straight to their place.
    auto arbeit = std::make_shared<TVerbindungstestArbeit>();
    arbeit->Verbinden = aVerbinden;
    arbeit->MitRegister = aMitRegister;
    return arbeit;
}

void IProgrammstartDienste::VerbindungstestLaden(TVerbindungstestArbeit& aArbeit, ILadeFortschrittPort& aFortschritt)
{
    // Connecting comes first because the steps below work on the central database.
    if (aArbeit.Verbinden)
        InitDB(aFortschritt);
    // Wraps the port in the callbacks that AktualisiereLokaleSpielerDB expects. They refer to
    // aFortschritt and are meant for the duration of this call only.
    TStartFortschritt fortschritt;
    fortschritt.Status = [&aFortschritt](const QString& aText) { aFortschritt.SetzeStatus(aText); };
    fortschritt.Memo = [&aFortschritt](const QString& aZeile) { aFortschritt.MemoZeile(aZeile); };
    fortschritt.Fortschritt = [&aFortschritt](int aMin, int aMax, int aPos) { aFortschritt.SetzeFortschritt(aMin, aMax, aPos); };
    if (aArbeit.MitRegister)
        AktualisiereLokaleSpielerDB(fortschritt);
    LadeBenutzerliste();
}

// Nothing is left to take over: the default loading step has already called the methods that store
// the results.
void IProgrammstartDienste::VerbindungstestUebernehmen(TVerbindungstestArbeit&, const TStartFortschritt&) {}

std::shared_ptr<TVerbindungstestArbeit> TProgrammstartDienste::VerbindungstestVorbereiten(
    bool aVerbinden, bool aMitRegister, const TStartFortschritt& aFortschritt)
{
    // The qualified name calls the default directly; an unqualified call would come back to this
    // override without end.
    auto arbeit = IProgrammstartDienste::VerbindungstestVorbereiten(aVerbinden, aMitRegister, aFortschritt);
    // The local register is read here; only the central database is asked on the other thread.
    if (TDaten* daten = Daten(); daten && aMitRegister)
        arbeit->Register = daten->PlaneLokaleSpielerDB(aFortschritt);
    return arbeit;
}

namespace {

// The central database for a step on a worker thread, connected first when aVerbinden; nullptr,
// with the refusal in aFehler, when there is none.
TPostgreSQLDatenbank* ZentraleFuerArbeitProgrammstart(IProgrammstartDienste& aDienste, bool aVerbinden, QString& aFehler,
                                                      ILadeFortschrittPort& aFortschritt)
{
    if (aVerbinden)
        aDienste.InitDB(aFortschritt);
    // Looked up only after InitDB, which may have just created the object; a pointer fetched
    // earlier would still be null.
    TPostgreSQLDatenbank* datenbank = GDatenbank();
    if (!datenbank)
        aFehler = TPostgreSQLDatenbank::VerweigerungText;
    return datenbank;
}

} // namespace

void TProgrammstartDienste::VerbindungstestLaden(TVerbindungstestArbeit& aArbeit, ILadeFortschrittPort& aFortschritt)
{
    TPostgreSQLDatenbank* datenbank = ZentraleFuerArbeitProgrammstart(*this, aArbeit.Verbinden, aArbeit.Fehler, aFortschritt);
    if (!datenbank)
        return;
    // A connection in error state from before is tried once more: the director asked for the
    // test. One that failed just now is not tried twice.
    if ((datenbank->Unterbrochen() || datenbank->GetDBError())
        && (aArbeit.Verbinden || !datenbank->CheckConnection())) {
        // Reached at once when this work has just connected and the connection is in error;
        // otherwise only when CheckConnection() fails as well. BenutzerGeladen stays false, so the
        // hub keeps its users.
        aArbeit.Fehler = TPostgreSQLDatenbank::VerweigerungText;
        return;
    }
    // Null when the register was not asked for or there was no data hub while preparing.
    if (aArbeit.Register)
        aArbeit.Register->Laden(*datenbank);
    aArbeit.Benutzer = datenbank->LadeBenutzerliste();
    aArbeit.BenutzerGeladen = true;
    // Asked again after the reads, so that a connection lost during them is reported in Fehler
    // too.
    if (datenbank->Unterbrochen() || datenbank->GetDBError())
        aArbeit.Fehler = TPostgreSQLDatenbank::VerweigerungText;
}

void TProgrammstartDienste::VerbindungstestUebernehmen(TVerbindungstestArbeit& aArbeit, const TStartFortschritt& aFortschritt)
{
    TDaten* daten = Daten();
    if (!daten)
        return;
    // Independent of the users below: either part may be absent without holding back the other.
    if (aArbeit.Register)
        daten->UebernehmeLokaleSpielerDB(*aArbeit.Register, aFortschritt);
    // The flag tells a list that was read and is empty from one that was never read; without it a
    // refused connection would clear the hub's users. The list is moved out, so a work object is
    // good for one takeover.
    if (aArbeit.BenutzerGeladen)
        daten->SetBenutzerListe(std::move(aArbeit.Benutzer));
}

TSpielerregisterArbeit::TSpielerregisterArbeit() = default;
TSpielerregisterArbeit::~TSpielerregisterArbeit() = default;

void IProgrammstartDienste::SpielerregisterLaden(TSpielerregisterArbeit& aArbeit, ILadeFortschrittPort& aFortschritt)
{
    if (aArbeit.Verbinden)
        InitDB(aFortschritt);
    // The default reads the central register and writes the local one here, which leaves the
    // takeover step below empty.
    SynchronisiereLokalesRegister(aFortschritt);
}

void IProgrammstartDienste::SpielerregisterUebernehmen(TSpielerregisterArbeit&, ILadeFortschrittPort&) {}

void TProgrammstartDienste::SpielerregisterLaden(TSpielerregisterArbeit& aArbeit, ILadeFortschrittPort& aFortschritt)
{
    TPostgreSQLDatenbank* datenbank = ZentraleFuerArbeitProgrammstart(*this, aArbeit.Verbinden, aArbeit.Fehler, aFortschritt);
    if (!datenbank)
        return;
    // Only the dictionary by database id is taken over; the two indexes are not needed here.
    TSpielerListeSNr nachVerband;
    TSpielerListeSNr nachITSF;
    // Held by pointer so that null can mean "not read", which an empty list could not express.
    aArbeit.Spieler = std::make_unique<TSpielerListe>(datenbank->LadeSpielerListe_Neu(nachVerband, nachITSF, &aFortschritt));
    // An empty list from a refused or broken read is no register to copy.
    if (datenbank->Unterbrochen() || datenbank->GetDBError()) {
        // The null pointer makes SpielerregisterUebernehmen skip the write, so a failed read
        // leaves the local register as it was.
        aArbeit.Spieler.reset();
        aArbeit.Fehler = TPostgreSQLDatenbank::VerweigerungText;
    }
}

void TProgrammstartDienste::SpielerregisterUebernehmen(TSpielerregisterArbeit& aArbeit, ILadeFortschrittPort&)
{
    TDaten* daten = Daten();
    // Runs on the window's thread and needs no central database any more: the players are already
    // in the work object.
    if (daten && aArbeit.Spieler)
        daten->SyncLokaleSpielerdatenbank(*aArbeit.Spieler);
}
