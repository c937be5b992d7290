#pragma once

// A local player register and a central database for the data hub's tests, recording what they
// are asked and what is created where, and the connection that hands them to the hub.

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <utility>
#include <vector>

#include "model/ports/idatenbankanbindung.h"
#include "model/tspieler.h"

namespace registerfake {

class TRegisterFake : public ILokalesSpielerRegister
{
public:
    std::unique_ptr<TSpieler> GetSpielerByID(qint64 aID) override
    {
        ++Abfragen;
        const auto it = Bekannt.find(aID);
        if (it == Bekannt.end())
            return nullptr;
        auto spieler = std::make_unique<TSpieler>();
        spieler->SetID(aID);
        spieler->SetSpielernummer(it->second);
        return spieler;
    }
    bool SpielerAnlegen(const TSpieler& aSpieler, bool) override
    {
        Angelegt.push_back(aSpieler.ID());
        AngelegtImStapel.push_back(Stapeltiefe > 0);
        return true;
    }
    bool StapelBeginnen() override
    {
        ++Stapeltiefe;
        return true;
    }
    void StapelBeenden() override { --Stapeltiefe; }
    void UpdateSpieler(const TSpieler&) override {}
    void UpdateSpielernummer(qint64, const QString&, bool) override {}
    void LadeSpielerListe(TSpielerListe&, TSpielerListeSNr&, int, ILadeFortschrittPort*) override {}
    QStringList LadeLaendercodes() override { return {}; }
    void CheckLokaleDBSchema() override {}
    QDateTime LetzteAktualisierung() override { return {}; }
    void ZeitpunktLetzteAktualisierung(const QDateTime&) override {}
    std::vector<std::unique_ptr<TSpieler>> LadeTemporaereSpielerListe() override { return {}; }
    std::vector<std::unique_ptr<TSpieler>> SucheSpieler(const QString& aNachname, const QString& aVorname,
                                                        const QString&) override
    {
        std::vector<std::unique_ptr<TSpieler>> ergebnis;
        for (const auto& [nummer, name] : Register) {
            if (name.first.startsWith(aNachname) && name.second.startsWith(aVorname)) {
                auto spieler = std::make_unique<TSpieler>();
                spieler->SetID(900 + static_cast<qint64>(ergebnis.size()));
                spieler->SetSpielernummer(nummer);
                spieler->SetNachname(name.first);
                spieler->SetVorname(name.second);
                ergebnis.push_back(std::move(spieler));
            }
        }
        return ergebnis;
    }

    // Rows GetSpielerByID finds: id -> player number.
    std::map<qint64, QString> Bekannt;
    int Abfragen = 0;
    std::vector<qint64> Angelegt;
    std::vector<bool> AngelegtImStapel;
    int Stapeltiefe = 0;
    // Rows SucheSpieler finds: player number -> (surname, first name).
    std::map<QString, std::pair<QString, QString>> Register;
};

class TZentralFake : public IZentralesSpielerRegister
{
public:
    bool IsConnected() override { return true; }
    std::unique_ptr<TSpieler> GetSpielerByID(qint64 aID) override
    {
        ++Abfragen;
        const auto it = Bekannt.find(aID);
        if (it == Bekannt.end())
            return nullptr;
        auto spieler = std::make_unique<TSpieler>();
        spieler->SetID(aID);
        spieler->SetSpielernummer(it->second.first);
        spieler->SetNachname(it->second.second);
        spieler->SetVorname(QStringLiteral("Zentral"));
        spieler->SetNationKurz(QStringLiteral("AUT"));
        spieler->SetOnline(true);
        return spieler;
    }
    bool SpielerAnlegen(TSpieler& aSpieler) override
    {
        Angelegt.push_back(aSpieler.ID());
        return true;
    }
    std::vector<std::unique_ptr<TSpieler>> LadeAktualisierteSpieler(const QDateTime&) override { return {}; }
    std::vector<qint64> Angelegt;
    // Players GetSpielerByID finds: id -> (player number, surname).
    std::map<qint64, std::pair<QString, QString>> Bekannt;
    int Abfragen = 0;
};

class TAnbindungFake : public IDatenbankAnbindung
{
public:
    ILokalesSpielerRegister* LokalesRegister(const QString&) override { return &Lokal; }
    tl::expected<void, QString> ErstelleVerbindungsmodul() override { return {}; }
    tl::expected<void, QString> FreigebenVerbindungsmodul() override { return {}; }
    tl::expected<void, QString> ErstelleZentraleDatenbank() override { return {}; }
    tl::expected<void, QString> FreigebenZentraleDatenbank() override { return {}; }
    IZentralesSpielerRegister* ZentraleDatenbank() override { return MitZentrale ? &Zentral : nullptr; }
    // Held back: background work waits until the case runs it (Abarbeiten), as a thread whose
    // answer comes later would.
    void ImHintergrund(const QString& aName, std::function<std::function<void()>()> aArbeit) override
    {
        if (Zurueckhalten)
            Wartend.push_back(std::move(aArbeit));
        else
            IDatenbankAnbindung::ImHintergrund(aName, std::move(aArbeit));
    }
    // Runs the oldest held work and its answer; false when none waits.
    bool EineAbarbeiten()
    {
        if (Wartend.empty())
            return false;
        std::function<std::function<void()>()> arbeit = std::move(Wartend.front());
        Wartend.erase(Wartend.begin());
        if (const auto antwort = arbeit())
            antwort();
        return true;
    }
    // The central row of a table: 500 plus the number of look-ups so far.
    std::optional<qint64> SucheTischDBID(int, qint64) override { return 500 + ++TischAbfragen; }
    int TischAbfragen = 0;
    TRegisterFake Lokal;
    TZentralFake Zentral;
    // Without: the hub works with the local register alone.
    bool MitZentrale = true;
    bool Zurueckhalten = false;
    std::vector<std::function<std::function<void()>()>> Wartend;
};

} // namespace registerfake
