#pragma once

// What the start-up window asks of the rest of the program: the reachability checks, the central
// database, the local player register and the player lists. The window works on an interface so
// that a test can put a failing service in; TProgrammstartDienste is the program's own, on the
// data hub and the database layer.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "model/ports/idatenbankanbindung.h"
#include "utility/erreichbarkeit.h"

class ILadeFortschrittPort;
class TBenutzer;
struct TStartFortschritt;
struct TZentralerSpielerAbgleich;

// The connection test's database work, carried from the window's thread to the thread that
// waits on the network and back.
struct TVerbindungstestArbeit
{
    TVerbindungstestArbeit();
    ~TVerbindungstestArbeit();
    TVerbindungstestArbeit(const TVerbindungstestArbeit&) = delete;
    TVerbindungstestArbeit& operator=(const TVerbindungstestArbeit&) = delete;

    // No central database object exists yet: the work creates it and connects.
    bool Verbinden = false;
    // The local register takes the central register's changes (the program start asks for
    // them only when the settings want the player database).
    bool MitRegister = true;
    std::shared_ptr<TZentralerSpielerAbgleich> Register;
    std::vector<std::unique_ptr<TBenutzer>> Benutzer;
    bool BenutzerGeladen = false;
    // Why the central database gave no answer (empty when it did).
    QString Fehler;
};

// "Spielerliste synchronisieren": the central register as read on the thread that waits on the
// network, carried back to the window's thread, which writes it into the local register.
struct TSpielerregisterArbeit
{
    TSpielerregisterArbeit();
    ~TSpielerregisterArbeit();
    TSpielerregisterArbeit(const TSpielerregisterArbeit&) = delete;
    TSpielerregisterArbeit& operator=(const TSpielerregisterArbeit&) = delete;

    // No central database object exists yet: the work creates it and connects.
    bool Verbinden = false;
    std::unique_ptr<TSpielerListe> Spieler;
    // Why the central database gave no answer (empty when it did).
    QString Fehler;
};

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
    // When the player lists are still being read ahead: calls aFertig once they are in (on the
    // reading thread, or at once), after which LadeSpielerListe takes them without waiting, and
    // returns true. False, and no call, when nothing is pending.
    [[nodiscard]] virtual bool NachSpielerVorladen(std::function<void()> /*aFertig*/) { return false; }
    // Every central player written into the local register.
    virtual void SynchronisiereLokalesRegister(ILadeFortschrittPort& aFortschritt) = 0;
    // The local register's "LastChange" (empty when it has none).
    [[nodiscard]] virtual QString LokaleSpielerDBVersion() = 0;

    // The connection test's database part in three steps, so that its waits never hold the
    // window: Vorbereiten on the window's thread reads what the work needs, Laden runs on a
    // thread of its own (aFortschritt may be called there; it forwards to the window), and
    // Uebernehmen takes the outcome in on the window's thread. The defaults run InitDB (when
    // aVerbinden), AktualisiereLokaleSpielerDB (when aMitRegister) and LadeBenutzerliste in
    // Laden. The program start uses the same steps after its own connect.
    [[nodiscard]] virtual std::shared_ptr<TVerbindungstestArbeit> VerbindungstestVorbereiten(
        bool aVerbinden, bool aMitRegister, const TStartFortschritt& aFortschritt);
    virtual void VerbindungstestLaden(TVerbindungstestArbeit& aArbeit, ILadeFortschrittPort& aFortschritt);
    virtual void VerbindungstestUebernehmen(TVerbindungstestArbeit& aArbeit, const TStartFortschritt& aFortschritt);

    // The synchronisation of the local register in two steps: Laden on a thread of its own
    // (connects when aArbeit.Verbinden, reads the central register), Uebernehmen on the
    // window's thread. The defaults run InitDB (when Verbinden) and SynchronisiereLokalesRegister
    // in Laden.
    virtual void SpielerregisterLaden(TSpielerregisterArbeit& aArbeit, ILadeFortschrittPort& aFortschritt);
    virtual void SpielerregisterUebernehmen(TSpielerregisterArbeit& aArbeit, ILadeFortschrittPort& aFortschritt);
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
    [[nodiscard]] bool NachSpielerVorladen(std::function<void()> aFertig) override;
    void SynchronisiereLokalesRegister(ILadeFortschrittPort& aFortschritt) override;
    [[nodiscard]] QString LokaleSpielerDBVersion() override;
    [[nodiscard]] std::shared_ptr<TVerbindungstestArbeit> VerbindungstestVorbereiten(
        bool aVerbinden, bool aMitRegister, const TStartFortschritt& aFortschritt) override;
    void VerbindungstestLaden(TVerbindungstestArbeit& aArbeit, ILadeFortschrittPort& aFortschritt) override;
    void VerbindungstestUebernehmen(TVerbindungstestArbeit& aArbeit, const TStartFortschritt& aFortschritt) override;
    void SpielerregisterLaden(TSpielerregisterArbeit& aArbeit, ILadeFortschrittPort& aFortschritt) override;
    void SpielerregisterUebernehmen(TSpielerregisterArbeit& aArbeit, ILadeFortschrittPort& aFortschritt) override;
};
