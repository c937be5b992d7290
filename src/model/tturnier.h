#pragma once

// One tournament: its header, its 27 discipline slots and the tournament-wide lists of
// matches. The data hub owns the current one (TDaten::Turnier).

#include <QDateTime>
#include <QString>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "model/idatenbank64.h"

class TDisziplin;
class TSpiel;

class TTurnier : public IDatenbank64
{
public:
    static constexpr int AnzahlDisziplinen = 27;

    TTurnier();
    ~TTurnier() override;
    TTurnier(const TTurnier&) = delete;
    TTurnier& operator=(const TTurnier&) = delete;

    // Row id in the central database, -1 while it has none. Written by the database layer.
    qint64 ID() const { return FID.load(std::memory_order_relaxed); }
    void SetID(qint64 aValue) { FID.store(aValue, std::memory_order_relaxed); }
    qint64 GetID() const override { return ID(); }
    qint64 GetDBID() const override { return ID(); }
    void SetDBID(qint64 aValue) override { SetID(aValue); }

    int TurnierID() const { return FTurnierID; }
    void SetTurnierID(int aValue) { FTurnierID = aValue; }
    // A tournament of the international federation: players are shown with their licence number.
    bool ITSFTurnier() const { return FITSFTurnier; }
    void SetITSFTurnier(bool aValue) { FITSFTurnier = aValue; }

    // The discipline in slot aSlot (0 to 26), nullptr for an empty slot or a slot out of range.
    [[nodiscard]] TDisziplin* Disziplin(int aSlot) const;
    // Puts aDisziplin into slot aSlot (its ID), replacing and destroying what was there.
    void SetDisziplin(int aSlot, std::unique_ptr<TDisziplin> aDisziplin);

    // Started matches not yet called, shown by the main window; the match flow of the data
    // owner adds a match when it starts and removes it when it is called.
    const std::vector<TSpiel*>& NichtAufgerufeneSpiele() const { return FNichtAufgerufeneSpiele; }
    // Appends aSpiel unless it is in the list already.
    void AddNichtAufgerufenesSpiel(TSpiel* aSpiel);
    // Removes aSpiel; false when it was not in the list.
    bool RemoveNichtAufgerufenesSpiel(TSpiel* aSpiel);

private:
    std::atomic<qint64> FID{-1};
    int FTurnierID = -1;
    bool FITSFTurnier = false;
    std::array<std::unique_ptr<TDisziplin>, AnzahlDisziplinen> FDisziplinen;
    std::vector<TSpiel*> FNichtAufgerufeneSpiele;
};

// One entry of the status journal as the restore reads it back.
class TTurnierFortschritt
{
public:
    const QString& Aktion() const { return FAktion; }
    void SetAktion(const QString& aValue) { FAktion = aValue; }
    const QDateTime& Zeitpunkt() const { return FZeitpunkt; }
    void SetZeitpunkt(const QDateTime& aValue) { FZeitpunkt = aValue; }
    int Statustyp() const { return FStatustyp; }
    void SetStatustyp(int aValue) { FStatustyp = aValue; }
    int Transaktionsnr() const { return FTransaktionsnr; }
    void SetTransaktionsnr(int aValue) { FTransaktionsnr = aValue; }
    // The status line without its leading time.
    const QString& Statusstring() const { return FStatusstring; }
    void SetStatusstring(const QString& aValue) { FStatusstring = aValue; }
    int BackupCount() const { return FBackupCount; }
    void SetBackupCount(int aValue) { FBackupCount = aValue; }
    const QString& BackupDatei() const { return FBackupDatei; }
    void SetBackupDatei(const QString& aValue) { FBackupDatei = aValue; }
    int DisziplinID() const { return FDisziplinID; }
    void SetDisziplinID(int aValue) { FDisziplinID = aValue; }
    int Zeilennummer() const { return FZeilennummer; }
    void SetZeilennummer(int aValue) { FZeilennummer = aValue; }

private:
    QString FAktion;
    QDateTime FZeitpunkt;
    int FStatustyp = 0;
    int FTransaktionsnr = 0;
    QString FStatusstring;
    int FBackupCount = 0;
    QString FBackupDatei;
    int FDisziplinID = 0;
    int FZeilennummer = 0;
};

// One saved tournament found in the backup folder.
class TTurnierVerzeichnis
{
public:
    const QString& Turniername() const { return FTurniername; }
    void SetTurniername(const QString& aValue) { FTurniername = aValue; }
    const QDateTime& Turnierdatum() const { return FTurnierdatum; }
    void SetTurnierdatum(const QDateTime& aValue) { FTurnierdatum = aValue; }

private:
    QString FTurniername;
    QDateTime FTurnierdatum;
};
