#pragma once

// One event of a tournament (open doubles, men's singles, the draw-your-partner event, ...).
// The tournament owns it in the slot of its ID.

#include <QString>

#include <atomic>
#include <memory>

#include "model/idatenbank64.h"

class IDisziplinFramePort;
class TVorrunde;

class TDisziplin : public IDatenbank64
{
public:
    TDisziplin();
    ~TDisziplin() override;
    TDisziplin(const TDisziplin&) = delete;
    TDisziplin& operator=(const TDisziplin&) = delete;

    // The slot 0 to 26; index into every per-discipline array.
    int ID() const { return FID; }
    void SetID(int aValue) { FID = aValue; }
    // Short code shown everywhere ("OD", "HE", ...).
    const QString& Bezeichnung() const { return FBezeichnung; }
    void SetBezeichnung(const QString& aValue) { FBezeichnung = aValue; }

    qint64 GetID() const override { return FID; }
    qint64 GetDBID() const override { return FDBID.load(std::memory_order_relaxed); }
    void SetDBID(qint64 aValue) override { FDBID.store(aValue, std::memory_order_relaxed); }

    // The next preliminary round, created while the current one still runs; nullptr when none.
    [[nodiscard]] TVorrunde* NaechsteRunde() const { return FNaechsteRunde.get(); }
    void SetNaechsteRunde(std::unique_ptr<TVorrunde> aRunde);

    // The view of the discipline (not owned); nullptr while none is shown.
    [[nodiscard]] IDisziplinFramePort* Frame() const { return FFrame; }
    void SetFrame(IDisziplinFramePort* aFrame) { FFrame = aFrame; }

    // Enabled state of the control panel's phase buttons. The round-end checks decide by it;
    // the setters mirror it onto the control panel when the main window has one.
    bool BtnNeueRundeEnabled() const { return FBtnNeueRundeEnabled; }
    void SetBtnNeueRundeEnabled(bool aValue);
    bool BtnVorrundenBeendenEnabled() const { return FBtnVorrundenBeendenEnabled; }
    void SetBtnVorrundenBeendenEnabled(bool aValue);
    bool BtnBeendenEnabled() const { return FBtnBeendenEnabled; }
    void SetBtnBeendenEnabled(bool aValue);

private:
    int FID = 0;
    QString FBezeichnung;
    std::atomic<qint64> FDBID{-1};
    std::unique_ptr<TVorrunde> FNaechsteRunde;
    IDisziplinFramePort* FFrame = nullptr;
    bool FBtnNeueRundeEnabled = false;
    bool FBtnVorrundenBeendenEnabled = false;
    bool FBtnBeendenEnabled = false;
};
