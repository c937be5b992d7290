#pragma once

// What the start-up window asks of the rest of the program: the reachability checks, the central
// database, the local player register and the player lists. The window works on an interface so
// that a test can put a failing service in; TProgrammstartDienste is the program's own, on the
// data hub and the database layer.

#include <QString>

#include <memory>
#include <vector>

#include "utility/erreichbarkeit.h"

class ILadeFortschrittPort;
class TBenutzer;
struct TStartFortschritt;

class IProgrammstartDienste
{
public:
    virtual ~IProgrammstartDienste() = default;

    // One reachability check; called on a worker thread, four at once.
    [[nodiscard]] virtual TErreichbarkeit Pruefe(const QString& aHost, int aPort, int aWarteMs) = 0;
    // Whether the central database object exists.
    [[nodiscard]] virtual bool ZentraleDatenbankVorhanden() = 0;
    // Connects to the central database (TDaten::InitDB).
    virtual void InitDB(ILadeFortschrittPort& aFortschritt) = 0;
    // Takes the central register's changes into the local register (TDaten::AktualisiereLokaleSpielerDB).
    virtual void AktualisiereLokaleSpielerDB(const TStartFortschritt& aFortschritt) = 0;
    // The users of the central database into the data hub.
    virtual void LadeBenutzerliste() = 0;
    // The player dictionaries from the local register (TDaten::LadeSpielerListe).
    virtual void LadeSpielerListe(ILadeFortschrittPort& aFortschritt) = 0;
    // Every central player written into the local register.
    virtual void SynchronisiereLokalesRegister(ILadeFortschrittPort& aFortschritt) = 0;
    // The local register's "LastChange" (empty when it has none).
    [[nodiscard]] virtual QString LokaleSpielerDBVersion() = 0;
};

class TProgrammstartDienste : public IProgrammstartDienste
{
public:
    [[nodiscard]] TErreichbarkeit Pruefe(const QString& aHost, int aPort, int aWarteMs) override;
    [[nodiscard]] bool ZentraleDatenbankVorhanden() override;
    void InitDB(ILadeFortschrittPort& aFortschritt) override;
    void AktualisiereLokaleSpielerDB(const TStartFortschritt& aFortschritt) override;
    void LadeBenutzerliste() override;
    void LadeSpielerListe(ILadeFortschrittPort& aFortschritt) override;
    void SynchronisiereLokalesRegister(ILadeFortschrittPort& aFortschritt) override;
    [[nodiscard]] QString LokaleSpielerDBVersion() override;
};
