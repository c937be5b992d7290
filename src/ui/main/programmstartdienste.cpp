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

void TProgrammstartDienste::SynchronisiereLokalesRegister(ILadeFortschrittPort& aFortschritt)
{
    TDaten* daten = Daten();
    TPostgreSQLDatenbank* datenbank = GDatenbank();
    if (!daten || !datenbank)
        return;
    // Only the dictionary by database id is taken over; the two indexes are not needed here.
    TSpielerListeSNr nachVerband;
    TSpielerListeSNr nachITSF;
    const TSpielerListe spieler = datenbank->LadeSpielerListe_Neu(nachVerband, nachITSF, &aFortschritt);
    aFortschritt.Verarbeiten();
    daten->SyncLokaleSpielerdatenbank(spieler);
}

QString TProgrammstartDienste::LokaleSpielerDBVersion()
{
    const TDatenbankLokal* lokal = GDatenbankLokal();
    return lokal ? lokal->LokaleMetadaten().value(QStringLiteral("LastChange")) : QString();
}
